/*
 * Checks the links that carry a curve, a string or a parameter's text from a source object to a
 * target, and the way rings of links come to rest. A link starts switched off; enabling it writes
 * the source's present value, and later source changes are passed on as they happen. Counters and
 * event logs are attached once the links are enabled, so writes made during setup stay out of the
 * expected numbers.
 */
#include "Support/EventCounter.h"
#include "DataModel/LinkHelpers.h"

#include "Orvak/DataModel/Objects/CCaptureCurve.h"
#include "Orvak/DataModel/Objects/CCaptureCurveLink.h"
#include "Orvak/DataModel/Objects/CCaptureParamLink.h"
#include "Orvak/DataModel/Objects/CCaptureParamToStringLink.h"
#include "Orvak/DataModel/Objects/CCaptureString.h"
#include "Orvak/DataModel/Objects/CCaptureStringLink.h"
#include "Orvak/Math/CConstantFunction.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Orvak::DataModel::Objects;
using Orvak::Math::CConstantFunction;
using OrvakTest::CEventCounter;
using OrvakTest::CObjectEventLog;
using OrvakTest::CTestParam;

TEST(CCaptureCurveLink, TargetKeepsItsOwnCopyOfTheSourceCurve)
{
    CCaptureCurve source;
    CCaptureCurve target;
    CCaptureCurveLink link(&source, &target);
    // The link is still off, so the target goes on evaluating 5 to 5 and not to the constant 2.
    source.SetValue(CConstantFunction(2.0f));
    EXPECT_EQ(target.GetValue().Evaluate(5.0f), 5.0f);

    link.SetEnabled(true);
    EXPECT_EQ(target.GetValue().Evaluate(5.0f), 2.0f);
    // Different addresses mean that the target holds a copy, so a later change of the source's
    // curve needs another write to reach it.
    EXPECT_NE(&target.GetValue(), &source.GetValue());
    source.SetValue(CConstantFunction(3.0f));
    EXPECT_EQ(target.GetValue().Evaluate(5.0f), 3.0f);
}

TEST(CCaptureStringLink, CopiesTheTextAndForwardsCapture)
{
    CCaptureString source;
    CCaptureString target;
    CCaptureStringLink link(&source, &target);
    link.SetEnabled(true);
    CObjectEventLog targetEvents(target);
    source.Capture();
    source.SetValue("abc");
    source.Release();
    EXPECT_STREQ(target.GetValue(), "abc");
    // Capture, value, release: the write has to land inside the capture, as it did at the source.
    EXPECT_EQ(targetEvents.Take(), "cvr");
}

TEST(CCaptureParamToStringLink, WritesTheParameterTextAndFollowsTheConversion)
{
    CTestParam source(-60.0f, 6.0f, -3.0f);
    source.GetInfo().SetUnit("dB");
    CTestParam unitless(0.0f, 1.0f, 0.25f);
    CCaptureString target;
    CCaptureParamToStringLink link(&source, &target);
    EXPECT_STREQ(target.GetValue(), "");

    link.SetEnabled(true);
    EXPECT_STREQ(target.GetValue(), "-3.00 dB");
    source.SetValue(1.5f);
    EXPECT_STREQ(target.GetValue(), "1.50 dB");
    // The link's own number format applies to "{value}"; a new template rewrites at once.
    link.GetTextConversion().SetContent("{value}");
    EXPECT_STREQ(target.GetValue(), "1.5");

    // Modify-only: a new format waits for the next change of the value.
    link.SetModifyOnly(true);
    link.GetTextConversion().SetFormat("%.3f");
    EXPECT_STREQ(target.GetValue(), "1.5");
    source.SetValue(2.0f);
    EXPECT_STREQ(target.GetValue(), "2.000");

    // Without a source the conversion has the empty description: no unit any more.
    link.SetModifyOnly(false);
    link.GetTextConversion().SetContent("{value}{unit}");
    EXPECT_STREQ(target.GetValue(), "2.000dB");
    link.SetSource(nullptr);
    link.SetSource(&source);
    EXPECT_STREQ(target.GetValue(), "2.000dB");
    // No unit was set on this parameter, so {unit} adds nothing, while the %.3f format set earlier
    // still applies: 0.25 becomes 0.250.
    link.SetSource(&unitless);
    EXPECT_STREQ(target.GetValue(), "0.250");
}

// Links in a ring come to rest: objects notify only real changes, and an event never re-enters a
// listener that is running, whatever the mappings make of the values.
TEST(CaptureObjectLinkLoops, TwoWayLinksSettle)
{
    {
        CTestParam a(0.0f, 1.0f, 0.0f);
        CTestParam b(0.0f, 1.0f, 0.0f);
        CCaptureParamLink forward(&a, &b);
        CCaptureParamLink back(&b, &a);
        // Mappings that never agree: a moves b to 1 - a, and b moves a to b.
        forward.SetNormalized(true);
        forward.SetReversed(true);
        back.SetNormalized(true);
        forward.SetEnabled(true);
        back.SetEnabled(true);
        CEventCounter aChanged(a.GetValueChangedEventProvider());
        // a becomes 0.2, forward sets b to 1 - 0.2 = 0.8, and back copies 0.8 into a. That second
        // change would send b to 0.2, but forward is still running and is not entered again.
        a.SetValue(0.2f);
        EXPECT_FLOAT_EQ(b.GetValue(), 0.8f);
        EXPECT_FLOAT_EQ(a.GetValue(), 0.8f);
        EXPECT_EQ(aChanged.GetCount(), 2);
    }
    {
        // Curves notify on every set.
        CCaptureCurve a;
        CCaptureCurve b;
        CCaptureCurveLink forward(&a, &b);
        CCaptureCurveLink back(&b, &a);
        forward.SetEnabled(true);
        back.SetEnabled(true);
        CEventCounter aChanged(a.GetValueChangedEventProvider());
        CEventCounter bChanged(b.GetValueChangedEventProvider());
        // The set of a, the copy into b and the copy back into a make two events at a and one at
        // b. Forward is still running at that point, so b is not set a second time.
        a.SetValue(CConstantFunction(4.0f));
        EXPECT_EQ(b.GetValue().Evaluate(0.0f), 4.0f);
        EXPECT_EQ(aChanged.GetCount(), 2);
        EXPECT_EQ(bChanged.GetCount(), 1);
    }
}

TEST(CaptureObjectLinkLoops, RingThatKeepsChangingValuesSettles)
{
    class CPlusOne : public CConstantFunction
    {
    public:
        [[nodiscard]] float Evaluate(float x) const override { return x + 1.0f; }
        [[nodiscard]] IFunction* Clone() const override { return new CPlusOne(*this); }
    };
    CTestParam a(0.0f, 1000.0f, 0.0f);
    CTestParam b(0.0f, 1000.0f, 0.0f);
    CTestParam c(0.0f, 1000.0f, 0.0f);
    CCaptureParamLink ab(&a, &b);
    CCaptureParamLink bc(&b, &c);
    CCaptureParamLink ca(&c, &a);
    for (CCaptureParamLink* link : {&ab, &bc, &ca})
    {
        // The 1 hands the function to the link, which deletes it later, so each link needs an
        // instance of its own.
        link->SetFunction(new CPlusOne, 1);
        link->SetEnabled(true);
    }
    // One lap and no more: 11 in b, 12 in c, 13 back in a. Waiting for values to stop changing
    // would not end this ring before the upper bound of 1000, since each lap adds 3.
    a.SetValue(10.0f);
    EXPECT_EQ(b.GetValue(), 11.0f);
    EXPECT_EQ(c.GetValue(), 12.0f);
    EXPECT_EQ(a.GetValue(), 13.0f);
}
