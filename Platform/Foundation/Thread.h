#pragma once

#include "Platform/Foundation/RunLoop.h"

#include <memory>

namespace Platform::Foundation
{
class CPosixRunLoop;
struct SThreadExit;

// The object of one thread and its run loop. A thread gets its object the first time it asks for
// it; the process's first thread is the main thread, whose object exists for the whole process.
// When a thread ends, its loop ends with it: calls still queued are dropped and later posts are
// refused, while the object itself lives on for whoever still holds it.
class CThread final : public std::enable_shared_from_this<CThread>
{
public:
    // The calling thread's object: the same one for the thread's whole life.
    [[nodiscard]] static std::shared_ptr<CThread> Current();

    // The main thread's object, from any thread.
    [[nodiscard]] static std::shared_ptr<CThread> Main();

    ~CThread();
    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;

    [[nodiscard]] bool IsMain() const;
    [[nodiscard]] bool IsCurrent() const;
    [[nodiscard]] bool HasEnded() const;

    // The thread's run loop; only the thread itself runs it, any thread may post to it.
    [[nodiscard]] IRunLoop& RunLoop();

private:
    friend struct SThreadExit;
    explicit CThread(int tid);

    const int m_tid;
    std::unique_ptr<CPosixRunLoop> m_loop;
};
} // namespace Platform::Foundation
