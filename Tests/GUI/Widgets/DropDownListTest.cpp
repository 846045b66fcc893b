/*
 * Tests a drop-down list against its native NSPopUpButton: where items are kept, who hears of a
 * selection, and when a font takes effect. A menu chooser installed in the driver stands in for
 * the user and returns either the path of the chosen item or nothing. The list's log then shows
 * the callbacks that ran, while the selection and font are read from the native control and not
 * from the widget.
 */
#include "TestControls.h"
#include "WidgetsTestSupport.h"

#include "Orvak/GUI/Widgets/NativeControlSupport.h"
#include "Orvak/Graphics/CFont.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/Foundation/String.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Runtime/MessageSend.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Runtime = Platform::Runtime;
namespace Driver = Platform::AppKit::Driver;
using Orvak::GUI::NativeObject;
using Orvak::GUI::NativeSelector;
using Runtime::Send;
using Orvak::GUI::Widgets::Sel;

namespace
{
class DropDownListTest : public OrvakTest::CNativeControlsTest
{
protected:
    int Selected() { return Send<int>(m_list.GetNativeView(), Sel("indexOfSelectedItem")); }

    double FontSize() { return Platform::Graphics::GetFontSize(Send<NativeObject*>(m_list.GetNativeView(), Sel("font"))); }

    OrvakTest::CTestDropDownList m_list;
};
} // namespace

TEST_F(DropDownListTest, ItemsAreAddedOnlyToTheNativePopUp)
{
    // The 0 returned here is also the index a first item gets, so the return value alone does not
    // tell that the item was lost. The count does.
    EXPECT_EQ(m_list.AddItem("lost"), 0) << "no native pop-up yet";
    EXPECT_EQ(m_list.GetItemCount(), 0);
    Place(m_list, 10, 10);
    EXPECT_STREQ(PlatformClassOf(m_list), "NSPopUpButton");
    EXPECT_EQ(m_list.GetItemCount(), 0) << "an item added before creation is not kept";
    // Reserving returns the number asked for and adds no items.
    EXPECT_EQ(m_list.ReserveItems(16, 200), 16);
    EXPECT_EQ(m_list.GetItemCount(), 0);
    // Items 0 and 2 share the text "Channel" and item 1 has a null text. NSPopUpButton's
    // addItemWithTitle: removes an older item of the same title, so a count of 3 shows that equal
    // texts are kept side by side.
    for (int expected = 0; expected < 3; ++expected)
        EXPECT_EQ(m_list.AddItem(expected == 1 ? nullptr : "Channel"), expected);
    EXPECT_EQ(m_list.GetItemCount(), 3);
    NativeObject* item = Send<NativeObject*>(m_list.GetNativeView(), Sel("itemAtIndex:"), 1);
    EXPECT_EQ(Platform::Foundation::StringText(Send<NativeObject*>(item, Sel("title"))), "") << "a null text";
}

TEST_F(DropDownListTest, CodeSelectsQuietlyAndAUserChoiceIsReportedOnceInOrder)
{
    Place(m_list, 10, 10);
    for (const char* text : {"Off", "1", "2", "3"})
        m_list.AddItem(text);
    // A selection made by code moves the native control without running the callbacks.
    m_list.SetSelectedIndex(1);
    EXPECT_EQ(Selected(), 1);
    EXPECT_TRUE(m_list.log.empty());

    // The path {2} picks the third item, "2"; it is an index and not the text.
    Driver::SetMenuChooser([](const Platform::AppKit::SMenuModel&) { return std::optional<std::vector<int>>(std::vector<int>{2}); });
    ClickOnce(20, 20);
    EXPECT_EQ(m_list.log, (std::vector<std::string>{"begin", "item 2", "end"}));
    EXPECT_EQ(Selected(), 2);

    m_list.log.clear();
    // An empty optional means the menu was closed without a choice, so the earlier selection of 2
    // must stand.
    Driver::SetMenuChooser([](const Platform::AppKit::SMenuModel&) { return std::optional<std::vector<int>>(); });
    ClickOnce(20, 20);
    EXPECT_TRUE(m_list.log.empty()) << "a dismissed menu chooses nothing";
    EXPECT_EQ(Selected(), 2);
}

TEST_F(DropDownListTest, AFontSetBeforeCreationIsAppliedByIt)
{
    const Orvak::Graphics::CFont large(Platform::Graphics::CreateFont("DejaVu Sans", 21.0));
    // There is no native control yet, so the widget has to remember the font until Place creates
    // one.
    m_list.SetFont(large);
    Place(m_list, 10, 10);
    EXPECT_EQ(FontSize(), 21.0);
    const Orvak::Graphics::CFont small(Platform::Graphics::CreateFont("DejaVu Sans", 9.0));
    m_list.SetFont(small);
    EXPECT_EQ(FontSize(), 9.0) << "and later ones at once";
}

TEST_F(DropDownListTest, APopUpOutlivingItsWidgetCallsNobody)
{
    auto list = std::make_unique<OrvakTest::CTestDropDownList>();
    Place(*list, 10, 10);
    list->AddItem("only");
    // The reference taken here keeps the pop-up alive after its widget is gone.
    NativeObject* popUp = Runtime::Retain(list->GetNativeView());
    list.reset();
    Driver::SetMenuChooser([](const Platform::AppKit::SMenuModel&) { return std::optional<std::vector<int>>(std::vector<int>{0}); });
    NativeObject* down = OrvakTest::MakeMouseEvent(1, NSPoint{5, 5});
    // The pop-up's own tracking, as a platform that still shows it would run it.
    Runtime::SendSuper<void>(popUp, Runtime::LookupClass("NSPopUpButton"), Sel("mouseDown:"), down);
    Runtime::Release(down);
    // One recorded menu proves that the tracking ran. Without this check the test would also pass
    // if the mouse event had done nothing.
    EXPECT_EQ(Driver::Menus().size(), 1u) << "the choice was made";
    Runtime::Release(popUp);
}
