/*
 * Checks the descriptions of curves and surfaces, which hold a name, a comment and one parameter
 * description per axis. Changes made through a setter or directly on an axis reach the listeners
 * of the whole description, one notification per change. A curve description also has a default
 * function, either an explicit one that it clones or a constant that follows the y axis default.
 * Copying and assigning treat that default differently, so the tests cover both, along with who
 * owns the value formatters of the axes.
 */
#include "Support/EventCounter.h"
#include "DataModel/ValueToTextHelpers.h"

#include "Orvak/DataModel/Objects/CCurveInfo.h"
#include "Orvak/DataModel/Objects/CSurfaceInfo.h"
#include "Orvak/Math/FunctionsLibrary.h"
#include "Orvak/Math/IFunction.h"
#include "Orvak/Math/TFunction.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Orvak::DataModel::Objects;
using OrvakTest::CCountingValueToText;
using OrvakTest::CEventCounter;
using OrvakTest::TextOf;

namespace
{
using CIdentity = Orvak::Math::TFunction<&Orvak::Math::FunctionsLibrary::Identity>;

// With owned at 0 the formatter still belongs to the caller, which has to keep it alive as long as
// this description may use it.
CParamInfo MakeAxis(float defaultValue, const char* unit = "dB", IParamValueToText* valueToText = nullptr, int owned = 1)
{
    return CParamInfo(kParamTypeContinuous, -10.0f, 10.0f, defaultValue, "axis", unit, nullptr, valueToText, owned);
}

float DefaultAt(const IConstCurveInfo& curve, float x)
{
    return curve.GetDefaultFunction().Evaluate(x);
}
} // namespace

// With no function given, the default is a constant equal to the y axis default, so the x passed
// to DefaultAt makes no difference.
TEST(CCurveInfo, WithoutDefaultFunctionFollowsTheYAxisDefault)
{
    CCurveInfo curve("Response", nullptr);
    CEventCounter changed(curve.GetInfoChangedEventProvider());
    EXPECT_STREQ(curve.GetName(), "Response");
    EXPECT_EQ(curve.GetComment(), nullptr);
    EXPECT_EQ(DefaultAt(curve, 3.0f), 0.0f);

    curve.SetYInfo(MakeAxis(2.5f));
    EXPECT_EQ(changed.Take(), 1);
    EXPECT_EQ(DefaultAt(curve, -7.0f), 2.5f);

    // Edited in place through the axis getter: still one notification and a fresh default.
    curve.GetYInfo().SetDefault(-4.0f);
    EXPECT_EQ(changed.Take(), 1);
    EXPECT_EQ(DefaultAt(curve, 1.0f), -4.0f);

    // A change of the x axis notifies too, but leaves the default at -4.
    curve.GetXInfo().SetUnit("Hz");
    EXPECT_EQ(changed.Take(), 1);
    curve.SetXInfo(MakeAxis(1.0f));
    EXPECT_EQ(changed.Take(), 1);
    EXPECT_EQ(DefaultAt(curve, 1.0f), -4.0f);
}

TEST(CCurveInfo, ExplicitDefaultFunctionIgnoresTheYAxis)
{
    const CIdentity identity;
    CCurveInfo curve("c", "comment", MakeAxis(0.0f), MakeAxis(5.0f), &identity);
    // The identity returns x itself, 3, and not the y axis default of 5.
    EXPECT_EQ(DefaultAt(curve, 3.0f), 3.0f);
    curve.GetYInfo().SetDefault(7.0f);
    EXPECT_EQ(DefaultAt(curve, 3.0f), 3.0f);
    // The description holds its own clone.
    EXPECT_NE(&curve.GetDefaultFunction(), static_cast<const Orvak::Math::IFunction*>(&identity));
}

TEST(CCurveInfo, AssignmentLeavesAnExplicitDefaultAndKeepsListeners)
{
    const CCurveInfo source("source", "from", MakeAxis(1.0f, "s"), MakeAxis(6.0f, "%"), nullptr);
    CCurveInfo target("target", nullptr);
    CEventCounter changed(target.GetInfoChangedEventProvider());

    target = source;
    // Name, comment, both axes and the default are replaced under a single notification, and the
    // listener registered on the target before the assignment survives it.
    EXPECT_EQ(changed.Take(), 1);
    EXPECT_STREQ(target.GetName(), "source");
    EXPECT_STREQ(target.GetComment(), "from");
    EXPECT_STREQ(target.GetXInfo().GetUnit(), "s");
    EXPECT_STREQ(target.GetYInfo().GetUnit(), "%");
    EXPECT_EQ(DefaultAt(target, 0.0f), 6.0f);

    // The default is now the target's own constant: it no longer follows the y axis, while the
    // axes still reach the listeners, once per change.
    target.GetYInfo().SetDefault(-1.0f);
    EXPECT_EQ(changed.Take(), 1);
    EXPECT_EQ(DefaultAt(target, 0.0f), 6.0f);
}

TEST(CCurveInfo, CopyHasNoListenersAndKeepsTheDefaultRule)
{
    CCurveInfo source("c", nullptr, MakeAxis(0.0f), MakeAxis(3.0f), nullptr);
    CEventCounter sourceChanged(source.GetInfoChangedEventProvider());
    // Copy construction, unlike assignment, keeps the rule that the default follows the y axis.
    // The listeners stay with the source.
    CCurveInfo copy(source);
    CEventCounter copyChanged(copy.GetInfoChangedEventProvider());

    copy.GetYInfo().SetDefault(8.0f);
    EXPECT_EQ(copyChanged.Take(), 1);
    EXPECT_EQ(sourceChanged.Take(), 0);
    // Without an explicit default the copy still follows its own y axis.
    EXPECT_EQ(DefaultAt(copy, 0.0f), 8.0f);
    EXPECT_EQ(DefaultAt(source, 0.0f), 3.0f);
}

TEST(CCurveInfo, CopiesOwnClonesOfBorrowedFormatters)
{
    // The count is shared by all formatters of this class, so the test compares with the starting
    // number and not with zero.
    const int before = CCountingValueToText::LiveCount();
    std::unique_ptr<CCurveInfo> copy;
    {
        auto borrowed = std::make_unique<CCountingValueToText>("shown");
        const CParamInfo axis = MakeAxis(0.0f, "dB", borrowed.get(), 0);
        const CCurveInfo curve("c", nullptr, axis, axis, nullptr);
        copy = std::make_unique<CCurveInfo>(curve);
        CCurveInfo assigned("a", nullptr);
        assigned = curve;
        // The original formatter goes while the copy and the assigned description are in use, so
        // the text read afterwards can only come from their own clones.
        borrowed.reset();
        EXPECT_EQ(TextOf(assigned.GetXInfo().GetValueToText(), 1.0f), "shown");
    }
    EXPECT_EQ(TextOf(copy->GetXInfo().GetValueToText(), 1.0f), "shown");
    EXPECT_EQ(TextOf(copy->GetYInfo().GetValueToText(), 1.0f), "shown");
    copy.reset();
    // Back at the starting count: the clones were deleted along with the descriptions that owned
    // them.
    EXPECT_EQ(CCountingValueToText::LiveCount(), before);
}

TEST(CCurveInfo, SelfAssignmentKeepsEverything)
{
    const CIdentity identity;
    CCurveInfo withDefault("w", "c", MakeAxis(0.0f), MakeAxis(2.0f), &identity);
    // The alias makes source and target the same object, so an assignment that freed its old
    // content before reading the source would lose the name and the default.
    CCurveInfo& alias = withDefault;
    withDefault = alias;
    EXPECT_STREQ(withDefault.GetName(), "w");
    EXPECT_EQ(DefaultAt(withDefault, 4.0f), 4.0f);

    CCurveInfo cached("k", nullptr, MakeAxis(0.0f), MakeAxis(2.0f), nullptr);
    // Reading the default before the self-assignment as well checks that one already in use is
    // still valid afterwards.
    EXPECT_EQ(DefaultAt(cached, 4.0f), 2.0f);
    CCurveInfo& cachedAlias = cached;
    cached = cachedAlias;
    EXPECT_EQ(DefaultAt(cached, 4.0f), 2.0f);
}

TEST(CCurveInfo, NamesNotifyOnEveryCall)
{
    CCurveInfo curve(nullptr, nullptr);
    CEventCounter changed(curve.GetInfoChangedEventProvider());
    curve.SetName("n");
    curve.SetName("n");
    curve.SetComment(nullptr);
    // Three calls, three notifications: setters do not compare, so the repeated name and the
    // comment that was already null count as well.
    EXPECT_EQ(changed.Take(), 3);
    EXPECT_STREQ(curve.GetName(), "n");
    EXPECT_EQ(curve.GetComment(), nullptr);
}

TEST(CSurfaceInfo, AxisChangesAndAssignmentNotifyOnce)
{
    CSurfaceInfo surface("s", nullptr);
    CEventCounter changed(surface.GetInfoChangedEventProvider());
    surface.GetZInfo().SetMax(3.0f);
    EXPECT_EQ(changed.Take(), 1);
    surface.SetXInfo(MakeAxis(1.0f, "x"));
    surface.SetYInfo(MakeAxis(2.0f, "y"));
    EXPECT_EQ(changed.Take(), 2);

    CSurfaceInfo target("t", "c");
    CEventCounter targetChanged(target.GetInfoChangedEventProvider());
    // All three axes, the name and the comment arrive with one notification. The null comment of
    // the source replaces the target's "c".
    target = surface;
    EXPECT_EQ(targetChanged.Take(), 1);
    EXPECT_STREQ(target.GetName(), "s");
    EXPECT_EQ(target.GetComment(), nullptr);
    EXPECT_STREQ(target.GetXInfo().GetUnit(), "x");
    EXPECT_STREQ(target.GetYInfo().GetUnit(), "y");
    EXPECT_EQ(target.GetZInfo().GetMax(), 3.0f);
    target.SetZInfo(MakeAxis(9.0f));
    EXPECT_EQ(targetChanged.Take(), 1);

    const CSurfaceInfo copy(target);
    EXPECT_EQ(copy.GetZInfo().GetDefault(), 9.0f);
    // Neither being assigned from nor later edits of the target reach the listeners of the source.
    EXPECT_EQ(changed.Take(), 0);
}
