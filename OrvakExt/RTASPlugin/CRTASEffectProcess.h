#pragma once

#include "Orvak/Audio/DSP/CRenderRoad.h"
#include "Orvak/Audio/Plugin/CAudioPluginInternals.h"
#include "Orvak/Audio/Plugin/CMIDICCMessage.h"
#include "OrvakExt/RTASPlugin/CRTASParamAdapter.h"
#include "PlugInLibrary/Effect/CEffectProcessMIDI.h"
#include "PlugInLibrary/Effect/CEffectProcessRTAS.h"

#include <stdint.h>

#include <memory>
#include <string>

namespace Orvak::Audio::DSP
{
class IFilter;
}
namespace Orvak::Audio::Plugin
{
class IPluginGUI;
}

namespace OrvakExt::RTASPlugin
{
class CRTASPluginViewHelper;

// One plug-in instance as the host sees it, rendered by the host's real-time engine. Its behaviour is
// the plug-in internals': the analyser behind the master bypass, the parameters (host control 1 the
// bypass, then the analyser's inputs, then its outputs shown as "OUT:" controls), the MIDI and
// automation settings, the saved state and the editor.
//
// MIDI: an input node on all 16 channels drives the parameters through the MIDI settings; an output
// node, when there are outputs, sends them as control changes.
//
// Threads: the host's main thread creates, initialises, configures, saves and restores the instance;
// the audio thread renders. Values cross between them through the adapters' atomic caches and the
// bypass flag; the render waits on no lock (it only tries the internals' output lock, and the events
// it notifies are lock-free), and allocates nothing.
class CRTASEffectProcess : public CEffectProcessMIDI, public CEffectProcessRTAS
{
public:
    static constexpr uint32_t kStateChunkID = 0x76656C6D; // 'velm'
    static constexpr const char* kStateChunkName = "Velmora Audio Plugin State";
    static constexpr uint32_t kBypassControlID = 0x62797061; // 'bypa'
    static constexpr const char* kBypassControlNames = "Bypass\nByp";
    static constexpr int32_t kBypassControl = 1;
    // The input node's buffer: 1024 records of 16 bytes; its length as registered with the host.
    static constexpr int32_t kMIDIEventRecordSize = 16;
    static constexpr int32_t kMIDIEventCapacity = 1024;
    static constexpr int32_t kMIDIBufferLength = 8192;
    static constexpr int32_t kMIDIOutputCapacity = 8192;
    static constexpr double kCreationSampleRate = 44100.0;

    // Owns the filter and the editor (which may be null) from now on. The filter is initialised.
    CRTASEffectProcess(Orvak::Audio::DSP::IFilter* filter, double defaultOutputRefreshRate,
                       Orvak::Audio::Plugin::IPluginGUI* gui,
                       const Orvak::DataModel::Objects::IConstProductInfo* product);
    // The MIDI nodes are closed and freed, whether or not the host lets the client go.
    ~CRTASEffectProcess() override;

    // The effect's initialisation (which adds the controls), every parameter at its default, the
    // internals at the instance's sample rate.
    void Initialize() override;
    // Re-initialises the internals only when the rate changes.
    int32_t SetSampleRate(int32_t rate) override;
    // The filter's latency in samples.
    int32_t GetLatency(int32_t* latency) override;
    using CEffectProcessRTAS::GetLatency;
    // The bypass flag (control 1), the adapter of the control, then the host library's part.
    int32_t UpdateControlValue(int32_t control, int32_t value) override;
    // A view that draws nothing: the editor is a window of ours above it.
    [[nodiscard]] CPlugInView* CreateView() override;
    // With an editor, its size, opened in a blank view when the host asks before any port.
    int32_t GetViewRect(Rect* bounds) override;
    // The host library's part, then, with an editor, the editor shown over the port (closed for null).
    int32_t SetViewPort(GrafPtr port) override;

    // The state chunk 'velm': the 56-byte header, then the state document as NUL-terminated text.
    // Other chunks are the effect layer's.
    int32_t GetChunkSize(uint32_t id, int32_t* size) override;
    // Writes the text the last GetChunkSize measured (a text made now when none is kept); a record
    // too small for it (its total size word), or a state that cannot be written, is refused with
    // -7157 and the record left alone.
    int32_t GetChunk(uint32_t id, SFicPlugInChunk* chunk) override;
    // A 'velm' chunk that is no state the instance can apply (no text, longer than a state can be,
    // not XML, or refused by the state reading) is answered -7157 and changes nothing; the effect
    // layer answers every other chunk.
    int32_t SetChunk(uint32_t id, SFicPlugInChunk* chunk) override;
    // A 'velm' chunk equals the current state when its text, NUL-terminated within the record, is
    // the current state's text.
    int32_t CompareChunk(SFicPlugInChunk* chunk, uint8_t* equal) override;

    void Render(float** inputs, float** outputs, int32_t frames) override;

    [[nodiscard]] Orvak::Audio::Plugin::CAudioPluginInternals& GetInternals() { return m_internals; }
    [[nodiscard]] CRTASParamsAdapter& GetInputAdapters() { return m_inputAdapters; }
    [[nodiscard]] CConstRTASParamsAdapter& GetOutputAdapters() { return m_outputAdapters; }
    [[nodiscard]] int32_t GetInputParamCount() const { return m_inputAdapters.GetCount(); }
    [[nodiscard]] int32_t GetOutputParamCount() const { return m_outputAdapters.GetCount(); }
    [[nodiscard]] CEffectMIDIOtherBufferedNode* GetMIDIInputNode() const { return m_midiInputNode; }
    [[nodiscard]] CEffectMIDIRTASBufferedOutputNode* GetMIDIOutputNode() const { return m_midiOutputNode; }
    // Null without an editor.
    [[nodiscard]] CRTASPluginViewHelper* GetViewHelper() const { return m_viewHelper.get(); }

protected:
    void InitEffect() override;

    // The MIDI control changes of the block's events: every enabled input setting that listens on
    // the event's channel (or any) and controller sets its parameter. At most the buffer's records
    // are read whatever count is given; the last control change is announced, forced, once.
    void ApplyMIDIControlChanges(const uint8_t* events, int32_t count);
    // The output values to the host's controls (as automation where it is on) and as MIDI control
    // changes, then the editor's copies.
    void SendOutputData();
    // The control change that publishes an output value; the MIDI output node posts it.
    virtual void PostMIDIControlChange(const uint8_t (&message)[3]);

private:
    // The render road's view of the instance: the internals, with the outputs published to the host
    // between the filter's output update and the editor's copies.
    class CRoadInstance final : public Orvak::Audio::DSP::CRenderRoad::IInstance
    {
    public:
        explicit CRoadInstance(CRTASEffectProcess& process) : m_process(process) {}
        Orvak::Audio::DSP::IFilter& GetFilter() override;
        Orvak::Audio::DSP::CFilterBypassManager& GetBypassManager() override;
        void SetSampleRate(double sampleRate, bool& resetParams) override;
        void AdvanceOutputDataSync(int frames) override;
        Orvak::Audio::DSP::IOutputDataSync& GetOutputDataSync() override;
        void UpdateOutputData() override;

    private:
        CRTASEffectProcess& m_process;
    };

    // The state document as text; false when it cannot be written.
    bool SerializeState(std::string& text);
    // Reads a 'velm' record's state into the internals; false, nothing changed, when it is none.
    bool RestoreState(const SFicPlugInChunk& chunk);
    // The input node and, when there are outputs, the output node, once the MIDI client is open.
    void OpenMIDIInputAndOutput();
    void CloseMIDIInputAndOutput();
    // The block's events from the input node, read within the node's buffer.
    void ReceiveMIDIControlChanges(int32_t frames);
    // Host channels: the leading connected buffers, at most `count`.
    [[nodiscard]] static int CountBuffers(float* const* buffers, int count);

    Orvak::Audio::Plugin::CAudioPluginInternals m_internals;
    CRTASParamsAdapter m_inputAdapters;
    CConstRTASParamsAdapter m_outputAdapters;
    CRoadInstance m_roadInstance{*this};
    std::unique_ptr<Orvak::Audio::DSP::CRenderRoad> m_road;
    // The filter parameters the input adapters feed, counted once when the road is made.
    int m_roadParams = 0;
    // The input adapters' change count when the render last read their values.
    uint32_t m_hostValuesRead = 0;
    CEffectMIDIOtherBufferedNode* m_midiInputNode = nullptr;
    CEffectMIDIRTASBufferedOutputNode* m_midiOutputNode = nullptr;
    int m_hostInputs = 0;
    int m_hostOutputs = 0;
    // The text measured by the last GetChunkSize, kept for the GetChunk that follows it.
    std::string m_measuredState;
    bool m_hasMeasuredState = false;
    // The block's latest control change, announced once per block.
    Orvak::Audio::Plugin::CMIDICCMessage m_blockMessage;
    alignas(16) uint8_t m_midiEvents[kMIDIEventCapacity * kMIDIEventRecordSize] = {};
    // The editor, owned by the internals; null without one.
    Orvak::Audio::Plugin::IPluginGUI* m_gui;
    std::unique_ptr<CRTASPluginViewHelper> m_viewHelper;
};

// Initialises the filter at the creation rate and makes the instance around it.
[[nodiscard]] CProcess* CreateRTASEffectProcess(Orvak::Audio::DSP::IFilter* filter, double defaultOutputRefreshRate,
                                                Orvak::Audio::Plugin::IPluginGUI* gui,
                                                const Orvak::DataModel::Objects::IConstProductInfo* product);
} // namespace OrvakExt::RTASPlugin
