#pragma once

#include "Support/CountingCommand.h"
#include "Support/Patience.h"

#include "Orvak/System/CEvent.h"
#include "Orvak/System/CMessageLoop.h"

#include <gtest/gtest.h>

namespace OrvakTest
{
// Returns once the loop has scanned its timers at the current (fake) time and run every timer
// that was due then. A self-removing probe timer that is due at once proves the scan; the two
// round trips that follow outlast whatever the same scan found ready.
inline void Settle(Orvak::System::CMessageLoop& loop)
{
    Orvak::System::CWaitableEvent probed;
    CCountingCommand probe;
    probe.SetAction([&] {
        Orvak::Core::ICommand* self = &probe;
        loop.RemoveTimer(self, false);
        probed.Set();
    });
    loop.AddTimer(0, &probe);
    ASSERT_TRUE(probed.Wait(kPatienceMs));
    CCountingCommand roundTrip;
    loop.InvokeAndWait(&roundTrip, false);
    loop.InvokeAndWait(&roundTrip, false);
}
} // namespace OrvakTest
