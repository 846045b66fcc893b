/*
 * Tests a connection that keeps two parameters in step in both directions. Where the two may
 * disagree, as on enabling or after a pause, the first parameter's value goes into the second,
 * unless difference mode keeps their distance instead. Capture of one side is passed to the other,
 * and the connection later lets go of what it took itself, not of a hold that was there before.
 */
#include "Support/EventCounter.h"
#include "DataModel/LinkHelpers.h"

#include "Orvak/DataModel/Objects/CCaptureParamConnection.h"
#include "Orvak/Math/FunctionsLibrary.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Orvak::DataModel::Objects;
using OrvakTest::CEventCounter;
using OrvakTest::CObjectEventLog;
using OrvakTest::CTestParam;
namespace Library = Orvak::Math::FunctionsLibrary;

namespace
{
struct CConnected
{
    CConnected(float firstMax, float secondMax)
        : first(0.0f, firstMax, 0.0f), second(0.0f, secondMax, 0.0f)
    {
    }

    CTestParam first;
    CTestParam second;
    // The constructor takes the second parameter first.
    CCaptureParamConnection connection{&second, &first};
};
} // namespace

TEST(CCaptureParamConnection, KeepsTwoParametersInStepBothWays)
{
    CConnected c(1.0f, 100.0f);
    c.connection.SetNormalized(true);
    c.connection.SetEnabled(true);
    CEventCounter firstChanged(c.first.GetValueChangedEventProvider());
    c.first.SetValue(0.25f);
    EXPECT_FLOAT_EQ(c.second.GetValue(), 25.0f);
    // The second's echo does not come back to the first.
    EXPECT_EQ(firstChanged.Take(), 1);
    c.second.SetValue(50.0f);
    EXPECT_FLOAT_EQ(c.first.GetValue(), 0.5f);

    c.connection.SetReversed(true);
    // The middle of the range is its own mirror image, so 50 stays right after the reversal. The
    // values below show the difference: (1 - 0.25) * 100 = 75, and 1 - 10 / 100 = 0.9.
    EXPECT_FLOAT_EQ(c.second.GetValue(), 50.0f);
    c.first.SetValue(0.25f);
    EXPECT_FLOAT_EQ(c.second.GetValue(), 75.0f);
    c.second.SetValue(10.0f);
    EXPECT_FLOAT_EQ(c.first.GetValue(), 0.9f);
}

TEST(CCaptureParamConnection, EnablingWritesTheFirstIntoTheSecond)
{
    CTestParam first(0.0f, 10.0f, 3.0f);
    CTestParam second(0.0f, 10.0f, 8.0f);
    CCaptureParamConnection connection(&second, nullptr);
    connection.SetEnabled(true);
    EXPECT_TRUE(connection.IsEnabled());
    // One parameter alone: nothing is listened to.
    second.Capture();
    second.SetValue(7.0f);
    EXPECT_FALSE(first.IsCaptured());
    EXPECT_EQ(first.GetValue(), 3.0f);
    second.Release();

    CEventCounter enabledChanged(connection.GetEnabledChangedEventProvider());
    connection.SetFirst(&first);
    EXPECT_EQ(second.GetValue(), 3.0f);
    // Setting a parameter on an enabled connection switches it off and on again, hence two events.
    // The restart writes 3.0 over the second's 7.0.
    EXPECT_EQ(enabledChanged.GetCount(), 2);

    connection.Disconnect();
    EXPECT_TRUE(connection.IsEnabled());
    first.SetValue(1.0f);
    EXPECT_EQ(second.GetValue(), 3.0f);
}

TEST(CCaptureParamConnection, ConstrainedPushesBackWhatTheReceiverAccepted)
{
    for (const bool constrained : {false, true})
    {
        CConnected c(100.0f, 10.0f);
        c.connection.SetConstrained(constrained);
        c.connection.SetEnabled(true);
        // 20 does not fit into 0..10, so the second takes 10. When constrained, that 10 is written
        // back and the first gives up its 20.
        c.first.SetValue(20.0f);
        EXPECT_EQ(c.second.GetValue(), 10.0f);
        EXPECT_EQ(c.first.GetValue(), constrained ? 10.0f : 20.0f) << "constrained " << constrained;
    }
}

TEST(CCaptureParamConnection, DifferenceMode)
{
    CConnected c(1.0f, 1.0f);
    c.first.SetValue(0.2f);
    c.second.SetValue(0.7f);
    // This has to precede enabling, because a plain connection would write 0.2 over the 0.7. The
    // distance of 0.5 is then kept: 0.3 gives 0.8, and 0.6 gives 0.1.
    c.connection.SetDiffMode(true);
    c.connection.SetEnabled(true);
    EXPECT_FLOAT_EQ(c.second.GetValue(), 0.7f);
    c.first.SetValue(0.3f);
    EXPECT_FLOAT_EQ(c.second.GetValue(), 0.8f);
    c.second.SetValue(0.6f);
    EXPECT_FLOAT_EQ(c.first.GetValue(), 0.1f);
    EXPECT_TRUE(c.connection.IsDiffMode());

    c.connection.SetDiffMode(false);
    // Leaving difference mode writes the first's 0.1 into the second at once.
    EXPECT_FLOAT_EQ(c.second.GetValue(), 0.1f);
}

TEST(CCaptureParamConnection, ForwardsCaptureAndReleasesOnlyWhatItTook)
{
    CConnected c(1.0f, 1.0f);
    c.connection.SetEnabled(true);
    CObjectEventLog firstEvents(c.first);
    c.second.Capture();
    EXPECT_EQ(firstEvents.Take(), "c");
    c.second.Release();
    EXPECT_EQ(firstEvents.Take(), "r");

    // Paused, capture is still forwarded.
    c.connection.SetPaused(true);
    c.second.Capture();
    EXPECT_TRUE(c.first.IsCaptured());
    c.connection.SetPaused(false);
    EXPECT_TRUE(c.first.IsCaptured());

    // Disabling releases the first, which the connection took, and leaves the user's hold on the
    // second.
    c.connection.SetEnabled(false);
    EXPECT_FALSE(c.first.IsCaptured());
    EXPECT_TRUE(c.second.IsCaptured());
    c.second.Release();

    // Enabling while the first is held takes the second.
    c.first.Capture();
    c.connection.SetEnabled(true);
    EXPECT_TRUE(c.second.IsCaptured());
    // The hold on the second came from the connection and goes; the one on the first was there
    // before and stays.
    c.connection.SetEnabled(false);
    EXPECT_FALSE(c.second.IsCaptured());
    EXPECT_TRUE(c.first.IsCaptured());
}

TEST(CCaptureParamConnection, PausedConnectionCatchesUpWhenResumed)
{
    CConnected c(10.0f, 10.0f);
    c.connection.SetEnabled(true);
    c.connection.SetPaused(true);
    c.first.SetValue(4.0f);
    c.second.SetValue(9.0f);
    EXPECT_EQ(c.first.GetValue(), 4.0f);
    c.connection.SetPaused(false);
    // Both sides moved during the pause; the first wins and the second's 9.0 is lost.
    EXPECT_EQ(c.second.GetValue(), 4.0f);
}

TEST(CCaptureParamConnection, ResponseCurveDrivesEachWayThroughOneOfThePair)
{
    CConnected c(1.0f, 1.0f);
    c.connection.SetNormalized(true);
    c.connection.SetResponseCurve(5);
    c.connection.SetEnabled(true);
    c.first.SetValue(0.5f);
    EXPECT_FLOAT_EQ(c.second.GetValue(), Library::NormLog(0.5f));
    // The way back has to undo the curve, so feeding in NormLog(0.3) returns 0.3. The tolerance
    // allows for rounding over the two steps.
    c.second.SetValue(Library::NormLog(0.3f));
    EXPECT_NEAR(c.first.GetValue(), 0.3f, 1e-6f);
}

TEST(CCaptureParamConnection, DestroyedConnectionLeavesBothParameters)
{
    CTestParam first(0.0f, 10.0f, 3.0f);
    CTestParam second(0.0f, 10.0f, 0.0f);
    auto connection = std::make_unique<CCaptureParamConnection>(&second, &first);
    connection->SetEnabled(true);
    first.Capture();
    connection.reset();
    // Destruction gives back the hold on the second although the first is still captured. The
    // later changes on either side then stay where they are made.
    EXPECT_FALSE(second.IsCaptured());
    first.SetValue(6.0f);
    first.Release();
    second.SetValue(1.0f);
    EXPECT_EQ(first.GetValue(), 6.0f);
    EXPECT_EQ(second.GetValue(), 1.0f);
}
