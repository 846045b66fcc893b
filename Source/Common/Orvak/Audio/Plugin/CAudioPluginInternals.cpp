/*
 * Ties one filter to what surrounds it: parameters, MIDI and automation settings, output data,
 * history, presets and an optional GUI. The constructor listens to the shared default settings,
 * copies them in and picks a preset source; Connect then gathers pointers to the parts in
 * m_connections and gives that one structure to the model and the GUI. During processing,
 * UpdateOutputData moves changed curves, surfaces and strings from the filter into copies guarded
 * by m_outputLock. The destructor stops the listeners, disconnects, and then releases the GUI and
 * the presets.
 */
#include "Orvak/Audio/Plugin/CAudioPluginInternals.h"

#include "Orvak/Audio/DSP/IFilter.h"
#include "Orvak/Audio/DSP/ILegacyPreset.h"
#include "Orvak/Audio/Plugin/CAudioPluginLegacyPresets.h"
#include "Orvak/Audio/Plugin/CAudioPluginXMLPresets.h"
#include "Orvak/Audio/Plugin/IAudioPluginDataPath.h"
#include "Orvak/Audio/Plugin/IPluginGUI.h"
#include "Orvak/Audio/Plugin/TAudioPluginConfig.h"
#include "Orvak/Core/CAutoLock.h"
#include "Orvak/Core/IDirty.h"
#include "Orvak/DataModel/Objects/CEnumToText.h"
#include "Orvak/Serialization/CXmlDataObject.h"
#include "Orvak/System/LogSystemMessage.h"
#include "Platform/Runtime/RegularFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <mutex>
#include <set>
#include <string>

namespace Orvak::Audio::Plugin
{
namespace
{
constexpr int kHistorySnapshots = 128;
constexpr float kBypassRampMilliseconds = 10.0f;

// The constructor puts this parameter in front of the filter's own inputs, so index 0 of
// m_inputParams is the bypass and the filter's first input is index 1.
DataModel::Objects::CParamInfo MakeBypassParam()
{
    return DataModel::Objects::CParamInfo(0, 0.0f, 1.0f, 0.0f, "Bypass", "", "",
                                          new DataModel::Objects::CEnumToText("Off;On", 0), 1);
}

// Stands in for a filter that has no product description and for an instance without a filter.
const DataModel::Objects::IConstProductInfo& GetEmptyProductInfo()
{
    // Built on the first call and kept until the process ends, so Connect may store the address of
    // the reference returned.
    static const DataModel::Objects::CProductInfo empty("", "", "", "");
    return empty;
}

// A factory presets file that is there and does not load is a damaged install, said once in the
// process (every instance loads the bank), as a damaged model file is: the plug-in goes on with the
// filter's own presets. A file that is not there at all is no error.
void TellDamagedPresetBank(const char* path)
{
    // lstat looks at the entry itself and follows no link, so a link whose target is gone counts
    // as a file that is there and is reported.
    struct stat entry{};
    if (path == nullptr || path[0] == '\0' || lstat(path, &entry) != 0)
        return;
    static std::mutex lock;
    static std::set<std::string> told;
    {
        // insert yields false for a path already in the set, so a second instance with the same
        // path leaves here. The braces drop the lock before the slower file access and logging
        // below.
        const std::lock_guard<std::mutex> guard(lock);
        if (!told.insert(path).second)
            return;
    }
    // The file is opened again only to find the reason for the message. If Open fails, the text it
    // left in reason is used; if it succeeds, the file can be read and is within the size limit,
    // so its content must be what kept the bank from loading.
    Platform::Runtime::CRegularFileReader file;
    std::string reason;
    if (file.Open(path, static_cast<size_t>(Serialization::CXmlDataObject::kMaxFileSize), reason))
        reason = "it is no whole preset bank: cut short, or damaged";
    System::LogSystemMessage(("The installation is damaged: its factory presets file '" + std::string(path) +
                              "' could not be loaded (" + reason +
                              "); the plug-in goes on without its factory presets. Please reinstall the software.")
                                 .c_str());
}

// The outputs a transfer may walk: never beyond what the descriptions, the values and the flags all
// have.
int CountOf(int a, int b, int c)
{
    // Counts of 4, 3 and 5 give 3, and a negative count gives 0, so the loops that use the result
    // simply do not run.
    return std::max(0, std::min({a, b, c}));
}
} // namespace

// filter and configuration must not be null, since both are used right here; gui and productInfo
// may be. The product description is copied, so the caller's object need not outlive the call. The
// three output collections share m_outputLock, which lets UpdateOutputData store a whole transfer
// under a single lock.
CAudioPluginInternalsBase::CAudioPluginInternalsBase(DSP::IFilter* filter, double defaultOutputRefreshRate,
                                                     IPluginGUI* gui,
                                                     const DataModel::Objects::IConstProductInfo* productInfo,
                                                     IStaticSettings* configuration)
    : m_filter(filter),
      m_gui(gui),
      m_bypassParam(1, std::array<DataModel::Objects::CParamInfo, 1>{MakeBypassParam()}.data()),
      m_inputParams(m_bypassParam, filter->GetInputParamsInfo()),
      m_outputParams(&filter->GetOutputParamsInfo()),
      m_midiController(m_inputParams.GetCount(), m_outputParams->GetCount()),
      m_programName("User"),
      m_history(this),
      m_configuration(configuration),
      m_outputCurves(filter->GetOutputCurvesInfo(), filter->GetOutputCurves(), &m_outputLock),
      m_outputStrings(filter->GetOutputStringsInfo(), filter->GetOutputStrings(), &m_outputLock),
      m_outputSurfaces(filter->GetOutputSurfacesInfo(), filter->GetOutputSurfaces(), &m_outputLock)
{
    CAudioPluginDefaultSettings& settings = GetDefaultSettings();
    // The listeners are added before the defaults are copied below, so a change another thread
    // makes in between is still announced to this instance.
    settings.GetMIDIInputSettingsChangedEventProvider().AddListener(m_midiInputDefaultsListener);
    settings.GetMIDIOutputSettingsChangedEventProvider().AddListener(m_midiOutputDefaultsListener);
    settings.GetAutomationOutputSettingsChangedEventProvider().AddListener(m_automationOutputDefaultsListener);
    settings.GetOutputRefreshRateChangedEventProvider().AddListener(m_outputRefreshRateListener);

    if (productInfo != nullptr)
        m_productInfo = std::make_unique<DataModel::Objects::CProductInfo>(*productInfo);
    m_history.SetMaxCount(kHistorySnapshots);
    settings.SetDefaultOutputRefreshRate(defaultOutputRefreshRate);
    // The order counts: the default settings size their lists from parameter descriptions, and the
    // three copies below read those lists.
    m_configuration->Initialize(&m_inputParams, m_outputParams);

    CopyMIDIInputDefaults();
    CopyMIDIOutputDefaults();
    CopyAutomationOutputDefaults();

    // The rate goes to m_outputDataSync and also to the filter's own object if it has one; later
    // changes go only to the one GetOutputDataSync picks.
    const double refreshRate = settings.GetOutputRefreshRate();
    m_outputDataSync.SetRefreshRate(refreshRate);
    if (DSP::IOutputDataSync* own = m_filter->GetOutputDataSync())
        own->SetRefreshRate(refreshRate);

    // One preset source is made, never both. A failed load leads to the legacy presets whether the
    // file is missing or damaged; TellDamagedPresetBank tells the two apart and stays silent about
    // a missing one.
    const char* presetsFile = m_configuration->GetFilePaths().GetFactoryPresetsFilePath();
    if (m_presetsDocument.LoadFromFile(presetsFile))
    {
        m_presets = std::make_unique<CAudioPluginXMLPresets>(*this);
    }
    else
    {
        TellDamagedPresetBank(presetsFile);
        m_presets = std::make_unique<CAudioPluginLegacyPresets>(*this);
    }
}

CAudioPluginInternalsBase::~CAudioPluginInternalsBase()
{
    // The listeners go first: a global change arriving from another thread must not reach a filter
    // that is being deleted.
    CAudioPluginDefaultSettings& settings = GetDefaultSettings();
    settings.GetMIDIInputSettingsChangedEventProvider().RemoveListener(m_midiInputDefaultsListener);
    settings.GetMIDIOutputSettingsChangedEventProvider().RemoveListener(m_midiOutputDefaultsListener);
    settings.GetAutomationOutputSettingsChangedEventProvider().RemoveListener(m_automationOutputDefaultsListener);
    settings.GetOutputRefreshRateChangedEventProvider().RemoveListener(m_outputRefreshRateListener);

    // Disconnect must come before the resets: m_connections holds the bare pointer from
    // m_presets.get(), and the GUI was given the address of m_connections.
    Disconnect();
    m_gui.reset();
    m_presets.reset();
}

CAudioPluginDefaultSettings& CAudioPluginInternalsBase::GetDefaultSettings() const
{
    return m_configuration->GetDefaultSettings();
}

// The structure is filled completely before its address is passed on, so neither the model nor the
// GUI is handed a half-filled one. Both arguments are stored as bare pointers and must stay valid
// until Disconnect. A part added here must exist by now, as m_presets does from the constructor
// on.
void CAudioPluginInternalsBase::Connect(IParamObjects* inputParams, IParamObjects* outputParams)
{
    m_connections.productInfo = &GetProductInfo();
    m_connections.processInfo = &m_filter->GetProcessInfo();
    m_connections.inputParams = inputParams;
    m_connections.outputParams = outputParams;
    m_connections.outputStrings = &m_outputStrings;
    m_connections.outputCurves = &m_outputCurves;
    m_connections.outputSurfaces = &m_outputSurfaces;
    m_connections.model = &m_model;
    m_connections.state = this;
    m_connections.history = &m_history;
    m_connections.midiController = &m_midiController;
    m_connections.defaultSettings = &GetDefaultSettings();
    m_connections.midiInputUseDefaults = &m_midiInputUseDefaults;
    m_connections.midiOutputUseDefaults = &m_midiOutputUseDefaults;
    m_connections.automationOutputUseDefaults = &m_automationOutputUseDefaults;
    m_connections.filePaths = &m_configuration->GetFilePaths();
    m_connections.presets = m_presets.get();
    m_model.SetConnections(&m_connections);
    if (m_gui != nullptr)
        m_gui->SetConnections(&m_connections);
}

// The GUI and the model are given null before the pointers are cleared, so neither is left holding
// an emptied structure. The destructor calls this unconditionally, so it also has to work when
// Connect never ran.
void CAudioPluginInternalsBase::Disconnect()
{
    if (m_gui != nullptr)
        m_gui->SetConnections(nullptr);
    m_model.SetConnections(nullptr);
    m_connections.Clear();
}

// The description given at construction wins over the filter's own, and the empty one is the last
// resort, so callers always get a valid reference.
const DataModel::Objects::IConstProductInfo& CAudioPluginInternalsBase::GetProductInfo() const
{
    if (m_productInfo != nullptr)
        return *m_productInfo;
    return m_filter != nullptr ? m_filter->GetProductInfo() : GetEmptyProductInfo();
}

// The ramp time is given again after each new rate, because the same 10 ms span a different number
// of frames: 480 at 48000 Hz, 960 at 96000 Hz. Without a filter, resetParams keeps the caller's
// value.
void CAudioPluginInternalsBase::SetSampleRate(double sampleRate, bool& resetParams)
{
    m_outputDataSync.SetSampleRate(sampleRate);
    m_bypassManager.SetSampleRate(sampleRate);
    m_bypassManager.SetRampTime(kBypassRampMilliseconds);
    if (m_filter != nullptr)
        m_filter->Initialize(sampleRate, resetParams);
}

// Advances the fallback only. When the filter has its own sync object, m_outputDataSync is not in
// use and stands still, matching the choice GetOutputDataSync makes.
void CAudioPluginInternalsBase::AdvanceOutputDataSync(int frames)
{
    if (m_filter->GetOutputDataSync() == nullptr)
        m_outputDataSync.Advance(frames);
}

DSP::IOutputDataSync& CAudioPluginInternalsBase::GetOutputDataSync()
{
    DSP::IOutputDataSync* own = m_filter->GetOutputDataSync();
    return own != nullptr ? *own : m_outputDataSync;
}

// Stages changed outputs, publishes them under the lock, then clears their flags and announces
// them. A flag is cleared only after its copy was published. If curve 2 is dirty while a reader
// holds the lock, it is staged, the call returns, and the next call stages it afresh from the
// filter's current curve before publishing it.
void CAudioPluginInternalsBase::UpdateOutputData()
{
    DSP::IFilter& filter = *m_filter;
    Containers::IValueVector<const Math::IFunction&>& curves = filter.GetOutputCurves();
    Containers::IVector<Core::IDirty>& curvesDirty = filter.GetOutputCurvesDirty();
    Containers::IValueVector<const Math::IBinaryFunction&>& surfaces = filter.GetOutputSurfaces();
    Containers::IVector<Core::IDirty>& surfacesDirty = filter.GetOutputSurfacesDirty();
    Containers::IValueVector<const char*>& strings = filter.GetOutputStrings();
    const int curveCount = CountOf(m_outputCurves.GetCount(), curves.GetCount(), curvesDirty.GetCount());
    const int surfaceCount = CountOf(m_outputSurfaces.GetCount(), surfaces.GetCount(), surfacesDirty.GetCount());
    // Strings have no dirty flags, so their own count fills the third place.
    const int stringCount = CountOf(m_outputStrings.GetCount(), strings.GetCount(), strings.GetCount());

    // The copies are made outside the lock, into spares that only this thread touches.
    for (int i = 0; i < curveCount; ++i)
        if (curvesDirty.GetItem(i).IsDirty())
            m_outputCurves.GetFactory(i).Stage(curves.GetValue(i));
    for (int i = 0; i < surfaceCount; ++i)
        if (surfacesDirty.GetItem(i).IsDirty())
            m_outputSurfaces.GetFactory(i).Stage(surfaces.GetValue(i));

    // The audio thread never waits for a reader: while one holds the lock, the whole transfer waits
    // for the next one, its flags still set.
    if (!m_outputLock.TryLock())
        return;
    // Every copy is stored before any reader hears of one, so a reader woken by one output finds the
    // whole transfer in place.
    for (int i = 0; i < curveCount; ++i)
        if (curvesDirty.GetItem(i).IsDirty())
            m_outputCurves.GetFactory(i).PublishLocked();
    for (int i = 0; i < surfaceCount; ++i)
        if (surfacesDirty.GetItem(i).IsDirty())
            m_outputSurfaces.GetFactory(i).PublishLocked();
    // With no flag to test, each text is offered on every transfer, and the result of
    // StoreTextLocked decides whether it is marked as changed.
    for (int i = 0; i < stringCount; ++i)
        if (m_outputStrings.GetFactory(i).StoreTextLocked(strings.GetValue(i)))
            m_outputStrings.GetFactory(i).MarkChanged();

    // This cannot be merged into the publishing loops: MarkChanged has to wait until the surfaces
    // and strings are stored too.
    for (int i = 0; i < curveCount; ++i)
    {
        if (curvesDirty.GetItem(i).IsDirty())
        {
            curvesDirty.GetItem(i).ClearDirty();
            m_outputCurves.GetFactory(i).MarkChanged();
        }
    }
    for (int i = 0; i < surfaceCount; ++i)
    {
        if (surfacesDirty.GetItem(i).IsDirty())
        {
            surfacesDirty.GetItem(i).ClearDirty();
            m_outputSurfaces.GetFactory(i).MarkChanged();
        }
    }
    // Announced once each; an event another thread is notifying does not hold the transfer up.
    for (int i = 0; i < m_outputCurves.GetCount(); ++i)
        m_outputCurves.GetFactory(i).AnnounceChange();
    // Like the loops beside it, this one walks the full count and tests no flag, since the dirty
    // flags are already cleared by now.
    for (int i = 0; i < m_outputSurfaces.GetCount(); ++i)
        m_outputSurfaces.GetFactory(i).AnnounceChange();
    for (int i = 0; i < m_outputStrings.GetCount(); ++i)
        m_outputStrings.GetFactory(i).AnnounceChange();
    // The lock is released by hand, and the only earlier return is the one where TryLock failed. A
    // new return after that point would have to unlock first, or later transfers would be put off
    // for good.
    m_outputLock.Unlock();
}

// A null name is stored as an empty text; until the first call the name is "User".
void CAudioPluginInternalsBase::SetProgramName(const char* name)
{
    m_programName = name != nullptr ? name : "";
}

// The result is null without a filter, so callers must check it.
const DSP::ILegacyPresets* CAudioPluginInternalsBase::GetLegacyPresets() const
{
    return m_filter != nullptr ? &m_filter->GetLegacyPresets() : nullptr;
}

// Overwrites the controller's own list. The constructor calls this unconditionally, the change
// handler only while the instance follows the defaults.
void CAudioPluginInternalsBase::CopyMIDIInputDefaults()
{
    GetDefaultSettings().GetMIDIInputSettings(m_midiController.GetMIDIInputSettings());
}

void CAudioPluginInternalsBase::CopyMIDIOutputDefaults()
{
    GetDefaultSettings().GetMIDIOutputSettings(m_midiController.GetMIDIOutputSettings());
}

void CAudioPluginInternalsBase::CopyAutomationOutputDefaults()
{
    GetDefaultSettings().GetAutomationOutputSettings(m_midiController.GetAutomationOutputSettings());
}

// With the flag off, the instance keeps its own input mapping when the global one changes.
void CAudioPluginInternalsBase::OnMIDIInputDefaultsChanged()
{
    if (m_midiInputUseDefaults.GetValue())
        CopyMIDIInputDefaults();
}

void CAudioPluginInternalsBase::OnMIDIOutputDefaultsChanged()
{
    if (m_midiOutputUseDefaults.GetValue())
        CopyMIDIOutputDefaults();
}

// Each of the three handlers tests its own flag, so an instance can follow the global automation
// settings and still keep its own MIDI mappings.
void CAudioPluginInternalsBase::OnAutomationOutputDefaultsChanged()
{
    if (m_automationOutputUseDefaults.GetValue())
        CopyAutomationOutputDefaults();
}

// No flag is tested here: the refresh rate is global, and an instance cannot opt out of it.
void CAudioPluginInternalsBase::OnOutputRefreshRateChanged()
{
    GetOutputDataSync().SetRefreshRate(GetDefaultSettings().GetOutputRefreshRate());
}

// The configuration is passed by address and must outlive the instance, whose destructor still
// asks it for the default settings.
CAudioPluginInternals::CAudioPluginInternals(DSP::IFilter* filter, double defaultOutputRefreshRate, IPluginGUI* gui,
                                             const DataModel::Objects::IConstProductInfo* productInfo)
    : CAudioPluginInternalsBase(filter, defaultOutputRefreshRate, gui, productInfo, &GetAudioPluginConfig())
{
}

CAudioPluginInternals::~CAudioPluginInternals() = default;
} // namespace Orvak::Audio::Plugin
