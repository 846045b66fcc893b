/*
 * Checks the drawing side of the platform layer: regions, ports, screens, the mouse and indexed
 * strings. Drawing goes to the current port, which NewTestPort sets, and the recorded calls are
 * then read back and compared. Points and rectangles are written vertical first, while calls such
 * as MoveTo, SetOrigin and ScrollRect take the horizontal value first. Screens and the mouse
 * script are state shared between tests, and live counts taken before and after show that regions
 * and patterns are given back.
 */
#include "Platform/Carbon/MemoryManager.h"
#include "Platform/Carbon/Mouse.h"
#include "Platform/Carbon/QuickDraw.h"
#include "Platform/Carbon/ResourceManager.h"
#include "Platform/Carbon/ResourceStrings.h"
#include "Platform/Carbon/Screens.h"
#include "Support/CarbonPrinting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
using Platform::Carbon::GetRegionRects;

// The number of points of a region, counted from its rectangles, which must not overlap.
long Area(RgnHandle region)
{
    // A sum of rectangle areas is the region's area only without overlaps, so each pair is tested
    // as well; an overlap fails the test but does not stop the count.
    long area = 0;
    const std::vector<Rect> rects = GetRegionRects(region);
    for (size_t i = 0; i < rects.size(); ++i)
    {
        area += long{rects[i].bottom - rects[i].top} * (rects[i].right - rects[i].left);
        for (size_t j = i + 1; j < rects.size(); ++j)
        {
            Rect common;
            EXPECT_FALSE(SectRect(&rects[i], &rects[j], &common)) << rects[i] << " overlaps " << rects[j];
        }
    }
    return area;
}

// The caller owns the new region and must dispose of it, or the live count at the end of the test
// is off.
RgnHandle Region(const Rect& rect)
{
    RgnHandle region = NewRgn();
    RectRgn(region, &rect);
    return region;
}

// PtInRect leaves out the bottom and right edges, so a 10 by 10 region at 0,0 holds 9,9 but not
// 10,10.
bool Holds(RgnHandle region, Point point)
{
    for (const Rect& rect : GetRegionRects(region))
    {
        if (PtInRect(point, &rect))
            return true;
    }
    return false;
}
} // namespace

TEST(CarbonRegions, DifferenceUnionAndIntersectionKeepTheRightPoints)
{
    const int before = Platform::Carbon::CountLiveRegions();
    RgnHandle outer = Region(Rect{0, 0, 10, 10});
    RgnHandle hole = Region(Rect{2, 3, 5, 7});
    RgnHandle result = NewRgn();

    DiffRgn(outer, hole, result);
    // The hole is 3 high and 4 wide, so 12 points go.
    EXPECT_EQ(Area(result), 100 - 12);
    // Row 3, column 4 lies in the hole; column 2 of the same row is just left of it.
    EXPECT_FALSE(Holds(result, Point{3, 4}));
    EXPECT_TRUE(Holds(result, Point{3, 2}));
    EXPECT_TRUE(Holds(result, Point{9, 9}));
    Rect bounds;
    EXPECT_EQ(*GetRegionBounds(result, &bounds), (Rect{0, 0, 10, 10}));

    // Overlapping parts count once; the destination may be a source.
    RgnHandle shifted = Region(Rect{5, 5, 15, 15});
    UnionRgn(outer, shifted, outer);
    // The squares share rows and columns 5 to 9, 25 points that would otherwise count twice.
    EXPECT_EQ(Area(outer), 100 + 100 - 25);
    // The outer region is now the union and still covers the hole, so the intersection is the
    // whole hole and the difference below is empty.
    SectRgn(outer, hole, result);
    EXPECT_EQ(Area(result), 12);
    DiffRgn(hole, outer, result);
    EXPECT_TRUE(EmptyRgn(result));
    EXPECT_EQ(*GetRegionBounds(result, &bounds), (Rect{0, 0, 0, 0}));

    // An empty rectangle gives an empty region.
    const Rect flipped{5, 5, 4, 9};
    // The bottom, 4, is above the top, 5. The region held nothing before either, so this checks
    // that such a rectangle is not stored as it stands.
    RectRgn(result, &flipped);
    EXPECT_TRUE(EmptyRgn(result));

    for (RgnHandle region : {outer, hole, result, shifted})
        DisposeRgn(region);
    EXPECT_EQ(Platform::Carbon::CountLiveRegions(), before);

    // One allocation fails and the one after it works, so the failure does not leak into later
    // tests.
    Platform::Carbon::FailNextNewRgns(1);
    EXPECT_EQ(NewRgn(), nullptr);
    RgnHandle next = NewRgn();
    EXPECT_NE(next, nullptr);
    DisposeRgn(next);
}

TEST(CarbonPorts, OriginClipAndScreenPlaceFollowThePlatform)
{
    GrafPtr port = Platform::Carbon::NewTestPort(Rect{0, 0, 100, 200}, Point{50, 40});
    GrafPtr current = nullptr;
    GetPort(&current);
    EXPECT_EQ(current, port);

    Point point{10, 20};
    LocalToGlobal(&point);
    // The port lies at v 50, h 40 on the screen: 10 + 50 and 20 + 40.
    EXPECT_EQ(point, (Point{60, 60}));
    // The horizontal value comes first: left becomes 100 and top 30, and the port keeps its size
    // of 100 by 200.
    SetOrigin(100, 30);
    Rect bounds;
    EXPECT_EQ(*GetPortBounds(port, &bounds), (Rect{30, 100, 130, 300}));
    GlobalToLocal(&point);
    // Going back, v is 60 - 50 + 30 = 40 and h is 60 - 40 + 100 = 120.
    EXPECT_EQ(point, (Point{40, 120})) << "the same place in the moved local coordinates";

    // The clip keeps its local coordinates over SetOrigin and is recorded with each drawing call.
    const Rect clip{35, 105, 60, 150};
    // The clip is set under the moved origin and read after the origin is back at 0,0; a clip tied
    // to the screen would have changed its numbers by then.
    ClipRect(&clip);
    SetOrigin(0, 0);
    const Rect erased{0, 0, 10, 10};
    EraseRect(&erased);
    const auto& calls = Platform::Carbon::GetDrawCalls(port);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].what, "erase");
    EXPECT_EQ(calls[0].clip, std::vector<Rect>{clip});
    EXPECT_EQ(calls[0].pattern, "white");
    EXPECT_EQ(calls[0].colour, (RGBColor{0xFFFF, 0xFFFF, 0xFFFF}));

    RgnHandle region = NewRgn();
    GetClip(region);
    EXPECT_EQ(GetRegionRects(region), std::vector<Rect>{clip});
    DisposeRgn(region);

    PenMode(patCopy);
    // Pen and text have modes of their own, so setting one must leave the other.
    EXPECT_EQ(GetPortPenMode(port), patCopy);
    EXPECT_EQ(GetPortTextMode(port), srcCopy);
    Platform::Carbon::DisposeTestPort(port);
}

TEST(CarbonPorts, ScrollRectMovesThePixelsAndExposesWhatItUncovers)
{
    GrafPtr port = Platform::Carbon::NewTestPort(Rect{0, 0, 100, 200});
    const RGBColor grey{0x8888, 0x8888, 0x8888};
    RGBBackColor(&grey);
    const Rect area{10, 20, 60, 120};
    // Moving up by 16 uncovers the bottom rows, 60 - 16 = 44 to 60. Moving right by 5 and down by
    // 10 uncovers rows 10 to 20 in full width, then columns 20 to 25 of the rows below, so the
    // corner is not listed twice.
    const struct
    {
        int16_t dh;
        int16_t dv;
        std::vector<Rect> exposed;
    } cases[] = {
        {0, -16, {Rect{44, 20, 60, 120}}},
        {5, 10, {Rect{10, 20, 20, 120}, Rect{20, 20, 60, 25}}},
        {0, 80, {area}}, // further than the area is high
        {0, 0, {}},
    };
    for (const auto& c : cases)
    {
        // Without this the calls of earlier cases would add up and the count of one would fail.
        Platform::Carbon::ClearDrawCalls(port);
        RgnHandle exposed = NewRgn();
        ScrollRect(&area, c.dh, c.dv, exposed);
        EXPECT_EQ(GetRegionRects(exposed), c.exposed) << c.dh << ", " << c.dv;
        DisposeRgn(exposed);
        const auto& calls = Platform::Carbon::GetDrawCalls(port);
        // A scroll by nothing is recorded too, though it exposes nothing.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].what, "scroll");
        EXPECT_EQ(calls[0].rect, area);
        // The record keeps the distance as a point, so the vertical part comes first here and
        // second in ScrollRect.
        EXPECT_EQ(calls[0].to, (Point{c.dv, c.dh}));
        EXPECT_EQ(calls[0].colour, grey) << "uncovered in the background colour";
    }
    Platform::Carbon::DisposeTestPort(port);
}

TEST(CarbonPorts, PolygonsCollectTheirPointsAndPaintInTheForegroundColour)
{
    GrafPtr port = Platform::Carbon::NewTestPort(Rect{0, 0, 100, 200});
    const RGBColor red{0xFFFF, 0, 0};
    RGBForeColor(&red);
    Platform::Carbon::ClearDrawCalls(port);
    PolyHandle triangle = OpenPoly();
    ASSERT_NE(triangle, nullptr);
    // The starting point is collected along with the three line ends, which makes four points, the
    // last equal to the first.
    MoveTo(10, 20);
    LineTo(30, 20);
    LineTo(20, 5);
    LineTo(10, 20);
    ClosePoly();
    EXPECT_TRUE(Platform::Carbon::GetDrawCalls(port).empty()) << "nothing is drawn while a polygon is open";
    PaintPoly(triangle);
    LineTo(40, 40);
    const auto& calls = Platform::Carbon::GetDrawCalls(port);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].what, "paint poly");
    // The bounds of the points: v from 5 to 20, h from 10 to 30.
    EXPECT_EQ(calls[0].rect, (Rect{5, 10, 20, 30}));
    EXPECT_EQ(calls[0].points, (std::vector<Point>{Point{20, 10}, Point{20, 30}, Point{5, 20}, Point{20, 10}}));
    EXPECT_EQ(calls[0].colour, red);
    EXPECT_EQ(calls[1].what, "line") << "closed, the pen draws again";
    KillPoly(triangle);

    // A polygon killed while open stops collecting.
    Platform::Carbon::ClearDrawCalls(port);
    KillPoly(OpenPoly());
    LineTo(50, 50);
    ASSERT_EQ(Platform::Carbon::GetDrawCalls(port).size(), 1u);
    EXPECT_EQ(Platform::Carbon::GetDrawCalls(port)[0].what, "line");
    Platform::Carbon::DisposeTestPort(port);
}

TEST(CarbonScreens, DevicesListTheScreensAndTheDesktopJoinsThem)
{
    // Walks the device list afresh at each call, so one lambda shows the screens before and after
    // a change.
    const auto screens = [] {
        std::vector<Rect> rects;
        for (GDHandle device = GetDeviceList(); device != nullptr; device = GetNextDevice(device))
            rects.push_back((**device).gdRect);
        return rects;
    };
    EXPECT_EQ(screens(), std::vector<Rect>{(Rect{0, 0, 768, 1024})}) << "one screen unless set";
    GDHandle main = GetMainDevice();
    ASSERT_NE(main, nullptr);

    // A second screen left of the main one, overlapping it by 10 pixels, and an empty one left out.
    Platform::Carbon::SetScreens({Rect{0, 0, 768, 1024}, Rect{100, -790, 700, 10}, Rect{5, 5, 5, 50}});
    // The third rectangle has top and bottom at 5, so it makes no device.
    EXPECT_EQ(screens(), (std::vector<Rect>{Rect{0, 0, 768, 1024}, Rect{100, -790, 700, 10}}));
    EXPECT_EQ(GetMainDevice(), main) << "handles outlive a change of screens";
    Rect desktop;
    GetRegionBounds(GetGrayRgn(), &desktop);
    EXPECT_EQ(desktop, (Rect{0, -790, 768, 1024}));
    long area = 0;
    for (const Rect& r : GetRegionRects(GetGrayRgn()))
        area += long{r.bottom - r.top} * (r.right - r.left);
    // The second screen is 600 high and 800 wide; 10 of its columns lie on the main one, which
    // leaves 790.
    EXPECT_EQ(area, 768L * 1024 + 600L * 790) << "the overlap counts once";

    // Taken while two screens are listed, to be asked again once its screen is gone.
    GDHandle second = GetNextDevice(main);
    Platform::Carbon::SetDesktopBounds(Rect{0, 0, 480, 640});
    EXPECT_EQ(screens(), std::vector<Rect>{(Rect{0, 0, 480, 640})});
    EXPECT_EQ(GetNextDevice(second), nullptr) << "a device no longer listed leads nowhere";
    Platform::Carbon::SetScreens({});
    EXPECT_EQ(GetDeviceList(), nullptr);
    EXPECT_TRUE(EmptyRgn(GetGrayRgn()));
    // The screens outlast the test, so the single default one is put back for the tests that
    // follow.
    Platform::Carbon::SetDesktopBounds(Rect{0, 0, 768, 1024});
}

TEST(CarbonPorts, ThePortKeepsItsOwnCopyOfABackgroundPattern)
{
    GrafPtr port = Platform::Carbon::NewTestPort(Rect{0, 0, 10, 10});
    // Counted with the port already made, so only what the test makes itself changes the number.
    const int before = Platform::Carbon::CountLivePixPats();
    PixPatHandle saved = NewPixPat();
    EXPECT_EQ(Platform::Carbon::DescribePixPat(GetPortBackPixPat(port, saved)), "white");

    Pattern black;
    // A set bit is a black pixel, so eight bytes of 0xFF make a solid black pattern.
    std::memset(black.pat, 0xFF, sizeof black.pat);
    BackPat(&black);
    EXPECT_EQ(Platform::Carbon::DescribePortBackPattern(port), "black");
    // The handle is disposed of right after it is set; a port that kept only the handle would be
    // left with a dead pattern.
    BackPixPat(saved);
    DisposePixPat(saved);
    EXPECT_EQ(Platform::Carbon::DescribePortBackPattern(port), "white") << "still there after the dispose";
    EXPECT_EQ(Platform::Carbon::CountLivePixPats(), before);

    const RGBColor red{0xFFFF, 0, 0};
    RGBForeColor(&red);
    MoveTo(1, 2);
    LineTo(3, 4);
    const auto& calls = Platform::Carbon::GetDrawCalls(port);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].what, "line");
    // MoveTo(1, 2) is h 1, v 2, which reads as Point{2, 1}.
    EXPECT_EQ(calls[1].from, (Point{2, 1}));
    EXPECT_EQ(calls[1].to, (Point{4, 3}));
    EXPECT_EQ(calls[1].colour, red);

    WindowRef window = GetWindowFromPort(port);
    const Rect dirty{1, 2, 3, 4};
    InvalWindowRect(window, &dirty);
    EXPECT_EQ(Platform::Carbon::GetInvalidatedRects(window), std::vector<Rect>{dirty});
    Platform::Carbon::DisposeTestPort(port);
}

TEST(CarbonMouse, EachReadTakesTheNextScriptedStep)
{
    GrafPtr port = Platform::Carbon::NewTestPort(Rect{0, 0, 100, 100}, Point{10, 20});
    Platform::Carbon::ScriptMouse({true, true, false}, {Point{15, 25}, Point{30, 40}});
    // Button and StillDown draw on one script, so the order of these reads decides what each
    // answers.
    EXPECT_TRUE(Button());
    EXPECT_TRUE(StillDown());
    EXPECT_FALSE(StillDown());
    EXPECT_FALSE(Button()) << "past the script the button is up";

    Point where;
    GetMouse(&where);
    // The scripted places are global: 15 - 10 and 25 - 20 give 5, 5 in a port at 10, 20.
    EXPECT_EQ(where, (Point{5, 5})) << "in the current port's local coordinates";
    GetMouse(&where);
    EXPECT_EQ(where, (Point{20, 20}));
    GetMouse(&where);
    EXPECT_EQ(where, (Point{20, 20})) << "past the script the mouse stays";
    Platform::Carbon::DisposeTestPort(port);
}

namespace
{
class CarbonStrings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the folder's real name over the X letters, so this must be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/orvak-strs-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
        m_previous = CurResFile();
    }
    void TearDown() override
    {
        // The number is 0 until Open runs and -1 when opening failed; neither is a file to close.
        if (m_file > 0)
            CloseResFile(m_file);
        UseResFile(m_previous);
        std::filesystem::remove_all(m_folder);
    }
    // A failed ASSERT leaves only this helper, so a test goes on after it and fails on the strings
    // it then reads.
    void Open(std::vector<uint8_t> list)
    {
        const std::string path = m_folder + "/strings.rsrc";
        ASSERT_TRUE(Platform::Carbon::WriteResourceFile(path, {{Platform::Carbon::kStringListType, 128, "", list}}));
        m_file = Platform::Carbon::OpenResourceFile(path);
        ASSERT_GT(m_file, 0);
    }

private:
    std::string m_folder;
    int16_t m_previous = 0;
    int16_t m_file = 0;
};
} // namespace

TEST_F(CarbonStrings, IndexedStringsAreReadWithinTheList)
{
    // Three strings claimed; the third runs past the end of the resource.
    std::vector<uint8_t> list = {3, 0, 2, 'a', 'b', 0, 9, 'x'};
    // The count takes two bytes, low byte first. Then come a length of 2 with its letters, a
    // length of 0, and a length of 9 with one letter left.
    Open(list);
    // Index 4 is past the count, 0 and -1 lie before the first string, and there is no list 129;
    // all of these give an empty string.
    const struct
    {
        int16_t id;
        int16_t index;
        std::string text;
    } cases[] = {
        {128, 1, "ab"}, {128, 2, ""}, {128, 3, ""}, {128, 4, ""}, {128, 0, ""}, {128, -1, ""}, {129, 1, ""},
    };
    for (const auto& c : cases)
    {
        Str255 text;
        // Filled with 0x55 so that a call that wrote nothing would show as a length of 85 instead
        // of passing as empty.
        std::memset(text, 0x55, sizeof text);
        GetIndString(text, c.id, c.index);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(text + 1), text[0]), c.text) << c.id << "/" << c.index;
    }
}
