/*
 * Checks links that combine several sources into one value and write it to several targets, for
 * parameters, curves and strings. A change of a source, of the link's settings or of its
 * connections produces a new combined value, which the tests read back from the targets. Parameter
 * links also pass the capture of a source on to the targets. The links are given raw pointers, so
 * the tests let the connected objects outlive the link or disconnect it first. An enabled link may
 * write as soon as something is added, so the place of SetEnabled among the calls decides which
 * step does the writing.
 */
#include "Support/EventCounter.h"
#include "DataModel/LinkHelpers.h"

#include "Orvak/DataModel/Objects/CCaptureCurve.h"
#include "Orvak/DataModel/Objects/CCaptureString.h"
#include "Orvak/DataModel/Objects/CMultipleCaptureCurveLink.h"
#include "Orvak/DataModel/Objects/CMultipleCaptureParamLink.h"
#include "Orvak/DataModel/Objects/CMultipleCaptureStringLink.h"
#include "Orvak/Math/CConstantFunction.h"
#include "Orvak/Math/FunctionsLibrary.h"
#include "Orvak/Math/TFunctionsOperation.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Orvak::DataModel::Objects;
using Orvak::Math::CConstantFunction;
using OrvakTest::CEventCounter;
using OrvakTest::CObjectEventLog;
using OrvakTest::CTestParam;
namespace Library = Orvak::Math::FunctionsLibrary;

namespace
{
// Sources, targets and the link between them; the parameters outlive the link.
struct CParamsLinked
{
    // The link receives the raw pointer while the vector owns the parameter through a unique_ptr,
    // so growing the vector moves only the owning pointers and the address known to the link stays
    // valid.
    CTestParam& AddSource(float min, float max, float value)
    {
        sources.push_back(std::make_unique<CTestParam>(min, max, value));
        link.AddSource(sources.back().get());
        return *sources.back();
    }
    CTestParam& AddTarget(float min, float max)
    {
        // The target starts at its own minimum, so a later different value shows that the link
        // wrote it.
        targets.push_back(std::make_unique<CTestParam>(min, max, min));
        link.AddTarget(targets.back().get());
        return *targets.back();
    }

    std::vector<std::unique_ptr<CTestParam>> sources;
    std::vector<std::unique_ptr<CTestParam>> targets;
    // Declared last and therefore destroyed first: the link goes while the parameters it points to
    // still exist. Moving it above the vectors would reverse that.
    CMultipleCaptureParamLink link;
};
} // namespace

TEST(CMultipleCaptureParamLink, MaxFollowsTheLargestSource)
{
    CParamsLinked linked;
    linked.link.SetEnabled(true);
    linked.AddSource(0.0f, 1.0f, 0.2f);
    CTestParam& largest = linked.AddSource(0.0f, 1.0f, 0.7f);
    linked.AddSource(0.0f, 1.0f, 0.5f);
    CTestParam& target = linked.AddTarget(0.0f, 1.0f);
    EXPECT_FLOAT_EQ(target.GetValue(), 0.7f);
    // Lowering the largest leaves 0.2, 0.1 and 0.5, so the result must come from all the sources
    // again and not just from the one that changed.
    largest.SetValue(0.1f);
    EXPECT_FLOAT_EQ(target.GetValue(), 0.5f);
}

TEST(CMultipleCaptureParamLink, Reducers)
{
    struct Case
    {
        MuxFunction reducer;
        std::vector<float> values;
        float expected;
    };
    // The means give (1 + 2 + 6) / 3 = 3 and its negation. The order tests compare neighbours in
    // the order the sources were added and give 1 or 0: 1, 2, 2 is not increasing because of the
    // equal pair, but it is non-decreasing. A single source counts as equal.
    const Case cases[] = {
        {&MuxMean, {1.0f, 2.0f, 6.0f}, 3.0f},
        {&MuxMinusMean, {1.0f, 2.0f, 6.0f}, -3.0f},
        {&MuxMax, {1.0f, 6.0f, 2.0f}, 6.0f},
        {&MuxMinusMax, {1.0f, 6.0f, 2.0f}, -6.0f},
        {&MuxMin, {3.0f, 1.0f, 2.0f}, 1.0f},
        {&MuxMinusMin, {3.0f, 1.0f, 2.0f}, -1.0f},
        {&MuxIncreasing, {1.0f, 2.0f, 2.0f}, 0.0f},
        {&MuxIncreasing, {1.0f, 2.0f, 3.0f}, 1.0f},
        {&MuxNonDecreasing, {1.0f, 2.0f, 2.0f}, 1.0f},
        {&MuxDecreasing, {3.0f, 2.0f, 1.0f}, 1.0f},
        {&MuxDecreasing, {3.0f, 3.0f, 1.0f}, 0.0f},
        {&MuxNonIncreasing, {2.0f, 2.0f, 1.0f}, 1.0f},
        {&MuxNonIncreasing, {2.0f, 3.0f, 1.0f}, 0.0f},
        {&MuxEqual, {4.0f}, 1.0f},
        {&MuxEqual, {2.0f, 2.0f, 3.0f}, 0.0f},
    };
    int row = 0;
    for (const Case& c : cases)
    {
        CParamsLinked linked;
        for (const float value : c.values)
            linked.AddSource(-100.0f, 100.0f, value);
        // The wide range leaves room for negative results such as -6, which a target starting at 0
        // would clamp.
        CTestParam& target = linked.AddTarget(-100.0f, 100.0f);
        // The reducer is chosen while the link is still disabled, so the value checked below comes
        // from enabling it with the complete set of sources.
        linked.link.SetMuxFunction(c.reducer);
        linked.link.SetEnabled(true);
        EXPECT_FLOAT_EQ(target.GetValue(), c.expected) << "row " << row;
        ++row;
    }
}

TEST(CMultipleCaptureParamLink, NormalisedAndReversed)
{
    struct Case
    {
        bool reversed;
        float secondValue;
        float expected;
    };
    // Sources 0 to 10 (at 5, 0.5 normalised) and 0 to 1; target -1 to 1.
    const Case cases[] = {{false, 0.2f, 0.0f}, {true, 0.2f, 0.0f}, {true, 0.9f, -0.8f}};
    // Reversal applies to the combined value, not to each source. With 0.5 and 0.2 the maximum is
    // 0.5, reversed 0.5, which is 0 on -1 to 1; reversing first would give max(0.5, 0.8) = 0.8 and
    // so 0.6. With 0.9 the maximum reverses to 0.1, which maps to -1 + 0.1 * 2 = -0.8.
    for (const Case& c : cases)
    {
        CParamsLinked linked;
        linked.AddSource(0.0f, 10.0f, 5.0f);
        linked.AddSource(0.0f, 1.0f, c.secondValue);
        CTestParam& target = linked.AddTarget(-1.0f, 1.0f);
        linked.link.SetNormalized(true);
        linked.link.SetReversed(c.reversed);
        linked.link.SetEnabled(true);
        EXPECT_NEAR(target.GetValue(), c.expected, 1e-6f) << (c.reversed ? "reversed " : "") << c.secondValue;
    }
}

TEST(CMultipleCaptureParamLink, ObjectThatIsSourceAndTargetIsNotRewritten)
{
    CParamsLinked linked;
    CTestParam& both = linked.AddSource(0.0f, 1.0f, 0.1f);
    linked.AddSource(0.0f, 1.0f, 0.4f);
    CTestParam& other = linked.AddTarget(0.0f, 1.0f);
    linked.link.AddTarget(&both);
    // Enabling combines 0.1 and 0.4 to 0.4 and writes it to both targets, including the one that
    // is also the 0.1 source.
    linked.link.SetEnabled(true);
    EXPECT_FLOAT_EQ(other.GetValue(), 0.4f);
    EXPECT_FLOAT_EQ(both.GetValue(), 0.4f);

    CEventCounter bothChanged(both.GetValueChangedEventProvider());
    both.SetValue(0.9f);
    EXPECT_FLOAT_EQ(other.GetValue(), 0.9f);
    EXPECT_FLOAT_EQ(both.GetValue(), 0.9f);
    // The single event is the test's own SetValue. A second one would mean that the link had
    // written the value back to the object whose change it was handling.
    EXPECT_EQ(bothChanged.GetCount(), 1);
}

TEST(CMultipleCaptureParamLink, TriggerRangeFiltersTheWrites)
{
    CParamsLinked linked;
    CTestParam& source = linked.AddSource(0.0f, 1.0f, 0.0f);
    CTestParam& target = linked.AddTarget(0.0f, 1.0f);
    // With only the lower limit in use, combined values of 0 and 0.3 are held back and 0.6 is
    // written.
    linked.link.SetTriggerMin(0.5f);
    linked.link.SetUseTriggerMin(true);
    linked.link.SetEnabled(true);
    EXPECT_EQ(target.GetValue(), 0.0f);
    source.SetValue(0.3f);
    EXPECT_EQ(target.GetValue(), 0.0f);
    source.SetValue(0.6f);
    EXPECT_FLOAT_EQ(target.GetValue(), 0.6f);
    EXPECT_TRUE(linked.link.IsTriggered(&target));
    EXPECT_TRUE(linked.link.IsTriggered(nullptr));

    // A set-up write brings only the targets outside the range to the combined value.
    CTestParam& outside = linked.AddTarget(0.0f, 1.0f);
    linked.link.SetUseTriggerMax(true);
    linked.link.SetTriggerMax(0.8f);
    source.SetValue(0.7f);
    target.SetValue(0.55f);
    outside.SetValue(0.9f);
    // Changing the reducer forces a set-up write, although the mean of the one source is still
    // 0.7. The target at 0.55 lies within 0.5 to 0.8 and keeps its value, while the one at 0.9
    // lies above the range and is brought to 0.7.
    linked.link.SetMuxFunction(&MuxMean);
    EXPECT_FLOAT_EQ(target.GetValue(), 0.55f);
    EXPECT_FLOAT_EQ(outside.GetValue(), 0.7f);
}

TEST(CMultipleCaptureParamLink, CaptureOfASourceHoldsTheOtherTargets)
{
    CParamsLinked linked;
    CTestParam& source = linked.AddSource(0.0f, 1.0f, 0.0f);
    CTestParam& target = linked.AddTarget(0.0f, 1.0f);
    linked.link.AddTarget(&source);
    linked.link.SetEnabled(true);
    CObjectEventLog sourceEvents(source);
    source.Capture();
    EXPECT_TRUE(target.IsCaptured());
    // One capture event, the test's own: the link skips the source when it captures its targets,
    // even though that source is in the target list.
    EXPECT_EQ(sourceEvents.Take(), "c");
    source.Release();
    EXPECT_FALSE(target.IsCaptured());

    // Disabling keeps the targets as they are; enabling with a captured source takes them.
    source.Capture();
    linked.link.SetEnabled(false);
    EXPECT_TRUE(target.IsCaptured());
    // Released by hand so that the capture seen after enabling can only come from the link.
    target.Release();
    linked.link.SetEnabled(true);
    EXPECT_TRUE(target.IsCaptured());
    source.Release();

    // A source added while captured captures nothing.
    CTestParam held(0.0f, 1.0f, 0.0f);
    held.Capture();
    linked.link.AddSource(&held);
    EXPECT_FALSE(target.IsCaptured());
    // `held` is destroyed before `linked` because it was declared later, so the link has to let go
    // of it here.
    linked.link.Disconnect();
}

TEST(CMultipleCaptureParamLink, AddingToAnEnabledLinkWritesUnlessModifyOnly)
{
    CParamsLinked linked;
    linked.AddSource(0.0f, 1.0f, 0.4f);
    linked.link.SetEnabled(true);
    // The target is added after enabling, so AddTarget itself performs this write.
    EXPECT_FLOAT_EQ(linked.AddTarget(0.0f, 1.0f).GetValue(), 0.4f);

    // In modify-only mode connecting a target writes nothing; the new one stays at its minimum
    // until a source changes.
    linked.link.SetModifyOnly(true);
    CTestParam& late = linked.AddTarget(0.0f, 1.0f);
    EXPECT_EQ(late.GetValue(), 0.0f);
    linked.link.SetPaused(true);
    linked.sources[0]->SetValue(0.8f);
    EXPECT_EQ(late.GetValue(), 0.0f);
    CEventCounter enabledChanged(linked.link.GetEnabledChangedEventProvider());
    linked.link.SetPaused(false);
    // The counter is attached after pausing, so both events come from the one call that resumes
    // the link.
    EXPECT_EQ(enabledChanged.GetCount(), 2);
    linked.sources[0]->SetValue(0.6f);
    EXPECT_FLOAT_EQ(late.GetValue(), 0.6f);
}

TEST(CMultipleCaptureParamLink, DisconnectedOrDestroyedLinkLeavesItsSources)
{
    CTestParam source(0.0f, 1.0f, 0.0f);
    CTestParam target(0.0f, 1.0f, 0.0f);
    auto link = std::make_unique<CMultipleCaptureParamLink>();
    link->AddSource(&source);
    link->AddTarget(&target);
    link->SetEnabled(true);
    // Disconnecting drops the sources and targets but not the enabled state, which is why the
    // target added again below is written at once with the source's current 0.5.
    link->Disconnect();
    EXPECT_TRUE(link->IsEnabled());
    source.SetValue(0.5f);
    EXPECT_EQ(target.GetValue(), 0.0f);

    link->AddSource(&source);
    link->AddTarget(&target);
    EXPECT_FLOAT_EQ(target.GetValue(), 0.5f);
    // The destructor has to detach from the source's events; otherwise the value change and
    // capture below would call into a destroyed link.
    link.reset();
    source.SetValue(0.7f);
    source.Capture();
    EXPECT_FLOAT_EQ(target.GetValue(), 0.5f);
    EXPECT_FALSE(target.IsCaptured());
}

TEST(CMultipleCaptureCurveLink, CombinesTheSourceCurvesInOrder)
{
    CCaptureCurve f;
    CCaptureCurve g;
    CCaptureCurve h;
    CCaptureCurve target;
    f.SetValue(CConstantFunction(10.0f));
    g.SetValue(CConstantFunction(3.0f));
    h.SetValue(CConstantFunction(2.0f));

    CMultipleCaptureCurveLink link;
    link.AddSource(&f);
    link.AddSource(&g);
    link.AddTarget(&target);
    link.SetEnabled(true);
    // Without an operation set, the source curves are added: 10 + 3.
    EXPECT_EQ(target.GetValue().Evaluate(0.0f), 13.0f);
    {
        // The link keeps a copy; the caller's operation and its operands stay the caller's.
        Orvak::Math::TFunctionsOperation<&Library::Difference> difference(1, true);
        // This operand must not show in the result: the sources give 10 - 3 = 7, and the 100 plays
        // no part. The operation is also gone by the time the target is evaluated.
        difference.SetFunction(0, new CConstantFunction(100.0f));
        link.SetOperation(difference);
    }
    EXPECT_EQ(target.GetValue().Evaluate(0.0f), 7.0f);
    // The sources are subtracted in the order they were added: 10 - 3 - 2 = 5, and after the
    // change of the second 10 - 1 - 2 = 7.
    link.AddSource(&h);
    EXPECT_EQ(target.GetValue().Evaluate(0.0f), 5.0f);
    g.SetValue(CConstantFunction(1.0f));
    EXPECT_EQ(target.GetValue().Evaluate(0.0f), 7.0f);
    link.Disconnect();
}

TEST(CMultipleCaptureStringLink, JoinsTheTextsWithTheSeparator)
{
    CCaptureString a;
    CCaptureString b;
    CCaptureString c;
    CCaptureString target;
    target.SetValue("old");
    a.SetValue("a");
    b.SetValue("b");
    c.SetValue("c");

    CMultipleCaptureStringLink link;
    link.SetSeparator(", ");
    link.SetEnabled(true);
    link.AddTarget(&target);
    // Joining no sources gives an empty text, and the enabled link writes it over the old one.
    EXPECT_STREQ(target.GetValue(), "");
    link.AddSource(&a);
    link.AddSource(&b);
    link.AddSource(&c);
    EXPECT_STREQ(target.GetValue(), "a, b, c");
    // An empty source still takes its place between separators, so the positions of the others do
    // not shift.
    b.SetValue("");
    EXPECT_STREQ(target.GetValue(), "a, , c");

    // A text that is source and target receives the joined text too; the change that makes is not
    // taken up again while the link writes.
    link.AddTarget(&a);
    EXPECT_STREQ(a.GetValue(), "a, , c");
    EXPECT_STREQ(target.GetValue(), "a, , c");
    // The first source now holds the earlier joined text, so the next join starts from it: "a, ,
    // c", then the empty text, then "d". Each further change would make it longer again.
    c.SetValue("d");
    EXPECT_STREQ(target.GetValue(), "a, , c, , d");
    EXPECT_STREQ(a.GetValue(), "a, , c, , d");
    link.Disconnect();
}
