#pragma once

#include "Orvak/Core/ICommand.h"

#include <atomic>
#include <functional>
#include <thread>

namespace OrvakTest
{
// What happened to a traced command, readable from any thread.
struct STrace
{
    std::atomic<int> runs{0};
    std::atomic<bool> deleted{false};
    std::atomic<bool> ranElsewhere{false};
    std::atomic<bool> deletedElsewhere{false};
};

// A command that records its runs and its deletion, and whether each happened on the thread it
// expects (by default the one that made it); it may do something more when it runs.
class CTracedCommand final : public Orvak::Core::ICommand
{
public:
    explicit CTracedCommand(STrace& trace, std::thread::id expected = std::this_thread::get_id(),
                            std::function<void()> action = {});
    ~CTracedCommand() override;
    CTracedCommand(const CTracedCommand&) = delete;
    CTracedCommand& operator=(const CTracedCommand&) = delete;

    void Execute() override;

private:
    STrace& m_trace;
    std::thread::id m_expected;
    std::function<void()> m_action;
};
} // namespace OrvakTest
