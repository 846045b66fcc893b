/*
 * Checks how a check box and a drop-down list turn a click into a parameter value, and how a
 * parameter change moves their state back. Both work on the position of the value within its
 * range: the box splits it at the middle, the list spreads its items evenly over it. A user's
 * choice captures the parameter only while it lasts. A listener on the parameter's value-set event
 * counts writes, which shows that a widget following a change does not write the value back.
 */
#include "DataModel/GUIWidgets/TextWidgetsTestSupport.h"

#include "Orvak/DataModel/GUIWidgets/CGUISysParamCheckBox.h"
#include "Orvak/DataModel/GUIWidgets/CGUISysParamDropDownList.h"
#include "Orvak/DataModel/Objects/IParamInfo.h"
#include "Orvak/GUI/Widgets/NativeControlSupport.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/Runtime/MessageSend.h"

#include <optional>
#include <vector>

using namespace Orvak::DataModel::GUIWidgets;
using Orvak::DataModel::Objects::CCaptureParam;
using Orvak::DataModel::Objects::kParamTypeBoolean;
using Orvak::DataModel::Objects::kParamTypeContinuous;
using Orvak::DataModel::Objects::kParamTypeInteger;
using Orvak::GUI::Widgets::Sel;
namespace Driver = Platform::AppKit::Driver;

namespace
{
// Counts the writes that reach a parameter, changed or not.
class CWriteCounter
{
public:
    // The parameter must outlive the counter, whose destructor takes the listener off again.
    explicit CWriteCounter(CCaptureParam& param) : m_param(param)
    {
        m_param.GetValueSetEventProvider().AddListener(m_listener);
    }
    ~CWriteCounter() { m_param.GetValueSetEventProvider().RemoveListener(m_listener); }

    int writes = 0;

private:
    void OnSet() { ++writes; }
    CCaptureParam& m_param;
    Orvak::Core::TCommand<CWriteCounter> m_listener{this, &CWriteCounter::OnSet};
};

class SysParamChoiceTest : public OrvakTest::CNativeControlsTest
{
protected:
    // The chooser stands in for the user's pick in the opened menu, so it is installed before the
    // click that opens it. It is cleared afterwards so that no later menu gets this answer.
    void Choose(int index)
    {
        Driver::SetMenuChooser([index](const Platform::AppKit::SMenuModel&) {
            return std::optional<std::vector<int>>(std::vector<int>{index});
        });
        ClickOnce(20, 20);
        Driver::SetMenuChooser(nullptr);
    }

    // Asks the native control itself, so a test sees what the user would see and not the widget's
    // own idea of the selection.
    static int Selected(CGUISysParamDropDownList& list)
    {
        return Platform::Runtime::Send<int>(list.GetNativeView(), Sel("indexOfSelectedItem"));
    }

    // The items come after the list is placed, so the list is invalidated once its count is final.
    // All share one title, and the tests tell them apart by index alone.
    void PlaceList(CGUISysParamDropDownList& list, int items)
    {
        Place(list, 10, 10);
        for (int i = 0; i < items; ++i)
            list.AddItem("item");
        list.Invalidate();
    }
};
} // namespace

// Starting from 0, the first click must write 1 and the second 0, with the capture released after
// each.
TEST_F(SysParamChoiceTest, ACheckBoxWritesTheTopOrBottomOfTheRangeAndHoldsOnlyDuringTheClick)
{
    CCaptureParam param;
    OrvakTest::SetParam(param, kParamTypeBoolean, 0.0f, 1.0f, 0.0f);
    CGUISysParamCheckBox box(param);
    Place(box, 10, 10);
    EXPECT_FALSE(box.IsChecked());
    ClickOnce(18, 18);
    EXPECT_EQ(param.GetValue(), 1.0f);
    EXPECT_TRUE(box.IsChecked());
    EXPECT_FALSE(param.IsCaptured());
    ClickOnce(18, 18);
    EXPECT_EQ(param.GetValue(), 0.0f);
    EXPECT_FALSE(box.IsChecked());
    EXPECT_FALSE(param.IsCaptured());
}

TEST_F(SysParamChoiceTest, ACheckBoxIsTickedExactlyAboveTheMiddleAndFollowsWithoutWritingBack)
{
    struct SCase
    {
        float value;
        bool ticked;
    };
    // On 0..10 the middle position is the value 5.
    const SCase cases[] = {{5.0f, false}, {5.01f, true}, {10.0f, true}, {0.0f, false}, {4.99f, false}};
    CCaptureParam param;
    OrvakTest::SetParam(param, kParamTypeContinuous, 0.0f, 10.0f, 7.0f);
    CGUISysParamCheckBox box(param);
    Place(box, 10, 10);
    EXPECT_TRUE(box.IsChecked()) << "the new box shows the parameter";
    // Created after the parameter and the box are set up, so their initial writes stay out of the
    // count.
    CWriteCounter counter(param);
    for (const SCase& c : cases)
    {
        param.SetValue(c.value);
        EXPECT_EQ(box.IsChecked(), c.ticked) << c.value;
    }
    // Five cases make five SetValue calls; a box that answered a change with a write of its own
    // would raise the count.
    EXPECT_EQ(counter.writes, 5) << "only the test's own writes";
}

TEST_F(SysParamChoiceTest, AListItemSetsItsEvenlySpacedPosition)
{
    struct SCase
    {
        int items;
        int chosen;
        // The value is chosen / (items - 1) of the range: item 2 of 5 gives 2 / 4 x 8 = 4, and
        // item 1 of 3 gives 1 / 2 x 8 = 4. A single item has no spacing to divide by and stands
        // for the bottom of the range.
        float value; // on 0..8
    };
    const SCase cases[] = {{5, 2, 4.0f}, {5, 0, 0.0f}, {5, 4, 8.0f}, {3, 1, 4.0f}, {1, 0, 0.0f}};
    for (const SCase& c : cases)
    {
        CCaptureParam param;
        // The start value 6 is none of the expected values, so each choice has to change the
        // parameter.
        OrvakTest::SetParam(param, kParamTypeContinuous, 0.0f, 8.0f, 6.0f);
        CGUISysParamDropDownList list(param);
        PlaceList(list, c.items);
        Choose(c.chosen);
        EXPECT_FLOAT_EQ(param.GetValue(), c.value) << c.items << " items, item " << c.chosen;
        EXPECT_FLOAT_EQ(list.GetControl().GetPosition(), c.value / 8.0f);
        EXPECT_FALSE(param.IsCaptured());
        EXPECT_EQ(Selected(list), c.chosen);
    }
}

TEST_F(SysParamChoiceTest, AParameterChangeSelectsTheNearestItemWithoutWritingBack)
{
    struct SCase
    {
        int items;
        float position;
        // The item is position x (items - 1) + 0.5, rounded down: 0.1 of 5 items gives 0.9, so
        // item 0, and 0.9 gives 4.1, so item 4. With one item the position drops out and item 0
        // stays selected.
        int selected;
    };
    // 4 x 0.74 + 0.5 = 3.46: item 3.
    const SCase cases[] = {{5, 0.74f, 3}, {5, 0.5f, 2}, {5, 0.1f, 0}, {5, 0.9f, 4}, {1, 0.8f, 0}, {1, 0.0f, 0}};
    for (const SCase& c : cases)
    {
        CCaptureParam param;
        OrvakTest::SetParam(param, kParamTypeContinuous, 0.0f, 1.0f, 1.0f);
        CGUISysParamDropDownList list(param);
        PlaceList(list, c.items);
        CWriteCounter counter(param);
        param.SetValue(c.position);
        EXPECT_EQ(Selected(list), c.selected) << c.items << " items at " << c.position;
        EXPECT_EQ(counter.writes, 1) << "nothing written back";
    }
}

TEST_F(SysParamChoiceTest, AnIntegerListShowsTheValueAsTheItemIndex)
{
    CCaptureParam param;
    OrvakTest::SetParam(param, kParamTypeInteger, 0.0f, 12.0f, 6.0f);
    CGUISysParamDropDownList list(param);
    // Thirteen items over 0..12 put the items exactly one apart, so value 6 falls on item 6.
    PlaceList(list, 13);
    EXPECT_EQ(Selected(list), 6) << "the new list shows the parameter";
    Choose(12);
    EXPECT_EQ(param.GetValue(), 12.0f);
    param.SetValue(3.0f);
    EXPECT_EQ(Selected(list), 3);
}

TEST_F(SysParamChoiceTest, AnEmptyListSetsNothing)
{
    CCaptureParam param;
    OrvakTest::SetParam(param, kParamTypeContinuous, 0.0f, 1.0f, 0.3f);
    CGUISysParamDropDownList list(param);
    PlaceList(list, 0);
    CWriteCounter counter(param);
    // The platform has no item to offer, so the handler is driven as a choice would drive it.
    list.GetEventsHandler().OnSelectionBegin();
    EXPECT_TRUE(param.IsCaptured());
    // Index 0 names an item that an empty list does not have, so the choice must be dropped
    // without a write, while the capture still begins and ends as usual.
    list.GetEventsHandler().OnItemSelected(0);
    list.GetEventsHandler().OnSelectionEnd();
    EXPECT_EQ(counter.writes, 0);
    EXPECT_FALSE(param.IsCaptured());
    // The opposite direction has no item to select either; the change must simply pass.
    param.SetValue(0.9f);
    EXPECT_EQ(list.GetItemCount(), 0);
}
