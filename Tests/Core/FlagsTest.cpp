/*
 * Checks that the capture flag and the enabled flag tell their listeners about real changes only,
 * and only once the new state can be read. Each test wraps a local recorder in a TCommand and lets
 * it read the object back from inside the callback, so both the number of calls and their timing
 * show in the result.
 */
#include "Orvak/Core/CCapture.h"
#include "Orvak/Core/CEnable.h"
#include "Orvak/Core/TCommand.h"

#include <gtest/gtest.h>

#include <string>

using namespace Orvak::Core;

TEST(Capture, DoesNotNestAndAnnouncesAfterTheChange)
{
    CCapture capture;
    std::string log;
    struct CRecorder
    {
        CCapture& capture;
        std::string& log;
        void OnCapture() { log += capture.IsCaptured() ? "captured;" : "idle?;"; }
        void OnRelease() { log += capture.IsCaptured() ? "captured?;" : "released;"; }
    } recorder{capture, log};
    TCommand<CRecorder> onCapture(&recorder, &CRecorder::OnCapture);
    TCommand<CRecorder> onRelease(&recorder, &CRecorder::OnRelease);
    capture.GetCaptureEventProvider().AddListener(onCapture);
    capture.GetReleaseEventProvider().AddListener(onRelease);

    // Five calls leave two log entries: a release while idle, a second capture and a second
    // release add nothing. An entry with a question mark would mean a callback ran before the flag
    // had changed.
    capture.Release();
    capture.Capture();
    capture.Capture();
    capture.Release();
    capture.Release();
    EXPECT_EQ(log, "captured;released;");

    capture.GetCaptureEventProvider().RemoveListener(onCapture);
    capture.GetReleaseEventProvider().RemoveListener(onRelease);
}

TEST(Enable, NotifiesOnlyOnAChange)
{
    CEnable enable;
    EXPECT_TRUE(enable.IsEnabled());
    int notified = 0;
    // Starts as true, so the last check on it passes only if the callback ran and read false.
    bool seen = true;
    struct CRecorder
    {
        CEnable& enable;
        int& notified;
        bool& seen;
        void OnChanged()
        {
            ++notified;
            seen = enable.IsEnabled();
        }
    } recorder{enable, notified, seen};
    TCommand<CRecorder> listener(&recorder, &CRecorder::OnChanged);
    enable.GetEnabledChangedEventProvider().AddListener(listener);

    enable.SetEnabled(true);
    EXPECT_EQ(notified, 0);
    enable.SetEnabled(false);
    enable.SetEnabled(false);
    EXPECT_EQ(notified, 1);
    EXPECT_FALSE(seen);

    EXPECT_FALSE(CEnable(false).IsEnabled());
    enable.GetEnabledChangedEventProvider().RemoveListener(listener);
}
