// The render road of an instance, on the host's audio thread: MIDI control changes in, the host's
// values ramped over the block, the analyser through the bypass, and, at the refresh rate, the
// outputs to the host's controls, to MIDI and to the editor. Nothing here allocates or waits.

#include "OrvakExt/RTASPlugin/CRTASEffectProcess.h"

#include "Orvak/Audio/DSP/IFilter.h"
#include "Orvak/Audio/Plugin/CMIDICCMessage.h"
#include "Orvak/Audio/Plugin/IAutomationSetting.h"
#include "Orvak/Audio/Plugin/IMIDICCSetting.h"
#include "Orvak/Audio/Plugin/MIDICCMapping.h"
#include "Orvak/Audio/Plugin/ParamValueRange.h"

#include <algorithm>
#include <cmath>

namespace OrvakExt::RTASPlugin
{
namespace
{
constexpr int kStatusByte = 8;
constexpr int kFirstDataByte = 9;
constexpr int kSecondDataByte = 10;
constexpr uint8_t kControlChange = 0xB0;
} // namespace

int CRTASEffectProcess::CountBuffers(float* const* buffers, int count)
{
    if (buffers == nullptr)
        return 0;
    int present = 0;
    while (present < count && buffers[present] != nullptr)
        ++present;
    return present;
}

void CRTASEffectProcess::Render(float** inputs, float** outputs, int32_t frames)
{
    if (m_road == nullptr)
        return;
    ReceiveMIDIControlChanges(frames);

    // The road keeps the values it was given: they are read again only after one of them changed.
    const uint32_t changes = m_inputAdapters.GetChangeCount();
    if (changes != m_hostValuesRead)
    {
        m_hostValuesRead = changes;
        for (int p = 0; p < m_roadParams; ++p)
            m_road->SetHostValue(p, m_inputAdapters.Get(p + 1).GetValue());
    }
    m_road->SetBypass(IsBypassFlagSet());

    const int ports = GetPortCount();
    const int hostInputs = CountBuffers(inputs, std::min(m_hostInputs, ports));
    const int hostOutputs = CountBuffers(outputs, std::min(m_hostOutputs, ports));
    (void)m_road->Render(inputs, hostInputs, outputs, hostOutputs, frames);
}

void CRTASEffectProcess::ReceiveMIDIControlChanges(int32_t frames)
{
    CEffectMIDIOtherBufferedNode* node = m_midiInputNode;
    if (node == nullptr)
        return;
    const SPIRenderContext* context = GetRenderContext();
    // The host may ask for another buffer length, but never for more than the buffer holds.
    const int32_t length = context != nullptr ? context->midiBufferLength : 0;
    if (length > 0 && length <= static_cast<int32_t>(sizeof m_midiEvents) && length != node->GetBufferLength())
        (void)node->SetBufferLength(length);
    if (node->FetchEvents(context != nullptr ? context->midiEvents : 0, frames) != 0)
        return;
    const int32_t count = node->GetEventCount();
    if (count <= 0)
        return;
    // Only the records within the registered length are this block's.
    ApplyMIDIControlChanges(m_midiEvents, std::min(count, node->GetBufferLength() / kMIDIEventRecordSize));
}

void CRTASEffectProcess::ApplyMIDIControlChanges(const uint8_t* events, int32_t count)
{
    const int32_t records = std::clamp(count, 0, kMIDIEventCapacity);
    auto& controller = m_internals.GetMIDIController();
    const auto& settings = controller.GetMIDIInputSettings();
    const int parameters = std::min(settings.GetCount(), m_inputAdapters.GetCount());
    Orvak::Audio::Plugin::CMIDICCMessage& latest = m_blockMessage;
    bool seen = false;
    for (int32_t i = 0; i < records; ++i)
    {
        const uint8_t* record = events + static_cast<size_t>(i) * kMIDIEventRecordSize;
        const uint8_t status = record[kStatusByte];
        if ((status & 0xF0) != kControlChange)
            continue;
        const int channel = (status & 0x0F) + 1;
        const int number = record[kFirstDataByte] & 0x7F;
        const int value = record[kSecondDataByte] & 0x7F;
        latest.SetChannel(channel);
        latest.SetController(number);
        latest.SetValue(value);
        seen = true;
        for (int k = 0; k < parameters; ++k)
        {
            const auto& setting = settings.GetItem(k);
            if (!Orvak::Audio::Plugin::MIDICCSettingMatches(setting, channel, number))
                continue;
            // A mapping may reach past its parameter's range on purpose (the controller's end then
            // saturates), but the parameter only ever holds a value within it.
            CRTASParamAdapter& adapter = m_inputAdapters.Get(k);
            const float mapped = Orvak::Audio::Plugin::MIDICCInputValue(setting, value);
            if (!std::isnan(mapped))
                adapter.SetValue(Orvak::Audio::Plugin::ClampToParamRange(adapter.GetInfo(), mapped));
        }
    }
    if (seen)
        controller.GetLastMIDICCMessage().Set(latest, true);
}

void CRTASEffectProcess::SendOutputData()
{
    auto& filter = m_internals.GetFilter();
    const auto& values = filter.GetOutputParams();
    auto& controller = m_internals.GetMIDIController();
    const auto& automation = controller.GetAutomationOutputSettings();
    const auto& midiOutputs = controller.GetMIDIOutputSettings();
    const int count = std::min(values.GetCount(), m_outputAdapters.GetCount());
    for (int j = 0; j < count; ++j)
    {
        const float value = values.GetValue(j);
        CRTASParamAdapter& adapter = m_outputAdapters.Get(j);
        if (j < automation.GetCount() && automation.GetItem(j).IsEnabled())
            adapter.SetValue(value);
        else
            adapter.UpdateFromFilter(value);
        if (j < midiOutputs.GetCount() && midiOutputs.GetItem(j).IsEnabled())
        {
            const auto message = Orvak::Audio::Plugin::MIDICCOutputMessage(midiOutputs.GetItem(j), value);
            const uint8_t bytes[3] = {message.status, message.controller, message.data};
            PostMIDIControlChange(bytes);
        }
    }
    m_internals.UpdateOutputData();
}

void CRTASEffectProcess::PostMIDIControlChange(const uint8_t (&message)[3])
{
    if (m_midiOutputNode == nullptr)
        return;
    SDirectMIDIEvent event{};
    event.time = 0;
    event.length = 3;
    event.bytes[0] = message[0];
    event.bytes[1] = message[1];
    event.bytes[2] = message[2];
    // A full buffer drops the event.
    (void)m_midiOutputNode->PostEvent(&event);
}
} // namespace OrvakExt::RTASPlugin
