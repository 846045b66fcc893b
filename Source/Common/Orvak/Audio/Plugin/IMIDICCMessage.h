#pragma once

#include "Orvak/Core/IEventProvider.h"

namespace Orvak::Audio::Plugin
{
// A MIDI control-change message: channel (1..16), controller and value (0..127) as the audio
// processing stores them; the fields hold whatever they are given.
class IConstMIDICCMessage
{
public:
    [[nodiscard]] virtual int GetChannel() const = 0;
    [[nodiscard]] virtual int GetController() const = 0;
    [[nodiscard]] virtual int GetValue() const = 0;
    // Fired after the message changed; listeners read the values through the getters.
    virtual Core::IEventProvider& GetChangedEventProvider() = 0;
    virtual ~IConstMIDICCMessage() = default;
};

class IMIDICCMessage : public IConstMIDICCMessage
{
public:
    ~IMIDICCMessage() override = default;
    virtual void SetChannel(int channel) = 0;
    virtual void SetController(int controller) = 0;
    virtual void SetValue(int value) = 0;
    // Copies the three fields and notifies once; without force, nothing happens when they are equal.
    virtual void Set(const IConstMIDICCMessage& message, bool force) = 0;
};
} // namespace Orvak::Audio::Plugin
