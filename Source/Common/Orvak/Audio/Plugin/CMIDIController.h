#pragma once

#include "Orvak/Audio/Plugin/CAudioPluginDefaultSettings.h"
#include "Orvak/Audio/Plugin/CMIDICCMessage.h"
#include "Orvak/Audio/Plugin/IMIDIController.h"
#include "Orvak/Core/CEventProvider.h"

namespace Orvak::Audio::Plugin
{
// The holder of an instance's MIDI and automation settings. Elements start default-built; the
// instance then copies the global defaults in.
class CMIDIController : public IMIDIController
{
public:
    // `inputCount` counts the bypass.
    CMIDIController(int inputCount, int outputCount);
    CMIDIController(const CMIDIController&) = delete;
    CMIDIController& operator=(const CMIDIController&) = delete;
    ~CMIDIController() override;

    [[nodiscard]] const Containers::IConstVector<IMIDICCSetting>& GetMIDIInputSettings() const override;
    Containers::IVector<IMIDICCSetting>& GetMIDIInputSettings() override;
    [[nodiscard]] const Containers::IConstVector<IMIDICCSetting>& GetMIDIOutputSettings() const override;
    Containers::IVector<IMIDICCSetting>& GetMIDIOutputSettings() override;
    [[nodiscard]] const Containers::IConstVector<IAutomationSetting>& GetAutomationOutputSettings() const override;
    Containers::IVector<IAutomationSetting>& GetAutomationOutputSettings() override;
    IMIDICCMessage& GetLastMIDICCMessage() override;
    // The settings themselves, for writing and reading them as records.
    CMIDICCSettings& GetMIDIInputSettingRecords() { return m_midiInputSettings; }
    CMIDICCSettings& GetMIDIOutputSettingRecords() { return m_midiOutputSettings; }
    CAutomationSettings& GetAutomationOutputSettingRecords() { return m_automationOutputSettings; }
    [[nodiscard]] const CMIDICCSettings& GetMIDIInputSettingRecords() const { return m_midiInputSettings; }
    [[nodiscard]] const CMIDICCSettings& GetMIDIOutputSettingRecords() const { return m_midiOutputSettings; }
    [[nodiscard]] const CAutomationSettings& GetAutomationOutputSettingRecords() const
    {
        return m_automationOutputSettings;
    }
    // Offered to listeners; nothing in the controller fires it.
    Core::IEventProvider& GetChangedEventProvider();

private:
    CMIDICCSettings m_midiInputSettings;
    CMIDICCSettings m_midiOutputSettings;
    CAutomationSettings m_automationOutputSettings;
    CMIDICCMessage m_lastMessage;
    Core::CEventProvider m_changed;
};
} // namespace Orvak::Audio::Plugin
