/*
 * Drives buttons, text fields and pop-ups in test windows with simulated clicks and keys, then
 * checks their state, the actions they send and the pixels they draw. In the Controls fixture an
 * action goes from the button to a target that writes the button's state to the shared log, which
 * Clicks() reads back. The ControlText fixture builds a row of controls and reduces their drawn
 * text to ink boxes that can be compared. Driver coordinates count from the window's top-left
 * corner, while view frames in these unflipped parents count from the bottom.
 */
#include "AppKitTestSupport.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Constants.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/AppKit/Key.h"
#include "Platform/Foundation/Number.h"
#include "Platform/Foundation/String.h"
#include "Platform/Runtime/Autorelease.h"
#include "Platform/Runtime/MessageSend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <tuple>

using namespace AppKitTest;
using namespace Platform::AppKit;
using namespace Platform::Runtime;
namespace Foundation = Platform::Foundation;

namespace
{
Selector B(const char* name)
{
    return Selector::Register(name);
}

// The action target: logs the sender's state as the action sees it.
void Clicked(Object*, Selector, Object* sender)
{
    // The state is read while the action runs, so "clicked 1" also proves that the button changed
    // its state before sending.
    Log().push_back("clicked " + std::to_string(Send<int>(sender, B("state"))));
}

Object* MakeTarget()
{
    // Registered on the first call only; later tests in the same process reuse the class, as its
    // name is registered once.
    static Class* const cls = [] {
        Class* c = AllocateClass("ControlsTest_Target", RootClass());
        // The encoding matches Clicked: void result, then the receiver, the selector and one
        // object argument.
        AddMethod(c, B("clicked:"), &Clicked, "v@:@");
        RegisterClass(c);
        return c;
    }();
    return CreateInstance(cls);
}

// A key window 100 × 100 holding one button of the type a test chooses at (10, 10, 40, 20).
class Controls : public CAppKitTest
{
protected:
    void SetUp() override
    {
        CAppKitTest::SetUp();
        m_target = MakeTarget();
        m_window = MakeWindow("window", NSMakeRect(0, 0, 100, 100), NSTitledWindowMask);
        // The frame counts from the bottom: 100 − 70 − 20 = 10 puts the button's top at pixel row
        // 10, so the clicks at (15, 15) land inside it.
        m_button = Send<Object*>(CreateInstance(LookupClass("NSButton")), B("initWithFrame:"), NSMakeRect(10, 70, 40, 20));
        Send<void>(Send<Object*>(m_window, B("contentView")), B("addSubview:"), m_button);
        // The content view keeps the button alive from here on; m_button is a borrowed pointer,
        // good while the window is open.
        Release(m_button);
        Send<void>(m_button, B("setTarget:"), m_target);
        Send<void>(m_button, B("setAction:"), B("clicked:"));
        Send<void>(m_window, B("makeKeyAndOrderFront:"), static_cast<Object*>(nullptr));
    }

    void TearDown() override
    {
        // The window goes first, and its button with it, so that no button still points at the
        // target when that is released.
        Send<void>(m_window, B("close"));
        Release(m_target);
        CAppKitTest::TearDown();
    }

    void SetType(unsigned type) { Send<void>(m_button, B("setButtonType:"), type); }
    int State() { return Send<int>(m_button, B("state")); }

    static std::vector<std::string> Clicks() { return LogOf("clicked"); }

    Object* m_target = nullptr;
    Object* m_window = nullptr;
    Object* m_button = nullptr;
};
} // namespace

TEST_F(Controls, AClickToggesASwitchOnceBeforeItsAction)
{
    SetType(NSSwitchButton);
    Driver::Click(m_window, 15, 15);
    EXPECT_EQ(Clicks(), std::vector<std::string>{"clicked 1"});
    EXPECT_EQ(State(), 1);
    Driver::Click(m_window, 15, 15);
    EXPECT_EQ(State(), 0);
    EXPECT_EQ(Clicks().back(), "clicked 0");

    // The check mark shows in the middle of the box.
    Driver::Click(m_window, 15, 15);
    Driver::Pump();
    // The low byte is the blue channel. The button covers rows 10 to 29, so row 20 runs through
    // its middle, where the mark is dark.
    EXPECT_NEAR(static_cast<int>(Driver::PixelAt(m_window, 16, 20) & 0xFFu), 25, 1);
    EXPECT_EQ(Driver::PixelAt(m_window, 12, 20), 0xFFFFFFFFu) << "inside the box, beside the mark";
    // The click gave it the keyboard: a 2-pixel ring along its edge.
    const std::uint32_t ring = Driver::PixelAt(m_window, 11, 12);
    // The button's left edge is at x = 10, so the ring takes columns 10 and 11; column 12 is the
    // window's grey again.
    EXPECT_NEAR(static_cast<int>((ring >> 16) & 0xFF), 77, 2);
    EXPECT_NEAR(static_cast<int>((ring >> 8) & 0xFF), 140, 2);
    EXPECT_NEAR(static_cast<int>(ring & 0xFF), 242, 2);
    EXPECT_EQ(Driver::PixelAt(m_window, 12, 12) & 0xFFFFFFu, 0xEDEDEDu);

    // Disabled, the check box draws at half strength: the mark shows between its own dark and the
    // window's grey.
    Send<void>(m_button, B("setEnabled:"), false);
    Driver::Pump();
    const int faded = static_cast<int>(Driver::PixelAt(m_window, 16, 20) & 0xFFu);
    // Halfway between the mark's 25 and the grey's 237 is 131. The bounds fail both a mark drawn
    // at full strength and one that is gone.
    EXPECT_GT(faded, 80);
    EXPECT_LT(faded, 180);
}

TEST_F(Controls, MomentaryButtonsKeepTheirStateAndReleasesOutsideDoNothing)
{
    // No type is set here: a new button is momentary, so the action sees state 0 after a click.
    Driver::Click(m_window, 15, 15);
    EXPECT_EQ(Clicks(), std::vector<std::string>{"clicked 0"});
    Send<void>(m_button, B("performClick:"), static_cast<Object*>(nullptr));
    EXPECT_EQ(Clicks().size(), 2u) << "performClick: takes the same road";

    Log().clear();
    Driver::MouseDown(m_window, 15, 15);
    EXPECT_TRUE(Clicks().empty()) << "a press that never comes up inside does nothing";
    // The log is not cleared after this release, so the last check of the test also requires that
    // it sent no action.
    Driver::MouseUp(m_window, 15, 15);

    Send<void>(m_button, B("setEnabled:"), false);
    Driver::Click(m_window, 15, 15);
    Send<void>(m_button, B("performClick:"), static_cast<Object*>(nullptr));
    EXPECT_TRUE(Clicks().empty()) << "disabled";
}

TEST_F(Controls, ReturnClicksTheDefaultButtonAndSpaceTheFocusedOne)
{
    // This type keeps its state, so successive clicks give 1, then 0, and the Space click can be
    // told from the Return click.
    SetType(NSPushOnPushOffButton);
    // The window takes the button's cell here, not the button itself.
    Send<void>(m_window, B("setDefaultButtonCell:"), Send<Object*>(m_button, B("cell")));
    Driver::Key(m_window, SKey::Named("Return"));
    EXPECT_EQ(Clicks(), std::vector<std::string>{"clicked 1"});
    Send<void>(m_window, B("setDefaultButtonCell:"), static_cast<Object*>(nullptr));
    Driver::Key(m_window, SKey::Named("Return"));
    EXPECT_EQ(Clicks().size(), 1u);

    // Space goes to the view with the keyboard, so the rest means nothing unless the button
    // accepts it.
    ASSERT_EQ(Send<signed char>(m_window, B("makeFirstResponder:"), m_button), 1);
    Driver::Key(m_window, SKey::Named("Space"));
    EXPECT_EQ(Clicks().back(), "clicked 0");
}

TEST_F(Controls, ValuesReadBackAsText)
{
    const CAutoreleaseScope pool;
    Send<void>(m_button, B("setObjectValue:"), Foundation::NumberWithInt(42));
    EXPECT_TRUE(Foundation::StringEquals(Send<Object*>(m_button, B("stringValue")), "42"));
    Send<void>(m_button, B("setStringValue:"), Foundation::ConstantString("x"));
    Object* text = Send<Object*>(m_button, B("stringValue"));
    EXPECT_TRUE(Foundation::StringEquals(text, "x"));
    Send<void>(m_button, B("setState:"), static_cast<int>(NSMixedState));
    EXPECT_EQ(State(), 1) << "mixed only where allowed";
    Send<void>(m_button, B("setAllowsMixedState:"), static_cast<signed char>(1));
    // The first request was already turned into 1, so mixed has to be asked for again once it is
    // allowed.
    Send<void>(m_button, B("setState:"), static_cast<int>(NSMixedState));
    EXPECT_EQ(State(), -1);
}

namespace
{
// The dark pixels (text) inside a rectangle of the window's pixels, top-left origin.
struct SInk
{
    int left = 0;
    int top = 0;
    // Edges are inclusive, and −1 lies left of the default left edge, so a fresh box counts as
    // empty.
    int right = -1;
    int bottom = -1;
    // Dark pixels on the ink box's top and bottom rows.
    int topRow = 0;
    int bottomRow = 0;

    [[nodiscard]] bool Empty() const { return right < left; }
    // Equal means the same box with the same amount of ink on its first and last rows; the pixels
    // between are not compared.
    bool operator==(const SInk& other) const
    {
        return std::tie(left, top, right, bottom, topRow, bottomRow) ==
               std::tie(other.left, other.top, other.right, other.bottom, other.topRow, other.bottomRow);
    }
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of SInk;
// failed comparisons then print the box.
void PrintTo(const SInk& ink, std::ostream* out)
{
    *out << "ink (" << ink.left << ", " << ink.top << ")-(" << ink.right << ", " << ink.bottom << "), top row "
         << ink.topRow << ", bottom row " << ink.bottomRow;
}

// Scans columns x0 to x1 − 1 and rows y0 to y1 − 1 twice over: first to grow the box around the
// dark pixels, then, once its top and bottom are known, to count the ink on those two rows.
SInk InkIn(Object* window, int x0, int y0, int x1, int y1)
{
    auto dark = [window](int x, int y) { return (Driver::PixelAt(window, x, y) & 0xFFu) < 128u; };
    // The box starts inside out, so the first dark pixel sets all four edges. With none, left
    // stays at x1 and right at −1, which Empty() reports.
    SInk ink{x1, y1, -1, -1, 0, 0};
    for (int y = y0; y < y1; ++y)
    {
        for (int x = x0; x < x1; ++x)
        {
            if (!dark(x, y))
                continue;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    }
    // For an empty box this runs from x1 to −1, that is not at all, and both counts stay 0.
    for (int x = ink.left; x <= ink.right; ++x)
    {
        ink.topRow += dark(x, ink.top) ? 1 : 0;
        ink.bottomRow += dark(x, ink.bottom) ? 1 : 0;
    }
    return ink;
}

// A 280 × 50 window whose content holds a parent (plain, or leaving top-down text behind) with a
// push button titled "T" at (10, 10, 60, 30), a text field reading "T" at (100, 10, 60, 30) and a
// pop-up button showing its chosen "T" at (190, 10, 60, 30), in the window's top-left pixels.
class ControlText : public CAppKitTest
{
protected:
    void TearDown() override
    {
        // Null when a test ends before Build made a window.
        if (m_window != nullptr)
            Send<void>(m_window, B("close"));
        CAppKitTest::TearDown();
    }

    // With titleFirst false the button is drawn once without a title, which leaves the test to set
    // one later.
    void Build(bool topDownParent, bool titleFirst)
    {
        m_window = MakeWindow("window", NSMakeRect(0, 0, 280, 50), NSBorderlessWindowMask);
        const std::uintptr_t flags = topDownParent ? std::uintptr_t{kLeavesTopDownText} : 0;
        Object* parent = MakeView("parent", NSMakeRect(0, 0, 280, 50), flags);
        Send<void>(Send<Object*>(m_window, B("contentView")), B("addSubview:"), parent);
        Release(parent);
        // In a parent 50 high, 50 − 10 − 30 = 10, so the frames have the same y from the top as
        // from the bottom.
        m_button = Send<Object*>(CreateInstance(LookupClass("NSButton")), B("initWithFrame:"), NSMakeRect(10, 10, 60, 30));
        if (titleFirst)
            SetTitle("T");
        Send<void>(parent, B("addSubview:"), m_button);
        Release(m_button);
        Object* field = Send<Object*>(CreateInstance(LookupClass("NSTextField")), B("initWithFrame:"),
                                      NSMakeRect(100, 10, 60, 30));
        Send<void>(field, B("setStringValue:"), Foundation::ConstantString("T"));
        Send<void>(parent, B("addSubview:"), field);
        Release(field);
        Object* popUp = Send<Object*>(CreateInstance(LookupClass("NSPopUpButton")), B("initWithFrame:"),
                                      NSMakeRect(190, 10, 60, 30));
        // Neither "own" nor the item "x" may show: the pop-up must draw the title of item 1, the
        // "T".
        Send<void>(popUp, B("setTitle:"), Foundation::ConstantString("own"));
        for (const char* title : {"x", "T"})
            Send<void>(popUp, B("addItemWithTitle:"), Foundation::ConstantString(title));
        Send<void>(popUp, B("selectItemAtIndex:"), 1);
        Send<void>(parent, B("addSubview:"), popUp);
        Release(popUp);
        Send<void>(m_window, B("orderFront:"), static_cast<Object*>(nullptr));
        Driver::Pump();
    }

    void SetTitle(const char* title) { Send<void>(m_button, B("setTitle:"), Foundation::ConstantString(title)); }

    // Inside the borders.
    SInk ButtonInk() { return InkIn(m_window, 12, 12, 68, 38); }
    // The frame less 2 pixels on each side: columns 100 + 2 to 160 − 2 and rows 10 + 2 to 40 − 2,
    // so that a dark border is not taken for text.
    SInk FieldInk() { return InkIn(m_window, 102, 12, 158, 38); }
    SInk PopUpInk() { return InkIn(m_window, 192, 12, 248, 38); }

    Object* m_window = nullptr;
    Object* m_button = nullptr;
};
} // namespace

TEST_F(ControlText, TitlesAndTextStandUprightWhateverTheParentLeftInTheTextMatrix)
{
    Build(false, true);
    const SInk button = ButtonInk();
    const SInk field = FieldInk();
    const SInk popUp = PopUpInk();
    for (const SInk& ink : {button, field, popUp})
    {
        ASSERT_FALSE(ink.Empty());
        // A "T": the bar on top, the stem below.
        EXPECT_GT(ink.topRow, 2 * ink.bottomRow) << testing::PrintToString(ink);
        // Both edges are inclusive, so the letter is at least 7 rows high; a stray speck would not
        // pass for it.
        EXPECT_GE(ink.bottom - ink.top, 6);
    }
    // Centred on the control's height.
    EXPECT_NEAR((button.top + button.bottom) / 2.0, 25.0, 3.0);
    EXPECT_NEAR((field.top + field.bottom) / 2.0, 25.0, 3.0);
    // The pop-up shows its chosen item's title as the button (180 pixels to its left) shows its own.
    SInk shifted = button;
    shifted.left += 180;
    shifted.right += 180;
    EXPECT_EQ(popUp, shifted);
    // Build overwrites m_window, so the first window must be closed here; TearDown closes only the
    // second.
    Send<void>(m_window, B("close"));

    // The same under a parent that drew top-down before them: not a pixel moves.
    Build(true, true);
    EXPECT_EQ(ButtonInk(), button);
    EXPECT_EQ(FieldInk(), field);
    EXPECT_EQ(PopUpInk(), popUp);
}

TEST_F(ControlText, ATitleGivenAfterTheButtonWasDrawnShows)
{
    Build(false, false);
    // Shows that the pass in Build drew the button without any text, so ink found later comes from
    // the new title.
    EXPECT_TRUE(ButtonInk().Empty());
    // The test asks for no redraw itself: setting the title has to mark the button for drawing, or
    // the next pass would leave it blank.
    SetTitle("T");
    Driver::Pump();
    EXPECT_FALSE(ButtonInk().Empty());
    EXPECT_GT(ButtonInk().topRow, 2 * ButtonInk().bottomRow);
}
