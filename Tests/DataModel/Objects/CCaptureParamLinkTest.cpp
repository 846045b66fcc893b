/*
 * Covers the one-way link between two parameters: how a source value is mapped into the target,
 * when the link writes, how it passes capture on, and who deletes a function given to it. A value
 * goes through the response curve first, is then mirrored if reversed, and is finally clamped by
 * the target. Changing the mapping writes at once, even on a disabled link, unless the link is set
 * to modify only. A test that needs the target's starting value therefore has to make its settings
 * before it attaches the objects.
 */
#include "Support/EventCounter.h"
#include "DataModel/LinkHelpers.h"

#include "Orvak/DataModel/Objects/CCaptureParamLink.h"
#include "Orvak/Math/FunctionsLibrary.h"
#include "Orvak/Math/IFunction.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Orvak::DataModel::Objects;
using OrvakTest::CEventCounter;
using OrvakTest::CObjectEventLog;
using OrvakTest::CTestParam;

namespace
{
// f(x) = x + 1, counting its live instances so that tests see who deletes it.
class CEvaluationCountingFunction : public Orvak::Math::IFunction
{
public:
    CEvaluationCountingFunction() { ++s_live; }
    // Written out because an implicit copy would not count itself, while its destructor would
    // still subtract one and s_live would drift. ITypeSerializable can be named here only because
    // it is a virtual base.
    CEvaluationCountingFunction(const CEvaluationCountingFunction&) : ITypeSerializable(), IFunction() { ++s_live; }
    ~CEvaluationCountingFunction() override { --s_live; }

    bool Serialize(Orvak::Serialization::IWriteDataStream&) const override { return true; }
    bool DeSerialize(const Orvak::Serialization::IReadDataStream&) override { return true; }
    [[nodiscard]] const char* GetTypeName() const override { return "counting"; }
    [[nodiscard]] float Evaluate(float x) const override { return x + 1.0f; }
    [[nodiscard]] IFunction* Clone() const override { return new CEvaluationCountingFunction(*this); }

    // Shared by the tests of one process, so a test has to bring it back to 0.
    static inline int s_live = 0;
};

struct CLinked
{
    CLinked(float sourceMin, float sourceMax, float sourceValue, float targetMin, float targetMax, float targetValue)
        : source(sourceMin, sourceMax, sourceValue), target(targetMin, targetMax, targetValue)
    {
    }

    CTestParam source;
    CTestParam target;
    CCaptureParamLink link{&source, &target};
};
} // namespace

TEST(CCaptureParamLink, MapsThroughTheRangesItIsSetTo)
{
    struct Case
    {
        bool normalized;
        bool reversed;
        float sourceMin, sourceMax;
        float targetMin, targetMax;
        float value;
        float expected;
    };
    // Normalised, 5 in 0..10 is 0.5, and -1 + 0.5 * 2 gives 0. Reversed, 10 becomes 1, then 1 - 1
    // = 0, which is the target's -1. Plain values are mirrored within their range: 0 + 100 - 30 =
    // 70.
    const Case cases[] = {
        {true, false, 0.0f, 10.0f, -1.0f, 1.0f, 5.0f, 0.0f},
        {true, false, 0.0f, 10.0f, -1.0f, 1.0f, 10.0f, 1.0f},
        {true, true, 0.0f, 10.0f, -1.0f, 1.0f, 10.0f, -1.0f},
        {true, true, 0.0f, 10.0f, -1.0f, 1.0f, 5.0f, 0.0f},
        {false, true, 0.0f, 100.0f, 0.0f, 100.0f, 30.0f, 70.0f},
        // An empty source range maps x through x - min.
        {true, false, 2.0f, 2.0f, 0.0f, 10.0f, 2.0f, 0.0f},
        // Plain values are left to the target to clamp.
        {false, false, 0.0f, 10.0f, 0.0f, 5.0f, 7.0f, 5.0f},
    };
    for (const Case& c : cases)
    {
        // Both sides start at their minimum, so setting the value is a real change that the link
        // passes on. The row with the empty range is the exception: its value is the minimum
        // already, so the write comes before that call.
        CLinked linked(c.sourceMin, c.sourceMax, c.sourceMin, c.targetMin, c.targetMax, c.targetMin);
        linked.link.SetNormalized(c.normalized);
        linked.link.SetReversed(c.reversed);
        linked.link.SetEnabled(true);
        linked.source.SetValue(c.value);
        EXPECT_FLOAT_EQ(linked.target.GetValue(), c.expected)
            << (c.normalized ? "normalised" : "plain") << (c.reversed ? " reversed" : "") << " value " << c.value;
    }
}

TEST(CCaptureParamLink, DifferenceModeMovesTheTargetByTheMappedChange)
{
    CTestParam source(0.0f, 10.0f, 2.0f);
    CTestParam target(0.0f, 1.0f, 0.5f);
    // Attached to nothing yet, since changing the mapping with both objects in place would write
    // to the target and lose its 0.5.
    CCaptureParamLink link(nullptr, nullptr);
    link.SetNormalized(true);
    link.SetDiffMode(true);
    link.SetSource(&source);
    link.SetTarget(&target);
    link.SetEnabled(true);
    EXPECT_FLOAT_EQ(target.GetValue(), 0.5f);
    source.SetValue(3.0f);
    // The source moved by 1 of 10, a tenth of its range, so the target moves by a tenth of its
    // own: 0.5 + 0.1.
    EXPECT_NEAR(target.GetValue(), 0.6f, 1e-6f);
    // Back to plain values: the target takes the mapped source value.
    link.SetDiffMode(false);
    EXPECT_FLOAT_EQ(target.GetValue(), 0.3f);
    EXPECT_FALSE(link.IsDiffMode());
}

TEST(CCaptureParamLink, ModifyOnlyWritesOnSourceChangesAlone)
{
    CTestParam source(0.0f, 10.0f, 4.0f);
    CTestParam target(0.0f, 10.0f, 1.0f);
    CCaptureParamLink link(nullptr, nullptr);
    link.SetModifyOnly(true);
    link.SetSource(&source);
    link.SetTarget(&target);
    link.SetEnabled(true);
    link.SetReversed(true);
    link.SetNormalized(true);
    link.SetResponseCurve(8);
    EXPECT_EQ(target.GetValue(), 1.0f);

    // Curve 6 passes values through unchanged, so with equal ranges and no reversal 6.0 arrives as
    // 6.0.
    link.SetResponseCurve(6);
    link.SetReversed(false);
    source.SetValue(6.0f);
    EXPECT_EQ(target.GetValue(), 6.0f);
}

TEST(CCaptureParamLink, ReconfiguringWritesEvenWhenDisabled)
{
    CLinked linked(0.0f, 100.0f, 30.0f, 0.0f, 100.0f, 0.0f);
    linked.link.SetReversed(true);
    EXPECT_EQ(linked.target.GetValue(), 70.0f);
    // "square_root" shapes the value before it is mirrored.
    linked.link.SetResponseCurve(4);
    // SquareRoot(30) is taken first and then subtracted from 100; mirroring first would give
    // SquareRoot(70).
    EXPECT_FLOAT_EQ(linked.target.GetValue(), 100.0f - Orvak::Math::FunctionsLibrary::SquareRoot(30.0f));
    EXPECT_FALSE(linked.link.IsEnabled());
}

TEST(CCaptureParamLink, EnablingCapturesTheTargetOfACapturedSourceBeforeWriting)
{
    CLinked linked(0.0f, 10.0f, 4.0f, 0.0f, 10.0f, 0.0f);
    CObjectEventLog targetEvents(linked.target);
    linked.source.Capture();
    linked.link.SetEnabled(true);
    // The capture has to come first, or the write would reach the target's listeners as a change
    // outside any capture.
    EXPECT_EQ(targetEvents.Take(), "cv");
    EXPECT_EQ(linked.target.GetValue(), 4.0f);

    linked.source.Release();
    EXPECT_EQ(targetEvents.Take(), "r");
    linked.source.Capture();
    linked.source.SetValue(5.0f);
    EXPECT_EQ(targetEvents.Take(), "cv");
}

TEST(CCaptureParamLink, PausedLinkKeepsItsHoldAndCatchesUpWhenResumed)
{
    CLinked linked(0.0f, 10.0f, 4.0f, 0.0f, 10.0f, 0.0f);
    CObjectEventLog targetEvents(linked.target);
    linked.link.SetEnabled(true);
    linked.source.Capture();
    EXPECT_EQ(targetEvents.Take(), "vc");

    linked.link.SetPaused(true);
    linked.source.SetValue(7.0f);
    linked.source.Release();
    EXPECT_EQ(targetEvents.Take(), "");
    EXPECT_TRUE(linked.target.IsCaptured());

    // Resuming drops the hold, takes it again as the source stands (released) and writes.
    linked.link.SetPaused(false);
    // There is no c between the two: the source was released during the pause, so no hold is taken
    // again.
    EXPECT_EQ(targetEvents.Take(), "rv");
    EXPECT_EQ(linked.target.GetValue(), 7.0f);
}

TEST(CCaptureParamLink, DisablingReleasesTheTargetUnlessPaused)
{
    {
        CLinked linked(0.0f, 10.0f, 4.0f, 0.0f, 10.0f, 0.0f);
        linked.link.SetEnabled(true);
        linked.source.Capture();
        linked.link.SetEnabled(false);
        EXPECT_FALSE(linked.target.IsCaptured());
    }
    {
        CLinked linked(0.0f, 10.0f, 4.0f, 0.0f, 10.0f, 0.0f);
        linked.link.SetEnabled(true);
        linked.source.Capture();
        linked.link.SetPaused(true);
        linked.link.SetEnabled(false);
        // A paused link does not pass on the release that disabling makes otherwise, so the target
        // is still held here.
        EXPECT_TRUE(linked.target.IsCaptured());
        // Letting go of the target gives the hold back: nobody else could.
        linked.link.Disconnect();
        EXPECT_FALSE(linked.target.IsCaptured());
    }
}

TEST(CCaptureParamLink, ChangingSourceRestartsTheLink)
{
    CLinked linked(0.0f, 10.0f, 4.0f, 0.0f, 10.0f, 0.0f);
    CTestParam other(0.0f, 10.0f, 9.0f);
    linked.link.SetEnabled(true);
    CEventCounter enabledChanged(linked.link.GetEnabledChangedEventProvider());
    linked.link.SetSource(&other);
    // Off and on again count as two changes; the restart writes the new source's 9.0.
    EXPECT_EQ(enabledChanged.Take(), 2);
    EXPECT_EQ(linked.target.GetValue(), 9.0f);
    linked.source.SetValue(1.0f);
    EXPECT_EQ(linked.target.GetValue(), 9.0f);

    // Disconnected, it keeps its flag and restarts on a new source.
    linked.link.Disconnect();
    EXPECT_TRUE(linked.link.IsEnabled());
    other.SetValue(2.0f);
    EXPECT_EQ(linked.target.GetValue(), 9.0f);
    // Disconnect dropped both objects, so both are given again. The source completes the pair and
    // restarts the link, which writes the 1.0 set earlier.
    linked.link.SetTarget(&linked.target);
    linked.link.SetSource(&linked.source);
    EXPECT_EQ(linked.target.GetValue(), 1.0f);
}

TEST(CCaptureParamLink, OwnsOnlyTheFunctionsItIsGiven)
{
    {
        CLinked linked(0.0f, 10.0f, 4.0f, 0.0f, 10.0f, 0.0f);
        linked.link.SetEnabled(true);
        auto* function = new CEvaluationCountingFunction;
        // The 1 makes the link the owner, so the test must not delete the function itself. The
        // source's 4 arrives as 4 + 1 = 5.
        linked.link.SetFunction(function, 1);
        EXPECT_EQ(linked.target.GetValue(), 5.0f);
        // Installed again, the function is not deleted from under the link.
        linked.link.SetFunction(function, 1);
        EXPECT_EQ(CEvaluationCountingFunction::s_live, 1);
        linked.source.SetValue(6.0f);
        EXPECT_EQ(linked.target.GetValue(), 7.0f);
        linked.link.SetResponseCurve(6);
        EXPECT_EQ(CEvaluationCountingFunction::s_live, 0);

        CEvaluationCountingFunction lent;
        // With 0 the function stays the test's. It lives on the stack and dies before linked does,
        // so the link has to let go of it before the block ends.
        linked.link.SetFunction(&lent, 0);
        linked.link.SetFunction(nullptr, 1);
        // Still 1: replacing a function that was only lent does not delete it. With no function
        // installed, 6.0 passes unchanged.
        EXPECT_EQ(CEvaluationCountingFunction::s_live, 1);
        EXPECT_EQ(linked.target.GetValue(), 6.0f);
        // This one is still installed when the block ends, so the link's destructor has to delete
        // it.
        linked.link.SetFunction(new CEvaluationCountingFunction, 1);
    }
    EXPECT_EQ(CEvaluationCountingFunction::s_live, 0);
}

TEST(CCaptureParamLink, DestroyedLinkLeavesItsObjects)
{
    CTestParam source(0.0f, 10.0f, 4.0f);
    CTestParam target(0.0f, 10.0f, 0.0f);
    auto link = std::make_unique<CCaptureParamLink>(&source, &target);
    link->SetEnabled(true);
    source.Capture();
    link->SetPaused(true);
    link.reset();
    // Unlike disabling, destruction gives the hold back even when the link is paused.
    EXPECT_FALSE(target.IsCaptured());
    source.SetValue(8.0f);
    source.Release();
    EXPECT_EQ(target.GetValue(), 4.0f);
}
