#pragma once

namespace Orvak::Core
{
class ICommand;
}

namespace Orvak::System
{
// Runs commands on one particular thread.
//
// With deleteAfterRun set, the invoker owns the command from the call on and deletes it after
// running it, or when it drops it without running it. Otherwise the caller keeps the command and
// must keep it alive until it has run.
class IThreadInvoker
{
public:
    // Runs the command on the invoker's thread and returns after it ran (at once, inline, when
    // called on that thread). False when the command was dropped without running.
    virtual bool InvokeAndWait(Core::ICommand* command, bool deleteAfterRun) = 0;
    // Queues the command for the invoker's thread and returns at once.
    virtual bool Post(Core::ICommand* command, bool deleteAfterRun) = 0;
    virtual ~IThreadInvoker() = default;
};
} // namespace Orvak::System
