/*
 * Runs a text edit box in a real window through simulated keys and mouse moves, and checks both
 * sides of its link to a text value. The fixture builds the box on a value, places it, and
 * replaces the field's setStringValue: with a function that logs the text before passing it on.
 * One log therefore holds what the box sends to the field, while m_written holds what the value
 * was given. The tests compare these with the shown text, the clipboard, the cursor, drawn pixels
 * and the capture events, and also destroy a box in the middle of editing.
 */
#include "WidgetsTestSupport.h"

#include "Orvak/Core/TCommand.h"
#include "Orvak/DataModel/CCaptureText.h"
#include "Orvak/GUI/Mac/OSXViewHelpers.h"
#include "Orvak/GUI/Widgets/CTextEditBoxBase.h"
#include "Orvak/GUI/Widgets/NativeControlSupport.h"
#include "Platform/AppKit/Constants.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/AppKit/Key.h"
#include "Platform/Foundation/String.h"
#include "Platform/Runtime/Autorelease.h"
#include "Platform/Runtime/MessageSend.h"
#include "Support/EventCounter.h"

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
// A text that can also hold no text at all.
class CNullableText : public Orvak::DataModel::CCaptureText
{
public:
    using CCaptureText::CCaptureText;
    // Answers null only while the flag is set; flipping the flag raises no change event, so the
    // box has to be told separately.
    [[nodiscard]] const char* GetValue() const override { return null ? nullptr : CCaptureText::GetValue(); }
    bool null = false;
};

// The log is reached through a function because the recorder below is a plain function without
// access to the fixture. It lives as long as the process, so each SetUp has to empty it.
std::vector<std::string>& FieldMessages()
{
    static std::vector<std::string> log;
    return log;
}

// Notes the text first and then passes the message to NSTextField's own method, so the field still
// changes as it would without the recorder.
void RecordStringValue(NativeObject* self, NativeSelector cmd, NativeObject* text)
{
    FieldMessages().push_back(std::string("setStringValue: ") + Platform::Foundation::StringText(text));
    Runtime::SendSuper<void>(self, Runtime::LookupClass("NSTextField"), cmd, text);
}

class TextEditBoxTest : public OrvakTest::CNativeControlsTest
{
protected:
    TextEditBoxTest() : m_box(m_value) {}

    void SetUp() override
    {
        CNativeControlsTest::SetUp();
        m_value.SetValue("1");
        Place(m_box, 10, 10);
        // The method is added to the view's class, not to the one field, so it also serves boxes
        // made later. The static makes this happen once per process and keeps the result for the
        // assertion in later tests. The type string stands for a method that returns nothing and
        // takes one object.
        static const bool recording = Runtime::AddMethod(Runtime::GetObjectClass(m_box.GetNativeView()),
                                                         Sel("setStringValue:"), &RecordStringValue, "v@:@");
        ASSERT_TRUE(recording);
        // Emptied after Place, since creating the box may itself have sent a text once the
        // recorder is in.
        FieldMessages().clear();
        // Added after the first SetValue, so that m_written starts empty.
        m_value.GetValueChangedEventProvider().AddListener(m_valueListener);
    }

    void TearDown() override
    {
        // The command is a member of the fixture, and the value must not keep it beyond the test.
        m_value.GetValueChangedEventProvider().RemoveListener(m_valueListener);
        CNativeControlsTest::TearDown();
    }

    std::string Shown()
    {
        // The text is copied into the returned std::string before the pool is drained, so nothing
        // autoreleased is used afterwards.
        const Runtime::CAutoreleaseScope pool;
        return Platform::Foundation::StringText(Send<NativeObject*>(m_box.GetNativeView(), Sel("stringValue")));
    }

    void OnValueChanged()
    {
        const char* value = m_value.GetValue();
        // A std::string cannot be built from a null pointer, so null is noted under a name of its
        // own.
        m_written.push_back(value != nullptr ? value : "(null)");
    }

    // Declared before the box, which is built on it; members are destroyed in reverse order, so
    // the box goes first.
    CNullableText m_value;
    CTextEditBoxBase m_box;
    std::vector<std::string> m_written;
    Orvak::Core::TCommand<TextEditBoxTest> m_valueListener{this, &TextEditBoxTest::OnValueChanged};
};
} // namespace

TEST_F(TextEditBoxTest, TheValueIsWrittenAtTheEndOrAtEveryChangeAndCapturedOnce)
{
    EXPECT_STREQ(PlatformClassOf(m_box), "NSTextField");
    EXPECT_EQ(Shown(), "1");
    OrvakTest::CEventCounter captured(m_value.GetCaptureEventProvider());
    OrvakTest::CEventCounter released(m_value.GetReleaseEventProvider());
    struct SCase
    {
        bool everyChange;
        std::vector<std::string> whileTyping;
    };
    // Typing "0.25" gives four writes when every change is reported and none when it is not. In
    // both rounds Return then writes the whole text once.
    for (const SCase& c : {SCase{false, {}}, SCase{true, {"0", "0.", "0.2", "0.25"}}})
    {
        m_box.SetReportEveryChange(c.everyChange);
        m_box.SelectText();
        EXPECT_TRUE(m_box.HasFocus());
        EXPECT_EQ(captured.GetCount(), 0) << "focusing alone captures nothing";
        m_written.clear();
        Driver::Type(m_window, "0.25");
        EXPECT_EQ(m_written, c.whileTyping) << "every change: " << c.everyChange;
        EXPECT_TRUE(m_value.IsCaptured());
        // Drops the writes made while typing, so that the next check sees only what Return causes.
        m_written.clear();
        Driver::Key(m_window, SKey::Named("Return"));
        EXPECT_EQ(m_written, std::vector<std::string>{"0.25"}) << "once more as editing ends";
        EXPECT_FALSE(m_value.IsCaptured());
        EXPECT_EQ(captured.Take(), 1);
        EXPECT_EQ(released.Take(), 1);
        // Both rounds must start from "1". Each reset sends one text to the field, which accounts
        // for the two messages expected below.
        m_value.SetValue("1");
    }
    EXPECT_EQ(FieldMessages(), (std::vector<std::string>{"setStringValue: 1", "setStringValue: 1"}))
        << "the typed text is never sent back to the field; only the resets are";
}

TEST_F(TextEditBoxTest, TheFieldFollowsTheValueAndSendsNothingForAnEqualText)
{
    m_value.SetValue("0.5");
    EXPECT_EQ(Shown(), "0.5");
    EXPECT_EQ(FieldMessages(), std::vector<std::string>{"setStringValue: 0.5"});
    m_value.SetValue("0.5");
    EXPECT_EQ(FieldMessages().size(), 1u) << "an equal text";
    m_value.null = true;
    // The flag changed without an event, so Invalidate is what makes the box read the value again.
    // A null text is shown as an empty field.
    m_box.Invalidate();
    EXPECT_EQ(Shown(), "");
    m_value.null = false;

    // Values set before the field exists are shown when it is made.
    CNullableText other("kept");
    other.null = true;
    CTextEditBoxBase late(other);
    Place(late, 10, 60);
    EXPECT_EQ(Platform::Foundation::StringText(Send<NativeObject*>(late.GetNativeView(), Sel("stringValue"))), "");
}

TEST_F(TextEditBoxTest, ReturnReleasedIsReportedOnceAndNoOtherKey)
{
    OrvakTest::CEventCounter returns(m_box.GetReturnPressedEventProvider());
    FocusView(m_box.GetNativeView());
    Driver::Key(m_window, SKey::Character(U'7'));
    Driver::Key(m_window, SKey::Named("Escape"));
    EXPECT_EQ(returns.GetCount(), 0);
    m_box.SelectText();
    // Press and release are sent apart to show which of the two raises the event.
    Driver::KeyDown(m_window, SKey::Named("Return"));
    EXPECT_EQ(returns.GetCount(), 0) << "pressed, not yet released";
    Driver::KeyUp(m_window, SKey::Named("Return"));
    EXPECT_EQ(returns.GetCount(), 1);
}

TEST_F(TextEditBoxTest, CommandKeysEditTheFocusedBoxWithoutAnEditMenu)
{
    NativeObject* view = m_box.GetNativeView();
    const NativeSelector performKeyEquivalent = Sel("performKeyEquivalent:");
    struct SCase
    {
        const char* name;
        bool focused;
        unsigned modifiers;
        signed char answer;
        const char* clipboard;
    };
    // The answer tells whether the view took the key. The copied "1" is the value from SetUp,
    // selected by SelectText; with Shift added, or without the focus, the view must decline and
    // leave the clipboard empty.
    const SCase cases[] = {
        {"Command-C focused", true, AppKit::NSCommandKeyMask, YES, "1"},
        {"Command-Shift-C focused", true, AppKit::NSCommandKeyMask | AppKit::NSShiftKeyMask, NO, ""},
        {"Command-C unfocused", false, AppKit::NSCommandKeyMask, NO, ""},
    };
    for (const SCase& c : cases)
    {
        // Emptied for each case, or the text copied by the first one would still be there for the
        // others.
        Driver::SetClipboard("");
        if (c.focused)
            m_box.SelectText();
        else
            FocusView(m_parent->GetNativeView());
        ASSERT_EQ(m_box.HasFocus(), c.focused) << c.name;
        // The event goes straight to the view and not through the window, so the answer is the
        // view's own. It is released by hand after the call.
        NativeObject* event = OrvakTest::MakeKeyEvent(AppKit::NSKeyDown, "c", "c", c.modifiers);
        EXPECT_EQ(Send<signed char>(view, performKeyEquivalent, event), c.answer) << c.name;
        Runtime::Release(event);
        EXPECT_EQ(Driver::Clipboard(), c.clipboard) << c.name;
    }

    // Paste and cut through the window, as the user presses them.
    m_box.SelectText();
    Driver::SetClipboard("42");
    // SelectText has selected the whole text, so the paste replaces "1" instead of adding to it.
    Driver::Key(m_window, SKey::Character(U'v'), AppKit::NSCommandKeyMask);
    EXPECT_EQ(Shown(), "42");
    // After the paste the text has to be selected again, or the cut would find nothing to take.
    Driver::Key(m_window, SKey::Character(U'a'), AppKit::NSCommandKeyMask);
    Driver::Key(m_window, SKey::Character(U'x'), AppKit::NSCommandKeyMask);
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(Driver::Clipboard(), "42");
}

TEST_F(TextEditBoxTest, ThePointerOverTheBoxIsTheIBeam)
{
    // A point outside the box comes first, so the test shows that the cursor changes on entering
    // it.
    Driver::MouseMove(m_window, 200, 200);
    EXPECT_NE(Driver::CurrentCursor(), AppKit::ECursorShape::IBeam);
    Driver::MouseMove(m_window, 20, 20);
    EXPECT_EQ(Driver::CurrentCursor(), AppKit::ECursorShape::IBeam);
}

TEST_F(TextEditBoxTest, LookSetBeforeCreationIsAppliedByIt)
{
    Orvak::DataModel::CCaptureText text("x");
    CTextEditBoxBase late(text);
    late.SetBordered(false);
    late.SetBackgroundColor({255, 0, 0});
    late.SetTextColor({0, 0, 255});
    Place(late, 10, 60);
    // The window has to draw before its pixels can be read.
    Driver::Pump();
    // The box starts at (10, 60), so this is its corner pixel, where a border would show. The
    // expected value is opaque red with alpha in the top byte.
    EXPECT_EQ(Driver::PixelAt(m_window, 10, 60), 0xFFFF0000u) << "no border at the edge, the red background";
    EXPECT_EQ(Driver::PixelAt(m_window, 80, 80), 0xFFFF0000u);
    late.SetBordered(true);
    Driver::Pump();
    EXPECT_NE(Driver::PixelAt(m_window, 10, 60), 0xFFFF0000u) << "the border, at once";
}

TEST_F(TextEditBoxTest, ABoxDestroyedWhileEditingLeavesNothingBehindThatCallsIt)
{
    Orvak::DataModel::CCaptureText text("x");
    // Held by a pointer so that it can be destroyed while its field is still being edited.
    auto box = std::make_unique<CTextEditBoxBase>(text);
    Place(*box, 10, 60);
    box->SelectText();
    Driver::Type(m_window, "12");
    EXPECT_STREQ(text.GetValue(), "12");
    // The extra reference keeps the field alive after its box, so messages can still be sent to
    // it. It is given back below.
    NativeObject* field = Runtime::Retain(box->GetNativeView());
    box.reset();
    // The field outlives its box here; what it hears reaches nobody.
    for (const char* selector : {"textDidChange:", "textDidEndEditing:"})
        Send<void>(field, Sel(selector), static_cast<NativeObject*>(nullptr));
    EXPECT_EQ(Send<signed char>(field, Sel("performKeyEquivalent:"), static_cast<NativeObject*>(nullptr)), NO);
    Runtime::Release(field);
    EXPECT_STREQ(text.GetValue(), "12");
    // Changes the value once more: a listener left behind by the destroyed box would be called
    // here.
    text.SetValue("4");
}
