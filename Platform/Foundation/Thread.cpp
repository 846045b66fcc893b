#include "Platform/Foundation/Thread.h"

#include "Platform/Foundation/PosixRunLoop.h"

#include <unistd.h>

namespace Platform::Foundation
{
// Ends the thread's loop when the thread exits. Work dropped there may still ask for the current
// thread while it is being destroyed, so the object is reachable through a plain pointer until the
// very end, and a thread past that point gets an object that has already ended.
struct SThreadExit
{
    std::shared_ptr<CThread> thread;

    ~SThreadExit();
};

namespace
{
thread_local CThread* t_current = nullptr;
thread_local bool t_exited = false;
thread_local SThreadExit t_exit;
} // namespace

SThreadExit::~SThreadExit()
{
    if (thread)
        thread->m_loop->End();
    t_exited = true;
    t_current = nullptr;
}

CThread::CThread(int tid) : m_tid(tid), m_loop(new CPosixRunLoop(tid)) {}

CThread::~CThread() = default;

std::shared_ptr<CThread> CThread::Main()
{
    // Never destroyed: its loop must serve until the process ends, static destruction included.
    static const auto* const main = new std::shared_ptr<CThread>(new CThread(static_cast<int>(getpid())));
    return *main;
}

std::shared_ptr<CThread> CThread::Current()
{
    if (t_current != nullptr)
        return t_current->shared_from_this();
    const int tid = CurrentThreadId();
    if (tid == static_cast<int>(getpid()))
        return Main();
    std::shared_ptr<CThread> thread(new CThread(tid));
    if (t_exited)
    {
        thread->m_loop->End();
        return thread;
    }
    t_exit.thread = thread;
    t_current = thread.get();
    return thread;
}

bool CThread::IsMain() const
{
    return m_tid == static_cast<int>(getpid());
}

bool CThread::IsCurrent() const
{
    // By object rather than by id: the kernel reuses the ids of ended threads.
    return IsMain() ? CurrentThreadId() == m_tid : t_current == this;
}

bool CThread::HasEnded() const
{
    return m_loop->HasEnded();
}

IRunLoop& CThread::RunLoop()
{
    return *m_loop;
}
} // namespace Platform::Foundation
