#pragma once

#include "Orvak/Core/ICommand.h"

#include <atomic>
#include <functional>
#include <utility>

namespace OrvakTest
{
// A command that counts its runs, from any thread, and may do something more when it runs.
class CCountingCommand : public Orvak::Core::ICommand
{
public:
    CCountingCommand() = default;
    explicit CCountingCommand(std::function<void()> action) : m_action(std::move(action)) {}

    void SetAction(std::function<void()> action) { m_action = std::move(action); }

    void Execute() override
    {
        ++runs;
        if (m_action)
            m_action();
    }

    std::atomic<int> runs{0};

private:
    std::function<void()> m_action;
};
} // namespace OrvakTest
