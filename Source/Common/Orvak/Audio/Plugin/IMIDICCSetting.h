#pragma once

#include "Orvak/Core/IEnable.h"
#include "Orvak/DataModel/Objects/EParamValueCurve.h"

namespace Orvak::Audio::Plugin
{
// The MIDI control-change assignment of one plug-in parameter: the channel (1..16, 0 = any channel
// when matching incoming messages) and controller number it listens or sends on, whether it is on,
// its response curve, and the parameter values at the low and high end of the controller range.
// Setters store what they are given, without range checks, and notify only on a real change.
class IMIDICCSetting : public virtual Core::IEnable
{
public:
    ~IMIDICCSetting() override = default;

    [[nodiscard]] virtual int GetChannel() const = 0;
    virtual void SetChannel(int channel) = 0;
    [[nodiscard]] virtual int GetNumber() const = 0;
    virtual void SetNumber(int number) = 0;
    [[nodiscard]] virtual DataModel::Objects::EParamValueCurve GetCurve() const = 0;
    virtual void SetCurve(int curve) = 0;
    [[nodiscard]] virtual float GetMin() const = 0;
    virtual void SetMin(float min) = 0;
    [[nodiscard]] virtual float GetMax() const = 0;
    virtual void SetMax(float max) = 0;
    // Fired after any of the six values changed; listeners read the new values through the getters.
    virtual Core::IEventProvider& GetChangedEventProvider() = 0;
};
} // namespace Orvak::Audio::Plugin
