#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace OrvakTest
{
// A FIFO that nobody writes to, made at `path`, for readers that must refuse it rather than wait
// for a writer. A guard watches this process and every process it started: a thread that sleeps in
// the open of a FIFO waits for a partner (the kernel names that wait), and when one does while this
// FIFO has a reader, that reader is let go (the guard opens the writing end and closes it again, the
// reader then sees an empty file) and counted. So a test never hangs, and fails on the count instead.
// What decides is what the reader does, not when it is seen: a reader that opens the FIFO without
// waiting, learns its kind and closes it is never counted, however slow the machine and whenever
// the guard looks.
class CFifoWithoutWriter
{
public:
    explicit CFifoWithoutWriter(std::string path);
    ~CFifoWithoutWriter();
    CFifoWithoutWriter(const CFifoWithoutWriter&) = delete;
    CFifoWithoutWriter& operator=(const CFifoWithoutWriter&) = delete;

    // False when the FIFO could not be made.
    [[nodiscard]] bool IsMade() const { return m_made; }
    [[nodiscard]] const std::string& Path() const { return m_path; }
    // How many times a reader that waited on the FIFO had to be released. A reader let go comes out of
    // its open as soon as the guard opens the writing end, before the guard has counted it: this
    // waits for a look under way to end, so that a reader let go is found counted, whatever it did
    // once let go.
    [[nodiscard]] int ReleasedReaders() const;
    // How many times the guard has looked for a waiting reader, for tests that hold the FIFO open
    // across a few of its looks.
    [[nodiscard]] int Looks() const { return m_looks.load(); }

private:
    void Guard();

    std::string m_path;
    bool m_made = false;
    int m_released = 0;
    std::atomic<int> m_looks{0};
    // Held by the guard for the whole of each look.
    mutable std::mutex m_lock;
    std::condition_variable m_stopped;
    bool m_stop = false;
    std::thread m_guard;
};
} // namespace OrvakTest
