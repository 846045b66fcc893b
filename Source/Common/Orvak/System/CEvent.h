#pragma once

#include "Orvak/System/SystemObjectStorage.h"

#include <cstdint>

namespace Orvak::System
{
// An event that stays signalled until Reset. Set wakes every waiter, including one that would find
// the event reset again by the time it runs: a waiter returns true when the event is signalled or
// has been set since the waiter began to wait.
//
// Wait(ms): ms < 0 waits without a time-out. The result is true when the event was signalled and
// false when the time-out elapsed first; spurious wake-ups never end a wait early.
class CEvent
{
public:
    explicit CEvent(bool initiallySignalled = false);
    virtual ~CEvent();

    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;

    bool Set();
    bool Reset();
    bool Wait(int timeoutMs);

private:
    CConditionStorage m_condition;
    CMutexStorage m_mutex;
    bool m_signalled;
    uint64_t m_setCount = 0;
};

// An event that a successful wait consumes: Set wakes one waiter, and that waiter clears the
// signal. A Set before the Wait is not lost. A wait that times out leaves the event unchanged and
// returns false.
class CWaitableEvent
{
public:
    explicit CWaitableEvent(bool initiallySignalled = false);
    virtual ~CWaitableEvent();

    CWaitableEvent(const CWaitableEvent&) = delete;
    CWaitableEvent& operator=(const CWaitableEvent&) = delete;

    bool Set();
    bool Wait(int timeoutMs);

private:
    CConditionStorage m_condition;
    CMutexStorage m_mutex;
    bool m_signalled;
};
} // namespace Orvak::System
