/*
 * Sets up and tears down one plug-in instance between the host's plug-in library and the plug-in
 * internals. The constructor links the two through parameter adapters, InitEffect adds the
 * matching host controls and opens MIDI, and Initialize applies the defaults and makes the render
 * road, without which Render returns at once. Later host changes enter through UpdateControlValue
 * and SetSampleRate, while the road reaches the internals through CRoadInstance. Adapters and
 * controls must keep one numbering: inputs from 1, outputs straight after them.
 */
#include "OrvakExt/RTASPlugin/CRTASEffectProcess.h"

#include "Orvak/Audio/DSP/IFilter.h"
#include "Orvak/Audio/DSP/IOutputDataSync.h"
#include "Orvak/Audio/DSP/IProcessInfo.h"
#include "OrvakExt/RTASPlugin/CRTASPluginControl.h"
#include "OrvakExt/RTASPlugin/CRTASPluginView.h"
#include "OrvakExt/RTASPlugin/CRTASPluginViewHelper.h"

#include <algorithm>
#include <string>

namespace OrvakExt::RTASPlugin
{
namespace
{
// The size entry the state chunk is registered with; the size the host gets is always measured.
constexpr int32_t kStateChunkSizeEntry = -152;
// One bit for each of the 16 MIDI channels.
constexpr int32_t kAllChannels = 0xFFFF;
} // namespace

CRTASEffectProcess::CRTASEffectProcess(Orvak::Audio::DSP::IFilter* filter, double defaultOutputRefreshRate,
                                       Orvak::Audio::Plugin::IPluginGUI* gui,
                                       const Orvak::DataModel::Objects::IConstProductInfo* product)
    : m_internals(filter, defaultOutputRefreshRate, gui, product), m_gui(gui)
{
    AddChunk(kStateChunkID, kStateChunkName, kStateChunkSizeEntry);
    // The render reads the host's values again only when one of them changed.
    m_inputAdapters.Fill(this, m_internals.GetInputParamsInfo(), 1, true);
    // The inputs must be filled first, since their count fixes the first output control: with 10
    // inputs the outputs start at control 11.
    m_outputAdapters.Fill(this, m_internals.GetOutputParamsInfo(), m_inputAdapters.GetCount() + 1);
    m_internals.Connect(&m_inputAdapters, &m_outputAdapters);
    if (m_gui != nullptr)
        m_viewHelper = std::make_unique<CRTASPluginViewHelper>(m_gui, this);
}

CRTASEffectProcess::~CRTASEffectProcess()
{
    CloseMIDIInputAndOutput();
    // The editor closes while it is still connected to the parameters.
    m_viewHelper.reset();
    // The adapters are declared after the internals and so destroyed before them; without this
    // call the internals would be left with pointers to dead adapters.
    m_internals.Disconnect();
}

void CRTASEffectProcess::OpenMIDIInputAndOutput()
{
    // Without a MIDI client both node pointers stay null, which the render code takes as no MIDI.
    if (OpenMIDINodes() != 0)
        return;
    const char* product = m_internals.GetProductInfo().GetName();
    const std::string name = product != nullptr ? product : "";
    m_midiInputNode = new CEffectMIDIOtherBufferedNode(GetMIDINodeTable(), name.c_str(), CEffectMIDINode::kChannelNode,
                                                       m_midiEvents, kMIDIBufferLength);
    // A node that does not open is freed and nulled, so a pointer that is set means an open node.
    // A failed input does not keep the output from being tried.
    if (m_midiInputNode->Open(kAllChannels, 1) != 0)
    {
        delete m_midiInputNode;
        m_midiInputNode = nullptr;
    }
    if (m_outputAdapters.GetCount() == 0)
        return;
    m_midiOutputNode =
        new CEffectMIDIRTASBufferedOutputNode(GetMIDINodeTable(), (name + " Out").c_str(), kMIDIOutputCapacity);
    if (m_midiOutputNode->Open(kAllChannels) != 0)
    {
        delete m_midiOutputNode;
        m_midiOutputNode = nullptr;
    }
}

// Each node gives its slot back first, so that no host keeps writing into the event buffer, then
// the client is let go of; the nodes are freed whatever the host answers.
void CRTASEffectProcess::CloseMIDIInputAndOutput()
{
    if (m_midiInputNode != nullptr)
        (void)m_midiInputNode->Close();
    if (m_midiOutputNode != nullptr)
        (void)m_midiOutputNode->Close();
    (void)CloseMIDINodesIfOpen();
    delete m_midiInputNode;
    delete m_midiOutputNode;
    // Nulled so that a repeated call passes over the nodes.
    m_midiInputNode = nullptr;
    m_midiOutputNode = nullptr;
}

void CRTASEffectProcess::InitEffect()
{
    AddControl(std::make_unique<CPluginControl_OnOff>(kBypassControlID, kBypassControlNames, 0, 1, nullptr, nullptr));
    SetMasterBypassControl(kBypassControl);
    // Input 0 is the bypass, added above as control 1, so the loop starts at input 1, which
    // becomes control 2.
    auto& inputs = m_internals.GetInputParamsInfo();
    for (int i = 1; i < inputs.GetCount(); ++i)
        AddControl(std::make_unique<CRTASPluginControl>(&inputs.GetItem(i), i + 1, false));
    auto& outputs = m_internals.GetOutputParamsInfo();
    const int first = inputs.GetCount() + 1;
    for (int j = 0; j < outputs.GetCount(); ++j)
        AddControl(std::make_unique<CRTASPluginControl>(&outputs.GetItem(j), first + j, true));
    OpenMIDIInputAndOutput();
}

void CRTASEffectProcess::Initialize()
{
    // This comes first because it adds the controls that the adapters' values below belong to.
    CEffectProcessRTAS::Initialize();
    for (int i = 0; i < m_inputAdapters.GetCount(); ++i)
        m_inputAdapters.Get(i).SetValue(m_inputAdapters.Get(i).GetInfo().GetDefault());
    for (int j = 0; j < m_outputAdapters.GetCount(); ++j)
        m_outputAdapters.Get(j).SetValue(m_outputAdapters.Get(j).GetInfo().GetDefault());

    // A count the host library cannot give is taken as 0, and the render then uses no buffers on
    // that side.
    int16_t count = 0;
    m_hostInputs = GetNumInputs(&count) == 0 ? count : 0;
    m_hostOutputs = GetNumOutputs(&count) == 0 ? count : 0;

    // The road initialises the internals at the rate, every parameter at its default; the filter
    // then starts from the adapters' values.
    const double rate = GetSampleRate() > 0 ? GetSampleRate() : kCreationSampleRate;
    m_road = std::make_unique<Orvak::Audio::DSP::CRenderRoad>(m_roadInstance, rate,
                                                              m_internals.GetOutputDataSync().GetRefreshRate());
    const int filterParams = m_internals.GetFilter().GetInputParamsInfo().GetCount();
    // Adapter 0 is the bypass, so filter parameter p is fed by adapter p + 1. With 12 filter
    // parameters and 10 adapters, 9 are fed; with no adapters the result is held at 0 instead of
    // -1.
    m_roadParams = std::max(std::min(filterParams, m_inputAdapters.GetCount() - 1), 0);
    // The count is noted before the values are read: a change arriving in between leaves the
    // counts different, and the next render reads the values again. The other order could miss it.
    m_hostValuesRead = m_inputAdapters.GetChangeCount();
    for (int p = 0; p < m_roadParams; ++p)
        m_road->SetInitialValue(p, m_inputAdapters.Get(p + 1).GetValue());
}

int32_t CRTASEffectProcess::SetSampleRate(int32_t rate)
{
    // Read before the base call, which may replace it. Before Initialize there is no road and
    // nothing is passed on, as Initialize takes up the current rate itself.
    const int32_t previous = GetSampleRate();
    const int32_t result = CEffectProcessRTAS::SetSampleRate(rate);
    if (rate != previous && m_road != nullptr && rate > 0)
    {
        bool reset = false;
        m_roadInstance.SetSampleRate(rate, reset);
    }
    return result;
}

int32_t CRTASEffectProcess::GetLatency(int32_t* latency)
{
    if (latency != nullptr)
        *latency = m_internals.GetFilter().GetLatency();
    return 0;
}

int32_t CRTASEffectProcess::UpdateControlValue(int32_t control, int32_t value)
{
    // Control numbers start at 1 and adapter indices at 0. With 10 inputs and 4 outputs, control
    // 10 is input adapter 9, control 11 output adapter 0 and control 14 output adapter 3; 0 or 15
    // reaches the effect layer alone.
    const int32_t inputs = m_inputAdapters.GetCount();
    if (control >= 1 && control <= inputs)
        m_inputAdapters.Get(control - 1).OnHostValueChanged(value);
    else if (control > inputs && control <= inputs + m_outputAdapters.GetCount())
        m_outputAdapters.Get(control - inputs - 1).OnHostValueChanged(value);
    // The effect layer sets the bypass flag from the master bypass control.
    return CEffectProcessRTAS::UpdateControlValue(control, value);
}

CPlugInView* CRTASEffectProcess::CreateView()
{
    return new CRTASPluginView(m_gui);
}

int32_t CRTASEffectProcess::GetViewRect(Rect* bounds)
{
    // Without an editor, or without a rectangle to fill, the host library answers.
    if (m_viewHelper != nullptr && bounds != nullptr)
    {
        m_viewHelper->GetViewRect(bounds);
        return 0;
    }
    return CProcess::GetViewRect(bounds);
}

int32_t CRTASEffectProcess::SetViewPort(GrafPtr port)
{
    const int32_t answer = CProcess::SetViewPort(port);
    if (m_viewHelper != nullptr)
        m_viewHelper->SetViewPort(port);
    return answer;
}

CProcess* CreateRTASEffectProcess(Orvak::Audio::DSP::IFilter* filter, double defaultOutputRefreshRate,
                                  Orvak::Audio::Plugin::IPluginGUI* gui,
                                  const Orvak::DataModel::Objects::IConstProductInfo* product)
{
    bool reset = true;
    // The constructor expects a filter that is already initialised, and owns it from then on.
    filter->Initialize(CRTASEffectProcess::kCreationSampleRate, reset);
    return new CRTASEffectProcess(filter, defaultOutputRefreshRate, gui, product);
}

Orvak::Audio::DSP::IFilter& CRTASEffectProcess::CRoadInstance::GetFilter()
{
    return m_process.m_internals.GetFilter();
}

Orvak::Audio::DSP::CFilterBypassManager& CRTASEffectProcess::CRoadInstance::GetBypassManager()
{
    return m_process.m_internals.GetBypassManager();
}

void CRTASEffectProcess::CRoadInstance::SetSampleRate(double sampleRate, bool& resetParams)
{
    m_process.m_internals.SetSampleRate(sampleRate, resetParams);
}

void CRTASEffectProcess::CRoadInstance::AdvanceOutputDataSync(int frames)
{
    m_process.m_internals.AdvanceOutputDataSync(frames);
}

Orvak::Audio::DSP::IOutputDataSync& CRTASEffectProcess::CRoadInstance::GetOutputDataSync()
{
    return m_process.m_internals.GetOutputDataSync();
}

void CRTASEffectProcess::CRoadInstance::UpdateOutputData()
{
    // Unlike the other calls, this one does not go straight to the internals: SendOutputData first
    // publishes the values to the host's controls and MIDI, then updates the internals itself.
    // Calling the internals here as well would update the editor's copies twice.
    m_process.SendOutputData();
}
} // namespace OrvakExt::RTASPlugin
