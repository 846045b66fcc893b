#pragma once

#include "Support/Patience.h"

#include <sys/types.h>

#include <atomic>
#include <functional>

namespace OrvakTest
{
// Asks the condition over and over, yielding in between, until it holds; false only when patience
// ran out first. For conditions that other threads make true by themselves.
bool PollUntil(const std::function<bool()>& condition, int patienceMs = kPatienceMs);

// Lets a test know, without guessing a time, that a helper thread sits in a call that should block
// (a lock, an event, a wait for another thread). The helper calls Arrive right before that call;
// WaitUntilBlocked returns once the thread has arrived and then sleeps inside a system call, or has
// ended (a call that did not block came back and the thread finished). Linux: asks /proc.
class CBlockingProbe
{
public:
    // On the helper thread.
    void Arrive();
    // False only when patience ran out first.
    bool WaitUntilBlocked(int patienceMs = kPatienceMs) const;

private:
    std::atomic<pid_t> m_thread{0};
};
} // namespace OrvakTest
