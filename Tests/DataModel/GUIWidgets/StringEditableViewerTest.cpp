/*
 * Checks a text field that opens an edit panel on a click and sets the default text on a right
 * press. While the panel is open it holds the string captured and writes typed text straight into
 * it; closing the panel ends the hold. The tests follow this through the string's value and
 * capture state, its capture and release events and the number of windows, where 1 means no panel.
 * One test goes without a window and calls the mouse handlers directly, to see what they pass on
 * to the next target.
 */
#include "DataModel/GUIWidgets/TextWidgetsTestSupport.h"

#include "Orvak/DataModel/GUIWidgets/CGUIStringEditableViewer.h"
#include "Orvak/DataModel/GUIWidgets/CGUISysStringFineEditDialog.h"
#include "Orvak/GUI/CDummyEvent.h"
#include "Orvak/GUI/IMouseEvent.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/AppKit/Key.h"
#include "Support/EventCounter.h"

#include <string>
#include <vector>

using namespace Orvak::DataModel::GUIWidgets;
using Orvak::Core::C2DPoint;
using Orvak::DataModel::Objects::CCaptureString;
using Orvak::GUI::IMouseEvent;
using OrvakTest::CEventCounter;
using Platform::AppKit::SKey;
namespace Driver = Platform::AppKit::Driver;

namespace
{
// Notes which events reach it.
class CRecordingTarget : public Orvak::GUI::CMouseTarget
{
public:
    void OnLeftButtonUp(const IMouseEvent&) override { seen.emplace_back("left up"); }
    void OnLeftClick(const IMouseEvent&) override { seen.emplace_back("left click"); }
    void OnLeftDoubleClick(const IMouseEvent&) override { seen.emplace_back("left double click"); }
    void OnRightButtonDown(const IMouseEvent&) override { seen.emplace_back("right down"); }
    std::vector<std::string> seen;
};

// A left press at the origin, made by hand.
class CHandMadeEvent : public IMouseEvent
{
public:
    Orvak::GUI::INativeEvent& GetNativeEvent() const override { return m_native.GetNativeEvent(); }
    C2DPoint GetPosition() const override { return {}; }
    bool IsModifierDown(int) const override { return false; }
    bool IsButtonDown(int button) const override { return button == 0; }
    bool IsAnyButtonDown() const override { return true; }

private:
    Orvak::GUI::Private::CDummyEvent m_native;
};

// An editable title at (10, 10), 100 x 20.
class StringEditableViewerTest : public OrvakTest::CLightWidgetsTest
{
protected:
    void SetUp() override
    {
        CLightWidgetsTest::SetUp();
        // "Untitled" is the default text, the one a right press brings back.
        OrvakTest::SetString(title, "Left", "Title", "Untitled");
        Place(field, {10, 10}, {100, 20});
    }
    void TearDown() override
    {
        m_root.RemoveAllChildren();
        CLightWidgetsTest::TearDown();
    }
    CGUISysStringFineEditDialog* Dialog() { return field.GetMouseEvents().GetDialog(); }

    // The field is built on the string, so the string is declared first and destroyed last.
    CCaptureString title;
    CGUIStringEditableViewer field{title, true};
};
} // namespace

TEST_F(StringEditableViewerTest, AClickOpensThePanelAtThePointerAndASecondReplacesIt)
{
    EXPECT_TRUE(field.IsMouseSensitive());
    Driver::Click(m_window, 30, 15);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_TRUE(Dialog()->IsCreated());
    // The click at (30, 15) in the window, less the field's corner at (10, 10).
    C2DPoint expected(20, 5);
    Orvak::GUI::ConvertLightWidgetPointToScreen(field, expected);
    EXPECT_EQ(Dialog()->GetPosition(), expected) << "the panel's corner at the click";
    EXPECT_EQ(Driver::KeyWindow(), Dialog()->GetNativeWindow());
    EXPECT_TRUE(title.IsCaptured());

    // Typing into the new panel replaces the old text as a whole, giving "Right" and not a mixture
    // with "Left".
    Driver::Type(Dialog()->GetNativeWindow(), "Right");
    EXPECT_STREQ(title.GetValue(), "Right");
    EXPECT_STREQ(field.GetControl().GetValue(), "Right") << "the widget shows the edit at once";

    // A click later, far enough in time not to make a double click.
    Driver::MouseMove(m_window, 200, 150);
    Driver::Pump();
    // A click count of 1 makes this a new single click. The panel already open has to give way,
    // which the window count below shows, and the string must end up captured by the new one.
    Driver::MouseDown(m_window, 80, 15, 0, 0, 1);
    Driver::MouseUp(m_window, 80, 15);
    Driver::Pump();
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_TRUE(Dialog()->IsCreated());
    EXPECT_EQ(Driver::Windows().size(), 2u) << "one panel besides the window";
    EXPECT_TRUE(title.IsCaptured());
    Driver::Key(Dialog()->GetNativeWindow(), SKey::Named("Return"));
    EXPECT_FALSE(title.IsCaptured());
    EXPECT_STREQ(title.GetValue(), "Right");
    EXPECT_EQ(Driver::Windows().size(), 1u);
}

TEST_F(StringEditableViewerTest, ADoubleClickOpensOnePanel)
{
    Driver::MouseDown(m_window, 30, 15, 0, 0, 1);
    Driver::MouseUp(m_window, 30, 15);
    CGUISysStringFineEditDialog* first = Dialog();
    ASSERT_NE(first, nullptr);
    Driver::MouseDown(m_window, 30, 15, 0, 0, 2);
    Driver::MouseUp(m_window, 30, 15);
    // Comparing the pointers shows that the first panel was kept, where a window count alone would
    // also fit a replacement.
    EXPECT_EQ(Dialog(), first) << "the second click of the two opens nothing";
    EXPECT_EQ(Driver::Windows().size(), 2u);
}

TEST_F(StringEditableViewerTest, ARightPressSetsTheDefaultTextAlsoWhileAPanelIsOpen)
{
    for (bool panelOpen : {false, true})
    {
        if (panelOpen)
        {
            Driver::Click(m_window, 30, 15);
            ASSERT_NE(Dialog(), nullptr);
            Driver::Type(Dialog()->GetNativeWindow(), "Typed");
            EXPECT_STREQ(title.GetValue(), "Typed");
        }
        // Puts a known text in place in both rounds, which differs from the default and so makes
        // the reset visible.
        title.SetValue("Left");
        // The counters start after the panel has captured the string, so its capture is not
        // counted but its release is. The right press adds one capture and one release of its own,
        // which makes 1 + 1 releases with a panel open and 1 without.
        CEventCounter captured(title.GetCaptureEventProvider());
        CEventCounter released(title.GetReleaseEventProvider());
        const int panelHold = panelOpen ? 1 : 0;
        Driver::MouseDown(m_window, 30, 15, 1);
        EXPECT_STREQ(title.GetValue(), "Untitled") << "panel open: " << panelOpen;
        EXPECT_EQ(captured.GetCount(), 1) << "panel open: " << panelOpen;
        EXPECT_EQ(released.GetCount(), 1 + panelHold) << "the panel's hold ends first";
        // The press has done its whole work by now. The button coming up and the pending events
        // are run to show that neither brings the earlier text back.
        Driver::MouseUp(m_window, 30, 15, 1);
        Driver::Pump();
        EXPECT_STREQ(title.GetValue(), "Untitled") << "nothing writes over the reset";
        EXPECT_FALSE(title.IsCaptured());
        EXPECT_EQ(Driver::Windows().size(), 1u);
    }
}

TEST(StringEditableViewerControlsTest, EachEventGoesOnOrStopsAsItShould)
{
    CCaptureString title;
    OrvakTest::SetString(title, "Left");
    CGUIStringEditableViewer field(title, false);
    struct SCase
    {
        const char* event;
        void (Orvak::GUI::IMouseTarget::*handler)(const IMouseEvent&);
        std::vector<std::string> passedOn;
    };
    // The right press is the one event here that stops at the field's handler; the other two reach
    // the next target unchanged.
    const SCase cases[] = {
        {"left double click", &Orvak::GUI::IMouseTarget::OnLeftDoubleClick, {"left double click"}},
        {"right down", &Orvak::GUI::IMouseTarget::OnRightButtonDown, {}},
        {"left up", &Orvak::GUI::IMouseTarget::OnLeftButtonUp, {"left up"}},
    };
    for (const SCase& c : cases)
    {
        CRecordingTarget next;
        CGUIStringEditableViewer::CMouseEvents controls(next, field);
        // The handler is a pointer to a method of the interface, so the call below is still
        // dispatched virtually and runs the override in CMouseEvents.
        const CHandMadeEvent event;
        (controls.*c.handler)(event);
        EXPECT_EQ(next.seen, c.passedOn) << c.event;
        EXPECT_EQ(controls.GetDialog(), nullptr) << c.event;
    }
}

TEST_F(StringEditableViewerTest, AFieldDestroyedWithItsPanelOpenClosesItFirst)
{
    CCaptureString name;
    OrvakTest::SetString(name, "Bus", "Name", "");
    // The string and its counter live outside the inner block, so that they can be examined after
    // the field is gone.
    CEventCounter released(name.GetReleaseEventProvider());
    {
        CGUIStringEditableViewer other(name, true);
        Place(other, {10, 50}, {100, 20});
        Driver::Click(m_window, 30, 55);
        ASSERT_NE(other.GetMouseEvents().GetDialog(), nullptr);
        EXPECT_TRUE(name.IsCaptured());
        Driver::Type(other.GetMouseEvents().GetDialog()->GetNativeWindow(), "Aux");
        // Leaves the root before the block ends and destroys the field, with the panel still open
        // at this point.
        m_root.RemoveChild(other);
    }
    EXPECT_EQ(released.GetCount(), 1);
    EXPECT_FALSE(name.IsCaptured());
    // Closing in this way keeps what was typed and does not go back to "Bus".
    EXPECT_STREQ(name.GetValue(), "Aux");
    EXPECT_EQ(Driver::Windows().size(), 1u);
    // Runs whatever is still pending; a late event for the closed panel would show up as a second
    // release.
    Driver::Pump();
    EXPECT_EQ(released.GetCount(), 1) << "nothing of the panel runs later";
}
