#pragma once

#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/ICommand.h"
#include "Orvak/Core/IEnable.h"
#include "Orvak/System/ITimerProvider.h"

#include <list>

namespace Orvak::System
{
// Carries any number of periodic commands on one timer of another provider.
//
// Periods are rounded up to multiples of 10 ms (at least 10 ms); the serializer's own timer runs at
// their greatest common divisor, the base period, and each tick advances every entry by one base
// period. Adding a command twice gives two independent entries. The serializer holds a timer on
// its provider exactly when it is enabled and has entries.
//
// Not synchronised: every operation runs on the thread on which the provider ticks, or while no
// tick can run. A command may add or remove entries, its own included, from inside a tick.
class CTimerSerializer : public virtual Core::ICommand,
                         public virtual ITimerProvider,
                         public virtual Core::IEnable
{
public:
    explicit CTimerSerializer(ITimerProvider* provider);
    // Neither removes the serializer's own timer from the provider nor deletes any command: the
    // owner disables the serializer, or removes every entry, first.
    ~CTimerSerializer() override;

    CTimerSerializer(const CTimerSerializer&) = delete;
    CTimerSerializer& operator=(const CTimerSerializer&) = delete;

    // One tick, called by the provider every base period.
    void Execute() override;

    // A null command is ignored.
    void AddTimer(int periodMs, Core::ICommand* command) override;
    // Removes the first entry of the command; later entries of the same command stay.
    void RemoveTimer(Core::ICommand*& command, bool deleteCommand) override;
    // Removes every entry, as removing each would; deletes no command.
    void RemoveAllTimers();

    void SetEnabled(bool enabled) override;
    [[nodiscard]] bool IsEnabled() const override;
    Core::IEventProvider& GetEnabledChangedEventProvider() override;

    // Moves the serializer's own timer to another provider; the serializer is enabled afterwards.
    void SetTimerProvider(ITimerProvider* provider);
    // Restarts every entry's period from this moment.
    void ResetCounters();
    // How many entries are registered (entries removed during a running tick no longer count).
    [[nodiscard]] int GetTimersCount() const;

private:
    // The period a request gets: at least 10 ms, rounded up to a multiple of 10 ms.
    static int RoundPeriod(int periodMs);

    struct SEntry
    {
        Core::ICommand* command;
        int counter;
        int period;
        bool removed; // removed during a tick; unlinked when the tick ends
    };

    Core::ICommand* OwnCommand() { return this; }
    [[nodiscard]] bool HasEntries() const;
    [[nodiscard]] int ComputeBasePeriod() const;
    void ChangeBasePeriod(int basePeriod);
    void UnlinkRemovedEntries();

    std::list<SEntry> m_entries;
    int m_basePeriod = -1;
    ITimerProvider* m_provider;
    bool m_enabled = true;
    Core::CEventProvider m_enabledChanged;
    int m_tickDepth = 0;
};
} // namespace Orvak::System
