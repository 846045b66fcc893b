/*
 * Runs a custom menu through scripted tracking and checks what its procedure is asked. The tests
 * and LoggingMenuProc meet in g_menuProcLog: a test sets the theme answer or the throw there,
 * PopUpMenuSelect sends the procedure its messages, and the logged calls and placed rectangle are
 * read back. The places have to be scripted before the select that uses them. The delay test
 * stands apart and runs on the test tick clock.
 */
#include "Platform/Carbon/EventManager.h"
#include "Platform/Carbon/Menus.h"
#include "Platform/Carbon/QuickDraw.h"
#include "Platform/Carbon/Screens.h"
#include "Support/CarbonPrinting.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace
{
// What the stand-in asks of a menu definition procedure, as the procedure sees it.
struct SMenuProcLog
{
    std::vector<std::string> calls;
    int16_t themeAnswer = 0;
    bool throwOnFind = false;
    // The item under each place: its row of 10 pixels in the menu.
    Rect placed{};
};

SMenuProcLog g_menuProcLog;

// A popup message must come before a find message, because the rows are counted from the rectangle
// stored then.
void LoggingMenuProc(int16_t message, MenuRef menu, Rect* menuRect, Point hitPt, int16_t* whichItem)
{
    SMenuProcLog& log = g_menuProcLog;
    switch (message)
    {
    case kMenuThemeSavvyMsg:
        *whichItem = log.themeAnswer;
        break;
    case kMenuSizeMsg:
        SetMenuWidth(menu, 50);
        SetMenuHeight(menu, 40);
        break;
    case kMenuPopUpMsg:
        log.calls.push_back("popup at " + std::to_string(hitPt.v) + "," + std::to_string(hitPt.h) + " item " +
                            std::to_string(*whichItem));
        // Only the top moves: a menu handed in from 100 to 140 is placed from 95 to 140, and the
        // tests check that this change is kept.
        menuRect->top = static_cast<int16_t>(menuRect->top - 5);
        log.placed = *menuRect;
        break;
    case kMenuDrawMsg:
    {
        // The port's local 0,0 turned into global coordinates shows where the menu's port lies;
        // 0,0 means that local and global agree.
        Point origin{0, 0};
        LocalToGlobal(&origin);
        log.calls.push_back("draw, local origin at " + std::to_string(origin.v) + "," + std::to_string(origin.h));
        EraseRect(menuRect);
        break;
    }
    // With the top at 95, v 100 gives 1 + 5 / 10 = 1 and v 112 gives 1 + 17 / 10 = 2; a point
    // outside gives 0.
    case kMenuFindItemMsg:
        if (log.throwOnFind)
            throw std::runtime_error("find");
        *whichItem = PtInRect(hitPt, &log.placed) ? static_cast<int16_t>(1 + (hitPt.v - log.placed.top) / 10) : 0;
        break;
    case kMenuHiliteItemMsg:
        // For this message whichItem points at two numbers, the item left and the item entered,
        // with 0 for none.
        log.calls.push_back("hilite " + std::to_string(whichItem[0]) + " " + std::to_string(whichItem[1]));
        break;
    default:
        break;
    }
}

class CarbonMenus : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The log is global, so what an earlier test left in it must go before this menu sends a
        // message.
        g_menuProcLog = SMenuProcLog{};
        menu = NewCustomMenu(1000, &LoggingMenuProc);
        ASSERT_NE(menu, nullptr);
        CalcMenuSize(menu);
    }
    void TearDown() override
    {
        DisposeMenu(menu);
        Platform::Carbon::SetDesktopBounds(Rect{0, 0, 768, 1024});
    }
    MenuRef menu = nullptr;
};
} // namespace

TEST_F(CarbonMenus, PopUpMenuSelectPlaysTheScriptAndAnswersTheLastItem)
{
    Platform::Carbon::SetScreens({Rect{0, 0, 768, 1024}, Rect{0, -640, 480, 0}});
    EXPECT_EQ(GetMenuWidth(menu), 50);
    EXPECT_EQ(GetMenuHeight(menu), 40);
    // The answer holds the menu's id, 1000, in the high word and the item in the low word. Moving
    // within item 2 adds no hilite, and ending outside answers 0.
    const struct
    {
        int16_t theme;
        std::vector<Point> places;
        int32_t answer;
        std::vector<std::string> hilites;
    } cases[] = {
        {0x7473, {Point{100, 210}, Point{112, 210}, Point{112, 220}}, (1000 << 16) | 2, {"hilite 0 1", "hilite 1 2"}},
        {0, {Point{100, 210}, Point{112, 210}}, (1000 << 16) | 2, {}}, // no theme answer: no hilites
        {0x7473, {Point{100, 210}, Point{10, 10}}, 0, {"hilite 0 1", "hilite 1 0"}},
        {0x7473, {}, 0, {}},
    };
    for (const auto& c : cases)
    {
        g_menuProcLog.calls.clear();
        g_menuProcLog.themeAnswer = c.theme;
        Platform::Carbon::ScriptMenuTracking(c.places);
        EXPECT_EQ(PopUpMenuSelect(menu, 100, 200, 3), c.answer);
        std::vector<std::string> expected = {"popup at 100,200 item 3", "draw, local origin at 0,0"};
        expected.insert(expected.end(), c.hilites.begin(), c.hilites.end());
        EXPECT_EQ(g_menuProcLog.calls, expected) << "the menu draws in global coordinates";
        EXPECT_EQ(g_menuProcLog.placed, (Rect{95, 200, 140, 250})) << "as the procedure placed it";
        ASSERT_FALSE(Platform::Carbon::GetMenuDrawCalls().empty());
        EXPECT_EQ(Platform::Carbon::GetMenuDrawCalls().back().rect, g_menuProcLog.placed);
    }
    EXPECT_EQ(Platform::Carbon::GetMenuMessages().front(), "theme");
}

TEST_F(CarbonMenus, AThrowingProcedureLeavesThePortsAsTheyWere)
{
    GrafPtr port = Platform::Carbon::NewTestPort(Rect{0, 0, 10, 10});
    g_menuProcLog.throwOnFind = true;
    Platform::Carbon::ScriptMenuTracking({Point{100, 210}});
    EXPECT_THROW((void)PopUpMenuSelect(menu, 100, 200, 0), std::runtime_error);
    GrafPtr current = nullptr;
    GetPort(&current);
    EXPECT_EQ(current, port);
    Platform::Carbon::DisposeTestPort(port);
    GetPort(&current);
    EXPECT_EQ(current, nullptr) << "the menu's port is gone too";
}

TEST(CarbonDelay, WaitsAreRecordedAndMoveTheTestClock)
{
    Platform::Carbon::UseTestTickClock(true, 100);
    (void)Platform::Carbon::TakeDelays();
    uint32_t finalTicks = 0;
    // The clock goes from 100 to 110, then to 114; the second wait asks for no final ticks.
    Delay(10, &finalTicks);
    Delay(4, nullptr);
    EXPECT_EQ(finalTicks, 110u);
    EXPECT_EQ(TickCount(), 114u);
    EXPECT_EQ(Platform::Carbon::TakeDelays(), (std::vector<uint32_t>{10, 4}));
    EXPECT_TRUE(Platform::Carbon::TakeDelays().empty());
    Platform::Carbon::UseTestTickClock(false);
}
