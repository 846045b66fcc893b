/*
 * Keeps timers as command and period pairs in registration order, and runs them only when Tick is
 * called. AddTimer and RemoveTimer write to the trace first, then go through Forget, so a command
 * has at most one timer.
 */
#include "Support/FakeTimerProvider.h"

#include <algorithm>

namespace OrvakTest
{
void CFakeTimerProvider::AddTimer(int periodMs, Orvak::Core::ICommand* command)
{
    Record("Add(" + std::to_string(periodMs) + "," + NameOf(command) + ")");
    // A command added again moves to the end of the tick order.
    Forget(command);
    m_timers.emplace_back(command, periodMs);
}

void CFakeTimerProvider::RemoveTimer(Orvak::Core::ICommand*& command, bool deleteCommand)
{
    // Recorded even if the command holds no timer, and before the delete.
    Record("Remove(" + NameOf(command) + ")");
    Forget(command);
    if (deleteCommand && command != nullptr)
    {
        delete command;
        command = nullptr;
    }
}

void CFakeTimerProvider::Tick()
{
    // Iterates over a copy, because a command that adds or removes timers would invalidate
    // iterators into m_timers.
    const auto timers = m_timers;
    for (const auto& timer : timers)
        timer.first->Execute();
}

bool CFakeTimerProvider::Holds(const Orvak::Core::ICommand* command) const
{
    return std::any_of(m_timers.begin(), m_timers.end(), [&](const auto& t) { return t.first == command; });
}

int CFakeTimerProvider::PeriodOf(const Orvak::Core::ICommand* command) const
{
    for (const auto& timer : m_timers)
    {
        if (timer.first == command)
            return timer.second;
    }
    return -1;
}

std::string CFakeTimerProvider::NameOf(const Orvak::Core::ICommand* command) const
{
    const auto found = m_names.find(command);
    return found != m_names.end() ? found->second : "?";
}

void CFakeTimerProvider::Record(const std::string& call)
{
    std::string& trace = m_trace != nullptr ? *m_trace : calls;
    // One space separates calls, as in "Add(50,a) Remove(a)".
    trace += trace.empty() ? call : " " + call;
}

void CFakeTimerProvider::Forget(const Orvak::Core::ICommand* command)
{
    m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(), [&](const auto& t) { return t.first == command; }),
                   m_timers.end());
}
} // namespace OrvakTest
