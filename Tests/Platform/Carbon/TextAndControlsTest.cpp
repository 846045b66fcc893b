/*
 * Checks angles in a rectangle, text measuring and editing, and the tracking of a control. Text
 * and controls need a test port, which is made first and disposed of last. Edit records and
 * controls are driven through their calls, then their state is read back through the test
 * functions. Tracking takes the mouse from a script, which must be set before each TrackControl.
 */
#include "Platform/Carbon/Controls.h"
#include "Platform/Carbon/Mouse.h"
#include "Platform/Carbon/QuickDraw.h"
#include "Platform/Carbon/QuickDrawText.h"
#include "Platform/Carbon/TextEdit.h"
#include "Support/CarbonPrinting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(CarbonAngles, PointsAreMeasuredClockwiseFromTwelveAsOnASquare)
{
    // The rectangle is stretched to a square around its centre at 50, 100, so the corner at 0, 200
    // is at 45 degrees although the sides differ. Point{1, 99} is just left of twelve and gives
    // 359, not 0; the centre itself gives 0.
    const Rect wide{0, 0, 100, 200};
    const struct
    {
        Point point;
        int16_t angle;
    } cases[] = {
        {Point{0, 100}, 0}, {Point{0, 200}, 45}, {Point{50, 200}, 90}, {Point{100, 100}, 180},
        {Point{50, 0}, 270}, {Point{1, 99}, 359}, {Point{50, 100}, 0},
    };
    for (const auto& c : cases)
    {
        int16_t angle = -1;
        PtToAngle(&wide, c.point, &angle);
        EXPECT_EQ(angle, c.angle) << c.point;
    }
}

TEST(CarbonText, RecordsEditAndWrapWithMetricsOfTheirOwn)
{
    GrafPtr port = Platform::Carbon::NewTestPort(Rect{0, 0, 100, 100});
    TextSize(9);
    FontInfo info;
    GetFontInfo(&info);
    EXPECT_EQ(info.ascent + info.descent + info.leading, 10);
    // A character is 5 wide at this size, and 6 in bold.
    EXPECT_EQ(TextWidth("abc", 0, 3), 15);
    TextFace(bold);
    EXPECT_EQ(TextWidth("abc", 0, 3), 18);
    TextFace(normal);

    const int before = Platform::Carbon::CountLiveTextEdits();
    const Rect box{0, 10, 12, 90};
    TEHandle edit = TENew(&box, &box);
    TESetText("12.5 dB", 7, edit);
    TESetSelect(0, 32767, edit);
    EXPECT_EQ(Platform::Carbon::GetTextEditState(edit).selectionEnd, 7) << "kept within the text";
    // The 3 replaces the whole selection, the 4 goes in after it, and the 8, a backspace, takes
    // the 4 away again.
    TEKey('3', edit);
    TEKey('4', edit);
    TEKey(8, edit);
    EXPECT_EQ(Platform::Carbon::GetTextEditState(edit).text, "3");
    TESetText("abcdef", 6, edit);
    // The text starts at the box's left, 10: (20 - 10) / 5 = 2, and the next click gives (35 - 10)
    // / 5 = 5.
    TEClick(Point{5, 20}, false, edit); // two characters in
    TEClick(Point{5, 35}, true, edit);  // Shift extends to the fifth
    const auto state = Platform::Carbon::GetTextEditState(edit);
    EXPECT_EQ(state.selectionStart, 2);
    EXPECT_EQ(state.selectionEnd, 5);
    TEKey(8, edit);
    EXPECT_EQ(Platform::Carbon::GetTextEditState(edit).text, "abf") << "backspace deletes the selection";
    CharsHandle text = TEGetText(edit);
    // The length is given because the handle holds plain characters, not a string with a closing
    // zero.
    EXPECT_EQ(std::string(*text, 3), "abf");
    TEDispose(edit);
    EXPECT_EQ(Platform::Carbon::CountLiveTextEdits(), before);
    Platform::Carbon::DisposeTestPort(port);
}

TEST(CarbonControls, TrackingHilitesWhileTheMouseIsInside)
{
    GrafPtr port = Platform::Carbon::NewTestPort(Rect{0, 0, 100, 100});
    const int before = Platform::Carbon::CountLiveControls();
    const Rect bounds{10, 10, 30, 60};
    const unsigned char title[] = "\x02Go";
    ControlRef control = NewControl(GetWindowFromPort(port), &bounds, title, false, 0, 0, 1, 0, 7);
    // The second place is below the control's bottom at 30, so the hilite goes off and comes back;
    // the last false is the release.
    Platform::Carbon::ScriptMouse({true, true, true, false}, {Point{15, 15}, Point{50, 50}, Point{20, 20}});
    EXPECT_EQ(TrackControl(control, Point{15, 15}, nullptr), 1);
    EXPECT_EQ(Platform::Carbon::GetControlState(control).hilites, (std::vector<bool>{true, false, true, false}));
    // The button comes up while the mouse is outside, so no part is answered.
    Platform::Carbon::ScriptMouse({true, false}, {Point{50, 50}});
    EXPECT_EQ(TrackControl(control, Point{15, 15}, nullptr), 0) << "released outside";
    MoveControl(control, 0, 5);
    Rect moved;
    // MoveControl takes h first: left 0, top 5, with the size of 20 by 50 kept.
    EXPECT_EQ(*GetControlBounds(control, &moved), (Rect{5, 0, 25, 50}));
    EXPECT_EQ(Platform::Carbon::GetControlState(control).title, "Go");
    DisposeControl(control);
    EXPECT_EQ(Platform::Carbon::CountLiveControls(), before);
    Platform::Carbon::DisposeTestPort(port);
}
