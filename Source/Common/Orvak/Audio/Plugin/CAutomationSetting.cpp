/*
 * Holds one on/off flag and reports its changes through two events. SetEnabled and DeSerialize
 * both end in Change, which does the notifying, while the constructors and assignments write the
 * flag silently. The flag is read and written with relaxed ordering, so seeing its new value says
 * nothing about other data written before it.
 */
#include "Orvak/Audio/Plugin/CAutomationSetting.h"
#include "Orvak/Audio/Plugin/RelaxedAtomics.h"

#include "Orvak/Serialization/IReadDataStream.h"
#include "Orvak/Serialization/IWriteDataStream.h"

namespace Orvak::Audio::Plugin
{
namespace
{
constexpr int kAutomationRecordVersion = 1;
} // namespace

CAutomationSetting::CAutomationSetting() : m_enabled(true) {}

CAutomationSetting::CAutomationSetting(const CAutomationSetting& source) : m_enabled(source.IsEnabled()) {}

CAutomationSetting::CAutomationSetting(const IAutomationSetting& source) : m_enabled(source.IsEnabled()) {}

CAutomationSetting& CAutomationSetting::operator=(const IAutomationSetting& source)
{
    m_enabled.store(source.IsEnabled(), kRelaxed);
    return *this;
}

CAutomationSetting& CAutomationSetting::operator=(const CAutomationSetting& source)
{
    // The cast picks the interface overload; without it this operator would call itself without
    // end.
    return *this = static_cast<const IAutomationSetting&>(source);
}

CAutomationSetting::~CAutomationSetting() = default;

bool CAutomationSetting::IsEnabled() const
{
    return m_enabled.load(kRelaxed);
}

Core::IEventProvider& CAutomationSetting::GetEnabledChangedEventProvider()
{
    return m_enabledChanged;
}

void CAutomationSetting::SetEnabled(bool enabled)
{
    Change(enabled);
}

Core::IEventProvider& CAutomationSetting::GetChangedEventProvider()
{
    return m_changed;
}

bool CAutomationSetting::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool result = stream.WriteInt("version", kAutomationRecordVersion);
    // The write stands left of &&, so "enabled" is still written after "version" has failed.
    result = stream.WriteBool("enabled", IsEnabled()) && result;
    return result;
}

bool CAutomationSetting::DeSerialize(const Serialization::IReadDataStream& stream)
{
    int version = 0;
    // Starts from the current flag, so that a record without "enabled" gives Change no difference
    // to report.
    bool enabled = IsEnabled();
    bool result = stream.ReadInt("version", version);
    result = stream.ReadBool("enabled", enabled) && result;
    Change(enabled);
    return result;
}

void CAutomationSetting::Change(bool enabled)
{
    if (m_enabled.load(kRelaxed) == enabled)
        return;
    // Stored before both events, so that a listener calling IsEnabled gets the new flag.
    m_enabled.store(enabled, kRelaxed);
    m_enabledChanged.Notify();
    m_changed.Notify();
}
} // namespace Orvak::Audio::Plugin
