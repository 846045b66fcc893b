#include "Support/Waiting.h"

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace OrvakTest
{
namespace
{
// Whether the thread sleeps inside a system call (a futex behind a lock, a condition or an event,
// a poll) or has ended. /proc says "running" for a thread that runs or is ready to, and "-1 ..."
// for one stopped outside any call, in a page fault say; a thread that has ended has no entry.
// Where the call is not shown, the thread's state has to do: S or D is asleep.
bool SleepsInACallOrHasEnded(pid_t thread)
{
    const std::string task = "/proc/self/task/" + std::to_string(thread);
    std::ifstream syscall(task + "/syscall");
    std::string call;
    if (syscall >> call)
        return call != "running" && call != "-1";
    std::ifstream stat(task + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return true;
    // "<tid> (<name>) <state> ...": the name may hold spaces and parentheses.
    const std::string::size_type close = line.rfind(") ");
    return close == std::string::npos || close + 2 >= line.size() || line[close + 2] != 'R';
}
} // namespace

bool PollUntil(const std::function<bool()>& condition, int patienceMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(patienceMs);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

void CBlockingProbe::Arrive()
{
    m_thread.store(gettid());
}

bool CBlockingProbe::WaitUntilBlocked(int patienceMs) const
{
    return PollUntil([this] { return m_thread.load() != 0 && SleepsInACallOrHasEnded(m_thread.load()); }, patienceMs);
}
} // namespace OrvakTest
