/*
 * Shares one timer by counting: the provider calls Execute once per base period, and each entry
 * adds that period to its counter until its own is reached. Adding or removing an entry recomputes
 * the base period, and ChangeBasePeriod swaps the provider's timer when the value differs. A base
 * period of -1 stands for no entries and keeps SetEnabled from registering a timer. Removal during
 * a tick only marks entries, so counting and searching skip the marked ones.
 */
#include "Orvak/System/CTimerSerializer.h"

#include <climits>
#include <iterator>

namespace Orvak::System
{
namespace
{
constexpr int kMinimumPeriodMs = 10;

// Euclid's method: 20 and 30 go through (30, 20), (20, 10) and (10, 0), giving 10.
int GreatestCommonDivisor(int a, int b)
{
    while (b != 0)
    {
        const int r = a % b;
        a = b;
        b = r;
    }
    return a;
}
} // namespace

CTimerSerializer::CTimerSerializer(ITimerProvider* provider) : m_provider(provider) {}

CTimerSerializer::~CTimerSerializer() = default;

// Adding 9 before the division rounds up: 11 becomes 20, while 20 stays 20.
int CTimerSerializer::RoundPeriod(int periodMs)
{
    if (periodMs < kMinimumPeriodMs)
        return kMinimumPeriodMs;
    // Periods come from skin files: the largest ones stay at the largest multiple of 10 an int holds.
    const long long rounded = (static_cast<long long>(periodMs) + 9) / 10 * 10;
    return rounded > INT_MAX ? INT_MAX / 10 * 10 : static_cast<int>(rounded);
}

void CTimerSerializer::Execute()
{
    // Entries removed while the tick runs are only marked, so that the entry whose command is
    // running, and the one the walk goes on to, stay in place until the tick is over.
    ++m_tickDepth;
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
    {
        if (it->removed)
            continue;
        // With a base period of 10, an entry of 30 counts 10, 20, 30 and runs on the third tick.
        it->counter += m_basePeriod;
        if (it->counter >= it->period)
        {
            it->counter = 0;
            it->command->Execute();
        }
    }
    // If a command ticks this object again, the inner tick must not unlink, since the outer walk
    // still holds an iterator into the list.
    if (--m_tickDepth == 0)
        UnlinkRemovedEntries();
}

void CTimerSerializer::AddTimer(int periodMs, Core::ICommand* command)
{
    // Every entry's command is called at its ticks.
    if (command == nullptr)
        return;
    const int period = RoundPeriod(periodMs);
    m_entries.push_back(SEntry{command, 0, period, false});
    // The -1 must not enter the divisor computation, so a first entry's period becomes the base
    // period itself.
    int basePeriod = m_basePeriod == -1 ? period : GreatestCommonDivisor(m_basePeriod, period);
    if (basePeriod == 0)
        basePeriod = kMinimumPeriodMs;
    ChangeBasePeriod(basePeriod);
}

void CTimerSerializer::RemoveTimer(Core::ICommand*& command, bool deleteCommand)
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
    {
        if (it->removed || it->command != command)
            continue;
        if (m_tickDepth > 0)
            it->removed = true;
        else
            m_entries.erase(it);
        break;
    }

    if (deleteCommand && command != nullptr)
    {
        delete command;
        command = nullptr;
    }

    if (!HasEntries())
    {
        if (m_provider != nullptr)
        {
            Core::ICommand* own = OwnCommand();
            m_provider->RemoveTimer(own, false);
        }
        // A period of any length differs from -1, so the next AddTimer on an enabled serializer
        // registers the timer again.
        m_basePeriod = -1;
        return;
    }
    // With entries of 20 and 30 the base is 10; removing the 30 raises it to 20.
    ChangeBasePeriod(ComputeBasePeriod());
}

void CTimerSerializer::RemoveAllTimers()
{
    for (SEntry& entry : m_entries)
        entry.removed = true;
    if (m_tickDepth == 0)
        UnlinkRemovedEntries();
    if (m_provider != nullptr)
    {
        Core::ICommand* own = OwnCommand();
        m_provider->RemoveTimer(own, false);
    }
    m_basePeriod = -1;
}

void CTimerSerializer::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (m_provider != nullptr)
    {
        // Enabling without entries takes the other branch and registers nothing.
        if (enabled && m_basePeriod != -1)
        {
            m_provider->AddTimer(m_basePeriod, OwnCommand());
        }
        else
        {
            Core::ICommand* own = OwnCommand();
            m_provider->RemoveTimer(own, false);
        }
    }
    m_enabledChanged.Notify();
}

bool CTimerSerializer::IsEnabled() const
{
    return m_enabled;
}

Core::IEventProvider& CTimerSerializer::GetEnabledChangedEventProvider()
{
    return m_enabledChanged;
}

void CTimerSerializer::SetTimerProvider(ITimerProvider* provider)
{
    // Disabling comes first, while m_provider still points to the old provider, so that the timer
    // is removed there.
    SetEnabled(false);
    m_provider = provider;
    SetEnabled(true);
}

void CTimerSerializer::ResetCounters()
{
    for (SEntry& entry : m_entries)
        entry.counter = 0;
}

bool CTimerSerializer::HasEntries() const
{
    for (const SEntry& entry : m_entries)
        if (!entry.removed)
            return true;
    return false;
}

int CTimerSerializer::GetTimersCount() const
{
    int count = 0;
    for (const SEntry& entry : m_entries)
        count += entry.removed ? 0 : 1;
    return count;
}

int CTimerSerializer::ComputeBasePeriod() const
{
    int basePeriod = -1;
    for (const SEntry& entry : m_entries)
    {
        if (entry.removed)
            continue;
        basePeriod = basePeriod == -1 ? entry.period : GreatestCommonDivisor(basePeriod, entry.period);
    }
    return basePeriod < kMinimumPeriodMs ? kMinimumPeriodMs : basePeriod;
}

// A new base period re-arms the serializer's own timer through SetEnabled, so that the
// enabled-changed event reports the timer going and coming back.
void CTimerSerializer::ChangeBasePeriod(int basePeriod)
{
    if (basePeriod == m_basePeriod)
        return;
    m_basePeriod = basePeriod;
    if (m_enabled)
    {
        SetEnabled(false);
        SetEnabled(true);
    }
}

void CTimerSerializer::UnlinkRemovedEntries()
{
    // The erase call returns the following iterator, so the walk survives unlinking.
    for (auto it = m_entries.begin(); it != m_entries.end();)
        it = it->removed ? m_entries.erase(it) : std::next(it);
}
} // namespace Orvak::System
