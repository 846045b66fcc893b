#pragma once

#include "Orvak/Audio/Plugin/IAutomationSetting.h"
#include "Orvak/Serialization/ISerializable.h"
#include "Orvak/System/CMTEventProvider.h"

#include <atomic>

namespace Orvak::Audio::Plugin
{
// The automation switch of one output parameter, saved in the plug-in state and global settings. The
// audio thread reads the flag while editor threads write it: it is a relaxed atomic. Listeners run
// on the thread that changed the flag.
class CAutomationSetting : public virtual IAutomationSetting, public virtual Serialization::ISerializable
{
public:
    // Enabled.
    CAutomationSetting();
    // Copies the flag; the new setting's events have no listeners.
    CAutomationSetting(const CAutomationSetting& source);
    explicit CAutomationSetting(const IAutomationSetting& source);
    // Copies the flag without notifying.
    CAutomationSetting& operator=(const IAutomationSetting& source);
    CAutomationSetting& operator=(const CAutomationSetting& source);
    ~CAutomationSetting() override;

    [[nodiscard]] bool IsEnabled() const override;
    Core::IEventProvider& GetEnabledChangedEventProvider() override;
    // Notifies the enabled-changed event, then the changed event.
    void SetEnabled(bool enabled) override;
    Core::IEventProvider& GetChangedEventProvider() override;

    // "version" (1), then "enabled".
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // A missing "enabled" keeps the flag. True only when both items read.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

private:
    void Change(bool enabled);

    std::atomic<bool> m_enabled;
    System::CMTEventProvider m_enabledChanged;
    System::CMTEventProvider m_changed;
};
} // namespace Orvak::Audio::Plugin
