#pragma once

#include "Orvak/Core/ICommand.h"
#include "Orvak/System/ITimerProvider.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace OrvakTest
{
// A timer provider that ticks only when told to and traces every call it receives as
// "Add(<period>,<name>)" and "Remove(<name>)", naming commands through a map the test fills ("?" for
// an unnamed one). The trace goes to the string given, shared with other fakes, or else to `calls`.
class CFakeTimerProvider final : public Orvak::System::ITimerProvider
{
public:
    explicit CFakeTimerProvider(std::string* trace = nullptr) : m_trace(trace) {}

    void Name(const Orvak::Core::ICommand* command, std::string name) { m_names[command] = std::move(name); }

    // Adding a command again replaces its timer.
    void AddTimer(int periodMs, Orvak::Core::ICommand* command) override;
    void RemoveTimer(Orvak::Core::ICommand*& command, bool deleteCommand) override;

    // Runs every registered command once, in order of registration. A command may add or remove
    // timers while it runs; the tick still runs the ones registered when it began.
    void Tick();

    [[nodiscard]] bool Holds(const Orvak::Core::ICommand* command) const;
    // The period of the command's timer, -1 without one.
    [[nodiscard]] int PeriodOf(const Orvak::Core::ICommand* command) const;

    std::string calls;

private:
    [[nodiscard]] std::string NameOf(const Orvak::Core::ICommand* command) const;
    void Record(const std::string& call);
    void Forget(const Orvak::Core::ICommand* command);

    std::string* m_trace;
    std::map<const Orvak::Core::ICommand*, std::string> m_names;
    std::vector<std::pair<Orvak::Core::ICommand*, int>> m_timers;
};
} // namespace OrvakTest
