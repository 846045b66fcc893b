/*
 * Maps each command to the run loop timer that executes it, so that a timer can be found again by
 * its command alone. Adding goes through RemoveTimer first, which is what holds a command to one
 * timer.
 */
#include "Orvak/GUI/Mac/COSXTimerProvider.h"

#include "Orvak/Core/ICommand.h"
#include "Platform/Foundation/Thread.h"

#include <cstdint>
#include <utility>

namespace Orvak::GUI
{
COSXTimerProvider::COSXTimerProvider(std::shared_ptr<Platform::Foundation::CThread> thread)
    : m_thread(std::move(thread))
{
}

COSXTimerProvider::~COSXTimerProvider()
{
    if (m_thread == nullptr)
        return;
    for (const auto& [command, timer] : m_timers)
        m_thread->RunLoop().RemoveTimer(timer);
}

void COSXTimerProvider::AddTimer(int periodMs, Core::ICommand* command)
{
    if (m_thread == nullptr || command == nullptr)
        return;
    RemoveTimer(command, false);
    // Widened to 64 bits before multiplying: 5000 ms makes 5000000000 ns, more than 32 bits hold.
    const uint64_t periodNs = periodMs > 0 ? static_cast<uint64_t>(periodMs) * 1000000u : 0;
    const Platform::Foundation::TimerId timer =
        m_thread->RunLoop().AddTimer(periodNs, [command] { command->Execute(); });
    // An ended loop takes no timer.
    if (timer)
        m_timers.emplace(command, timer);
}

void COSXTimerProvider::RemoveTimer(Core::ICommand*& command, bool deleteCommand)
{
    if (m_thread != nullptr)
    {
        const auto found = m_timers.find(command);
        if (found != m_timers.end())
        {
            m_thread->RunLoop().RemoveTimer(found->second);
            m_timers.erase(found);
        }
    }
    if (deleteCommand && command != nullptr)
    {
        // Its timer was removed above, so no later tick finds a deleted command.
        delete command;
        command = nullptr;
    }
}
} // namespace Orvak::GUI
