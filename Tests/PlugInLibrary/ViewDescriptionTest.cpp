/*
 * Checks the way from a dialog item's text to a working plug-in view: the scan into tokens, the
 * table of words behind it, the views configured from the parsed lists, and the colours, patterns
 * and lines of plate views. The fixture writes a resource file and registers the words before each
 * test, then checks that handles and pixel patterns are back at their starting counts. Parser
 * tests compare token lists rendered as text; view tests go through CreateViewFromItem or build a
 * CCustomView directly. The last test does without the fixture, because it needs a word table that
 * is still empty.
 */
#include "PlugInLibrary/CControlView.h"
#include "PlugInLibrary/CCustomView.h"
#include "PlugInLibrary/CDialControlEditor.h"
#include "PlugInLibrary/CItemListView.h"
#include "PlugInLibrary/CMacControlView.h"
#include "PlugInLibrary/CPictureView.h"
#include "PlugInLibrary/CRadioGroupControlEditor.h"
#include "PlugInLibrary/CScrollControlView.h"
#include "PlugInLibrary/CSliderControlEditor.h"
#include "PlugInLibrary/CStaticTextView.h"
#include "PlugInLibrary/CTextControlEditor.h"
#include "PlugInLibrary/CTextPopupControlEditor.h"
#include "PlugInLibrary/CViewPopupControlEditor.h"
#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/CViewDescriptionParser.h"
#include "PlugInLibrary/DialogItem.h"
#include "PlugInLibrary/LibraryState.h"
#include "PlugInLibrary/PlugInLibraryLoadTimeRows.h"
#include "PlugInLibrary/ViewTypes.h"
#include "Orvak/Runtime/ModuleStartup.h"
#include "Platform/Carbon/MemoryManager.h"
#include "Platform/Carbon/QuickDraw.h"
#include "Platform/Carbon/ResourceManager.h"
#include "Platform/Carbon/ResourceStrings.h"
#include "Platform/CoreFoundation/CFBundle.h"
#include "PlugInLibrary/TestPlugInBundle.h"
#include "Support/CarbonPrinting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

namespace
{
using Platform::Carbon::SResource;

constexpr ResType kVersion = 0x76657273; // 'vers'

// A length byte, then the characters, with no terminator: "abc" gives 3, 'a', 'b', 'c'. The length
// is cut to one byte, so the text may have at most 255 characters.
std::vector<uint8_t> PString(const std::string& text)
{
    // Each byte starts out as the length; the copy then overwrites all but the first.
    std::vector<uint8_t> bytes(text.size() + 1, static_cast<uint8_t>(text.size()));
    std::copy(text.begin(), text.end(), bytes.begin() + 1);
    return bytes;
}

// A 16-bit count in the machine's own byte order, then the strings end to end, each behind its
// length byte.
std::vector<uint8_t> StringList(const std::vector<std::string>& strings)
{
    const auto count = static_cast<int16_t>(strings.size());
    std::vector<uint8_t> bytes(2);
    std::memcpy(bytes.data(), &count, 2);
    for (const std::string& text : strings)
    {
        const std::vector<uint8_t> string = PString(text);
        bytes.insert(bytes.end(), string.begin(), string.end());
    }
    return bytes;
}

// Six fixed bytes, then the short and the long text with their length bytes, so the short text's
// length sits at offset 6. The damaged versions further down rely on that offset.
std::vector<uint8_t> Version(const std::string& shortText, const std::string& longText)
{
    std::vector<uint8_t> bytes = {1, 2, 0x80, 0, 0, 0};
    for (const std::string& text : {shortText, longText})
    {
        const std::vector<uint8_t> string = PString(text);
        bytes.insert(bytes.end(), string.begin(), string.end());
    }
    return bytes;
}

// Follows the next chain and puts commas between tokens. A list token renders its own chain by
// recursion and wraps it in parentheses, so nesting stays visible: "(int 1, (int 2))". A null
// token gives an empty string.
std::string Render(const SViewToken* token)
{
    std::ostringstream out;
    for (bool first = true; token != nullptr; token = token->next, first = false)
    {
        if (!first)
            out << ", ";
        switch (token->kind)
        {
        case kViewTokenMark: out << "!"; break;
        case kViewTokenCharacter: out << "char " << token->value.number; break;
        case kViewTokenCode:
        {
            // The four characters come out from the high byte down: 0x6D61696E prints as "main".
            const auto code = static_cast<uint32_t>(token->value.number);
            out << "code " << char(code >> 24) << char(code >> 16) << char(code >> 8) << char(code);
            break;
        }
        case kViewTokenAttribute: out << "attr " << token->value.number; break;
        case kViewTokenViewType: out << "type"; break;
        case kViewTokenFunction: out << "fn " << token->value.number; break;
        case kViewTokenString:
        {
            out << "str \"";
            // Byte 0 is the length, so the characters run from 1 up to and including it. A byte
            // outside printable ASCII shows as a backslash and its decimal value, which is why a
            // tab appears as \9 in the expected texts.
            for (int i = 1; i <= token->value.string[0]; ++i)
            {
                const unsigned char c = token->value.string[i];
                if (c >= ' ' && c < 127)
                    out << c;
                else
                    out << "\\" << int(c);
            }
            out << "\"";
            break;
        }
        case kViewTokenInteger: out << "int " << token->value.number; break;
        case kViewTokenReal: out << "real " << token->value.real; break;
        case kViewTokenList: out << "(" << Render(token->value.list) << ")"; break;
        default: out << "?"; break;
        }
    }
    return out.str();
}

// The item reads the text in place: the string must outlive it.
SDialogItem Item(const std::string& text, uint8_t type = 7, Rect rect = Rect{10, 20, 40, 120})
{
    SDialogItem item;
    item.rect = rect;
    item.type = type;
    item.data = reinterpret_cast<const unsigned char*>(text.data());
    // The length has one byte, so a description can carry at most 255 characters. A longer text
    // would be cut to its length modulo 256.
    item.dataLength = static_cast<uint8_t>(text.size());
    return item;
}

// An owner that reports a highlight, as a control view does.
class CHighlightOwner final : public CPlugInView
{
public:
    bool IsHighlighted() override { return highlighted; }
    // The parameter hides the field of the same name, hence the this-> in the body. The text
    // buffer gets only a terminator.
    void GetHighlight(int16_t* colour, int16_t* code, char* text) override
    {
        *colour = this->colour;
        *code = 1;
        *text = '\0';
    }
    bool highlighted = false;
    int16_t colour = 0;
};

// The plug-in's bundle with the plate patterns, a string list and a version; the word table filled.
class ViewDescriptions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The baselines are taken before the words are registered or any view exists, so whatever
        // a test leaves behind shows up as a difference in TearDown.
        m_handles = Platform::Carbon::CountLiveHandles();
        m_patterns = Platform::Carbon::CountLivePixPats();
        // getString numbers these from 1. Number 3 holds a backslash and a t, not a tab; numbers 4
        // and 5 lie on either side of the longest accepted length; number 6 holds an escape the
        // scanner refuses.
        m_strings = {"first", "second", "a\\tb", std::string(254, 'x'), std::string(253, 'y'), "bad \\q"};
        WriteResources(Version("1.2", "1.2, long"));
        ASSERT_TRUE(RegisterViewTypes());
    }
    void TearDown() override
    {
        UnregisterViewTypes();
        // Only a test that called Port has one to dispose of. The bundle itself is a member and
        // goes after TearDown, with the fixture.
        if (m_port != nullptr)
            Platform::Carbon::DisposeTestPort(m_port);
        EXPECT_EQ(Platform::Carbon::CountLiveHandles(), m_handles) << "every resource is released";
        EXPECT_EQ(Platform::Carbon::CountLivePixPats(), m_patterns) << "the plate patterns go with their views";
    }
    // Patterns and strings are the same at each call, so two calls differ in the version resource
    // alone.
    void WriteResources(const std::vector<uint8_t>& version)
    {
        m_bundle.Write({{Platform::Carbon::kPixPatType, 1001, "", {1, 1}},
                   {Platform::Carbon::kPixPatType, 1002, "", {2, 2}},
                   {Platform::Carbon::kStringListType, 128, "", StringList(m_strings)},
                   {kVersion, 1, "", version}});
    }
    // "invalid", or the attribute lists of a valid description.
    static std::string Parse(const std::string& text)
    {
        const SDialogItem item = Item(text);
        auto description = std::make_unique<SViewDescription>();
        // The description points at the item, and the item at the text. All of them live until
        // Render has turned the tokens into a string of its own.
        description->item = &item;
        if (!CViewDescriptionParser::Parse(*description))
            return "invalid";
        return Render(description->remainingLists);
    }
    // Made at the first call and kept for the rest of the test. The rectangle reads top, left,
    // bottom, right, so the port is 200 high and 300 wide.
    GrafPtr Port()
    {
        if (m_port == nullptr)
            m_port = Platform::Carbon::NewTestPort(Rect{0, 0, 200, 300});
        return m_port;
    }

private:
    OrvakTest::CTestPlugInBundle m_bundle;
    std::vector<std::string> m_strings;
    GrafPtr m_port = nullptr;
    int m_handles = 0;
    int m_patterns = 0;
};
} // namespace

// Round and square brackets both group, blanks and commas separate, and words are matched with
// their case. A quoted character gives 0 when empty, its value when single and a code when four
// long; two, three or five characters are refused. Integers keep their low 32 bits: 4294967297 is
// 2^32 + 1 and gives 1, and 0xffffffff gives -1. Only a lower-case x opens a hexadecimal number,
// so 0X1 gives 0, as does 0x without digits. A minus may stand apart from its number.
TEST_F(ViewDescriptions, GrammarTokensAndNumbers)
{
    const struct
    {
        const char* text;
        const char* lists;
    } cases[] = {
        {"!Background(('main' plate 3))", "(code main, attr 8, int 3)"},
        {"!Background[('main')\t['abcd',inversePlate]]", "(code main), (code abcd, attr 12)"},
        {"!Background()", "invalid"},
        {"!Background", "invalid"},
        {"Background(('main'))", "invalid"},
        {"!Background(('main') 3)", "invalid"},
        {"!Background(('main')) )", "invalid"},
        {"!Background(('main')", "invalid"},
        {"!Backdrop(('main'))", "invalid"}, // no such type
        {"!background(('main'))", "invalid"},
        // A word the table does not hold ends the scan: harmless only before a closer.
        {"!Background(('main' bogus))", "(code main)"},
        {"!Background(('main' bogus 3))", "invalid"},
        {"!Background(('main' - 12, 0x, 1.5, 0X1))", "(code main, int -12, int 0, real 1.5, int 0)"},
        {"!Background(('main' 0x1F -0x10 0xffffffff 4294967297 0x100000001 -2147483648 .25 -1.5 7.))",
         "(code main, int 31, int -16, int -1, int 1, int 1, int -2147483648, real 0.25, real -1.5, real 7)"},
        {"!Background(('main' - x))", "invalid"},
        {"!Background(('main' -))", "invalid"},
        {"!Background(('main' '' 'a' '\\n' '\\''))", "(code main, char 0, char 97, char 10, char 39)"},
        {"!Background(('mai'))", "invalid"},
        {"!Background(('ab'))", "invalid"},
        {"!Background(('abcde'))", "invalid"},
        {"!Background(('main))", "invalid"},
        {"!Background(('main' \"a\\tb\\\\\" \"\"))", "(code main, str \"a\\9b\\\", str \"\")"},
        {"!Background(('main' \"a\\qb\"))", "invalid"},
        {"!Background(('main' \"ab))", "invalid"},
        {"!Background(('main' ! (1 (2))))", "(code main, !, (int 1, (int 2)))"},
        {"!Background(('main' $))", "invalid"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Parse(c.text), c.lists) << c.text;
}

// getString takes a list ID and a number, and its result stands as one string token where the call
// stood, also inside a nested list. A list or number that does not exist gives an empty string,
// while a missing argument list, a missing number or an argument of the wrong kind makes the whole
// description invalid. The string found passes through the same escape rules as a quoted one, so
// its contents can invalidate the description too.
TEST_F(ViewDescriptions, FunctionWordsReadThePlugInsResources)
{
    const struct
    {
        const char* text;
        const char* lists;
    } cases[] = {
        {"!Background(('main' getString(128 2)))", "(code main, str \"second\")"},
        {"!Background(('main' (1 getString[128, 1] 2)))", "(code main, (int 1, str \"first\", int 2))"},
        {"!Background(('main' getString(128 3)))", "(code main, str \"a\\9b\")"}, // escapes apply
        {"!Background(('main' getString(128 9)))", "(code main, str \"\")"},
        {"!Background(('main' getString(129 1)))", "(code main, str \"\")"},
        {"!Background(('main' getString(128 70000)))", "(code main, str \"\")"},
        {"!Background(('main' getString(128 5)))", nullptr}, // 253 characters: accepted
        {"!Background(('main' getString(128 4)))", "invalid"}, // 254 characters
        {"!Background(('main' getString(128 6)))", "invalid"},
        {"!Background(('main' getString(128)))", "invalid"},
        {"!Background(('main' getString(\"128\" 1)))", "invalid"},
        {"!Background(('main' getString))", "invalid"},
        {"!Background(('main' shortVersion longVersion))", "(code main, str \"1.2\", str \"1.2, long\")"},
        {"!Background(('main' getList(1)))", "invalid"},
    };
    for (const auto& c : cases)
    {
        const std::string lists = Parse(c.text);
        // A null expectation marks the row for string 5, whose 253 characters are built here and
        // not spelled out in the table.
        const std::string expected =
            c.lists != nullptr ? c.lists : "(code main, str \"" + std::string(253, 'y') + "\")";
        EXPECT_EQ(lists, expected) << c.text;
    }

    // A damaged or short version resource reads as empty, never past its end.
    const struct
    {
        // Offset 6 holds the short text's length. The first row ends before it; the second
        // promises 9 characters and has one; the third has a whole short text and nothing after
        // it; the fourth promises 3 characters of long text and has one. A text that is cut off
        // reads as empty and not as its remaining part.
        std::vector<uint8_t> version;
        const char* lists;
    } versions[] = {
        {{1, 2, 3, 4, 5, 6}, "(code main, str \"\", str \"\")"},
        {{1, 2, 3, 4, 5, 6, 9, 'a'}, "(code main, str \"\", str \"\")"},
        {{1, 2, 3, 4, 5, 6, 1, 'a'}, "(code main, str \"a\", str \"\")"},
        {{1, 2, 3, 4, 5, 6, 1, 'a', 3, 'b'}, "(code main, str \"a\", str \"\")"},
    };
    for (const auto& v : versions)
    {
        // The bundle stays the same while its file changes, so a version text remembered from an
        // earlier parse would fail here.
        WriteResources(v.version);
        EXPECT_EQ(Parse("!Background(('main' shortVersion longVersion))"), v.lists);
    }
}

TEST_F(ViewDescriptions, AnExhaustedArenaFailsTheScan)
{
    // 255 marks are the most that an item's one-byte length can describe, and each mark is a token
    // of its own.
    const std::string marks(255, '!');
    const SDialogItem item = Item(marks);
    auto description = std::make_unique<SViewDescription>();
    description->item = &item;
    // ScanToken is called here without Parse, so the bounds of the scan have to be set by hand.
    description->position = item.data;
    description->end = item.data + item.dataLength;
    try
    {
        // The body is empty because the call does all the work. The loop is meant to end by the
        // exception; a false result leads to the failure below.
        while (CViewDescriptionParser::ScanToken(*description))
        {
        }
        ADD_FAILURE() << "255 tokens do not fit";
    }
    catch (const CDAEError& error)
    {
        EXPECT_EQ(error.GetCode(), -7053);
    }
    // The throw must come before the arena's count passes its size, not after.
    EXPECT_LE(description->arenaUsed, SViewDescription::kArenaSize);
    // Through Parse the same exhaustion comes back as a refusal and not as an exception. The text
    // has 20 + 230 + 2 = 252 characters, so the item's length byte still holds it whole.
    EXPECT_EQ(Parse("!Background(('main' " + std::string(230, '!') + "))"), "invalid");
}

TEST_F(ViewDescriptions, ItemsBecomeConfiguredViewsOrFallBack)
{
    bool made = false;
    const std::string text = "!Background(('main' plate 3))";
    SDialogItem item = Item(text);
    // The caller owns the view that comes back, hence the unique_ptr.
    std::unique_ptr<CPlugInView> view(CreateViewFromItem(&item, &made));
    ASSERT_TRUE(made);
    auto* custom = dynamic_cast<CCustomView*>(view.get());
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->GetID(), 0x6D61696Eu); // 'main'
    EXPECT_TRUE(custom->IsPlate());
    EXPECT_FALSE(custom->IsInversePlate());
    EXPECT_EQ(custom->GetColourScheme(), 3) << "green";
    EXPECT_TRUE(custom->IsEnabled());
    Rect frame;
    custom->GetRect(&frame);
    EXPECT_EQ(frame, item.rect);

    // The disabled flag shares a byte with the item type. It must not keep the item from being
    // recognised: the view is still made, only not enabled.
    item.type = 7 | kDialogItemDisabled;
    view.reset(CreateViewFromItem(&item, &made));
    ASSERT_TRUE(made);
    EXPECT_FALSE(view->IsEnabled());

    // These fail at different stages. A string inside a list passes the parser, as the grammar
    // test shows, so the first is refused when the view is configured; 'mai' has three characters
    // and does not get past the parser. The caller sees the same result for both.
    for (const char* fallback : {"!Background(('main' \"text\"))", "!Background((3))", "!Background(())",
                                 "!Background(('mai' plate))", "plain text"})
    {
        const std::string bad = fallback;
        SDialogItem badItem = Item(bad);
        // Set to true first, so the check below proves that the call itself clears the flag.
        made = true;
        EXPECT_EQ(CreateViewFromItem(&badItem, &made), nullptr) << fallback;
        EXPECT_FALSE(made) << fallback;
    }

    // Each Configure takes one list; a class that asks for one more is refused.
    const std::string oneList = "!Background(('abcd'))";
    const SDialogItem one = Item(oneList);
    auto description = std::make_unique<SViewDescription>();
    description->item = &one;
    ASSERT_TRUE(CViewDescriptionParser::Parse(*description));
    CCustomView second;
    second.Configure(*description);
    EXPECT_EQ(second.GetID(), 0x61626364u);
    try
    {
        // Called directly, Configure lets the error out with its code, where CreateViewFromItem
        // answers null.
        second.Configure(*description);
        ADD_FAILURE() << "no list left";
    }
    catch (const CDAEError& error)
    {
        EXPECT_EQ(error.GetCode(), -7053);
    }
}

// The two patterns are loaded once and shared: the first view brings the count up by 2, the second
// adds nothing, and they are released only when the last holder goes. Index 0 is resource 1001 and
// index 1 is resource 1002.
TEST_F(ViewDescriptions, PlatePatternsAreSharedByTheirHolders)
{
    const int before = Platform::Carbon::CountLivePixPats();
    auto first = std::make_unique<CCustomView>();
    EXPECT_EQ(Platform::Carbon::DescribePixPat(CCustomView::GetSharedPlatePattern(0)), "ppat 1001");
    EXPECT_EQ(Platform::Carbon::DescribePixPat(CCustomView::GetSharedPlatePattern(1)), "ppat 1002");
    auto second = std::make_unique<CCustomView>();
    EXPECT_EQ(Platform::Carbon::CountLivePixPats(), before + 2);
    first.reset();
    EXPECT_EQ(Platform::Carbon::CountLivePixPats(), before + 2);
    second.reset();
    EXPECT_EQ(Platform::Carbon::CountLivePixPats(), before);
    EXPECT_EQ(CCustomView::GetSharedPlatePattern(0), nullptr);

    // Made before the plug-in's resources can be read, a view holds the patterns once Configure loads
    // them, so that they still go with it.
    CFBundleRef bundle = GetLibraryBundle();
    // With no library bundle the constructor has nowhere to load from, so the shared patterns stay
    // null. The bundle is put back before Configure, which then has to load them.
    SetLibraryBundle(nullptr);
    auto early = std::make_unique<CCustomView>();
    EXPECT_EQ(CCustomView::GetSharedPlatePattern(0), nullptr);
    SetLibraryBundle(bundle);
    const std::string text = "!Background(('main' plate))";
    const SDialogItem item = Item(text);
    auto description = std::make_unique<SViewDescription>();
    description->item = &item;
    ASSERT_TRUE(CViewDescriptionParser::Parse(*description));
    early->Configure(*description);
    EXPECT_EQ(Platform::Carbon::CountLivePixPats(), before + 2);
    EXPECT_EQ(Platform::Carbon::DescribePixPat(early->GetBackPattern()), "ppat 1001");
    early.reset();
    EXPECT_EQ(Platform::Carbon::CountLivePixPats(), before);
}

TEST_F(ViewDescriptions, PlateSchemesFollowHiliteAndHighlight)
{
    CHighlightOwner owner;
    // Not deleted here, since the owner takes it over. A plate that outlived its owner would keep
    // the patterns alive and fail the count in TearDown.
    auto* plate = new CCustomView;
    owner.AddSubview(plate, false);
    plate->SetPlate(true, 4, 0);

    // Hilite wins over the owner's highlight: the second row has both and gives 1. With the
    // highlight alone, colours 0, 1, 2 and 3 give schemes 2, 5, 3 and 6, while 4 and -1 leave the
    // plate its own scheme, 4. With neither, the plate's own scheme holds as well.
    const struct
    {
        bool hilited;
        bool highlighted;
        int16_t colour;
        int16_t scheme;
    } cases[] = {
        {false, false, 0, 4}, {true, true, 0, 1}, {false, true, 0, 2}, {false, true, 1, 5},
        {false, true, 2, 3},  {false, true, 3, 6}, {false, true, 4, 4}, {false, true, -1, 4},
    };
    for (const auto& c : cases)
    {
        plate->SetHilite(c.hilited);
        owner.highlighted = c.highlighted;
        owner.colour = c.colour;
        EXPECT_EQ(plate->GetPlateScheme(), c.scheme) << c.hilited << c.highlighted << c.colour;
    }

    // The face colour is the back colour of a plate; the pattern follows the view's own scheme.
    owner.highlighted = false;
    plate->SetHilite(false);
    RGBColor colour;
    plate->GetBackColor(&colour);
    // Entry 2 of a scheme is the face, the colour that the drawing test expects to be set first.
    EXPECT_EQ(colour, CCustomView::GetSchemeColours(4)[2]);
    EXPECT_EQ(Platform::Carbon::DescribePixPat(plate->GetBackPattern()), "ppat 1002");
    // Scheme 0 takes the first shared pattern, where scheme 4 above took the second.
    plate->SetPlate(true, 0, 0);
    EXPECT_EQ(Platform::Carbon::DescribePixPat(plate->GetBackPattern()), "ppat 1001");
    plate->SetPlate(false, 0, 0);
    const RGBColor ownerColour{1, 2, 3};
    owner.SetBackColor(&ownerColour);
    plate->GetBackColor(&colour);
    EXPECT_EQ(colour, ownerColour) << "not a plate: the owner's";
    EXPECT_EQ(plate->GetBackPattern(), nullptr);

    // Schemes outside the table read as scheme 0.
    for (int16_t scheme : {int16_t{7}, int16_t{-1}, int16_t{32767}})
        EXPECT_EQ(CCustomView::GetSchemeColours(scheme), CCustomView::GetSchemeColours(0)) << scheme;
}

TEST_F(ViewDescriptions, PlatesDrawTheirFaceThenLightToDarkLines)
{
    GrafPtr port = Port();
    // A colour found in no expected scheme entry by position, but expected last in each case:
    // after drawing, the plate must put back the fore colour it found in the port.
    const RGBColor portColour{0x1234, 0x5678, 0x9ABC};
    RGBForeColor(&portColour);
    // The item's frame is 10, 20, 40, 120. A raised face leaves 2 pixels at the top and left and 3
    // at the bottom and right; an inverse one swaps these, which moves the face by one pixel each
    // way. The order lists indexes into the scheme's colours: the face first, then the line
    // colours, which the inverse plate runs through backwards.
    const struct
    {
        bool inverse;
        int16_t scheme;
        int16_t grips;
        Rect face;
        std::vector<int> order;
        // Grips add lines but no colour changes, so the order stays as it is. The horizontal ones
        // make 12 + 32 = 44 lines, both kinds together 12 + 156 = 168.
        size_t lines;
    } cases[] = {
        {false, 3, 0, Rect{12, 22, 37, 117}, {2, 0, 1, 3, 4, 5}, 12},
        {true, 3, 0, Rect{13, 23, 38, 118}, {2, 5, 4, 3, 1, 0}, 12},
        {false, 9, 0, Rect{12, 22, 37, 117}, {2, 0, 1, 3, 4, 5}, 12}, // drawn as scheme 0
        // Inside the frame inset by 3 (24 x 94): 8 horizontal and 31 vertical ridges, 4 lines each.
        {false, 0, CCustomView::kHorizontalGrips, Rect{12, 22, 37, 117}, {2, 0, 1, 3, 4, 5}, 12 + 8 * 4},
        {false, 0, 3, Rect{12, 22, 37, 117}, {2, 0, 1, 3, 4, 5}, 12 + 39 * 4},
    };
    for (const auto& c : cases)
    {
        const std::string text = c.inverse ? "!Background(('main' inversePlate))" : "!Background(('main' plate))";
        const SDialogItem item = Item(text);
        bool made = false;
        std::unique_ptr<CPlugInView> view(CreateViewFromItem(&item, &made));
        ASSERT_TRUE(made);
        auto& plate = dynamic_cast<CCustomView&>(*view);
        plate.SetPort(port);
        // Cleared after the port is set, so the record holds only what SetPlate draws.
        Platform::Carbon::ClearDrawCalls(port);
        plate.SetPlate(true, c.scheme, c.grips); // redraws at once: it has a port

        const RGBColor* colours = CCustomView::GetSchemeColours(c.scheme);
        std::vector<RGBColor> set;
        size_t lines = 0;
        // The sequence of fore colours has to match exactly, lines are only counted, and each
        // paint call has to cover the face and nothing else.
        for (const Platform::Carbon::SDrawCall& call : Platform::Carbon::GetDrawCalls(port))
        {
            if (call.what == "fore colour")
            {
                set.push_back(call.colour);
            }
            else if (call.what == "line")
            {
                ++lines;
            }
            else if (call.what == "paint")
            {
                EXPECT_EQ(call.rect, c.face);
            }
        }
        std::vector<RGBColor> expected;
        for (int index : c.order)
            expected.push_back(colours[index]);
        expected.push_back(portColour);
        EXPECT_EQ(set, expected) << c.inverse << " " << c.scheme;
        EXPECT_EQ(lines, c.lines) << c.grips;
    }
}

TEST_F(ViewDescriptions, ABackgroundViewThatIsNoPlateErasesAtTheRoot)
{
    GrafPtr port = Port();
    CCustomView root;
    const Rect frame{0, 0, 100, 100};
    root.SetRect(&frame);
    const RGBColor colour{0xAAAA, 0, 0};
    root.SetBackColor(&colour);
    root.SetPort(port);
    Platform::Carbon::ClearDrawCalls(port);
    // The area reaches beyond the view's 100 by 100 frame. The erase must keep to the overlap,
    // which runs from 50, 50 to 100, 100.
    const Rect area{50, 50, 150, 150};
    root.Draw(&area);
    std::vector<Platform::Carbon::SDrawCall> erases;
    for (const Platform::Carbon::SDrawCall& call : Platform::Carbon::GetDrawCalls(port))
    {
        if (call.what == "erase")
            erases.push_back(call);
    }
    // Asserted and not just expected, because the lines below index the first entry.
    ASSERT_EQ(erases.size(), 1u);
    EXPECT_EQ(erases[0].rect, (Rect{50, 50, 100, 100}));
    EXPECT_EQ(erases[0].colour, colour);
    EXPECT_EQ(erases[0].pattern, "white");
}

TEST(PlugInLibraryLoadTimeRow, FillsAndEmptiesTheWordTable)
{
    // FindViewWord takes the characters and their count, with no length byte in front, so plain C
    // strings will do.
    const auto found = [](const char* word) {
        return FindViewWord(reinterpret_cast<const unsigned char*>(word), std::strlen(word)) != nullptr;
    };
    // This holds only while no earlier test in the same process has left its words behind, which
    // is why the fixture unregisters them in TearDown.
    ASSERT_FALSE(found("Background"));
    ASSERT_TRUE(Orvak::Runtime::StartModule({GetPlugInLibraryLoadTimeRows()}));
    for (const char* word : {"Background", "TextPopup", "left", "ASCII", "inversePlate", "getList", "longVersion"})
        EXPECT_TRUE(found(word)) << word;

    // Every view type makes its own class.
    const struct
    {
        const char* word;
        // A reference, since a type_info cannot be copied.
        const std::type_info& made;
    } types[] = {
        {"Background", typeid(CCustomView)},
        {"ItemList", typeid(CItemListView)},
        {"ProcessControl", typeid(CProcessControlView)},
        {"ScrollControl", typeid(CScrollControlView)},
        {"Slider", typeid(CSliderControlEditor)},
        {"Dial", typeid(CDialControlEditor)},
        {"TextEditor", typeid(CTextControlEditor)},
        {"RadioGroup", typeid(CRadioGroupControlEditor)},
        {"TextPopup", typeid(CTextPopupControlEditor)},
        {"Button", typeid(CButtonView)},
        {"CheckBox", typeid(CCheckBoxView)},
        {"RadioButton", typeid(CRadioButtonView)},
        {"StaticText", typeid(CStaticTextView)},
        {"Picture", typeid(CPictureView)},
        {"ViewPopup", typeid(CViewPopupControlEditor)},
    };
    for (const auto& type : types)
    {
        const SViewWord* entry = FindViewWord(reinterpret_cast<const unsigned char*>(type.word), std::strlen(type.word));
        ASSERT_NE(entry, nullptr) << type.word;
        // The kind tells how the entry's value is to be read: a creator for a view type, a number
        // for an attribute. It has to be settled before the creator is called.
        ASSERT_EQ(entry->kind, kViewTokenViewType) << type.word;
        std::unique_ptr<CPlugInView> view(entry->value.creator());
        // typeid compares the exact class; a dynamic_cast would also accept a class derived from
        // the expected one.
        EXPECT_EQ(typeid(*view), type.made) << type.word;
    }
    EXPECT_FALSE(found("Backdrop"));
    const SViewWord* plate = FindViewWord(reinterpret_cast<const unsigned char*>("plate"), 5);
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->kind, kViewTokenAttribute);
    // The same number that the grammar test shows as "attr 8" for this word.
    EXPECT_EQ(plate->value.number, 8);
    EXPECT_TRUE(Orvak::Runtime::StopModule());
    EXPECT_FALSE(found("Background"));
}
