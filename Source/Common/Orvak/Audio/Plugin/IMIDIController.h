#pragma once

#include "Orvak/Audio/Plugin/IAutomationSetting.h"
#include "Orvak/Audio/Plugin/IMIDICCMessage.h"
#include "Orvak/Audio/Plugin/IMIDICCSetting.h"
#include "Orvak/Containers/IVector.h"

namespace Orvak::Audio::Plugin
{
// An instance's MIDI and automation settings: MIDI input setting i drives input parameter i (0 is
// the bypass); MIDI output and automation setting i publish output parameter i. The counts never
// change, so the audio thread may walk the lists while other threads rewrite their elements.
class IMIDIController
{
public:
    [[nodiscard]] virtual const Containers::IConstVector<IMIDICCSetting>& GetMIDIInputSettings() const = 0;
    virtual Containers::IVector<IMIDICCSetting>& GetMIDIInputSettings() = 0;
    [[nodiscard]] virtual const Containers::IConstVector<IMIDICCSetting>& GetMIDIOutputSettings() const = 0;
    virtual Containers::IVector<IMIDICCSetting>& GetMIDIOutputSettings() = 0;
    [[nodiscard]] virtual const Containers::IConstVector<IAutomationSetting>& GetAutomationOutputSettings() const = 0;
    virtual Containers::IVector<IAutomationSetting>& GetAutomationOutputSettings() = 0;
    // The last control change received.
    virtual IMIDICCMessage& GetLastMIDICCMessage() = 0;
    virtual ~IMIDIController() = default;
};
} // namespace Orvak::Audio::Plugin
