/*
 * Drives push buttons and check boxes through simulated mouse and key input and through direct
 * calls, then compares the widget's state and events with those of the native NSButton. Place
 * creates the native control in the test window, and several tests call setters before it to see
 * what is kept until then. The style test adds recording methods to the view's class at run time,
 * so the order of native messages can be compared as text. The last test keeps the native views
 * alive past their widgets and clicks them.
 */
#include "TestControls.h"
#include "WidgetsTestSupport.h"

#include "Orvak/GUI/Widgets/NativeControlSupport.h"
#include "Orvak/GUI/Mac/OSXViewHelpers.h"
#include "Orvak/GUI/Widgets/CButton.h"
#include "Platform/AppKit/Constants.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/AppKit/Key.h"
#include "Platform/Foundation/String.h"
#include "Platform/Runtime/MessageSend.h"
#include "Support/EventCounter.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Orvak::GUI;
using namespace Orvak::GUI::Widgets;
namespace Runtime = Platform::Runtime;
namespace AppKit = Platform::AppKit;
namespace Driver = Platform::AppKit::Driver;
using AppKit::SKey;
using Runtime::Send;

namespace
{
// Held in a function because the recorder is a plain function called by the runtime and has no
// test object to write to.
std::vector<std::string>& StyleLog()
{
    static std::vector<std::string> log;
    return log;
}

void RecordStyle(NativeObject* self, NativeSelector cmd, unsigned value)
{
    StyleLog().push_back(std::string(cmd.Name()) + " " + std::to_string(value));
    // Passes the message on to NSButton, so the button really changes style while being recorded.
    Runtime::SendSuper<void>(self, Runtime::LookupClass("NSButton"), cmd, value);
}

// Notes the style messages the check boxes' view class receives, once the class exists.
void RecordStylesOf(NativeObject* view)
{
    static const bool added = [view] {
        Runtime::Class* cls = Runtime::GetObjectClass(view);
        return Runtime::AddMethod(cls, Sel("setButtonType:"), &RecordStyle, "v@:I") &&
               Runtime::AddMethod(cls, Sel("setBezelStyle:"), &RecordStyle, "v@:I");
    }();
    ASSERT_TRUE(added);
    // Drops what earlier tests recorded, because the log outlives them.
    StyleLog().clear();
}

std::string TitleOf(NativeObject* button)
{
    return Platform::Foundation::StringText(Send<NativeObject*>(button, Sel("title")));
}

using ButtonsTest = OrvakTest::CNativeControlsTest;
} // namespace

TEST_F(ButtonsTest, EveryRoadClicksAPushButtonOnce)
{
    CButton button;
    Place(button, 10, 10);
    EXPECT_STREQ(PlatformClassOf(button), "NSButton");
    OrvakTest::CEventCounter clicked(button.GetClickedEventProvider());
    struct SRoad
    {
        const char* name;
        std::function<void()> play;
    };
    const SRoad roads[] = {
        {"mouse", [&] { Driver::Click(m_window, 20, 20); }},
        {"Space while focused",
         [&] {
             // Space goes to the focused view, so the focus has to be set before the key is sent.
             FocusView(button.GetNativeView());
             Driver::Key(m_window, SKey::Character(U' '));
         }},
        {"Return as default",
         [&] {
             button.SetDefault(true);
             Driver::Key(m_window, SKey::Named("Return"));
         }},
        {"Click", [&] { button.Click(); }},
    };
    for (const SRoad& road : roads)
    {
        // The roads share one button, and Take empties the counter after each, so a road that
        // clicks twice or not at all is named in the failure. The button remains the default after
        // the third road.
        road.play();
        EXPECT_EQ(clicked.Take(), 1) << road.name;
    }
    Driver::Click(m_window, 200, 200);
    EXPECT_EQ(clicked.Take(), 0) << "a click elsewhere";
}

TEST_F(ButtonsTest, OnlyTheDefaultButtonStopsBeingTheDefault)
{
    CButton first;
    CButton second;
    Place(first, 10, 10);
    Place(second, 10, 50);
    NativeObject* firstCell = Send<NativeObject*>(first.GetNativeView(), Sel("cell"));
    first.SetDefault(true);
    EXPECT_EQ(Send<NativeObject*>(m_window, Sel("defaultButtonCell")), firstCell);
    // The window holds a single default cell. Clearing it without comparing cells would take the
    // default away from the first button.
    second.SetDefault(false);
    EXPECT_EQ(Send<NativeObject*>(m_window, Sel("defaultButtonCell")), firstCell) << "the other button is left alone";
    first.SetDefault(false);
    EXPECT_EQ(Send<NativeObject*>(m_window, Sel("defaultButtonCell")), nullptr);

    CButton unmade;
    // Without a native control there is neither a window to hold the default nor a cell to click,
    // so both calls must get by without one.
    unmade.SetDefault(true);
    unmade.Click();
    unmade.SetTitle("kept");
    EXPECT_STREQ(unmade.GetTitle(), "kept") << "a button without its native control only stores";
}

TEST_F(ButtonsTest, TitlesReachTheNativeButtonAndNullIsEmpty)
{
    CButton button;
    Place(button, 10, 10);
    button.SetTitle("Browse...");
    EXPECT_EQ(TitleOf(button.GetNativeView()), "Browse...");
    // A null title becomes an empty string on both sides, and GetTitle does not return null.
    button.SetTitle(nullptr);
    EXPECT_STREQ(button.GetTitle(), "");
    EXPECT_EQ(TitleOf(button.GetNativeView()), "");
}

TEST_F(ButtonsTest, ATitleGivenBeforeTheNativeControlReachesItWhenMade)
{
    CButton button;
    button.SetTitle("Early");
    Place(button, 10, 10);
    EXPECT_EQ(TitleOf(button.GetNativeView()), "Early");
    OrvakTest::CTestCheckBox box;
    box.SetTitle("Early box");
    Place(box, 10, 50);
    EXPECT_EQ(TitleOf(box.GetNativeView()), "Early box");
}

TEST_F(ButtonsTest, ACheckBoxSetByCodeTellsNobody)
{
    OrvakTest::CTestCheckBox box;
    EXPECT_FALSE(box.IsChecked()) << "no native control yet";
    // The checked state is read from the native control, so a value set before creation is lost. A
    // title set that early is kept.
    box.SetChecked(true);
    EXPECT_FALSE(box.IsChecked());
    Place(box, 10, 10);
    EXPECT_STREQ(PlatformClassOf(box), "NSButton");
    box.SetChecked(true);
    EXPECT_TRUE(box.IsChecked());
    box.SetChecked(false);
    EXPECT_FALSE(box.IsChecked());
    EXPECT_TRUE(box.log.empty());
}

TEST_F(ButtonsTest, AUserClickRunsTheHandlerOnTheNewStateThenTheListeners)
{
    OrvakTest::CTestCheckBox box;
    Place(box, 10, 10);
    // The box covers 18 x 18 from (10, 10), so (18, 18) lies inside it.
    ClickOnce(18, 18);
    // The handler already sees the new state, and the listeners are told after it.
    EXPECT_EQ(box.log, (std::vector<std::string>{"handler on", "clicked"}));
    box.log.clear();
    ClickOnce(18, 18);
    EXPECT_EQ(box.log, (std::vector<std::string>{"handler off", "clicked"}));
    EXPECT_FALSE(box.IsChecked());
}

TEST_F(ButtonsTest, EachPressOfADoubleClickTogglesACheckBox)
{
    OrvakTest::CTestCheckBox box;
    Place(box, 10, 10);
    ClickOnce(18, 18, 1);
    // The third argument is the click count of the press. A press counted as the second of a
    // double click must toggle like a single one, so the box ends unchecked.
    ClickOnce(18, 18, 2);
    EXPECT_EQ(box.log, (std::vector<std::string>{"handler on", "clicked", "handler off", "clicked"}));
    EXPECT_FALSE(box.IsChecked());
    box.log.clear();
    ClickOnce(18, 18, 3);
    EXPECT_EQ(box.log, (std::vector<std::string>{"handler on", "clicked"})) << "and a third";
}

TEST_F(ButtonsTest, TheStyleSwitchesAtOnceAndClearingSendsOnlyTheType)
{
    OrvakTest::CTestCheckBox box;
    box.SetPushButtonStyle(true);
    Place(box, 10, 10);
    // Recording starts after creation, so the messages that set up the initial style are not in
    // the log.
    RecordStylesOf(box.GetNativeView());
    box.SetPushButtonStyle(false);
    EXPECT_EQ(StyleLog(), std::vector<std::string>{"setButtonType: 3"});
    StyleLog().clear();
    box.SetPushButtonStyle(true);
    // Setting the style sends the type first and the bezel second, and the comparison fixes that
    // order.
    EXPECT_EQ(StyleLog(), (std::vector<std::string>{"setButtonType: 1", "setBezelStyle: 1"}));

    // Created in the push-button style, it toggles as a check box does.
    box.log.clear();
    Driver::Click(m_window, 15, 15);
    EXPECT_EQ(box.log, (std::vector<std::string>{"handler on", "clicked"}));
}

TEST_F(ButtonsTest, ButtonsOutlivingTheirWidgetsCallNobody)
{
    auto button = std::make_unique<CButton>();
    auto box = std::make_unique<OrvakTest::CTestCheckBox>();
    Place(*button, 10, 10);
    Place(*box, 10, 50);
    // The extra reference keeps the views alive when the widgets are destroyed, and the Release in
    // the loop balances it.
    NativeObject* views[] = {Runtime::Retain(button->GetNativeView()), Runtime::Retain(box->GetNativeView())};
    button.reset();
    box.reset();
    for (NativeObject* view : views)
    {
        // The view must no longer lead back to its deleted widget. There is no value to compare:
        // the test passes by getting through the click.
        Send<void>(view, Sel("performClick:"), static_cast<NativeObject*>(nullptr));
        Runtime::Release(view);
    }
}
