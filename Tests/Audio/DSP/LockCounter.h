#pragma once

// Counts the blocking mutex locks (pthread_mutex_lock, which every lock of the framework and of the
// standard library's mutexes ends in) taken by this thread while a CountLocks scope is alive, so that
// a test can prove a render path never waits on a lock.
namespace OrvakTest
{
class CountLocks
{
public:
    CountLocks();
    CountLocks(const CountLocks&) = delete;
    CountLocks& operator=(const CountLocks&) = delete;
    ~CountLocks();

    // Locks taken since the scope began.
    [[nodiscard]] long GetCount() const;
};
} // namespace OrvakTest
