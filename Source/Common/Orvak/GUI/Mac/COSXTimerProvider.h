#pragma once

#include "Orvak/System/ITimerProvider.h"
#include "Platform/Foundation/RunLoop.h"

#include <memory>
#include <unordered_map>

namespace Platform::Foundation
{
class CThread;
}

namespace Orvak::GUI
{
// The timer provider of native widgets and windows: repeating timers on the run loop of one
// thread, whose commands run on that thread between native events. The first tick of a timer comes
// one period after it was added, then one every period. A period of 0 ms or less ticks once.
//
// Not locked: AddTimer, RemoveTimer and the destructor are called on the run loop's thread. A
// command must stay alive while it has a timer.
class COSXTimerProvider : public virtual System::ITimerProvider
{
public:
    // The timers run on the run loop of the given thread; without a thread the provider has no run
    // loop and keeps no timers.
    explicit COSXTimerProvider(std::shared_ptr<Platform::Foundation::CThread> thread);
    // Removes every remaining timer; the commands are neither run nor deleted.
    ~COSXTimerProvider() override;

    COSXTimerProvider(const COSXTimerProvider&) = delete;
    COSXTimerProvider& operator=(const COSXTimerProvider&) = delete;

    // A command has at most one timer: adding it again replaces its timer. A null command is
    // ignored.
    void AddTimer(int periodMs, Core::ICommand* command) override;
    void RemoveTimer(Core::ICommand*& command, bool deleteCommand) override;

private:
    std::shared_ptr<Platform::Foundation::CThread> m_thread;
    std::unordered_map<Core::ICommand*, Platform::Foundation::TimerId> m_timers;
};
} // namespace Orvak::GUI
