#include "AppKitTestSupport.h"

#include "Platform/AppKit/ClassMethods.h"
#include "Platform/AppKit/Constants.h"
#include "Platform/AppKit/ControlLook.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/AppKit/Key.h"
#include "Platform/Foundation/String.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Graphics/TextLine.h"
#include "Platform/Runtime/Autorelease.h"
#include "Platform/Runtime/MessageSend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using namespace AppKitTest;
using namespace Platform::AppKit;
using namespace Platform::Runtime;
namespace Foundation = Platform::Foundation;

namespace
{
Selector F(const char* name)
{
    return Selector::Register(name);
}

Class* FieldClass();

// What a text box adds to its field: it hears its editing, its key-ups and its resigning.
void Heard(Object* self, Selector cmd, Object* notification)
{
    Log().push_back(cmd.Name());
    SendSuper<void>(self, LookupClass("NSTextField"), cmd, notification);
}

signed char Resign(Object* self, Selector cmd)
{
    const signed char answer = SendSuper<signed char>(self, LookupClass("NSTextField"), cmd);
    Log().push_back("resign answered");
    return answer;
}

Class* FieldClass()
{
    static Class* const cls = [] {
        Class* c = AllocateClass("TextFieldTest_Field", LookupClass("NSTextField"));
        for (const char* s : {"textDidBeginEditing:", "textDidChange:", "textDidEndEditing:", "keyUp:"})
            AddMethod(c, F(s), &Heard, "v@:@");
        AddMethod(c, F("resignFirstResponder"), &Resign, "c@:");
        RegisterClass(c);
        return c;
    }();
    return cls;
}

// A key window holding a field along its top and a view that takes the keyboard below it.
class TextFields : public CAppKitTest
{
protected:
    void SetUp() override
    {
        CAppKitTest::SetUp();
        m_window = MakeWindow("window", NSMakeRect(0, 0, 100, 100), NSTitledWindowMask);
        Object* content = Send<Object*>(m_window, F("contentView"));
        m_field = Send<Object*>(CreateInstance(FieldClass()), F("initWithFrame:"), NSMakeRect(0, 77, 75, 23));
        Send<void>(content, F("addSubview:"), m_field);
        Release(m_field);
        m_other = MakeView("other", NSMakeRect(0, 0, 50, 50), kAcceptsFirstResponder | kPassesInput);
        Send<void>(content, F("addSubview:"), m_other);
        Release(m_other);
        Send<void>(m_window, F("makeKeyAndOrderFront:"), static_cast<Object*>(nullptr));
        Log().clear();
    }

    void TearDown() override
    {
        Send<void>(m_window, F("close"));
        CAppKitTest::TearDown();
    }

    std::string Text()
    {
        const CAutoreleaseScope pool;
        return Foundation::StringUTF8(Send<Object*>(m_field, F("stringValue")));
    }

    // The editing log, without the drawing and key-window lines.
    static std::vector<std::string> Editing()
    {
        std::vector<std::string> lines;
        for (const std::string& line : Log())
        {
            if (line.rfind("text", 0) == 0 || line.rfind("resign", 0) == 0 || line.rfind("keyUp", 0) == 0 ||
                line.rfind("keyDown", 0) == 0)
                lines.push_back(line);
        }
        return lines;
    }

    Object* m_window = nullptr;
    Object* m_field = nullptr;
    Object* m_other = nullptr;
};
} // namespace

TEST_F(TextFields, TypingBeginsOnceChangesEachTimeAndReturnEnds)
{
    Send<void>(m_field, F("setStringValue:"), Foundation::ConstantString("old"));
    Send<void>(m_field, F("selectText:"), static_cast<Object*>(nullptr));
    EXPECT_EQ(Send<Object*>(m_window, F("firstResponder")), m_field) << "the field keeps the keyboard";
    EXPECT_NE(Send<Object*>(m_field, F("currentEditor")), nullptr);
    EXPECT_TRUE(Editing().empty()) << "focusing sends nothing";

    Driver::Type(m_window, "0.25");
    EXPECT_EQ(Text(), "0.25") << "everything was selected, so typing replaced it";
    Driver::Key(m_window, SKey::Named("Return"));
    EXPECT_EQ(Editing(), (std::vector<std::string>{"textDidBeginEditing:", "textDidChange:", "keyUp:", "textDidChange:",
                                                   "keyUp:", "textDidChange:", "keyUp:", "textDidChange:", "keyUp:",
                                                   "textDidEndEditing:", "keyDown: window", "keyUp:"}))
        << "Return ends the session, reaches the window, and its key-up the field";
    EXPECT_EQ(Send<Object*>(m_window, F("firstResponder")), m_field);
}

TEST_F(TextFields, AnotherViewTakingTheKeyboardEndsEditingBeforeTheResignIsAnswered)
{
    Send<void>(m_field, F("selectText:"), static_cast<Object*>(nullptr));
    Driver::Type(m_window, "7");
    Log().clear();
    Driver::Click(m_window, 10, 90);
    EXPECT_EQ(Editing(), (std::vector<std::string>{"textDidEndEditing:", "resign answered"}));
    EXPECT_EQ(Send<Object*>(m_field, F("currentEditor")), nullptr);

    // Focus and leave without typing: neither a beginning nor an end.
    Log().clear();
    Send<void>(m_field, F("selectText:"), static_cast<Object*>(nullptr));
    Driver::Click(m_window, 10, 90);
    EXPECT_EQ(Editing(), (std::vector<std::string>{"resignFirstResponder other", "resign answered"}));
}

TEST_F(TextFields, EditingKeysCopyPasteAndLetEscapeThrough)
{
    Send<void>(m_field, F("setStringValue:"), Foundation::ConstantString("0.25"));
    Send<void>(m_field, F("selectText:"), static_cast<Object*>(nullptr));
    Driver::Key(m_window, SKey::Character(U'c'), NSCommandKeyMask);
    EXPECT_EQ(Driver::Clipboard(), "0.25");
    Driver::Key(m_window, SKey::Named("End"));
    Driver::Key(m_window, SKey::Character(U'v'), NSControlKeyMask);
    EXPECT_EQ(Text(), "0.250.25");
    Driver::Key(m_window, SKey::Named("Backspace"));
    Driver::Key(m_window, SKey::Named("Left"));
    Driver::Key(m_window, SKey::Character(U'x'));
    EXPECT_EQ(Text(), "0.250.x2");

    Log().clear();
    Driver::Key(m_window, SKey::Named("Escape"));
    EXPECT_EQ(LogOf("keyDown:"), std::vector<std::string>{"keyDown: window"});
}

TEST_F(TextFields, TheFocusedFieldShowsItsRingAndCaret)
{
    Driver::Pump();
    // The field spans content rows 0 to 22; its inside is white and there is no ring yet.
    EXPECT_EQ(Driver::PixelAt(m_window, 1, 11), 0xFFFFFFFFu);
    Send<void>(m_field, F("selectText:"), static_cast<Object*>(nullptr));
    Driver::Pump();
    EXPECT_NE(Driver::PixelAt(m_window, 1, 11), 0xFFFFFFFFu) << "the focus ring";
    EXPECT_EQ(Driver::PixelAt(m_window, 3, 11) & 0xFFFFFFu, 0u) << "the caret of the empty field at the text inset";
    EXPECT_EQ(Driver::PixelAt(m_window, 5, 11), 0xFFFFFFFFu);
    Driver::Click(m_window, 10, 90);
    EXPECT_EQ(Driver::PixelAt(m_window, 3, 11), 0xFFFFFFFFu) << "no caret once another view has the keyboard";
}

// What is selected shows behind the letters (the whole text once selectText: selected it), so the user
// sees what typing replaces; a caret alone shows no selection.
TEST_F(TextFields, TheSelectedTextShowsBehindItsLetters)
{
    {
        const CAutoreleaseScope pool;
        Send<void>(m_field, F("setStringValue:"), Foundation::ConstantString("MMMM"));
    }
    Send<void>(m_field, F("selectText:"), static_cast<Object*>(nullptr));
    Driver::Pump();
    // Above the letters and below the field's top, inside the text's width.
    const std::uint32_t selected = Driver::PixelAt(m_window, 6, 4);
    EXPECT_EQ(selected & 0xFFu, 0xFFu) << std::hex << selected;
    EXPECT_LT((selected >> 16) & 0xFFu, (selected >> 8) & 0xFFu) << std::hex << selected;
    EXPECT_LT((selected >> 8) & 0xFFu, 0xFFu) << std::hex << selected;
    EXPECT_EQ(Driver::PixelAt(m_window, 70, 11), 0xFFFFFFFFu) << "past the text";
    Driver::Key(m_window, SKey::Named("End"));
    Driver::Pump();
    EXPECT_EQ(Driver::PixelAt(m_window, 6, 4), 0xFFFFFFFFu) << "a caret alone";
}

// Light text on a dark ground, as a skin sets them: the field draws its inside in the ground colour
// and its letters (and caret) in the text colour, never in its own.
TEST_F(TextFields, TheFieldDrawsWithTheColoursSetOnIt)
{
    const CAutoreleaseScope pool;
    Send<void>(m_field, F("setBordered:"), static_cast<signed char>(NO));
    Send<void>(m_field, F("setTextColor:"), NSColorClass::colorWithCalibratedRed(0.0f, 1.0f, 0.0f, 1.0f));
    Send<void>(m_field, F("setBackgroundColor:"), NSColorClass::colorWithCalibratedRed(0.0f, 0.0f, 0.5f, 1.0f));
    Send<void>(m_field, F("setStringValue:"), Foundation::ConstantString("MMMM"));
    Driver::Pump();
    const std::uint32_t ground = Driver::PixelAt(m_window, 70, 11);
    EXPECT_EQ(ground, 0xFF000080u) << "the ground colour";
    int lettered = 0;
    for (int y = 0; y < 23; ++y)
    {
        for (int x = 0; x < 60; ++x)
        {
            const std::uint32_t pixel = Driver::PixelAt(m_window, x, y);
            // Between ground and ink only: no red ever, green where the letters are.
            EXPECT_EQ(pixel & 0xFF0000u, 0u) << x << "," << y;
            lettered += (pixel & 0xFF00u) > 0x8000u ? 1 : 0;
        }
    }
    EXPECT_GT(lettered, 20) << "the letters in the text colour";
    Send<void>(m_field, F("setStringValue:"), Foundation::ConstantString(""));
    Send<void>(m_field, F("selectText:"), static_cast<Object*>(nullptr));
    Driver::Pump();
    EXPECT_EQ(Driver::PixelAt(m_window, 3, 11) & 0xFFFFFFu, 0x00FF00u) << "the caret in the text colour";
}

TEST_F(TextFields, AClickPutsTheCaretAtTheClickedCharacterAndADragSelects)
{
    Send<void>(m_field, F("setStringValue:"), Foundation::ConstantString("hello world"));
    // Content column of the boundary after the first n characters.
    auto boundary = [](const char* prefix) {
        return static_cast<int>(ControlLook::kTextInset + ControlLook::TextWidth(prefix, nullptr));
    };
    struct SCase
    {
        int x;
        const char* expected;
    };
    const SCase cases[] = {
        {boundary("hel") + 1, "helXlo world"},
        {boundary("hello ") + 1, "hello Xworld"},
        {boundary("hello w") - 1, "hello wXorld"},
        {0, "Xhello world"},
        {74, "hello worldX"},
    };
    for (const SCase& c : cases)
    {
        Send<void>(m_field, F("setStringValue:"), Foundation::ConstantString("hello world"));
        Driver::Click(m_window, c.x, 11);
        Driver::Type(m_window, "X");
        EXPECT_EQ(Text(), c.expected) << "click at " << c.x;
        Driver::Click(m_window, 10, 90);
    }

    Send<void>(m_field, F("setStringValue:"), Foundation::ConstantString("hello world"));
    const CGFloat hello = static_cast<CGFloat>(boundary("hello") + 1);
    PressAndDrag(m_window, NSPoint{1, 11}, {NSPoint{static_cast<CGFloat>(boundary("hel")), 11}, NSPoint{hello, 11}});
    Driver::Type(m_window, "J");
    EXPECT_EQ(Text(), "J world") << "the drag selected \"hello\"";
}

// Measures 7 pixels a character and no width for the accent U+0301 while it lives, and counts the bytes
// handed to the layout.
class CAccentMeasurer final : public Platform::Graphics::ITextMeasurer
{
public:
    CAccentMeasurer() : m_previous(Platform::Graphics::SetTextMeasurer(this)) {}
    ~CAccentMeasurer() override { Platform::Graphics::SetTextMeasurer(m_previous); }
    CAccentMeasurer(const CAccentMeasurer&) = delete;
    CAccentMeasurer& operator=(const CAccentMeasurer&) = delete;

    Platform::Graphics::TextMetrics Measure(const char* text, const Platform::Graphics::Font*) override
    {
        const std::string line(text);
        handedBytes += line.size();
        double width = 0.0;
        for (std::size_t i = 0; i < line.size(); ++i)
        {
            if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80 && line.compare(i, 2, "\xCC\x81") != 0)
                width += 7.0;
        }
        return {width, 9.0, 3.0, {0.0, -3.0, width, 12.0}};
    }

    std::size_t handedBytes = 0;

private:
    Platform::Graphics::ITextMeasurer* m_previous;
};

// A field of one letter with 20,000 accents and another letter draws the head that one line lays out;
// a click finds its character among the characters of that head, each measured once, not among every
// prefix of the whole text.
TEST_F(TextFields, AClickInAFieldOfAHugeClusterMeasuresTheHeadItDraws)
{
    CAccentMeasurer measurer;
    std::string accents;
    for (int i = 0; i < 20000; ++i)
        accents += "\xCC\x81";
    const struct
    {
        int x;
        std::string expected;
    } cases[] = {
        {static_cast<int>(ControlLook::kTextInset) + 10, "a" + accents + "Xb"},
        {74, "a" + accents + "bX"},
    };
    for (const auto& c : cases)
    {
        Object* text = Foundation::MakeString(("a" + accents + "b").c_str());
        Send<void>(m_field, F("setStringValue:"), text);
        Release(text);
        measurer.handedBytes = 0;
        Driver::Click(m_window, c.x, 11);
        EXPECT_LT(measurer.handedBytes, 100000u) << "click at " << c.x;
        Driver::Type(m_window, "X");
        EXPECT_EQ(Text(), c.expected) << "click at " << c.x;
        Driver::Click(m_window, 10, 90);
    }
}

// A line of equal glyphs, each of a width that is no whole number of pixels, drawn light on dark:
// each stands one glyph's width from the one before, where the caret between them goes, at the sizes
// a skin's 11 and 12 become and a larger one. Glyphs snapped to whole pixels each stand up to half a
// pixel off, so the gaps between letters vary by up to a pixel. The glyph is a left half block: its
// ink is a rectangle whose edges the partly covered columns give exactly.
TEST_F(TextFields, EqualGlyphsStandEquallyFarApart)
{
    const CAutoreleaseScope pool;
    Send<void>(m_field, F("setBordered:"), static_cast<signed char>(NO));
    Send<void>(m_field, F("setTextColor:"), NSColorClass::colorWithCalibratedRed(1.0f, 1.0f, 1.0f, 1.0f));
    Send<void>(m_field, F("setBackgroundColor:"), NSColorClass::colorWithCalibratedRed(0.0f, 0.0f, 0.0f, 1.0f));
    constexpr int kGlyphs = 8;
    std::string line;
    for (int i = 0; i < kGlyphs; ++i)
        line += "\xE2\x96\x8C";
    Send<void>(m_field, F("setStringValue:"), Foundation::ConstantString(line.c_str()));
    for (const double size : {8.25, 9.0, 10.5})
    {
        SCOPED_TRACE(size);
        Platform::Graphics::Font* font = Platform::Graphics::CreateFont("DejaVu Sans", size);
        ASSERT_NE(font, nullptr);
        Send<void>(m_field, F("setFont:"), static_cast<Object*>(font));
        const double width = ControlLook::TextWidth(line, font) / kGlyphs;
        Release(font);
        Send<void>(m_field, F("setNeedsDisplay:"), static_cast<signed char>(YES));
        Driver::Pump();

        // The ink of each column of the field, and the runs of inked columns: one glyph each.
        std::vector<double> ink(75, 0.0);
        for (int x = 0; x < 75; ++x)
        {
            for (int y = 0; y < 23; ++y)
                ink[static_cast<size_t>(x)] += static_cast<double>((Driver::PixelAt(m_window, x, y) >> 8) & 0xFFu);
        }
        std::vector<double> centres;
        for (size_t x = 0; x < ink.size();)
        {
            if (ink[x] == 0.0)
            {
                ++x;
                continue;
            }
            size_t last = x;
            double full = 0.0;
            for (; last + 1 < ink.size() && ink[last + 1] > 0.0; ++last)
                full = std::max(full, ink[last]);
            ASSERT_GT(last, x + 1) << "a glyph wider than two pixels holds a column all in it";
            const double left = static_cast<double>(x) + 1.0 - ink[x] / full;
            const double right = static_cast<double>(last) + ink[last] / full;
            centres.push_back((left + right) / 2.0);
            x = last + 1;
        }
        ASSERT_EQ(centres.size(), static_cast<size_t>(kGlyphs));
        for (size_t i = 0; i + 1 < centres.size(); ++i)
            EXPECT_NEAR(centres[i + 1] - centres[i], width, 0.05) << "between glyphs " << i << " and " << i + 1;
    }
}
