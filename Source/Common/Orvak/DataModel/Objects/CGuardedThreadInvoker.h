#pragma once

#include "Orvak/System/IThreadInvoker.h"

#include <memory>

namespace Orvak::DataModel::Objects
{
// Forwards posts to another invoker so that none of them outlives this object: each post goes out as a
// small owned call that runs the command only while this object still exists. An owner posts its
// member commands through one and may then go at any time, whatever is still queued.
//
// The target invoker must outlive this object. Destroy it on the target's thread, where the calls run.
class CGuardedThreadInvoker : public virtual System::IThreadInvoker
{
public:
    explicit CGuardedThreadInvoker(System::IThreadInvoker* target);
    // Calls still queued run nothing from now on.
    ~CGuardedThreadInvoker() override;
    CGuardedThreadInvoker(const CGuardedThreadInvoker&) = delete;
    CGuardedThreadInvoker& operator=(const CGuardedThreadInvoker&) = delete;

    // Straight to the target: the caller waits, so the command cannot outlive its owner.
    bool InvokeAndWait(Core::ICommand* command, bool deleteAfterRun) override;
    // False, after deleting an owned command, without a target or when the target refused the call.
    bool Post(Core::ICommand* command, bool deleteAfterRun) override;

private:
    System::IThreadInvoker* m_target;
    std::shared_ptr<const bool> m_alive;
};
} // namespace Orvak::DataModel::Objects
