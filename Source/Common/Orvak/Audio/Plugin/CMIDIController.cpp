/*
 * Owns the MIDI input, MIDI output and automation output settings together with the last control
 * change received, and hands out references to them. The references stay valid as long as the
 * controller lives.
 */
#include "Orvak/Audio/Plugin/CMIDIController.h"

namespace Orvak::Audio::Plugin
{
// The output count is used twice, so one index addresses the MIDI setting and the automation
// setting of the same output.
CMIDIController::CMIDIController(int inputCount, int outputCount)
    : m_midiInputSettings(inputCount), m_midiOutputSettings(outputCount), m_automationOutputSettings(outputCount)
{
}

CMIDIController::~CMIDIController() = default;

const Containers::IConstVector<IMIDICCSetting>& CMIDIController::GetMIDIInputSettings() const
{
    return m_midiInputSettings;
}

Containers::IVector<IMIDICCSetting>& CMIDIController::GetMIDIInputSettings()
{
    return m_midiInputSettings;
}

const Containers::IConstVector<IMIDICCSetting>& CMIDIController::GetMIDIOutputSettings() const
{
    return m_midiOutputSettings;
}

Containers::IVector<IMIDICCSetting>& CMIDIController::GetMIDIOutputSettings()
{
    return m_midiOutputSettings;
}

const Containers::IConstVector<IAutomationSetting>& CMIDIController::GetAutomationOutputSettings() const
{
    return m_automationOutputSettings;
}

Containers::IVector<IAutomationSetting>& CMIDIController::GetAutomationOutputSettings()
{
    return m_automationOutputSettings;
}

IMIDICCMessage& CMIDIController::GetLastMIDICCMessage()
{
    return m_lastMessage;
}

// Separate from the last message's own event: a new control change is reported by
// GetLastMIDICCMessage().GetChangedEventProvider(), not here.
Core::IEventProvider& CMIDIController::GetChangedEventProvider()
{
    return m_changed;
}
} // namespace Orvak::Audio::Plugin
