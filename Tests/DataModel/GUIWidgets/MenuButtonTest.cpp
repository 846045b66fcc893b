/*
 * Checks two buttons, one with an image and one invisible, that open a menu of a parameter's
 * values and set the chosen one. No real choice is made: Choose installs a callback that answers
 * each menu with a fixed path, or with none to dismiss it. The driver keeps the menus shown and
 * their places, and the parameter log keeps captures, values and releases. A test therefore sets
 * the answer first, opens the menu by click, key or direct call, and then reads both records.
 * Taking the log empties it, which is why it is taken before the action under test.
 */
#include "DataModel/GUIWidgets/ButtonsTestSupport.h"
#include "DataModel/GUIWidgets/ParamLogTestSupport.h"
#include "Graphics/SurfaceTestSupport.h"

#include "Orvak/DataModel/GUIWidgets/CGUIImageParamDropDownList.h"
#include "Orvak/DataModel/GUIWidgets/CGUIInvisibleParamDropDownList.h"
#include "Orvak/DataModel/Objects/CEnumToText.h"
#include "Orvak/Graphics/CSharedImage.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/AppKit/Key.h"
#include "Platform/Runtime/MessageSend.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace Orvak::DataModel::GUIWidgets;
using Orvak::Core::C2DSize;
using Orvak::DataModel::Objects::CCaptureParam;
using Orvak::DataModel::Objects::CEnumToText;
using Orvak::DataModel::Objects::CParamInfo;
using Orvak::DataModel::Objects::kParamTypeContinuous;
using Orvak::DataModel::Objects::kParamTypeInteger;
using Orvak::Graphics::CRGBColor;
using OrvakTest::CParamLog;
using Platform::AppKit::SKey;
namespace Driver = Platform::AppKit::Driver;

namespace
{
using Log = std::vector<std::string>;
using Path = std::optional<std::vector<int>>;

// An image menu button at (10, 100) and an invisible one at (60, 100), both 20 x 20, on one
// parameter: three laws, the second current, the first the default.
class MenuButtonTest : public OrvakTest::CButtonsTest
{
protected:
    void SetUp() override
    {
        CButtonsTest::SetUp();
        law.GetInfo().SetInfo(CParamInfo(kParamTypeInteger, 0.0F, 2.0F, 0.0F, "Pan Law", "",
                                         nullptr, new CEnumToText("-3 dB;-4.5 dB;-6 dB", 0), 1));
        // Set after the info, which gives the range 0 to 2 that the value belongs to.
        law.SetValue(1.0F);
        // As a skin's "content" would have it: the value text alone.
        image.GetMenuAction().GetTextViewer().GetFormatter().SetContent("{text_value}");
        invisible.GetMenuAction().GetTextViewer().GetFormatter().SetContent("{text_value}");
        for (int state = 0; state < PushableWidget::kStateCount; ++state)
            image.GetImageGraphics().SetImage(state, *face);
        image.GetImageGraphics().AdjustSizeToImages();
        Place(image, {10, 100});
        Place(invisible, {60, 100}, {20, 20});
        // Menus are dismissed unless a test chooses otherwise, so a click leaves the value as it
        // is.
        Choose(std::nullopt);
        // Drops what the set-up itself has logged.
        log.Take();
    }
    static void Choose(Path path)
    {
        // The path is captured by copy, because the callback runs later, when a menu opens, and
        // outlives this call.
        Driver::SetMenuChooser([path](const Platform::AppKit::SMenuModel&) { return path; });
    }
    size_t MenusShown() const { return Driver::Menus().size(); }
    const Platform::AppKit::SMenuModel& LastMenu() const { return Driver::Menus().back(); }

    // Declared first, since the log and both buttons are bound to it and are destroyed before it.
    CCaptureParam law;
    CParamLog log{law};
    std::unique_ptr<Orvak::Graphics::ISharedImage> face =
        OrvakTest::MakeImage(C2DSize(20, 20), [](int, int) { return CRGBColor(0, 150, 0); });
    CGUIImageParamDropDownList image{law};
    CGUIInvisibleParamDropDownList invisible{law};
};
} // namespace

TEST_F(MenuButtonTest, ListsTheValueTextsChecksTheCurrentAndSetsTheChosen)
{
    struct SCase
    {
        const char* name;
        int x;
    };
    for (const SCase& c : {SCase{"image", 20}, SCase{"invisible", 70}})
    {
        SCOPED_TRACE(c.name);
        // The first round leaves the value at 2, so the second needs it back at 1 for the check
        // mark and for a real change.
        law.SetValue(1.0F);
        log.Take();
        // The driver's list grows over the whole test, so a new menu shows as one more than
        // before.
        const size_t before = MenusShown();
        Choose(std::vector<int>{2});
        Click(c.x, 110);
        ASSERT_EQ(MenusShown(), before + 1);
        const auto& entries = LastMenu().entries;
        ASSERT_EQ(entries.size(), 3u);
        EXPECT_EQ(entries[0].title, "-3 dB");
        EXPECT_EQ(entries[1].title, "-4.5 dB");
        EXPECT_EQ(entries[2].title, "-6 dB");
        EXPECT_EQ(entries[0].state, 0);
        EXPECT_EQ(entries[1].state, 1);
        EXPECT_EQ(entries[2].state, 0);
        // One capture encloses one change; the log writes the value 2 as 2000.
        EXPECT_EQ(log.Take(), (Log{"capture", "2000", "release"}));
        // Read from the image button in both rounds, so in the second it also shows that this
        // button follows a value set through the other.
        EXPECT_FLOAT_EQ(image.GetControl().GetPosition(), 1.0F);
    }
}

// The menu opens at the button's top-right corner, not where the pointer is, whichever way the
// button is opened.
TEST_F(MenuButtonTest, TheMenuOpensAtTheButtonsTopRightCorner)
{
    // The number is asked from the native window by a message, to be compared with the window the
    // menu was opened in.
    const int window = Platform::Runtime::Send<int>(m_window, Platform::Runtime::Selector::Register("windowNumber"));
    struct SCase
    {
        const char* name;
        std::function<void()> open;
        int right;
    };
    // The clicks land 5 columns and 15 rows into each button, away from the corner, so a menu
    // opened at the pointer would fail. The right edges are 10 + 20 = 30 and 60 + 20 = 80.
    const SCase cases[] = {
        {"image, clicked", [this] { Click(15, 115); }, 30},
        {"invisible, clicked", [this] { Click(65, 115); }, 80},
        {"image, by Return", [this] {
             // The key goes to the focused widget, so the focus has to come first.
             image.SetFocus(true);
             Driver::Key(m_window, SKey::Named("Return"));
         }, 30},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const size_t before = MenusShown();
        c.open();
        ASSERT_EQ(MenusShown(), before + 1);
        // One place is kept for each menu, so the last place belongs to the last menu.
        ASSERT_EQ(Driver::MenuPlaces().size(), MenusShown());
        const std::optional<Platform::AppKit::SMenuPlace>& place = Driver::MenuPlaces().back();
        ASSERT_TRUE(place.has_value());
        EXPECT_EQ(place->window, window);
        EXPECT_EQ(place->rect.x, c.right);
        EXPECT_EQ(place->rect.y, 100);
    }
}

TEST_F(MenuButtonTest, DismissingChangesNothingButStillCapturesOnce)
{
    Click(20, 110);
    EXPECT_EQ(MenusShown(), 1u);
    EXPECT_EQ(log.Take(), (Log{"capture", "release"}));
    EXPECT_FLOAT_EQ(law.GetValue(), 1.0F);
}

TEST_F(MenuButtonTest, TheNearestPositionIsChecked)
{
    law.GetInfo().SetInfo(CParamInfo(kParamTypeContinuous, 0.0F, 1.0F, 0.0F, "Width", "%", nullptr, nullptr, 1));
    // A continuous parameter gets three positions here: 0, 0.5 and 1.
    image.GetControl().SetStepsCount(3);
    struct SCase
    {
        float value;
        int checked;
    };
    // The position times the last index 2 is rounded: 0.74 gives 1.48 and item 1, 0.76 gives 1.52
    // and item 2, 0.24 gives 0.48 and item 0.
    for (const SCase& c : {SCase{0.74F, 1}, SCase{0.76F, 2}, SCase{0.0F, 0}, SCase{0.24F, 0}, SCase{1.0F, 2}})
    {
        SCOPED_TRACE(c.value);
        law.SetValue(c.value);
        Click(20, 110);
        ASSERT_EQ(LastMenu().entries.size(), 3u);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(LastMenu().entries[static_cast<size_t>(i)].state, i == c.checked ? 1 : 0) << i;
    }
}

// For some values the position times the last index comes out a hair below the value's index (the
// 8th of 24: 7 / 23 x 23 is 6.9999995 in float), so only rounding finds the item.
TEST_F(MenuButtonTest, EveryValueOfAnIntegerParameterChecksItsOwnItem)
{
    for (const int count : {24, 42, 56})
    {
        law.GetInfo().SetInfo(CParamInfo(kParamTypeInteger, 0.0F, static_cast<float>(count - 1), 0.0F, "Count", "",
                                         nullptr, nullptr, 1));
        // Takes the number of positions from the new info, so 0 to 23 gives 24 entries; without it
        // the count would not follow the parameter.
        image.GetControl().ResetStepsCount();
        for (int value = 0; value < count; ++value)
        {
            law.SetValue(static_cast<float>(value));
            Click(20, 110);
            const auto& entries = LastMenu().entries;
            ASSERT_EQ(entries.size(), static_cast<size_t>(count));
            // Collects every checked entry, so that no mark, a second mark and a wrong mark all
            // fail the same comparison.
            std::vector<int> checked;
            for (size_t i = 0; i < entries.size(); ++i)
                if (entries[i].state != 0)
                    checked.push_back(static_cast<int>(i));
            EXPECT_EQ(checked, std::vector<int>{value}) << value << " of " << count;
        }
    }
}

TEST_F(MenuButtonTest, NoMenuNorCaptureWithoutPositionsWithTooManyOrWithoutAWindow)
{
    law.GetInfo().SetInfo(CParamInfo(kParamTypeContinuous, 0.0F, 1.0F, 0.0F, "Width", "%", nullptr, nullptr, 1));
    image.GetControl().ResetStepsCount();
    // A continuous parameter has no steps of its own, which the control reports as a negative
    // count.
    ASSERT_LT(image.GetControl().GetStepsCount(), 0);
    Click(20, 110);
    // An integer range up to a million has far more positions than the menu accepts.
    law.GetInfo().SetInfo(CParamInfo(kParamTypeInteger, 0.0F, 1.0e6F, 0.0F, "Count", "", nullptr, nullptr, 1));
    image.GetControl().ResetStepsCount();
    ASSERT_GT(image.GetControl().GetStepsCount(), CDropDownListButtonAction::kMaxPositions);
    Click(20, 110);
    law.SetValue(1.0F);
    log.Take();

    // Never placed, so it has no window; its action is called directly because no click can reach
    // it.
    CGUIImageParamDropDownList detached(law);
    detached.GetMenuAction().Execute();
    // The list starts empty in each test, so zero covers the two clicks above as well.
    EXPECT_EQ(MenusShown(), 0u);
    EXPECT_EQ(log.Take(), Log{});
}

TEST_F(MenuButtonTest, ReturnOpensTheMenuAndRightClickAndDResetInsideACapture)
{
    image.SetFocus(true);
    // Item 0 differs from the current value 1, so the choice is logged as a change.
    Choose(std::vector<int>{0});
    Driver::Key(m_window, SKey::Named("Return"));
    EXPECT_EQ(MenusShown(), 1u);
    EXPECT_EQ(log.Take(), (Log{"capture", "0", "release"}));

    for (char32_t key : {U'd', U'D'})
    {
        // Moves the value off the default 0, so that the reset has something to change.
        law.SetValue(2.0F);
        log.Take();
        Driver::Key(m_window, SKey::Character(key));
        // The key logs the bare value with no capture around it, unlike the right click below.
        EXPECT_EQ(log.Take(), Log{"0"});
    }

    law.SetValue(2.0F);
    log.Take();
    // Button 1 is the right one; its press and release reset the value between one capture and one
    // release.
    Press(20, 110, 1);
    Release(20, 1);
    EXPECT_EQ(log.Take(), (Log{"capture", "0", "release"}));
    // The one menu counted is the one opened by Return at the start.
    EXPECT_EQ(MenusShown(), 1u) << "the right button opens no menu";
}
