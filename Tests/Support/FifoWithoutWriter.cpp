#include "Support/FifoWithoutWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <utility>

namespace OrvakTest
{
namespace
{
// A reader that waits stays waiting: this only sets how soon it is let go.
constexpr std::chrono::milliseconds kLookEvery{20};

// Whether a thread of the process at `process` ("/proc/<pid>"), or of a process that one started,
// and so on down, sleeps in the open of a FIFO waiting for the other end. Linux names that wait in
// the thread's wait channel; a thread that runs, or sleeps anywhere else, shows another name or "0".
bool AThreadWaitsForTheOtherEnd(const std::string& process)
{
    std::error_code error;
    std::filesystem::directory_iterator task(process + "/task", error);
    for (; !error && task != std::filesystem::directory_iterator(); task.increment(error))
    {
        const std::string path = task->path().string();
        std::ifstream wchan(path + "/wchan");
        std::string channel;
        wchan >> channel;
        if (channel == "wait_for_partner" || channel == "fifo_open")
            return true;
        std::ifstream children(path + "/children");
        for (std::string child; children >> child;)
        {
            if (AThreadWaitsForTheOtherEnd("/proc/" + child))
                return true;
        }
    }
    return false;
}
} // namespace

CFifoWithoutWriter::CFifoWithoutWriter(std::string path) : m_path(std::move(path))
{
    m_made = mkfifo(m_path.c_str(), 0600) == 0;
    if (m_made)
        m_guard = std::thread([this] { Guard(); });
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

int CFifoWithoutWriter::ReleasedReaders() const
{
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_released;
}

void CFifoWithoutWriter::Guard()
{
    std::unique_lock<std::mutex> lock(m_lock);
    while (!m_stopped.wait_for(lock, kLookEvery, [this] { return m_stop; }))
    {
        const bool waits = AThreadWaitsForTheOtherEnd("/proc/self");
        ++m_looks;
        if (!waits)
            continue;
        // Opening the writing end without waiting succeeds only while a reader has this FIFO open,
        // the waiting one among them; the close lets it go. A thread that waits on another FIFO
        // leaves this one without a reader, and it is not counted here. The count comes before the
        // close, and within the look (ReleasedReaders waits for it).
        const int writer = open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0)
        {
            ++m_released;
            close(writer);
        }
    }
}
} // namespace OrvakTest
