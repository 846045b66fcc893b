#include "Orvak/Serialization/CXmlDataObject.h"
#include "Orvak/Serialization/CXmlListDocument.h"
#include "Orvak/Serialization/IDeSerialize.h"
#include "Orvak/Serialization/IReadDataStream.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace Orvak::Serialization;

namespace
{
// Everything a reader can learn of a stream through a fixed set of names, nested objects included,
// as one text: two readers that give the same text read the document alike.
class CStreamDump final : public IDeSerialize
{
public:
    explicit CStreamDump(int depth) : m_depth(depth) {}

    bool DeSerialize(const IReadDataStream& stream) override
    {
        text += "{count " + std::to_string(stream.GetItemCount());
        for (const char* name : {"x", "PresetCount", "Preset0", "Preset1", "progName", "a", "b", "dup", "blob"})
        {
            text += std::string(" ") + name + ":";
            int integer = -7;
            double real = -7.0;
            bool flag = false;
            text += stream.ReadInt(name, integer) ? std::to_string(integer) : "-";
            text += stream.ReadDouble(name, real) ? "/" + std::to_string(real) : "/-";
            text += stream.ReadBool(name, flag) ? (flag ? "/T" : "/F") : "/-";
            char* string = nullptr;
            if (stream.ReadString(name, string))
            {
                text += "/'" + std::string(string) + "'";
                delete[] string;
            }
            void* data = nullptr;
            int size = 0;
            if (stream.ReadData(name, data, size))
            {
                text += "/data " + std::to_string(size);
                delete[] static_cast<char*>(data);
            }
            if (m_depth > 0)
            {
                CStreamDump nested(m_depth - 1);
                text += stream.ReadObject(name, nested) ? nested.text : "/no object";
            }
        }
        text += "}";
        return true;
    }

    std::string text;

private:
    int m_depth;
};

std::string Dump(const IReadDataStream& stream)
{
    CStreamDump dump(3);
    dump.DeSerialize(stream);
    return dump.text;
}

std::string ListFilePath(const char* name)
{
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "/tmp") + "/" + name;
}
} // namespace

// Read an item at a time, a document refuses what the whole document's reader refuses, and reads
// what it reads: sound banks, damage in any item or between them, and what the reader of the whole
// accepts around its root.
TEST(CXmlListDocument, RefusesAndReadsWhatTheWholeDocumentReaderDoes)
{
    const char* const kHiddenRoot = "<?xml version=\"1.0\" encoding=\"utf-8>?\n\" <Presets>\n"
                                    "<PresetCount>1</PresetCount><Preset0><x>1</x></Preset0></Presets>";
    const std::string bank = "<Presets><PresetCount>2</PresetCount>"
                             "<Preset0><progName>A &amp; B</progName><x>4</x></Preset0>"
                             "<Preset1 a='1'><progName>&#233;t&#xE9;</progName><b>2.5</b></Preset1></Presets>";
    std::string deepItem = "<Presets><Preset0>";
    for (int i = 0; i < CXmlDataObject::kMaxNestingDepth; ++i)
        deepItem += "<a>";
    std::string manyAttributes = "<Presets><Preset0";
    for (int i = 0; i <= CXmlBaseDataObject::kMaxAttributesPerElement; ++i)
        manyAttributes += " a" + std::to_string(i) + "='1'";
    manyAttributes += "/></Presets>";
    const std::string cases[] = {
        bank,
        "\xEF\xBB\xBF<?xml version=\"1.0\"?><!-- a note --><Presets>text <x>4</x> more<!-- <x>5</x> -->"
        "<![CDATA[<x>6</x>]]><?pi ?><dup>1</dup><dup>2</dup><a/></Presets>trailing <b",
        "<Presets><x>1</x>\r\n<Preset0>\r\n<x>2</x>\r\n</Preset0></Presets>",
        "<Presets/>",
        "<Presets><blob>YWJj</blob><x>nan</x><b>1e999</b><a>  7  </a></Presets>",
        "<Presets><Preset0><Preset0><x>1</x></Preset0></Preset0></Presets>",
        "<Presets><a b='>' c=\"/>\"><x>3</x></a></Presets>",
        // Damage inside one item, in the last item, between items, in the root's tags.
        bank.substr(0, bank.size() / 2),
        bank.substr(0, bank.size() - 1),
        "<Presets><Preset0><x>1</y></Preset0><Preset1/></Presets>",
        "<Presets><Preset0/><Preset1><x a=1>1</x></Preset1></Presets>",
        "<Presets><Preset0/><Preset1><x a='1' a='2'>1</x></Preset1></Presets>",
        "<Presets><Preset0/><!-- open <Preset1/></Presets>",
        "<Presets><Preset0/></Other>",
        "<Presets a='1><Preset0/></Presets>",
        "<Presets><Preset0/><0/></Presets>",
        "<Presets><Preset0/ ></Presets>",
        "<Presets><Preset0>\x01\x02</Preset0></Presets>",
        // A declaration whose quotes run past a '>': the parser takes the root's start tag for part of it.
        kHiddenRoot,
        deepItem + "<a>x</a>" + "</Presets>",
        manyAttributes,
        "",
        "junk",
        // Whole references, narrow and wide, and the empty ones the parser reads as 0.
        "<Presets><progName>&#65;&#x42;&#x6a;&#233;&#;&#x;</progName><Preset0 a='&#65;'/></Presets>",
        // Texts an item parts, which only joined would make a reference.
        "<g>&<g>a</g>#</g>",
        "<g>&<g>&z#<x/>;</g>#\xC8x/>;</g>",
    };
    // A reference that is not whole in its own text: the parser looks for its ';' past the items, where
    // the document without its items has it next to the reference. Both readers refuse it as damage.
    const std::string brokenReferences[] = {
        "<g>&#<x/>;</g>",
        "<Presets>&#1<Preset0/>2;</Presets>",
        "<Presets>&#x<Preset0/>41;</Presets>",
        "<Presets>&#<Preset0/>#49;<x>1</x></Presets>",
        "<Presets><Preset0><progName>&#<x/>;</progName></Preset0></Presets>",
        "<Presets><Preset0 a='&#'/><x>;</x></Presets>",
        "<Presets><x>&#12a;</x></Presets>",
    };
    // Processing instructions end at their first "?>", quotes or not; the parser reads some up to a '>'
    // inside them, or past their "?>" along a quoted value, and targets "xml..." are reserved to the
    // declaration at the start. Both readers refuse what the parser would read otherwise.
    const std::string instructions[] = {
        "<g><?xmlencoding=\"><x/>\"></g>",
        "<Ps><?xmlencoding=\"><s></\"></Ps>",
        "<P><?xmlversion=\"><\xEB\"/></P>",
        "<t><?xmlencoding=\"><r\"></t></>",
        "<Presets><Preset0><progName>Def<?pi a=\"><x/>\"?>ault</progName></Preset0></Presets>",
        "<Presets><?pi a='>'?><Preset0/></Presets>",
        "<Presets><?pi <Preset0/></Presets>",
        "<Presets><?pi ><Preset0/></Presets>",
        "<Presets><?xml version=\"1.0\"?><Preset0/></Presets>",
        "<Presets><Preset0><?XML x?></Preset0></Presets>",
        "<?xml version=\"?><Presets><x/></Presets>\"?><Presets/>",
        "<?xml version='1.0\"?><Presets/>'?><Presets/>",
        "<?xml-stylesheet href='a'?><Presets/>",
    };
    // Instructions read alike by every reading, and the declarations our files start with.
    const std::string readableInstructions[] = {
        "<?xml version=\"1.0\" encoding='UTF-8' standalone=\"yes\" ?>\n<Presets><x>1</x></Presets>",
        " \n<?xml version=\"1.0\" ?><?pi a=\"<x\" '?><Presets><?pi?><x>1</x><?p a\"&#?><y>2</y></Presets>",
    };
    std::vector<std::string> texts(std::begin(cases), std::end(cases));
    texts.insert(texts.end(), std::begin(brokenReferences), std::end(brokenReferences));
    texts.insert(texts.end(), std::begin(instructions), std::end(instructions));
    texts.insert(texts.end(), std::begin(readableInstructions), std::end(readableInstructions));
    for (const std::string& text : texts)
    {
        SCOPED_TRACE(text.substr(0, 120));
        CXmlDataObject whole("Presets", CXmlBaseDataObject::kNamedElements);
        CXmlListDocument list;
        const bool loaded = whole.LoadFromText(text.c_str(), static_cast<int>(text.size()));
        EXPECT_EQ(list.LoadFromText(text.c_str(), static_cast<int>(text.size())), loaded);
        EXPECT_EQ(Dump(list), Dump(whole));
        if (text == kHiddenRoot)
        {
            EXPECT_FALSE(loaded) << "a child of the hidden root taken for the root";
        }
        if (std::find(std::begin(brokenReferences), std::end(brokenReferences), text) != std::end(brokenReferences))
        {
            EXPECT_FALSE(loaded) << "a reference broken off is damage";
        }
        if (std::find(std::begin(instructions), std::end(instructions), text) != std::end(instructions))
        {
            EXPECT_FALSE(loaded) << "an instruction the parser reads otherwise than to its \"?>\"";
        }
        if (std::find(std::begin(readableInstructions), std::end(readableInstructions), text) !=
            std::end(readableInstructions))
        {
            EXPECT_TRUE(loaded);
        }
    }
}

// A failed load leaves nothing to read, whatever was loaded before; files are read as the whole
// document's reader reads them.
TEST(CXmlListDocument, FileLoadsReadOnlyRegularFilesAndAFailureForgetsTheDocument)
{
    const std::string good = ListFilePath("list-good.xml");
    std::ofstream(good, std::ios::binary) << "<Presets><x>4</x></Presets>";
    const std::string folder = ListFilePath("list-folder.xml");
    std::filesystem::create_directories(folder);
    const std::string fifo = ListFilePath("list-fifo.xml");
    std::filesystem::remove(fifo);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string oversize = ListFilePath("list-oversize.xml");
    std::ofstream(oversize, std::ios::binary) << "<Presets><x>4</x></Presets>";
    std::filesystem::resize_file(oversize, CXmlDataObject::kMaxFileSize + 1);
    const struct
    {
        const char* what;
        std::string path;
        bool loads;
    } cases[] = {
        {"a regular file", good, true},
        {"a folder", folder, false},
        {"a pipe with no writer", fifo, false},
        {"a device that never ends", "/dev/zero", false},
        {"a file past the limit", oversize, false},
        {"no file", ListFilePath("list-missing.xml"), false},
    };
    for (const auto& c : cases)
    {
        CXmlListDocument list;
        ASSERT_TRUE(list.LoadFromFile(good.c_str()));
        EXPECT_EQ(list.LoadFromFile(c.path.c_str()), c.loads) << c.what;
        int x = 0;
        EXPECT_EQ(list.ReadInt("x", x), c.loads) << c.what;
        EXPECT_EQ(list.GetItemCount(), c.loads ? 1 : 0) << c.what;
    }
    CXmlListDocument list;
    ASSERT_TRUE(list.LoadFromFile(good.c_str()));
    EXPECT_FALSE(list.LoadFromText("<Presets><x>4</x>", 0));
    int x = 0;
    EXPECT_FALSE(list.ReadInt("x", x));
    std::filesystem::remove(oversize);
    std::filesystem::remove(fifo);
}

// Items are found by name however many there are, the first of several of one name.
TEST(CXmlListDocument, ManyItemsAreEachFoundByName)
{
    std::string text = "<Presets>";
    for (int i = 0; i < 5000; ++i)
        text += "<Preset" + std::to_string(i) + "><x>" + std::to_string(i) + "</x></Preset" + std::to_string(i) + ">";
    text += "<Preset7><x>-1</x></Preset7></Presets>";
    CXmlListDocument list;
    ASSERT_TRUE(list.LoadFromText(text.c_str(), 0));
    EXPECT_EQ(list.GetItemCount(), 5001);
    for (int i : {0, 7, 4999})
    {
        CStreamDump dump(0);
        ASSERT_TRUE(list.ReadObject(("Preset" + std::to_string(i)).c_str(), dump));
        EXPECT_NE(dump.text.find(" x:" + std::to_string(i) + "/"), std::string::npos) << dump.text;
    }
    CStreamDump dump(0);
    EXPECT_FALSE(list.ReadObject("Preset5000", dump));
    EXPECT_FALSE(list.ReadObject(nullptr, dump));
    EXPECT_EQ(dump.text, "");
}
