/*
 * Replaces real time in timer tests: commands are registered with a period, but run only when the
 * test calls Tick, once each whatever their period. Each add or remove is appended to a trace
 * string, so a test can compare the exact order of calls. The counting command next to it can be
 * registered as a timer's command, and its run count shows how many ticks reached it.
 */
#pragma once

#include "Orvak/Core/ICommand.h"
#include "Orvak/System/ITimerProvider.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace OrvakTests
{
// A timer provider that ticks only when told to and records every call it receives, naming
// commands through a map the test fills.
class CFakeTimerProvider final : public Orvak::System::ITimerProvider
{
public:
    explicit CFakeTimerProvider(std::string* trace = nullptr) : m_trace(trace) {}

    void Name(const Orvak::Core::ICommand* command, std::string name) { m_names[command] = std::move(name); }

    void AddTimer(int periodMs, Orvak::Core::ICommand* command) override
    {
        Record("Add(" + std::to_string(periodMs) + "," + NameOf(command) + ")");
        // Adding a command again replaces its entry: adding it with 10 and then 25 leaves one
        // entry of 25, now last in the order.
        Forget(command);
        m_timers.emplace_back(command, periodMs);
    }

    void RemoveTimer(Orvak::Core::ICommand*& command, bool deleteCommand) override
    {
        Record("Remove(" + NameOf(command) + ")");
        Forget(command);
        if (deleteCommand && command != nullptr)
        {
            delete command;
            command = nullptr;
        }
    }

    // Runs every registered command once, in order of registration.
    void Tick()
    {
        // Iterates over a copy because commands may add or remove timers as they run. A command
        // added meanwhile waits for the next Tick; one removed meanwhile is still called, so it
        // has to stay alive until then.
        const auto timers = m_timers;
        for (const auto& timer : timers)
            timer.first->Execute();
    }

    [[nodiscard]] bool Holds(const Orvak::Core::ICommand* command) const
    {
        return std::any_of(m_timers.begin(), m_timers.end(), [&](const auto& t) { return t.first == command; });
    }

    [[nodiscard]] int PeriodOf(const Orvak::Core::ICommand* command) const
    {
        for (const auto& timer : m_timers)
            if (timer.first == command)
                return timer.second;
        return -1;
    }

    std::string calls; // used when no shared trace is given

private:
    std::string NameOf(const Orvak::Core::ICommand* command) const
    {
        const auto found = m_names.find(command);
        return found != m_names.end() ? found->second : "?";
    }

    void Record(const std::string& call)
    {
        // A shared trace must outlive the provider. Calls are separated by one space, with none in
        // front of the first: "Add(10,S)" and then "Remove(S)" give "Add(10,S) Remove(S)".
        std::string& trace = m_trace ? *m_trace : calls;
        trace += trace.empty() ? call : " " + call;
    }

    void Forget(const Orvak::Core::ICommand* command)
    {
        m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(),
                                      [&](const auto& t) { return t.first == command; }),
                       m_timers.end());
    }

    std::string* m_trace;
    std::map<const Orvak::Core::ICommand*, std::string> m_names;
    std::vector<std::pair<Orvak::Core::ICommand*, int>> m_timers;
};

// A command that counts its runs and may do something more when it runs.
class CCountingCommand : public Orvak::Core::ICommand
{
public:
    CCountingCommand() = default;
    template <typename Action>
    explicit CCountingCommand(Action action) : m_action(std::move(action))
    {
    }

    void SetAction(std::function<void()> action) { m_action = std::move(action); }

    void Execute() override
    {
        ++runs;
        // Calling an empty std::function throws, so a command without an action stops at the
        // count.
        if (m_action)
            m_action();
    }

    std::atomic<int> runs{0};

private:
    std::function<void()> m_action;
};
} // namespace OrvakTests
