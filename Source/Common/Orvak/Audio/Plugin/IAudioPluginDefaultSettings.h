#pragma once

#include "Orvak/Audio/Plugin/IAutomationSetting.h"
#include "Orvak/Audio/Plugin/IMIDICCSetting.h"
#include "Orvak/Containers/IVector.h"
#include "Orvak/Core/IEventProvider.h"

namespace Orvak::Audio::Plugin
{
// The settings every instance of the plug-in shares and that survive between sessions: the global
// skin, the default MIDI input, MIDI output and automation mappings, and the output refresh rate.
//
// Setting copies go element by element over the smaller of the two counts. The MIDI input, MIDI
// output, automation and skin parts each have their own recursive lock; the setters fire their event
// while still holding it, so a listener may read the same part again but must not wait for another
// thread that needs it. The refresh rates take no lock.
class IAudioPluginDefaultSettings
{
public:
    // Reads the global settings file over the factory values; Save writes it. Neither fires events.
    virtual void Load() = 0;
    virtual void Save() = 0;
    // An absolute path; null gives the empty path. Fires nothing.
    virtual void SetSkinFile(const char* path) = 0;
    // Copy channel, controller number, enabled flag, curve, minimum and maximum in, then fire.
    virtual void SetMIDIInputSettings(const Containers::IConstVector<IMIDICCSetting>& settings) = 0;
    virtual void SetMIDIOutputSettings(const Containers::IConstVector<IMIDICCSetting>& settings) = 0;
    // Copies the enabled flags in, then fires.
    virtual void SetAutomationOutputSettings(const Containers::IConstVector<IAutomationSetting>& settings) = 0;
    // Fires only when the rate changes.
    virtual void SetOutputRefreshRate(double rate) = 0;
    // `path` receives an array-new copy that the caller frees.
    virtual void GetSkinFile(char*& path) const = 0;
    // Copy the settings out through the target's setters (which notify the target's own listeners).
    virtual void GetMIDIInputSettings(Containers::IVector<IMIDICCSetting>& target) const = 0;
    virtual void GetMIDIOutputSettings(Containers::IVector<IMIDICCSetting>& target) const = 0;
    virtual void GetAutomationOutputSettings(Containers::IVector<IAutomationSetting>& target) const = 0;
    [[nodiscard]] virtual double GetOutputRefreshRate() const = 0;
    // The factory skin; an array-new copy that the caller frees.
    virtual void GetDefaultSkinFile(char*& path) const = 0;
    // Write the factory mappings into a target.
    virtual void ResetMIDIInputSettings(Containers::IVector<IMIDICCSetting>& target) const = 0;
    virtual void ResetMIDIOutputSettings(Containers::IVector<IMIDICCSetting>& target) const = 0;
    virtual void ResetAutomationOutputSettings(Containers::IVector<IAutomationSetting>& target) const = 0;
    [[nodiscard]] virtual double GetDefaultOutputRefreshRate() const = 0;
    virtual Core::IEventProvider& GetMIDIInputSettingsChangedEventProvider() = 0;
    virtual Core::IEventProvider& GetMIDIOutputSettingsChangedEventProvider() = 0;
    virtual Core::IEventProvider& GetAutomationOutputSettingsChangedEventProvider() = 0;
    // Nothing fires it: the skin is read when an editor opens.
    virtual Core::IEventProvider& GetSkinFileChangedEventProvider() = 0;
    virtual Core::IEventProvider& GetOutputRefreshRateChangedEventProvider() = 0;
    virtual ~IAudioPluginDefaultSettings() = default;
};
} // namespace Orvak::Audio::Plugin
