#pragma once

#include "Orvak/System/CCriticalSection.h"
#include "Orvak/System/IThreadInvoker.h"

#include <memory>
#include <set>

namespace Platform::Foundation
{
class CThread;
}
namespace Platform::Runtime
{
struct Object;
}

namespace Orvak::GUI
{
// The thread invoker of the native layer: runs commands on one platform thread, in practice the
// thread that created a window or view, by sending "OnCallback" through that thread's run loop to
// a small callback object made for each call.
//
// Every call is recorded as pending until it has run or is cancelled. Cancelling frees the records
// (deleting owned commands unrun) while the platform may still deliver their messages; a late
// message then finds its callback object detached and runs nothing.
//
// Post and InvokeAndWait may be called from any thread. Commands run on the target thread with the
// execution lock held; a running command may post to the same invoker. CancelPendingCalls and the
// destructor run on the target thread, or anywhere once that thread has ended, and never from
// inside one of the invoker's own commands.
class COSXThreadInvoker : public virtual System::IThreadInvoker
{
public:
    struct CallbackStruct;

    // A null thread gives an invoker that refuses every call until it gets one.
    explicit COSXThreadInvoker(std::shared_ptr<Platform::Foundation::CThread> thread);
    // Cancels the pending calls.
    ~COSXThreadInvoker() override;

    COSXThreadInvoker(const COSXThreadInvoker&) = delete;
    COSXThreadInvoker& operator=(const COSXThreadInvoker&) = delete;

    // Sends the call and returns once it has run on the target thread (at once on that thread).
    // False, after deleting an owned command, without a target thread, when the target thread has
    // ended, or ends before the call runs.
    bool InvokeAndWait(Core::ICommand* command, bool deleteAfterRun) override;
    // Sends the call and returns at once; false as for InvokeAndWait.
    bool Post(Core::ICommand* command, bool deleteAfterRun) override;

    // Replaces the target thread; null leaves the invoker without one. Calls already sent keep
    // their thread.
    void SetThread(std::shared_ptr<Platform::Foundation::CThread> thread);

    // Forgets every pending call: owned commands are deleted without running.
    void CancelPendingCalls();

    // Runs a delivered call, unless it was cancelled; on the target thread, from "OnCallback".
    void ExecuteCallback(CallbackStruct* record, Platform::Runtime::Object* callbackObject);

private:
    bool Send(Core::ICommand* command, bool deleteAfterRun, bool waitUntilDone);
    // Takes the record of a callback object out of the pending set; false when it was no longer
    // there. The object tells a record from a newer one that took a freed record's address.
    bool TakePending(CallbackStruct* record, Platform::Runtime::Object* callbackObject);

    std::set<CallbackStruct*> m_pending;
    System::CCriticalSection m_setLock;
    System::CCriticalSection m_executionLock;
    // Guarded by the set lock.
    std::shared_ptr<Platform::Foundation::CThread> m_thread;
};
} // namespace Orvak::GUI
