#pragma once

#include "Support/Patience.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace OrvakTest
{
// A FIFO that nobody writes to, made at `path`, for readers that must refuse it rather than wait
// for a writer. A reader that waits on it anyway is released once patience has run out: a guard
// opens the writing end and closes it again (the reader then sees an empty file), as often as
// needed, and counts it. So a test never hangs, and fails on the count instead. A healthy reader is
// done long before patience runs out, and the guard never touches the FIFO.
class CFifoWithoutWriter
{
public:
    explicit CFifoWithoutWriter(std::string path, int patienceMs = kPatienceMs);
    ~CFifoWithoutWriter();
    CFifoWithoutWriter(const CFifoWithoutWriter&) = delete;
    CFifoWithoutWriter& operator=(const CFifoWithoutWriter&) = delete;

    // False when the FIFO could not be made.
    [[nodiscard]] bool IsMade() const { return m_made; }
    [[nodiscard]] const std::string& Path() const { return m_path; }
    // How many times a reader that waited on the FIFO had to be released.
    [[nodiscard]] int ReleasedReaders() const { return m_released.load(); }

private:
    void Guard(int patienceMs);

    std::string m_path;
    bool m_made = false;
    std::atomic<int> m_released{0};
    std::mutex m_lock;
    std::condition_variable m_stopped;
    bool m_stop = false;
    std::thread m_guard;
};
} // namespace OrvakTest
