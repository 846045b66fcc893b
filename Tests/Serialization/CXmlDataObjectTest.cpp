/*
 * Pins down the XML data object through its public calls: the exact text and file forms it writes,
 * which texts and files it loads or refuses, and how single items are read, replaced and removed.
 * Most tests write items, save them to text, load that into a second object and compare, while the
 * others feed hand-made documents. A refused load leaves the object without a root, so later reads
 * and writes on it fail too, and many tests check this. Several tests put files in one common
 * folder, so their file names must not clash in meaning.
 */
#include "Orvak/Serialization/CMemDataObject.h"
#include "Orvak/Serialization/CXmlDataObject.h"
#include "Orvak/Serialization/IDeSerialize.h"
#include "Orvak/Serialization/ISerialize.h"

#include "Serialization/SerializationTestTypes.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <locale.h>
#include <locale>
#include <memory>
#include <random>
#include <sstream>
#include <string>

using namespace Orvak::Serialization;

namespace
{
// The layout most tests use, in which an item's name becomes the tag of its element.
constexpr int kNamed = CXmlBaseDataObject::kNamedElements;
const char* const kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>";

// SaveToText hands over an array that the caller must release with delete[], hence the array form
// of unique_ptr. A failed save is recorded as a test failure and gives an empty string instead of
// a null pointer.
std::string SaveText(const CXmlDataObject& xml)
{
    char* text = nullptr;
    EXPECT_TRUE(xml.SaveToText(text));
    std::unique_ptr<char[]> owned(text);
    return text != nullptr ? text : "";
}

// The length is passed on, so embedded NULs reach the loader. For an empty string the length is 0,
// which makes the loader take the text up to its terminator; std::string supplies one, so the text
// still arrives as empty.
bool LoadText(CXmlDataObject& xml, const std::string& text)
{
    return xml.LoadFromText(text.data(), static_cast<int>(text.size()));
}

using SerializationTest::ReadText;

// The text an item was written as.
std::string ItemText(const CXmlDataObject& xml, const char* name)
{
    return ReadText(xml, name);
}

// Files made here stay after a test unless it removes them. Tests therefore overwrite or remove
// what an earlier run left, and "missing.xml" must not be created by any of them.
std::string TempPath(const char* name)
{
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "/tmp") + "/" + name;
}

// The smallest object with content: one int under "count", used wherever a nested element is
// needed.
struct SCount : ISerialize
{
    int count;
    explicit SCount(int value) : count(value) {}
    bool Serialize(IWriteDataStream& stream) const override { return stream.WriteInt("count", count); }
};

// The example document: a float, a string, a nested object and a data block.
void WriteExample(CXmlDataObject& xml)
{
    // The values are picked for a predictable text: 0.5 is exact in binary, the label holds
    // characters that must be escaped, and the three bytes "abc" become the Base64 text YWJj
    // without padding.
    EXPECT_TRUE(xml.WriteFloat("level", 0.5f));
    EXPECT_TRUE(xml.WriteString("label", "Main <out> & \"more\""));
    EXPECT_TRUE(xml.WriteObject("inner", SCount(3)));
    EXPECT_TRUE(xml.WriteData("blob", "abc", 3));
}

// Switches the calling thread's C locale and the process's C++ locale to one with a decimal comma,
// for the lifetime of the scope.
class CCommaLocale
{
public:
    CCommaLocale()
    {
        // The same locale goes by different names on different systems, so the first one that
        // opens is taken. If none does, m_locale stays null and nothing is switched.
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
        {
            m_locale = newlocale(LC_ALL_MASK, name, nullptr);
            if (m_locale != nullptr)
            {
                m_name = name;
                break;
            }
        }
        if (m_locale == nullptr)
            return;
        // uselocale affects the calling thread only and returns what was in use before, which the
        // destructor needs. The C++ global locale is switched as well, because newly made streams
        // take their number format from it.
        m_previous = uselocale(m_locale);
        m_previousGlobal = std::locale::global(std::locale(m_name));
    }

    ~CCommaLocale()
    {
        if (m_locale == nullptr)
            return;
        // Both locales are put back before the handle is released, since freeing a locale that a
        // thread still uses is undefined behaviour.
        std::locale::global(m_previousGlobal);
        uselocale(m_previous);
        freelocale(m_locale);
    }

    // Tests the effect rather than the handle: 0.5 must really print as "0,5". A locale that
    // opened but formats with a point would otherwise make the test pass without testing anything.
    bool IsActive() const
    {
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", 0.5);
        return m_locale != nullptr && std::strcmp(text, "0,5") == 0;
    }

private:
    // Null means that no locale was switched, and the destructor then has nothing to undo.
    locale_t m_locale = nullptr;
    locale_t m_previous = nullptr;
    std::string m_name;
    std::locale m_previousGlobal;
};

// Shared by two tests, one in the default locale and one under a decimal comma, so the same texts
// are demanded in both.
void ExpectNumberTexts()
{
    CXmlDataObject xml("Preset", kNamed);
    struct FloatCase
    {
        float value;
        const char* text;
    };
    // Floats are written with up to 11 significant digits in the manner of printf's %.11g. 0.1f is
    // really 0.100000001490116..., which gives 0.10000000149. 1e11f has 11 whole digits and stays
    // plain as 99999997952, while 1e12f would need 12 and switches to an exponent.
    const FloatCase floats[] = {
        {0.1f, "0.10000000149"}, {1e-5f, "9.9999997474e-06"}, {440.0f, "440"}, {0.5f, "0.5"},
        {-2.25f, "-2.25"},       {1e11f, "99999997952"},      {1e12f, "9.999999959e+11"}, {3e-5f, "2.9999999242e-05"}, {0.0f, "0"},
        {-0.0f, "0"},
    };
    for (const FloatCase& c : floats)
    {
        ASSERT_TRUE(xml.WriteFloat("v", c.value));
        EXPECT_EQ(ItemText(xml, "v"), c.text);
        float back = 0;
        EXPECT_TRUE(xml.ReadFloat("v", back));
        // Exact comparison is meant here: 11 digits are more than the 9 that identify a float. The
        // -0.0f case passes because it compares equal to the 0 read back.
        EXPECT_EQ(back, c.value) << c.text;
    }
    xml.WriteDouble("d", 0.1);
    // Doubles get 20 significant digits, which is why the binary error of 0.1 becomes visible as
    // the final 555.
    EXPECT_EQ(ItemText(xml, "d"), "0.10000000000000000555");
    xml.WriteDouble("d", -0.0);
    EXPECT_EQ(ItemText(xml, "d"), "0");
    xml.WriteInt("i", -3);
    EXPECT_EQ(ItemText(xml, "i"), "-3");
    xml.WriteInt("i", 1234567);
    EXPECT_EQ(ItemText(xml, "i"), "1234567");
    xml.WriteBool("b", true);
    EXPECT_EQ(ItemText(xml, "b"), "1");
    xml.WriteBool("b", false);
    EXPECT_EQ(ItemText(xml, "b"), "0");

    double d = 0;
    // Items carry only text in this layout, so one written as a string can be read as a number.
    xml.WriteString("t", "2.5");
    EXPECT_TRUE(xml.ReadDouble("t", d));
    EXPECT_EQ(d, 2.5);
    xml.WriteString("t", "2,5");
    EXPECT_TRUE(xml.ReadDouble("t", d));
    // Parsing stops at the comma and keeps the 2. Under a comma locale, a locale-dependent parser
    // would return 2.5 here, so this check matters most in the second run.
    EXPECT_EQ(d, 2.0) << "a comma is never a decimal point";
}
} // namespace

TEST(CXmlDataObject, TextFormIsTheDeclarationAndTheRootWithoutBreaks)
{
    CXmlDataObject xml("Preset", kNamed);
    // A root without content is closed in its own tag, with a blank before the slash.
    EXPECT_EQ(SaveText(xml), std::string(kDeclaration) + "<Preset />");
    WriteExample(xml);
    EXPECT_EQ(SaveText(xml), std::string(kDeclaration) +
                                 "<Preset><level>0.5</level><label>Main &lt;out&gt; &amp; &quot;more&quot;</label>"
                                 "<inner><count>3</count></inner><blob>YWJj</blob></Preset>");
}

TEST(CXmlDataObject, FileFormIndentsByFourBlanksPerLevel)
{
    CXmlDataObject xml("Preset", kNamed);
    WriteExample(xml);
    const std::string path = TempPath("example.xml");
    ASSERT_TRUE(xml.SaveToFile(path.c_str()));
    std::ifstream file(path, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    EXPECT_EQ(content.str(), std::string(kDeclaration) +
                                 "\n<Preset>\n"
                                 "    <level>0.5</level>\n"
                                 "    <label>Main &lt;out&gt; &amp; &quot;more&quot;</label>\n"
                                 "    <inner>\n"
                                 "        <count>3</count>\n"
                                 "    </inner>\n"
                                 "    <blob>YWJj</blob>\n"
                                 "</Preset>\n");

    // The root name given to the constructor does not have to match the file: a document with the
    // root Preset loads into an object made with "Other".
    CXmlDataObject loaded("Other", kNamed);
    ASSERT_TRUE(loaded.LoadFromFile(path.c_str()));
    EXPECT_EQ(ReadText(loaded, "label"), "Main <out> & \"more\"");
    EXPECT_FALSE(loaded.LoadFromFile(TempPath("missing.xml").c_str()));
    // The label was readable two lines earlier, so this shows that a failed load drops the
    // previous document instead of keeping it.
    EXPECT_FALSE(loaded.HasValue("label"));
    // Saving does not create missing folders.
    EXPECT_FALSE(xml.SaveToFile(TempPath("no/such/folder.xml").c_str()));
}

TEST(CXmlDataObject, FileLoadReadsLineBreaksOfAnyKindAndRefusesMalformedFiles)
{
    struct Case
    {
        const char* content;
        bool loads;
    };
    // A lone CR and a CR LF pair inside a text both count as one line break, so "a\rb\r\nc" reads
    // as "a\nb\nc". The refused contents are an unclosed root, a mismatched end tag and an empty
    // file.
    const Case cases[] = {
        {"<?xml version=\"1.0\"?>\r\n<Root>\r\n    <x>a\rb\r\nc</x>\r\n</Root>\r\n", true},
        {"<Root><x>a\nb\nc</x></Root>", true},
        {"<Root><x>1</x>", false},
        {"<Root><x>1</y></Root>", false},
        {"", false},
    };
    for (const Case& c : cases)
    {
        const std::string path = TempPath("case.xml");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the load opens it.
        std::ofstream(path, std::ios::binary) << c.content;
        CXmlDataObject xml("Preset", kNamed);
        ASSERT_EQ(xml.LoadFromFile(path.c_str()), c.loads) << c.content;
        // The write in the other branch fails because a refused load leaves no root to append to.
        if (c.loads)
            EXPECT_EQ(ReadText(xml, "x"), "a\nb\nc");
        else
            EXPECT_FALSE(xml.WriteInt("y", 1));
    }
}

TEST(CXmlDataObject, NumberTextsFollowTheCConventions)
{
    ExpectNumberTexts();
}

TEST(CXmlDataObject, NumberTextsIgnoreACommaDecimalLocale)
{
    // Must live for the whole test: leaving the scope, also by way of the skip, restores the
    // previous locales.
    CCommaLocale locale;
    if (!locale.IsActive())
        GTEST_SKIP() << "no locale with a decimal comma is installed (e.g. run: localedef -i de_DE -f UTF-8 de_DE.UTF-8)";
    ExpectNumberTexts();
}

// Bit for bit, but for the zeros: a negative zero is written "0", as a saved document never shows
// "-0", and reads back as 0.
TEST(CXmlDataObject, EveryFiniteFloatAndDoubleReadsBackExactly)
{
    CXmlDataObject xml("Preset", kNamed);
    auto checkFloat = [&xml](float value) {
        ASSERT_TRUE(xml.WriteFloat("v", value));
        // Starting from NaN catches a read that reports success without storing anything, because
        // no finite value has those bits.
        float back = std::numeric_limits<float>::quiet_NaN();
        ASSERT_TRUE(xml.ReadFloat("v", back)) << ItemText(xml, "v");
        // A negative zero compares equal to 0.0f, so this turns it into the positive zero the read
        // is expected to give.
        const float expected = value == 0.0f ? 0.0f : value;
        // The bytes are compared because == would treat 0 and -0 as the same. An assertion that
        // fails in here leaves only the lambda, so the loops below carry on with the next value.
        ASSERT_EQ(std::memcmp(&back, &expected, sizeof value), 0) << ItemText(xml, "v");
    };
    auto checkDouble = [&xml](double value) {
        ASSERT_TRUE(xml.WriteDouble("v", value));
        double back = std::numeric_limits<double>::quiet_NaN();
        ASSERT_TRUE(xml.ReadDouble("v", back)) << ItemText(xml, "v");
        const double expected = value == 0.0 ? 0.0 : value;
        ASSERT_EQ(std::memcmp(&back, &expected, sizeof value), 0) << ItemText(xml, "v");
    };

    using FL = std::numeric_limits<float>;
    using DL = std::numeric_limits<double>;
    // The edges cover the smallest normal and denormal values, the largest ones and values without
    // a short decimal form. 16777217 is 2^24 + 1, which a float cannot hold, so the literal is
    // already rounded when it gets here.
    for (float edge : {FL::min(), FL::max(), FL::lowest(), FL::denorm_min(), -FL::denorm_min(), FL::epsilon(),
                       -0.0f, 1.0f / 3.0f, 16777217.0f})
        checkFloat(edge);
    for (double edge : {DL::min(), DL::max(), DL::lowest(), DL::denorm_min(), DL::epsilon(), -0.0, 1.0 / 3.0})
        checkDouble(edge);

    // A spread over every exponent and mantissa of both signs.
    for (uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 65521)
    {
        float value;
        const auto pattern = static_cast<uint32_t>(bits);
        std::memcpy(&value, &pattern, sizeof value);
        // Infinities and NaNs are left out, as their texts do not read back as numbers.
        if (std::isfinite(value))
            checkFloat(value);
    }
    // A fixed seed gives the same patterns in each run, so a failure can be repeated.
    std::mt19937_64 random(20240601);
    for (int i = 0; i < 60000; ++i)
    {
        const uint64_t pattern = random();
        double value;
        std::memcpy(&value, &pattern, sizeof value);
        if (std::isfinite(value))
            checkDouble(value);
    }
}

TEST(CXmlDataObject, ReadsThatFindNoNumberFailAndKeepTheValue)
{
    CXmlDataObject xml("Preset", kNamed);
    xml.WriteString("empty", "");
    // Stores the text under "t" and returns that name, so that write and read fit in one
    // expression. The argument is evaluated before the read is called, hence each read sees the
    // new text.
    auto holds = [&xml](const char* text) {
        xml.WriteString("t", text);
        return "t";
    };

    // Non-finite values are written as the C library prints them, and read back as no number.
    float f = 7;
    double d = 7;
    xml.WriteFloat("nan", std::numeric_limits<float>::quiet_NaN());
    xml.WriteDouble("inf", -std::numeric_limits<double>::infinity());
    EXPECT_EQ(ItemText(xml, "inf"), "-inf");
    EXPECT_FALSE(xml.ReadFloat("nan", f));
    EXPECT_FALSE(xml.ReadDouble("inf", d));
    // "1e999" is well formed but too large even for a double, and it must fail rather than become
    // infinity.
    for (const char* text : {"abc", "", "   ", "-", ".", "1e999", "inf", "nan"})
    {
        EXPECT_FALSE(xml.ReadFloat(holds(text), f)) << text;
        EXPECT_FALSE(xml.ReadDouble(holds(text), d)) << text;
    }
    // Checked once after the loop: a failed read that had stored something would have replaced the
    // 7.
    EXPECT_EQ(f, 7);
    EXPECT_EQ(d, 7);

    int n = 7;
    // The last two texts are numbers outside the int range, the second by just one, and they must
    // be refused instead of wrapped or clamped.
    for (const char* text : {"abc", "", "   ", "-", "99999999999", "-2147483649"})
        EXPECT_FALSE(xml.ReadInt(holds(text), n)) << text;
    EXPECT_EQ(n, 7);
    bool b = true;
    // Only the texts "0" and "1" are seen to work as bools. The word "true" is refused, as is a
    // number such as 2.
    for (const char* text : {"abc", "", "2", "-1", "true"})
        EXPECT_FALSE(xml.ReadBool(holds(text), b)) << text;
    EXPECT_TRUE(b);
    EXPECT_FALSE(xml.ReadInt("empty", n));
    EXPECT_FALSE(xml.ReadFloat("missing", f));

    // A number followed by other text reads the number; a float text read as an int reads its whole
    // part.
    EXPECT_TRUE(xml.ReadInt(holds(" 12abc"), n));
    EXPECT_EQ(n, 12);
    xml.WriteFloat("half", 0.5f);
    EXPECT_TRUE(xml.ReadInt("half", n));
    EXPECT_EQ(n, 0);
    // The assignment yields b itself, so b is false when the read starts and the check below
    // proves that the read set it.
    EXPECT_TRUE(xml.ReadBool(holds("1"), b = false));
    EXPECT_TRUE(b);
}

TEST(CXmlDataObject, RewritingAnItemMovesItToTheEnd)
{
    CXmlDataObject xml("Preset", kNamed);
    xml.WriteInt("a", 1);
    xml.WriteInt("b", 2);
    xml.WriteString("a", "again");
    // A write first removes the item of that name and then appends the new one, whatever type
    // either has. Code that depends on the order of items must take this into account.
    EXPECT_EQ(SaveText(xml), std::string(kDeclaration) + "<Preset><b>2</b><a>again</a></Preset>");

    // With two children of one tag a read takes the first; a write replaces the first and appends, so
    // the next read finds the older second one.
    ASSERT_TRUE(LoadText(xml, "<Preset><x>1</x><x>2</x></Preset>"));
    int x = 0;
    EXPECT_TRUE(xml.ReadInt("x", x));
    EXPECT_EQ(x, 1);
    xml.WriteInt("x", 3);
    // Before the write the children are 1 and 2. The write removes 1 and appends 3, which leaves 2
    // and 3, and a read takes the first.
    EXPECT_TRUE(xml.ReadInt("x", x));
    EXPECT_EQ(x, 2);
    // Removing a name that is not there counts as success as long as the object has a root.
    EXPECT_TRUE(xml.RemoveValue("absent"));
}

TEST(CXmlDataObject, TextsKeepTheirBytesThroughTheTextForm)
{
    // These are bytes that a text form could easily alter: outer blanks, line breaks, invalid
    // UTF-8, a control character, and texts that look like references or markup themselves.
    // "&#x41;" has to come back as those six characters and not as "A".
    const char* texts[] = {"  padded  ", "tab\tand\r\nbreaks", "\xC3\xA9t\xC3\xA9", "stray \xC3 byte", "\xFF",
                           "&#x41; &amp;", "x\x01y", "]]>", "<![CDATA[x]]>"};
    CXmlDataObject xml("Preset", kNamed);
    int index = 0;
    for (const char* text : texts)
        xml.WriteString(("s" + std::to_string(index++)).c_str(), text);
    xml.WriteString("blanks", "   ");
    xml.WriteString("empty", "");
    // A null string is stored as an empty item, which the check further down reads back as "".
    xml.WriteString("null", nullptr);

    CXmlDataObject loaded("Preset", kNamed);
    ASSERT_TRUE(LoadText(loaded, SaveText(xml)));
    for (int i = 0; i < index; ++i)
        EXPECT_EQ(ReadText(loaded, ("s" + std::to_string(i)).c_str()), texts[i]);
    // Blank-only texts are dropped by the parser and read back empty.
    EXPECT_EQ(ReadText(xml, "blanks"), "   ");
    // The object that wrote the blanks still has them, as the line above shows; they are lost only
    // when the saved text is parsed.
    EXPECT_EQ(ReadText(loaded, "blanks"), "");
    EXPECT_EQ(ReadText(loaded, "empty"), "");
    EXPECT_EQ(ReadText(loaded, "null"), "");
    // The helper's "<missing>" tells an absent item from one that is there but empty.
    EXPECT_EQ(ReadText(loaded, "missing"), "<missing>");
}

// Texts from other writers: character references come back as UTF-8 whatever their size, other bytes
// as they stand, and no stray byte swallows the markup after it, in element texts and attribute values.
TEST(CXmlDataObject, CharacterReferencesReadAsUtf8AndStrayBytesAsTheyStand)
{
    // U+FFFD in UTF-8, the result for references that name no valid character: zero, no digits,
    // surrogates from D800 to DFFF, and values above 10FFFF.
    const std::string replacement = "\xEF\xBF\xBD";
    // The sizes sit on the edges of the UTF-8 lengths: 80 and 7FF are the first and last with two
    // bytes, 800 and FFFF with three, and 10FFFF is the last with four. For example 7FF splits
    // into 11111 and 111111, which gives DF BF.
    const struct
    {
        std::string loaded;
        std::string read;
    } cases[] = {
        {"&#x41;&#66;&#x26;&#60;&#x0000000041;", "AB&<A"},
        {"&#xE9;&#233;&#x80;&#x7FF;", "\xC3\xA9\xC3\xA9\xC2\x80\xDF\xBF"},
        {"&#x263A;&#x800;&#xFFFD;&#65535;", "\xE2\x98\xBA\xE0\xA0\x80\xEF\xBF\xBD\xEF\xBF\xBF"},
        {"&#x1F600;&#x10FFFF;", "\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF"},
        {"\xC3\xA9t\xC3\xA9 \xE2\x98\xBA \xF0\x9F\x98\x80", "\xC3\xA9t\xC3\xA9 \xE2\x98\xBA \xF0\x9F\x98\x80"},
        {"a\xC3", "a\xC3"},
        {"\xF0", "\xF0"},
        {"\xE2\x98", "\xE2\x98"},
        {"\x80\xBF\xC0\xC1\xF5\xFE\xFF", "\x80\xBF\xC0\xC1\xF5\xFE\xFF"},
        {"&#xE9;\xC3 &#x263A;\xFF&amp;", "\xC3\xA9\xC3 \xE2\x98\xBA\xFF&"},
        {"&#0;|&#x0;|&#x;|&#;", replacement + "|" + replacement + "|" + replacement + "|" + replacement},
        {"&#xD800;&#xDFFF;&#55296;", replacement + replacement + replacement},
        {"&#x110000;&#1114112;&#xFFFFFFFF;", replacement + replacement + replacement},
        // Would wrap around to 'A' in 32 bits.
        {"&#4294967361;&#x100000041;", replacement + replacement},
    };
    for (const auto& c : cases)
    {
        CXmlDataObject elements("Preset", kNamed);
        // The second item is the guard. A lone F0 announces four bytes, and a reader that believed
        // it would swallow "</s" and lose everything after it.
        const std::string document = std::string(kDeclaration) + "<Preset><s>" + c.loaded + "</s><t>after</t></Preset>";
        ASSERT_TRUE(LoadText(elements, document)) << c.loaded;
        EXPECT_EQ(ReadText(elements, "s"), c.read) << c.loaded;
        EXPECT_EQ(ReadText(elements, "t"), "after") << c.loaded;

        CXmlDataObject attributes("Preset", CXmlBaseDataObject::kAttributes);
        // The same texts as an attribute value, where the closing quote is what a stray lead byte
        // could swallow. The two kinds of quote are both used.
        ASSERT_TRUE(LoadText(attributes, "<Preset s=\"" + c.loaded + "\" t='after'/>")) << c.loaded;
        EXPECT_EQ(ReadText(attributes, "s"), c.read) << c.loaded;
        EXPECT_EQ(ReadText(attributes, "t"), "after") << c.loaded;
    }

    // Markup that is not character data keeps its references as written.
    CXmlDataObject xml("Preset", kNamed);
    // The CDATA text must stay undecoded while the same reference in t is decoded, so decoding
    // cannot simply run over the whole document beforehand.
    ASSERT_TRUE(LoadText(xml, "<!-- &#xE9; --><Preset><s><![CDATA[&#xE9;]]></s><!-- &#0; --><t>&#xE9;</t></Preset>"));
    EXPECT_EQ(ReadText(xml, "s"), "&#xE9;");
    EXPECT_EQ(ReadText(xml, "t"), "\xC3\xA9");
}

TEST(CXmlDataObject, DataBlocksAreBase64AndDamagedOnesAreRefused)
{
    CXmlDataObject xml("Preset", kNamed);
    xml.WriteData("empty", nullptr, 0);
    void* data = nullptr;
    int size = -1;
    ASSERT_TRUE(xml.ReadData("empty", data, size));
    // An empty block just written reads back as an array of length zero that is not null, and the
    // caller still has to delete it.
    EXPECT_NE(data, nullptr);
    EXPECT_EQ(size, 0);
    delete[] static_cast<unsigned char*>(data);

    CXmlDataObject loaded("Preset", kNamed);
    ASSERT_TRUE(LoadText(loaded, SaveText(xml)));
    // Any address that is not null will do: it proves that the read stores the null pointer
    // itself. After the text form, an empty block comes back as null with size 0, so callers must
    // go by the size and not the pointer.
    data = &size;
    size = -1;
    ASSERT_TRUE(loaded.ReadData("empty", data, size));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0);

    // The first has five characters, not a multiple of four. The others have four, but contain a
    // character outside the Base64 alphabet, a blank, or bytes beyond ASCII.
    for (const char* damaged : {"YWJjZ", "YW!j", "YW J", "\xC3\xA9\xC3\xA9"})
    {
        xml.WriteString("blob", damaged);
        data = nullptr;
        // The 5 must still be there after the refusal, since a failed read leaves both outputs
        // alone.
        size = 5;
        EXPECT_FALSE(xml.ReadData("blob", data, size)) << damaged;
        EXPECT_EQ(data, nullptr);
        EXPECT_EQ(size, 5);
    }
    // A null pointer goes only with size 0, as in the empty block above; a negative size is
    // refused even with valid data.
    EXPECT_FALSE(xml.WriteData("blob", nullptr, 3));
    EXPECT_FALSE(xml.WriteData("blob", "abc", -1));
}

TEST(CXmlDataObject, NamesThatCannotBeTagsAreRefused)
{
    CXmlDataObject xml("Preset", kNamed);
    // A digit, a hyphen or a dot may not start a tag, though the hyphen and the dot are accepted
    // later in the name, as in "a-b.c:d" below. The other names hold characters that would end the
    // tag or break its markup.
    for (const char* bad : {"", "0abc", "a b", "a<b", "-x", ".x", "a>", "a/b", "a\"b"})
    {
        EXPECT_FALSE(xml.WriteInt(bad, 1)) << bad;
        EXPECT_FALSE(xml.WriteString(bad, "v")) << bad;
        EXPECT_FALSE(xml.WriteObject(bad, SCount(1))) << bad;
    }
    EXPECT_FALSE(xml.WriteInt(nullptr, 1));
    for (const char* good : {"_x", "a-b.c:d", "Item12", "\xC3\xA9t\xC3\xA9"})
        EXPECT_TRUE(xml.WriteInt(good, 1)) << good;
    CXmlDataObject loaded("Preset", kNamed);
    // Loading the saved text proves that the accepted names are ones the parser takes as well.
    ASSERT_TRUE(LoadText(loaded, SaveText(xml)));
    EXPECT_TRUE(loaded.HasValue("a-b.c:d"));
}

TEST(CXmlDataObject, LoadRefusesMalformedTextAndLeavesNoRoot)
{
    // Covers texts without an element, elements left open or closed by the wrong tag, broken
    // attributes, unfinished comments, and a tag that starts with a digit.
    const char* malformed[] = {
        "",
        "   ",
        "junk",
        "junk<a/>",
        "<a>",
        "<a><b></a>",
        "<a><b></b>",
        "<a>text</b>",
        "<a b='1></a>",
        "<a b=x\"y\"/>",
        "<?xml version=\"1.0\"?>",
        "<!-- open",
        "<a><!-- open</a>",
        "</a>",
        "<0>5</0>",
    };
    for (const char* text : malformed)
    {
        // A new object starts with a usable root, so the failures below are caused by the refused
        // load.
        CXmlDataObject xml("Preset", kNamed);
        EXPECT_FALSE(LoadText(xml, text)) << text;
        int value = 0;
        EXPECT_FALSE(xml.WriteInt("x", value)) << text;
        EXPECT_FALSE(xml.ReadInt("x", value)) << text;
        EXPECT_FALSE(xml.HasValue("x")) << text;
        // Fails here although removing an absent name normally succeeds, because there is no root
        // to look in.
        EXPECT_FALSE(xml.RemoveValue("x")) << text;
    }
    CXmlDataObject xml("Preset", kNamed);
    EXPECT_FALSE(xml.LoadFromText(nullptr, 0));
    EXPECT_FALSE(xml.LoadFromText("<a/>", -1));
}

// A refused text is said why in a few words, and broken markup where it breaks, so that the user who
// edited a preset or a state can find the place; a file that cannot be read gives the reader's reason.
TEST(CXmlDataObject, ARefusedLoadSaysWhatIsWrongAndWhere)
{
    // Lines and columns count from 1 and point at the "<" of the wrong end tag. In the fifth case
    // two blanks, "<GUX>" and "1" fill columns 1 to 8, so the tag starts at 9. In the seventh the
    // tab counts as a single column, which gives 6.
    const struct
    {
        const char* text;
        const char* reason;
    } cases[] = {
        {"", "it is empty"},
        {" \n ", "it is empty"},
        {"these are notes", "it holds no whole XML document"},
        {"<Preset><a>1</a>", "it holds no whole XML document"},
        {"<Preset>\n  <GUX>1</GUI>\n</Preset>",
         "its XML is broken at line 2, column 9: the end tag there, </GUI>, is not the one of the element it closes"},
        {"<Preset>\n    <bypas>0</bypass>\n</Preset>",
         "its XML is broken at line 2, column 13: the end tag there, </bypass>, is not the one of the element it "
         "closes"},
        {"<Preset>\n\t<a>1</b>\n</Preset>",
         "its XML is broken at line 2, column 6: the end tag there, </b>, is not the one of the element it closes"},
        {"<Preset>\n<a b></a></Preset>", "its XML is broken at line 2, column 5"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        CXmlDataObject xml("Preset", kNamed);
        std::string reason;
        EXPECT_FALSE(xml.LoadFromText(c.text, static_cast<int>(std::strlen(c.text)), reason));
        EXPECT_EQ(reason, c.reason);
    }

    CXmlDataObject xml("Preset", kNamed);
    std::string reason;
    EXPECT_FALSE(xml.LoadFromFile(TempPath("missing.xml").c_str(), CXmlDataObject::kMaxFileSize, reason));
    // When the file cannot be opened, the reason is the system's own message, so the test asks
    // strerror for it instead of spelling it out.
    EXPECT_EQ(reason, std::strerror(ENOENT));
    const std::string broken = TempPath("broken.xml");
    std::ofstream(broken, std::ios::binary) << "<Preset>\r\n<a>1</b>\r\n</Preset>";
    EXPECT_FALSE(xml.LoadFromFile(broken.c_str(), CXmlDataObject::kMaxFileSize, reason));
    EXPECT_EQ(reason, "its XML is broken at line 2, column 5: the end tag there, </b>, is not the one of the element "
                      "it closes")
        << "lines counted as the file's editor counts them";
    // A length of 0 means that the text runs to its terminator.
    ASSERT_TRUE(xml.LoadFromText("<Preset><a>1</a></Preset>", 0, reason)) << reason;
}

TEST(CXmlDataObject, LoadTakesAnyRootAndIgnoresWhatFollowsIt)
{
    struct Case
    {
        std::string text;
        int length;
    };
    // The NUL is added as a single char, since a string literal would end at it. The length passed
    // later covers the padding too, and its stray "<" must not matter.
    const std::string withNul = std::string("<Root><x>4</x></Root>") + '\0' + "padding<";
    // A byte order mark, comments, a DOCTYPE and a second root are all passed over. The fourth
    // case hides ">" and "/>" in attribute values and an end tag in CDATA, which would mislead a
    // scan for the end of the root that only looks for those characters.
    const Case cases[] = {
        {std::string(kDeclaration) + "<Root><x>4</x></Root>", 0},
        {withNul, static_cast<int>(withNul.size())},
        {"<Root><x>4</x></Root>trailing <b", 0},
        {"\xEF\xBB\xBF<!-- note --><Root a='>' b=\"/>\"><!-- <x>9</x> --><x>4</x><![CDATA[</Root>]]></Root>", 0},
        {"<!DOCTYPE Root><Root><x>4</x></Root>", 0},
        {"<Root><x>4</x></Root><Other/>", 0},
    };
    for (const Case& c : cases)
    {
        CXmlDataObject xml("Preset", kNamed);
        ASSERT_TRUE(xml.LoadFromText(c.text.c_str(), c.length)) << c.text;
        int x = 0;
        EXPECT_TRUE(xml.ReadInt("x", x)) << c.text;
        EXPECT_EQ(x, 4) << c.text;
        // The loaded root accepts writes, in contrast to what is left after a refused load.
        EXPECT_TRUE(xml.WriteInt("y", 1));
    }
    // A length stops the text before its end.
    CXmlDataObject xml("Preset", kNamed);
    // Five characters are "<a></", an unfinished end tag. In the next line four characters are
    // "<a/>", so the broken "<b" is never seen.
    EXPECT_FALSE(xml.LoadFromText("<a></a>", 5));
    EXPECT_TRUE(xml.LoadFromText("<a/><b", 4));
}

TEST(CXmlDataObject, DeeplyNestedTextIsRefusedBeforeParsing)
{
    auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += "<a>";
        for (int i = 0; i < depth; ++i)
            text += "</a>";
        return text;
    };
    CXmlDataObject xml("Preset", kNamed);
    // The limit itself is allowed and one level more is not, with well-formed text in both cases,
    // so depth alone decides.
    EXPECT_TRUE(LoadText(xml, nested(CXmlDataObject::kMaxNestingDepth)));
    EXPECT_FALSE(LoadText(xml, nested(CXmlDataObject::kMaxNestingDepth + 1)));
    // One open element followed by 999,999 "<" characters: input that could make a scan nest or
    // repeat work for each of them.
    EXPECT_FALSE(LoadText(xml, std::string(1000000, '<').replace(0, 1, "<a>")));
    std::string deep;
    for (int i = 0; i < 200000; ++i)
        deep += "<a>";
    // None of the 200,000 elements is closed. A parser that recursed for each level could run out
    // of stack, so this has to fail before parsing starts.
    EXPECT_FALSE(LoadText(xml, deep));
}

TEST(CXmlDataObject, InMemoryDumpSurvivesTheTextForm)
{
    struct SInner : ISerialize
    {
        bool Serialize(IWriteDataStream& stream) const override
        {
            return stream.WriteFloat("f", 0.1f) && stream.WriteString("s", " a b ");
        }
    };
    CMemDataObject source;
    source.WriteInt("x", 5);
    source.WriteObject("inner", SInner());
    // The first byte is NUL, so the size has to be given and cannot be found by a string function.
    source.WriteData("raw", "\x00\xFF", 2);

    CXmlDataObject xml("Preset", kNamed);
    // The in-memory object acts as the writer here and as the reader in the ReadObject call below,
    // so a whole tree passes through a single item.
    ASSERT_TRUE(xml.WriteObject("state", source));
    CXmlDataObject loaded("Preset", kNamed);
    ASSERT_TRUE(LoadText(loaded, SaveText(xml)));
    CMemDataObject copy;
    ASSERT_TRUE(loaded.ReadObject("state", copy));

    int x = 0;
    EXPECT_TRUE(copy.ReadInt("x", x));
    EXPECT_EQ(x, 5);
    struct SInnerReader : IDeSerialize
    {
        float f = 0;
        std::string s;
        bool DeSerialize(const IReadDataStream& stream) override
        {
            s = ReadText(stream, "s");
            return stream.ReadFloat("f", f);
        }
    } inner;
    EXPECT_TRUE(copy.ReadObject("inner", inner));
    EXPECT_EQ(inner.f, 0.1f);
    EXPECT_EQ(inner.s, " a b ");

    // The int is stored as its raw little-endian bytes inside the XML.
    EXPECT_NE(SaveText(xml).find("<type>2</type><value>BQAAAA==</value>"), std::string::npos);
}

TEST(CXmlDataObject, WriteObjectKeepsTheElementAndReportsTheWritersFailure)
{
    CXmlDataObject xml("Preset", kNamed);
    // The writer's failure is passed on, but nothing is rolled back: what it wrote before failing
    // stays in the document. A caller who does not want the partial element must remove it.
    EXPECT_FALSE(xml.WriteObject("broken", SerializationTest::CFailingWriter()));
    EXPECT_EQ(SaveText(xml), std::string(kDeclaration) + "<Preset><broken><written>7</written></broken></Preset>");
}

TEST(CXmlDataObject, TypedElementsAndAttributeLayouts)
{
    // In this layout the tag tells the type and the name moves into an attribute. Names are then
    // ordinary values that get escaped, so one with blanks and angle brackets is allowed.
    CXmlDataObject typed("Root", CXmlBaseDataObject::kTypedElements);
    typed.WriteInt("n", 2);
    typed.WriteString("any name <ok>", "v");
    typed.WriteObject("o", SCount(1));
    typed.WriteData("d", "a", 1);
    EXPECT_EQ(SaveText(typed), std::string(kDeclaration) +
                                   "<Root><INTEGER name=\"n\">2</INTEGER><STRING name=\"any name &lt;ok&gt;\">v</STRING>"
                                   "<OBJECT name=\"o\"><INTEGER name=\"count\">1</INTEGER></OBJECT>"
                                   "<DATA name=\"d\">YQ==</DATA></Root>");
    EXPECT_EQ(ReadText(typed, "any name <ok>"), "v");
    // Clearing a nested object keeps its own "name".
    struct SClear : IDeSerialize
    {
        bool DeSerialize(const IReadDataStream& stream) override
        {
            // ReadObject passes a read-only view, so the test casts to the concrete class to reach
            // Clear. The reference form of dynamic_cast throws if the stream is some other type.
            const_cast<CXmlBaseDataObject&>(dynamic_cast<const CXmlBaseDataObject&>(stream)).Clear();
            return true;
        }
    } clear;
    typed.ReadObject("o", clear);
    EXPECT_NE(SaveText(typed).find("<OBJECT name=\"o\" />"), std::string::npos);

    // Plain values become attributes of the current element, while a nested object still becomes a
    // child element, as "o" shows.
    CXmlDataObject attributes("Root", CXmlBaseDataObject::kAttributes);
    attributes.WriteFloat("f", 0.5f);
    attributes.WriteString("s", "x\"y");
    attributes.WriteObject("o", SCount(4));
    EXPECT_EQ(SaveText(attributes),
              std::string(kDeclaration) + "<Root f=\"0.5\" s='x&quot;y'><o count=\"4\" /></Root>");
    EXPECT_TRUE(attributes.HasValue("o"));
    float f = 0;
    EXPECT_TRUE(attributes.ReadFloat("f", f));
    EXPECT_EQ(f, 0.5f);
    attributes.Clear();
    // Clear removes attributes and children alike and keeps the root with its tag.
    EXPECT_EQ(SaveText(attributes), std::string(kDeclaration) + "<Root />");

    // An unknown layout number is accepted by the constructor and shows only when writes fail.
    CXmlDataObject unknownLayout("Root", 7);
    EXPECT_FALSE(unknownLayout.WriteInt("x", 1));
}

namespace
{
// Writes no items and succeeds, which leaves just the empty element that WriteObject makes.
struct SXmlEmptyObject : ISerialize
{
    bool Serialize(IWriteDataStream& /*stream*/) const override { return true; }
};
} // namespace

// An element with as many attributes as the limit reads; one more, anywhere in the document, refuses
// the whole document before parsing, however many there are.
TEST(CXmlDataObject, ElementsWithTooManyAttributesAreRefusedBeforeParsing)
{
    // Builds an element with the attributes n0='0', n1='1' and so on, holding an x of 4 to read
    // back and whatever inner markup is given.
    auto element = [](int attributes, const char* inner) {
        std::string text = "<a";
        for (int i = 0; i < attributes; ++i)
            text += " n" + std::to_string(i) + "='" + std::to_string(i) + "'";
        return text + "><x>4</x>" + inner + "</a>";
    };
    const int limit = CXmlBaseDataObject::kMaxAttributesPerElement;
    const struct
    {
        const char* what;
        std::string text;
        bool read;
    } cases[] = {
        {"at the limit", element(limit, ""), true},
        {"one past the limit", element(limit + 1, ""), false},
        {"past the limit on a nested element", "<Root><x>4</x>" + element(limit + 1, "") + "</Root>", false},
        {"a hundred thousand", element(100000, ""), false},
        {"'=' inside values does not count", "<a v='" + std::string(2 * limit, '=') + "'><x>4</x></a>", true},
        {"many elements at the limit", "<Root><x>4</x>" + [&] {
             std::string many;
             for (int i = 0; i < 50; ++i)
                 many += element(limit, "");
             return many;
         }() + "</Root>",
         true},
    };
    for (const auto& c : cases)
    {
        CXmlDataObject xml("Preset", kNamed);
        EXPECT_EQ(LoadText(xml, c.text), c.read) << c.what;
        int x = 0;
        EXPECT_EQ(xml.ReadInt("x", x), c.read) << c.what;
        // A refusal covers the whole document: x is gone even where the offending element lies
        // beside it.
        EXPECT_EQ(xml.HasValue("x"), c.read) << c.what;
    }
}

// So that a document this object writes is one it reads.
TEST(CXmlDataObject, AttributeWritesStopAtTheLimit)
{
    const int limit = CXmlBaseDataObject::kMaxAttributesPerElement;
    CXmlDataObject xml("Root", CXmlBaseDataObject::kAttributes);
    for (int i = 0; i < limit; ++i)
        ASSERT_TRUE(xml.WriteInt(("n" + std::to_string(i)).c_str(), i)) << i;
    EXPECT_FALSE(xml.WriteInt("one_more", 1));
    // A rewrite does not add to the number of attributes, so it must be let through although the
    // element is full.
    EXPECT_TRUE(xml.WriteInt("n7", 70)) << "an attribute that is there is rewritten";
    EXPECT_TRUE(xml.WriteObject("nested", SXmlEmptyObject())) << "children are not attributes";

    CXmlDataObject copy("Root", CXmlBaseDataObject::kAttributes);
    ASSERT_TRUE(LoadText(copy, SaveText(xml)));
    int value = 0;
    EXPECT_TRUE(copy.ReadInt("n7", value));
    EXPECT_EQ(value, 70);
    // The attributes up to the limit plus the nested child; the refused item left no trace.
    EXPECT_EQ(copy.GetItemCount(), limit + 1);
}

// Lookups in long lists go through an index: it must find what a walk over the children finds, the
// first of several items of one name, in every layout, and follow every change.
TEST(CXmlDataObject, LookupsInLongListsFindWhatAWalkFinds)
{
    const int count = 1000;
    for (int layout : {CXmlBaseDataObject::kNamedElements, CXmlBaseDataObject::kTypedElements,
                       CXmlBaseDataObject::kAttributes})
    {
        CXmlDataObject written("Root", layout);
        // Objects are written because they become child elements in every layout, including the
        // one for attributes, so each layout gets a long list of children.
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(written.WriteObject(("item" + std::to_string(i)).c_str(), SXmlEmptyObject()));
        std::string text = SaveText(written);
        // A second "item5" after the first: the first is the one read.
        const std::string second = layout == CXmlBaseDataObject::kTypedElements
                                       ? "<OBJECT name=\"item5\"><INTEGER name=\"v\">2</INTEGER></OBJECT>"
                                   : layout == CXmlBaseDataObject::kAttributes ? "<item5 v=\"2\"/>"
                                                                               : "<item5><v>2</v></item5>";
        // Searching from the end puts the duplicate behind all the others, as the last child of
        // the root.
        text.insert(text.rfind("</Root>"), second);

        CXmlDataObject xml("Root", layout);
        ASSERT_TRUE(LoadText(xml, text)) << layout;
        struct SValue : IDeSerialize
        {
            // The first "item5" is empty, so the read below finds no "v" and the 1 stays; the
            // appended one sets it to 2. The number thus tells which of the two was found.
            int v = 1;
            bool DeSerialize(const IReadDataStream& stream) override
            {
                stream.ReadInt("v", v);
                return true;
            }
        };
        for (int i = 0; i < count; i += 97)
            EXPECT_TRUE(xml.HasValue(("item" + std::to_string(i)).c_str())) << layout << " item" << i;
        EXPECT_FALSE(xml.HasValue("item1000")) << layout;
        SValue first;
        EXPECT_TRUE(xml.ReadObject("item5", first));
        EXPECT_EQ(first.v, 1) << layout;

        // Every change is seen by the next lookup.
        EXPECT_TRUE(xml.RemoveValue("item5"));
        SValue later;
        EXPECT_TRUE(xml.ReadObject("item5", later)) << layout;
        EXPECT_EQ(later.v, 2) << layout;
        EXPECT_TRUE(xml.RemoveValue("item5"));
        EXPECT_FALSE(xml.HasValue("item5")) << layout;
        // In the attribute layout this name now belongs to an attribute and no longer to a child
        // element, and the lookup has to follow that as well.
        EXPECT_TRUE(xml.WriteString("item5", "back"));
        char* back = nullptr;
        ASSERT_TRUE(xml.ReadString("item5", back)) << layout;
        EXPECT_STREQ(back, "back");
        // ReadString hands over an array that the caller owns.
        delete[] back;
        xml.Clear();
        EXPECT_FALSE(xml.HasValue("item7")) << layout;
        EXPECT_TRUE(xml.WriteInt("item7", 7));
        EXPECT_TRUE(xml.HasValue("item7")) << layout;
        ASSERT_TRUE(LoadText(xml, "<Root><other>1</other></Root>"));
        EXPECT_FALSE(xml.HasValue("item7")) << layout << ": a new document, a new index";
    }
}

// One table of damage over a saved state: the load is refused, and the object then holds nothing to
// read or write, whatever it held before.
TEST(CXmlDataObject, DamagedStatesAreRefusedAndLeaveNothingToRead)
{
    CXmlDataObject good("Preset", kNamed);
    good.WriteInt("version", 3);
    good.WriteDouble("Attack", 10.0);
    good.WriteString("progName", "Wide");
    good.WriteObject("nested", SXmlEmptyObject());
    const std::string text = SaveText(good);
    // Replaces the last occurrence of a character. For 'P' that is the one in the closing tag,
    // since "progName" starts with a small letter, so the end tag becomes </Qreset>.
    auto flipped = [&](char what, char into) {
        std::string damaged = text;
        damaged[damaged.rfind(what)] = into;
        return damaged;
    };
    std::string deep = "<Preset>";
    for (int i = 0; i < CXmlDataObject::kMaxNestingDepth; ++i)
        deep += "<a>";
    const struct
    {
        const char* what;
        std::string text;
    } cases[] = {
        {"cut at a quarter", text.substr(0, text.size() / 4)},
        {"cut in half", text.substr(0, text.size() / 2)},
        {"cut before the last byte", text.substr(0, text.size() - 1)},
        {"last '>' flipped", flipped('>', ' ')},
        {"last '<' flipped", flipped('<', '{')},
        {"end tag renamed", flipped('P', 'Q')},
        {"nested past the limit", deep + "<a>" + std::string("</a>") + "</Preset>"},
        {"a hundred thousand attributes", "<Preset" + [] {
             std::string many;
             for (int i = 0; i < 100000; ++i)
                 many += " a" + std::to_string(i) + "=\"1\"";
             return many;
         }() + "/>"},
        {"not XML", "\x01\x02 version=3 Attack=10"},
    };
    for (const auto& c : cases)
    {
        CXmlDataObject xml("Preset", kNamed);
        // The good state goes in first, so the checks after the refusal would notice if some of it
        // were kept.
        ASSERT_TRUE(LoadText(xml, text));
        EXPECT_FALSE(LoadText(xml, c.text)) << c.what;
        // The loaded state had 10 for this item, so an unchanged 5 shows that neither the old nor
        // the damaged document was read.
        double attack = 5.0;
        EXPECT_FALSE(xml.ReadDouble("Attack", attack)) << c.what;
        EXPECT_EQ(attack, 5.0) << c.what;
        EXPECT_EQ(xml.GetItemCount(), 0) << c.what;
        EXPECT_FALSE(xml.WriteInt("version", 3)) << c.what;
    }
}

// Presets and settings files lie where anyone may put anything: only a regular file within the size
// limit is read, and what is not one is refused at once, without reading it or waiting on it.
TEST(CXmlDataObject, FileLoadReadsOnlyRegularFilesWithinTheLimit)
{
    const std::string good = TempPath("good.xml");
    std::ofstream(good, std::ios::binary) << "<Root><x>4</x></Root>";
    const std::string folder = TempPath("folder.xml");
    std::filesystem::create_directories(folder);
    const std::string fifo = TempPath("fifo.xml");
    // mkfifo fails if the name exists, so a pipe left by an interrupted run has to go first.
    std::filesystem::remove(fifo);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string oversize = TempPath("oversize.xml");
    std::ofstream(oversize, std::ios::binary) << "<Root><x>4</x></Root>";
    // Growing a file this way fills it with zero bytes, so the document at its start is sound and
    // the size, one byte past the limit, is the only reason to refuse it.
    std::filesystem::resize_file(oversize, CXmlDataObject::kMaxFileSize + 1);
    const std::string atLimit = TempPath("at-limit.xml");
    std::ofstream(atLimit, std::ios::binary) << "<Root><x>4</x></Root>";
    // Padded to 4096 bytes with NULs, which the loader must ignore after the root.
    std::filesystem::resize_file(atLimit, 4096);

    const struct
    {
        const char* what;
        std::string path;
        bool loads;
    } cases[] = {
        {"a regular file", good, true},
        {"a file padded with NULs within the limit", atLimit, true},
        {"a folder", folder, false},
        {"a pipe with no writer", fifo, false},
        {"a device that never ends", "/dev/zero", false},
        {"a file past the limit", oversize, false},
        {"no file", TempPath("missing.xml"), false},
    };
    for (const auto& c : cases)
    {
        CXmlDataObject xml("Preset", kNamed);
        // Every case starts with x loaded, so finding no x afterwards means that the refused load
        // dropped it.
        ASSERT_TRUE(xml.LoadFromFile(good.c_str()));
        EXPECT_EQ(xml.LoadFromFile(c.path.c_str()), c.loads) << c.what;
        EXPECT_EQ(xml.HasValue("x"), c.loads) << c.what;
    }
    std::filesystem::remove(oversize);
    std::filesystem::remove(fifo);
}

// A preset or settings file is saved whole or not at all: the document goes to the file a link leads
// to, with the permissions the old file had; a pipe in its place is refused at once (it would hold
// the save until someone read it), and a document past the bound leaves the old file as it was.
TEST(CXmlDataObject, FileSaveReplacesTheFileWholeOrLeavesItAlone)
{
    CXmlDataObject xml("Preset", kNamed);
    WriteExample(xml);
    const std::string target = TempPath("saved-target.xml");
    const std::string link = TempPath("saved-link.xml");
    // create_symlink fails if the link is still there from an earlier run. Removing a link leaves
    // the file it points to in place.
    std::filesystem::remove(link);
    std::ofstream(target, std::ios::binary | std::ios::trunc) << "<Old/>";
    // Set explicitly, because the mode of a newly created file depends on the umask.
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    std::filesystem::create_symlink(target, link);
    const std::string fifo = TempPath("saved-fifo.xml");
    std::filesystem::remove(fifo);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

    // The bound of 16 bytes is smaller than the declaration alone, so the save must fail, and the
    // check below finds the old content untouched.
    EXPECT_FALSE(xml.SaveToFile(link.c_str(), 16)) << "past the bound";
    const auto content = [](const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    };
    EXPECT_EQ(content(target), "<Old/>");
    ASSERT_TRUE(xml.SaveToFile(link.c_str()));
    // Replacing the file under the link's own name would have turned the link into a regular file;
    // the document must land in the target instead.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    CXmlDataObject loaded("Other", kNamed);
    ASSERT_TRUE(loaded.LoadFromFile(target.c_str()));
    EXPECT_EQ(ReadText(loaded, "label"), "Main <out> & \"more\"");
    struct stat info{};
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    // The mask drops the bits for the file type that st_mode also carries and leaves the
    // permissions.
    EXPECT_EQ(info.st_mode & 07777, 0640u);

    // Opening a pipe for writing would wait for a reader, so the refusal has to come before that.
    // The pipe must also still be there afterwards, not replaced by a file.
    EXPECT_FALSE(xml.SaveToFile(fifo.c_str()));
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    for (const std::string& path : {target, link, fifo})
        std::filesystem::remove(path);
}
