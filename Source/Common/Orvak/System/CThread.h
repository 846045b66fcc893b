#pragma once

#include "Orvak/Core/ICommand.h"
#include "Orvak/Core/TOwnership.h"
#include "Orvak/System/SystemObjectStorage.h"

namespace Orvak::System
{
// A system thread that runs one function with one argument. Threads get the system's default
// attributes; no priority is set.
//
// The object does not own the thread's life: its owner makes the function return and joins the
// thread before destroying the object. A thread object runs one thread at a time; it may be
// started again once that thread has been joined.
class CThread
{
public:
    using ThreadFunction = int (*)(void* argument);

    CThread(ThreadFunction function, void* argument, bool startNow);
    virtual ~CThread();

    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;

    // 0 when the thread was created; EBUSY while an earlier thread of this object has not been
    // joined; otherwise the system's error.
    virtual int Start();
    // 0 when cancellation was requested; ESRCH when there is no thread to cancel.
    virtual int Cancel();
    // True on the thread that this object started, from its start until it has been joined.
    [[nodiscard]] virtual bool IsCurrent() const;
    // -1 waits until the thread has ended; any other value returns at once. A thread never
    // started, or already joined, returns at once.
    virtual void Join(int timeoutMs);

private:
    static void* ThreadProcedure(void* thread);

    // The creator writes the handle while the new thread may read it.
    mutable CMutexStorage m_handleMutex;
    CThreadHandleStorage m_handle;
    bool m_joinable = false;
    void* m_argument;
    ThreadFunction m_function;
};

// A thread that runs one command once. The command is in place before the thread starts; an owned
// command (ownership 1) is deleted with the thread object, which must happen after the command has
// returned.
class CCommandThread : public CThread
{
public:
    CCommandThread(Core::ICommand* command, int ownership, bool startNow);
    ~CCommandThread() override;

private:
    static int RunCommand(void* thread);

    Core::TOwnership<Core::ICommand> m_command;
};
} // namespace Orvak::System
