#pragma once

#include "Orvak/Audio/Plugin/IMIDICCSetting.h"
#include "Orvak/Serialization/ISerializable.h"
#include "Orvak/System/CMTEventProvider.h"

#include <atomic>

namespace Orvak::Audio::Plugin
{
// The MIDI CC assignment of one parameter, saved in the plug-in state, presets and global settings.
//
// The audio thread reads the six values while it matches incoming messages and editor threads write
// them, so they are relaxed atomics: each value is read whole, and no order between them is promised.
// The events are multi-thread events; their listeners run on the thread that changed the setting.
class CMIDICCSetting : public virtual IMIDICCSetting, public virtual Serialization::ISerializable
{
public:
    static constexpr const char* kTypeGUID = "{F6541269-6409-4db8-B203-22D1BA7AD106}";

    // Channel 0, controller 0, disabled, min and max 0, linear.
    CMIDICCSetting();
    // Copies the values; the new setting's events have no listeners.
    CMIDICCSetting(const CMIDICCSetting& source);
    explicit CMIDICCSetting(const IMIDICCSetting& source);
    // Copies the six values without notifying.
    CMIDICCSetting& operator=(const IMIDICCSetting& source);
    CMIDICCSetting& operator=(const CMIDICCSetting& source);
    // Listeners still registered are not told.
    ~CMIDICCSetting() override;

    [[nodiscard]] bool IsEnabled() const override;
    Core::IEventProvider& GetEnabledChangedEventProvider() override;
    // Notifies the enabled-changed event, then the changed event.
    void SetEnabled(bool enabled) override;
    [[nodiscard]] int GetChannel() const override;
    void SetChannel(int channel) override;
    [[nodiscard]] int GetNumber() const override;
    void SetNumber(int number) override;
    [[nodiscard]] DataModel::Objects::EParamValueCurve GetCurve() const override;
    void SetCurve(int curve) override;
    [[nodiscard]] float GetMin() const override;
    // A NaN argument, or any argument while the stored value is NaN, changes nothing.
    void SetMin(float min) override;
    [[nodiscard]] float GetMax() const override;
    // As SetMin.
    void SetMax(float max) override;
    Core::IEventProvider& GetChangedEventProvider() override;

    // "channel", "version" (1), "number", "enabled", "curve" (its key name), "min", "max". A curve
    // outside 0..12 has no name: its item is left out and the result is false.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Items that are missing keep their values, except the curve: a record without a known curve name
    // (compared exactly) reads as linear. True only when every item read.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    [[nodiscard]] virtual const char* GetTypeName() const;

    // The key name of a curve code, null outside 0..12; and the code of a key name, -1 for none.
    [[nodiscard]] static const char* GetCurveKeyName(int curve);
    [[nodiscard]] static int FindCurve(const char* keyName);

    // The object-factory registration under the class GUID. Part of the module's start-up.
    static bool Register();

private:
    struct SValues;
    [[nodiscard]] SValues Load() const;
    void Store(const SValues& values);
    void NotifyChanges(const SValues& before);

    std::atomic<int> m_channel;
    std::atomic<int> m_number;
    std::atomic<bool> m_enabled;
    std::atomic<float> m_min;
    std::atomic<float> m_max;
    std::atomic<int> m_curve;
    // Destroyed in reverse order: the changed event first.
    System::CMTEventProvider m_enabledChanged;
    System::CMTEventProvider m_changed;
};
} // namespace Orvak::Audio::Plugin
