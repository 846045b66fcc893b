/*
 * Checks how skins are read from disk: which files are accepted, under which locale numbers are
 * parsed, and what the parser keeps between parses. The tests write files into a temporary folder,
 * run the shared parser on them, then compare the text of the recorded element events and of the
 * message log. Handlers hooked in with OnStart look at the parser's state while a parse is under
 * way. The last test calls the file reader directly, without a parser.
 */
#include "Orvak/Containers/CNamedAttributes.h"
#include "Orvak/Serialization/CMemDataObject.h"

#include "Orvak/SkinEngine/Parser/CSkinFileReader.h"
#include "SkinEngine/Parser/SkinParserTestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <locale.h>
#include <string>
#include <thread>

using namespace Orvak::SkinEngine;
using namespace Orvak::SkinEngine::Testing;

namespace
{
using CReadingTest = SkinParserTest;

TEST_F(CReadingTest, MissingMainFileFails)
{
    const std::string path = m_folder.PathOf("absent.xml");
    EXPECT_FALSE(m_parser.Parse(path.c_str()));
    // A null path fails like an empty one: its message has nothing before the colon. Both failures
    // add to the same log, so their order matters below.
    EXPECT_FALSE(m_parser.Parse(nullptr));
    EXPECT_EQ(Log(), "E: " + path + ": file does not exist\nE: : file does not exist\n");
}

TEST_F(CReadingTest, DocumentTypeDeclarationsAreRefused)
{
    const std::string secret = m_folder.Write("secret.txt", "secret");
    const std::string documents[] = {
        // An external entity would read another file into the skin.
        "<?xml version='1.0'?>\n<!DOCTYPE SKIN [<!ENTITY e SYSTEM 'file://" + secret +
            "'>]><SKIN><WIDGET v='&e;'/></SKIN>",
        // An entity bomb would expand to billions of characters.
        "<!DOCTYPE SKIN [<!ENTITY a 'aaaaaaaaaa'><!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;'>"
        "<!ENTITY c '&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;'><!ENTITY d '&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;'>"
        "<!ENTITY e '&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;'><!ENTITY f '&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;'>]>"
        "<SKIN><WIDGET v='&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;'/></SKIN>",
        "<!DOCTYPE SKIN SYSTEM 'http://127.0.0.1:9/skin.dtd'><SKIN/>",
    };
    for (const std::string& document : documents)
    {
        SCOPED_TRACE(document);
        m_log.Clear();
        m_owner.Clear();
        ParseDocument(document);
        EXPECT_NE(Log().find("E: Fatal error line "), std::string::npos);
        EXPECT_NE(Log().find(": document type declarations are not allowed in skin files (main.xml)\n"),
                  std::string::npos);
        // Not even the SKIN start reaches the owner, so the refusal comes before any element is
        // delivered.
        EXPECT_EQ(Events(), "");
    }
}

TEST_F(CReadingTest, ParseForgetsDefinitionsAndVariablesButKeepsHandlers)
{
    ASSERT_TRUE(ParseDocument(R"(<SKIN>
        <VARIABLE id='v' value='1'/>
        <DEFINE><KNOB base_type='WIDGET'/></DEFINE>
        <KNOB v='$v$'/>
    </SKIN>)"));
    m_owner.Clear();
    ASSERT_TRUE(ParseDocument("<SKIN><KNOB v='$v$'/><WIDGET v='$v$'/></SKIN>"));
    // The handlers registered for SKIN and WIDGET still fire, while $v$ stays as written because
    // its variable went with the first parse. The unknown KNOB is only an information message, so
    // the parse still succeeds.
    EXPECT_EQ(Events(), "<SKIN><WIDGET v=$v$></WIDGET></SKIN>");
    EXPECT_EQ(Log(), "I: Skipping 'KNOB': unknown tag\n");
}

// Tries each name by creating the locale and freeing it at once. The returned pointer is to a
// string literal, so the caller frees nothing; null means none of the four is installed.
const char* FindCommaLocale()
{
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
    {
        if (locale_t probe = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(nullptr)))
        {
            freelocale(probe);
            return name;
        }
    }
    return nullptr;
}

// Reads the locale in effect for the calling thread, including one set by uselocale. The result is
// copied because later locale calls may overwrite localeconv's storage.
std::string DecimalPoint()
{
    return localeconv()->decimal_point;
}

TEST_F(CReadingTest, OnlyTheReadingThreadSwitchesToTheClassicLocale)
{
    const char* comma = FindCommaLocale();
    if (!comma)
        GTEST_SKIP() << "no locale with a decimal comma is installed "
                        "(e.g. run: localedef -i de_DE -f UTF-8 de_DE.UTF-8)";
    locale_t user = newlocale(LC_ALL_MASK, comma, static_cast<locale_t>(nullptr));
    // Changes this thread only, so the process locale and the thread started in the handler are
    // unaffected.
    const locale_t previous = uselocale(user);

    std::string inHandler;
    std::string otherThread;
    m_owner.OnStart("WIDGET", [&] {
        inHandler = DecimalPoint();
        // The process locale is left alone: a thread that uses it sees no change.
        std::thread([&] { otherThread = std::setlocale(LC_NUMERIC, nullptr); }).join();
    });
    const std::string processLocale = std::setlocale(LC_NUMERIC, nullptr);
    EXPECT_TRUE(ParseDocument("<SKIN><VARIABLE id='v' formula='1/4'/><WIDGET v='$v$'/></SKIN>"));
    EXPECT_EQ(inHandler, ".");
    EXPECT_EQ(otherThread, processLocale);
    EXPECT_EQ(DecimalPoint(), ",");
    // Event 0 is the SKIN start, so the widget is event 1. The formula 1/4 must be written with a
    // point, not as 0,25, although the caller's locale uses a comma.
    EXPECT_EQ(m_owner.Events().at(1), "<WIDGET v=0.25>");

    // The thread must leave the locale before it is freed, since freeing one still in use is
    // undefined.
    uselocale(previous);
    freelocale(user);
}

TEST_F(CReadingTest, FileExistenceIsCachedUntilCleared)
{
    const std::string path = m_folder.PathOf("late.xml");
    EXPECT_FALSE(m_parser.FileExists(path.c_str()));
    m_folder.Write("late.xml", "<SKIN/>");
    // The first miss is remembered, so the file written since stays invisible, to Parse as well,
    // until the cache is cleared.
    EXPECT_FALSE(m_parser.FileExists(path.c_str()));
    EXPECT_FALSE(m_parser.Parse(path.c_str()));
    m_parser.ClearFileExistsCache();
    EXPECT_TRUE(m_parser.FileExists(path.c_str()));
    EXPECT_TRUE(m_parser.Parse(path.c_str()));
    EXPECT_FALSE(m_parser.FileExists(""));
    EXPECT_FALSE(m_parser.FileExists(nullptr));
}

TEST_F(CReadingTest, PathsMayHoldAnyBytes)
{
    // A hex escape takes in every hex digit that follows it, so the letter after each one here
    // must not be a to f. The include's name must match the second file's name byte for byte.
    const std::string path =
        m_folder.Write("sk\xC3\xAFn \xE2\x82\xAC.xml", "<SKIN><INCLUDE file='p\xC3\xA4rt.xml'/></SKIN>");
    m_folder.Write("p\xC3\xA4rt.xml", "<WIDGET/>");
    EXPECT_TRUE(m_parser.Parse(path.c_str()));
    EXPECT_EQ(Events(), "<SKIN><WIDGET></WIDGET></SKIN>");
}

TEST_F(CReadingTest, PublicStateLetsAFreshParserResolveFilesOutsideAParse)
{
    m_folder.Write("parts/item.xml", "<WIDGET from='item'/>");
    Orvak::Serialization::CMemDataObject saved;
    // Saved while the parse is running, when the root folder is set. A failed ASSERT in the lambda
    // leaves only the lambda, not the test.
    m_owner.OnStart("GROUP", [&] { ASSERT_TRUE(m_parser.GetPublicState().Serialize(saved)); });
    ASSERT_TRUE(ParseDocument("<SKIN><GROUP/></SKIN>"));
    char* root = nullptr;
    ASSERT_TRUE(saved.ReadString("rootFilePath", root));
    EXPECT_EQ(root, m_folder.Folder());
    delete[] root;

    // What a collection item does: a fresh parser replays content that includes a file.
    Orvak::CoreUtilities::CMemMessageLog itemLog;
    CSkinParser item(&itemLog);
    CRecordingOwner itemOwner(item, {"WIDGET"});
    ASSERT_TRUE(item.GetPublicState().DeSerialize(saved));
    Orvak::Containers::CNamedAttributes include;
    include.SetValue("file", "parts/item.xml");
    // The relative path can be resolved only through the restored root folder, as this parser has
    // never parsed a file.
    EXPECT_TRUE(item.OnElementStart("INCLUDE", include));
    EXPECT_TRUE(item.OnElementEnd("INCLUDE"));
    EXPECT_EQ(itemOwner.EventsText(), "<WIDGET from=item></WIDGET>");
    EXPECT_EQ(LogText(itemLog), "");

    Orvak::Serialization::CMemDataObject partial;
    partial.WriteString("rootFilePath", "/elsewhere/");
    // A state holding the root path alone is refused: DeSerialize needs more than that one value.
    EXPECT_FALSE(item.GetPublicState().DeSerialize(partial));
}
} // namespace

namespace
{
// Files are read whole, at and around the sizes where the reading changes step, and refused past the
// limit given or when they are not regular files.
TEST_F(CReadingTest, FilesAreLoadedWholeUpToTheLimit)
{
    struct SCase
    {
        size_t size;
        long limit;
        bool loaded;
    };
    // The limit is inclusive: 10 bytes pass a limit of 10 and 11 do not. An empty file loads
    // successfully.
    const SCase cases[] = {
        {0, 10, true},          {1, 10, true},          {10, 10, true},         {11, 10, false},
        {65535, 1L << 20, true}, {65536, 1L << 20, true}, {65537, 1L << 20, true}, {200001, 1L << 20, true},
        {200001, 200000, false},
    };
    for (const SCase& c : cases)
    {
        std::string text(c.size, 'x');
        // The alphabet's period of 26 does not divide 65536 (the remainder is 16), so a block of
        // that size lost or swapped would shift the letters and show up.
        for (size_t i = 0; i < text.size(); ++i)
            text[i] = static_cast<char>('a' + i % 26);
        const std::string path = m_folder.Write("file-" + std::to_string(c.size) + ".txt", text);
        // Stale text shows whether loading replaces the content rather than appending to it, even
        // for the empty file.
        std::string content = "left over";
        CSkinFileReader::SFileIdentity identity;
        EXPECT_EQ(CSkinFileReader::LoadFile(path.c_str(), c.limit, content, identity), c.loaded)
            << c.size << " bytes, limit " << c.limit;
        if (c.loaded)
        {
            // Compared as a bool so that a failure prints two sizes instead of up to 200001
            // characters.
            EXPECT_TRUE(content == text) << c.size << " bytes read as " << content.size();
        }
    }
    std::string content;
    CSkinFileReader::SFileIdentity identity;
    EXPECT_FALSE(CSkinFileReader::LoadFile(m_folder.Folder().c_str(), 1L << 20, content, identity)) << "a folder";
    EXPECT_FALSE(CSkinFileReader::LoadFile(m_folder.PathOf("absent").c_str(), 1L << 20, content, identity));
}
} // namespace
