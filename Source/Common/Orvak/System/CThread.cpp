/*
 * Runs a function on a POSIX thread, with the thread handle and its mutex kept in storage inside
 * the object. The joinable flag, guarded by that mutex, tells whether the handle names a thread
 * not yet joined: Start sets it and Join clears it. A function that has returned still counts
 * until it is joined, and Start gives EBUSY until then.
 */
#include "Orvak/System/CThread.h"

#include <cerrno>
#include <pthread.h>

namespace Orvak::System
{
namespace
{
pthread_t& HandleIn(CThreadHandleStorage& storage)
{
    return *ObjectIn<pthread_t>(storage);
}

pthread_t HandleOf(const CThreadHandleStorage& storage)
{
    return *ObjectIn<pthread_t>(storage);
}

// Holds the handle's mutex for its scope.
class CHandleGuard
{
public:
    explicit CHandleGuard(CMutexStorage& storage) : m_mutex(ObjectIn<pthread_mutex_t>(storage))
    {
        pthread_mutex_lock(m_mutex);
    }
    CHandleGuard(const CHandleGuard&) = delete;
    CHandleGuard& operator=(const CHandleGuard&) = delete;
    ~CHandleGuard() { pthread_mutex_unlock(m_mutex); }

private:
    pthread_mutex_t* m_mutex;
};
} // namespace

CThread::CThread(ThreadFunction function, void* argument, bool startNow)
    : m_argument(argument), m_function(function)
{
    pthread_mutex_init(CreateIn<pthread_mutex_t>(m_handleMutex), nullptr);
    *CreateIn<pthread_t>(m_handle) = pthread_t{};
    if (startNow)
        CThread::Start();
}

CThread::~CThread()
{
    m_function = nullptr;
    // A thread nobody will join still holds its system resources; let them go when it ends.
    {
        CHandleGuard guard(m_handleMutex);
        if (m_joinable)
            pthread_detach(HandleIn(m_handle));
    }
    pthread_mutex_destroy(ObjectIn<pthread_mutex_t>(m_handleMutex));
}

void* CThread::ThreadProcedure(void* thread)
{
    auto* self = static_cast<CThread*>(thread);
    if (self && self->m_function)
        self->m_function(self->m_argument);
    return nullptr;
}

int CThread::Start()
{
    // Held across pthread_create, so a new thread that calls IsCurrent waits until its handle and
    // the flag are written.
    CHandleGuard guard(m_handleMutex);
    if (m_joinable)
        return EBUSY;
    const int result = pthread_create(&HandleIn(m_handle), nullptr, &CThread::ThreadProcedure, this);
    m_joinable = result == 0;
    return result;
}

int CThread::Cancel()
{
    CHandleGuard guard(m_handleMutex);
    return m_joinable ? pthread_cancel(HandleIn(m_handle)) : ESRCH;
}

bool CThread::IsCurrent() const
{
    CHandleGuard guard(m_handleMutex);
    return m_joinable && pthread_equal(HandleOf(m_handle), pthread_self());
}

void CThread::Join(int timeoutMs)
{
    if (timeoutMs != -1)
        return;
    pthread_t handle;
    {
        CHandleGuard guard(m_handleMutex);
        // A thread cannot join itself; the flag stays set, so another thread can still join it
        // later.
        if (!m_joinable || pthread_equal(HandleIn(m_handle), pthread_self()))
            return;
        handle = HandleIn(m_handle);
    }
    // Waits on a copy of the handle with the mutex released, because the ending thread may itself
    // call IsCurrent, which would otherwise block for good.
    pthread_join(handle, nullptr);
    CHandleGuard guard(m_handleMutex);
    m_joinable = false;
}

// The base is told not to start, since RunCommand reads m_command, which is constructed only after
// the base.
CCommandThread::CCommandThread(Core::ICommand* command, int ownership, bool startNow)
    : CThread(&CCommandThread::RunCommand, this, false), m_command(command, ownership)
{
    if (startNow)
        CThread::Start();
}

CCommandThread::~CCommandThread() = default;

int CCommandThread::RunCommand(void* thread)
{
    auto* self = static_cast<CCommandThread*>(thread);
    if (Core::ICommand* command = self->m_command.GetObject())
        command->Execute();
    return 0;
}
} // namespace Orvak::System
