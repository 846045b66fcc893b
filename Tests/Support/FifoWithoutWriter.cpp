#include "Support/FifoWithoutWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <utility>

namespace OrvakTest
{
CFifoWithoutWriter::CFifoWithoutWriter(std::string path, int patienceMs) : m_path(std::move(path))
{
    m_made = mkfifo(m_path.c_str(), 0600) == 0;
    if (m_made)
        m_guard = std::thread([this, patienceMs] { Guard(patienceMs); });
}

CFifoWithoutWriter::~CFifoWithoutWriter()
{
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_stop = true;
    }
    m_stopped.notify_all();
    if (m_guard.joinable())
        m_guard.join();
}

void CFifoWithoutWriter::Guard(int patienceMs)
{
    std::unique_lock<std::mutex> lock(m_lock);
    if (m_stopped.wait_for(lock, std::chrono::milliseconds(patienceMs), [this] { return m_stop; }))
        return;
    // Opening the writing end without waiting succeeds only while a reader has the FIFO open: one
    // that waits in its open is let go by the close.
    while (!m_stopped.wait_for(lock, std::chrono::milliseconds(20), [this] { return m_stop; }))
    {
        const int writer = open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0)
        {
            close(writer);
            ++m_released;
        }
    }
}
} // namespace OrvakTest
