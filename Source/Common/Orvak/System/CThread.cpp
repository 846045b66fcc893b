#include "Orvak/System/CThread.h"

#include <cerrno>

namespace Orvak::System
{
CThread::CThread(ThreadFunction function, void* argument, bool startNow)
    : m_argument(argument), m_function(function)
{
    if (startNow)
        CThread::Start();
}

CThread::~CThread()
{
    m_function = nullptr;
    // A thread nobody will join still holds its system resources; let them go when it ends.
    std::lock_guard<std::mutex> guard(m_handleMutex);
    if (m_joinable)
        pthread_detach(m_handle);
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
    std::lock_guard<std::mutex> guard(m_handleMutex);
    if (m_joinable)
        return EBUSY;
    const int result = pthread_create(&m_handle, nullptr, &CThread::ThreadProcedure, this);
    m_joinable = result == 0;
    return result;
}

int CThread::Cancel()
{
    std::lock_guard<std::mutex> guard(m_handleMutex);
    return m_joinable ? pthread_cancel(m_handle) : ESRCH;
}

bool CThread::IsCurrent() const
{
    std::lock_guard<std::mutex> guard(m_handleMutex);
    return m_joinable && pthread_equal(m_handle, pthread_self());
}

void CThread::Join(int timeoutMs)
{
    if (timeoutMs != -1)
        return;
    pthread_t handle;
    {
        std::lock_guard<std::mutex> guard(m_handleMutex);
        if (!m_joinable || pthread_equal(m_handle, pthread_self()))
            return;
        handle = m_handle;
    }
    pthread_join(handle, nullptr);
    std::lock_guard<std::mutex> guard(m_handleMutex);
    m_joinable = false;
}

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
