/*
 * Checks how the parser passes elements to registered handlers: substitution of variables, the
 * rules for the root name, unknown tags, handlers that fail or throw, malformed text and ownership
 * of handlers. Each test parses a document and compares the calls recorded in Events() with the
 * messages in Log(). A false result does not mean that reading stopped: a refused element or a
 * failing handler lets the rest through, while an exception or malformed text ends the file. Even
 * then, elements already started receive their end calls.
 */
#include "Orvak/SkinEngine/Parser/CSkinParser.h"

#include "SkinEngine/Parser/SkinParserTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace Orvak::SkinEngine;
using namespace Orvak::SkinEngine::Testing;

namespace
{
using CDispatchTest = SkinParserTest;

// The text is scanned once from left to right. A '$' that closes an unknown name may open the next
// one: in "$a$b$", "$a" stays and "$b$" gives "$ax". A '$' that closed a known name is used up, so
// "$w$w$" gives "120w$". Names are case-sensitive.
TEST_F(CDispatchTest, SubstitutesVariablesInAttributeValuesInOnePass)
{
    struct
    {
        const char* value;
        const char* expected;
    } const cases[] = {
        {"$w$", "120"},
        {"a$w$b$w$", "a120b120"},
        {"5$ and $w$", "5$ and 120"},
        {"$x$", "$x$"},
        {"$x$w$", "$x120"},
        {"$w$w$", "120w$"},
        {"$a$b$", "$ax"},
        {"$$w$", "$120"},
        {"$W$", "$W$"},
        // A value brought in by a variable is not scanned again.
        {"$ref$", "$w$"},
        {"no reference", "no reference"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        m_owner.Clear();
        // Set again for each case, because variables handed in from outside last for one parse
        // only.
        m_parser.DefineVariable("w", "120");
        m_parser.DefineVariable("b", "x");
        m_parser.DefineVariable("ref", "$w$");
        ASSERT_TRUE(ParseDocument(std::string("<SKIN><WIDGET v='") + c.value + "'/></SKIN>"));
        // Event 0 is the start of SKIN, so event 1 is the start of WIDGET.
        EXPECT_EQ(m_owner.Events().at(1), std::string("<WIDGET v=") + c.expected + ">");
    }
}

TEST_F(CDispatchTest, VariablesHandedInLastOneParse)
{
    m_parser.DefineVariable("w", "120");
    ASSERT_TRUE(ParseDocument("<SKIN w='$w$'/>"));
    ASSERT_TRUE(ParseDocument("<SKIN w='$w$'/>"));
    EXPECT_EQ(Events(), "<SKIN w=120></SKIN><SKIN w=$w$></SKIN>");
}

TEST_F(CDispatchTest, WrongRootIsRefusedButItsChildrenAreDispatched)
{
    EXPECT_FALSE(ParseDocument("<WIDGET><GROUP/></WIDGET>"));
    EXPECT_EQ(Log(), "E: Invalid file: root element must be 'SKIN'\n");
    // The refused element reaches neither its start nor its end handler.
    EXPECT_EQ(Events(), "<GROUP></GROUP>");
}

// Only the inner SKIN is refused; its child and its following sibling are dispatched, although the
// parse fails.
TEST_F(CDispatchTest, RootNameIsReservedForTheFirstElement)
{
    EXPECT_FALSE(ParseDocument("<SKIN><SKIN><WIDGET/></SKIN><GROUP/></SKIN>"));
    EXPECT_EQ(Log(), "E: Invalid file: 'SKIN' is reserved for root element\n");
    EXPECT_EQ(Events(), "<SKIN><WIDGET></WIDGET><GROUP></GROUP></SKIN>");
}

// With no root name, both rules are off: another element may be the root, and SKIN may appear
// below it.
TEST_F(CDispatchTest, EmptyRootNameChecksNothing)
{
    m_parser.SetRootElementName("");
    EXPECT_TRUE(ParseDocument("<WIDGET><SKIN/></WIDGET>"));
    EXPECT_EQ(Events(), "<WIDGET><SKIN></SKIN></WIDGET>");
}

TEST_F(CDispatchTest, UnknownElementsAreSkippedWithTheirChildrenDispatched)
{
    EXPECT_TRUE(ParseDocument("<SKIN><PANEL a='1'><WIDGET/></PANEL></SKIN>"));
    EXPECT_EQ(Log(), "I: Skipping 'PANEL': unknown tag\n");
    EXPECT_EQ(Events(), "<SKIN><WIDGET></WIDGET></SKIN>");
}

// The failing element still gets its end call and its sibling is dispatched. The parser adds no
// message of its own, so only the result tells of the failure.
TEST_F(CDispatchTest, FailingHandlerFailsTheParseButNotTheReading)
{
    EXPECT_FALSE(ParseDocument(R"(<SKIN>
        <WIDGET id='1' fail='true'/>
        <WIDGET id='2'/>
    </SKIN>)"));
    EXPECT_EQ(Events(), "<SKIN><WIDGET fail=true id=1></WIDGET><WIDGET id=2></WIDGET></SKIN>");
    EXPECT_EQ(Log(), "");
}

TEST_F(CDispatchTest, ThrowingHandlerStopsTheFileAndClosesWhatIsOpen)
{
    EXPECT_FALSE(ParseDocument(R"(<SKIN>
        <GROUP>
            <WIDGET throw='true'/>
            <WIDGET id='never'/>
        </GROUP>
    </SKIN>)"));
    EXPECT_EQ(Log(), "E: Internal error\n");
    // The WIDGET whose start handler threw is closed as well, followed by the GROUP and SKIN
    // around it. The second WIDGET is not reached.
    EXPECT_EQ(Events(), "<SKIN><GROUP><WIDGET throw=true></WIDGET></GROUP></SKIN>");

    // Nothing of the broken parse is left behind.
    m_log.Clear();
    m_owner.Clear();
    EXPECT_TRUE(ParseDocument("<SKIN><WIDGET/></SKIN>"));
    EXPECT_EQ(Events(), "<SKIN><WIDGET></WIDGET></SKIN>");
    EXPECT_EQ(Log(), "");
}

TEST_F(CDispatchTest, MalformedTextIsReportedWithLineAndFileAndOpenElementsAreClosed)
{
    struct
    {
        const char* document;
        const char* log;
        const char* events;
    } const cases[] = {
        {"<SKIN>\n<WIDGET>\n<GROUP>\n</WIDGET></SKIN>",
         "E: Fatal error line 4: expected end of tag 'GROUP' (main.xml)\n",
         "<SKIN><WIDGET><GROUP></GROUP></WIDGET></SKIN>"},
        {"<SKIN><WIDGET/></SKIN>\n<WIDGET/>",
         "E: Fatal error line 2: comment or processing instruction expected (main.xml)\n",
         "<SKIN><WIDGET></WIDGET></SKIN>"},
        {"<SKIN><WIDGET a='1' a='2'/></SKIN>",
         "E: Fatal error line 1: attribute 'a' is already specified for element 'WIDGET' (main.xml)\n",
         "<SKIN></SKIN>"},
        {"", "E: Fatal error line 1: invalid document structure (main.xml)\n", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.document);
        m_log.Clear();
        m_owner.Clear();
        // A file not read to its end fails the parse; what came before its error was dispatched.
        EXPECT_FALSE(ParseDocument(c.document));
        EXPECT_EQ(Log(), c.log);
        EXPECT_EQ(Events(), c.events);
    }
}

// Counts its own destruction, which lets the test see when the parser deletes a command handed to
// it.
class CCountedCommand final : public CSkinParser::CEndHandler
{
public:
    explicit CCountedCommand(int& deleted) : m_deleted(deleted) {}
    ~CCountedCommand() override { ++m_deleted; }
    bool Execute() override { return true; }

private:
    // Refers to a local variable of the test, while the parser belongs to the fixture and outlives
    // the test body. A command still registered when the test returns would write to a dead
    // counter.
    int& m_deleted;
};

TEST_F(CDispatchTest, RegistrationOwnsAndReplacesCommands)
{
    int deleted = 0;
    // A refused registration still takes ownership and deletes the command, so callers must not
    // delete it themselves.
    EXPECT_FALSE(m_parser.RegisterElementEndHandler(nullptr, new CCountedCommand(deleted)));
    EXPECT_EQ(deleted, 1);
    EXPECT_FALSE(m_parser.RegisterElementEndHandler("X", nullptr));

    EXPECT_TRUE(m_parser.RegisterElementEndHandler("X", new CCountedCommand(deleted)));
    EXPECT_TRUE(m_parser.RegisterElementEndHandler("X", new CCountedCommand(deleted)));
    // Registering a second command under 'X' deleted the first; the replacement lives until it is
    // removed.
    EXPECT_EQ(deleted, 2);
    m_parser.RemoveElementEndHandler("X");
    EXPECT_EQ(deleted, 3);
    // Removing a name that is no longer registered, or a null name, does nothing.
    m_parser.RemoveElementEndHandler("X");
    m_parser.RemoveElementEndHandler(nullptr);
    EXPECT_EQ(deleted, 3);
}

TEST_F(CDispatchTest, OwnersMayReplaceReservedElementsUntilTheTableIsReset)
{
    m_owner.Register({"VARIABLE"});
    ASSERT_TRUE(ParseDocument("<SKIN><VARIABLE id='v' value='1'/><WIDGET v='$v$'/></SKIN>"));
    // The owner's handler takes the place of the built-in one, so no variable is set and $v$ stays
    // as written.
    EXPECT_EQ(Events(), "<SKIN><VARIABLE id=v value=1></VARIABLE><WIDGET v=$v$></WIDGET></SKIN>");

    // The reset brings back the built-in VARIABLE, which sets v and reaches no handler of the
    // owner. SKIN and WIDGET are registered again before the next parse.
    m_parser.ResetElementHandlers();
    m_owner.Register({"SKIN", "WIDGET"});
    m_owner.Clear();
    ASSERT_TRUE(ParseDocument("<SKIN><VARIABLE id='v' value='1'/><WIDGET v='$v$'/></SKIN>"));
    EXPECT_EQ(Events(), "<SKIN><WIDGET v=1></WIDGET></SKIN>");
}

TEST_F(CDispatchTest, CurrentElementNameIsTheLastOneRead)
{
    std::string seen;
    m_owner.OnStart("WIDGET", [&] { seen = m_parser.GetCurrentElementName(); });
    ASSERT_TRUE(ParseDocument("<SKIN><WIDGET/></SKIN>"));
    EXPECT_EQ(seen, "WIDGET");
}

TEST_F(CDispatchTest, AttributeTextsAreUtf8)
{
    ASSERT_TRUE(ParseDocument("<SKIN><WIDGET label='Gain \xE2\x80\x93 r\xC3\xA9glage &amp; &#x20AC;'/></SKIN>"));
    // References are decoded to UTF-8 too: &#x20AC; becomes the three bytes E2 82 AC. In these
    // literals a hex escape runs on through every hex digit after it, so a text that goes on with
    // a to f or a digit would need splitting.
    EXPECT_EQ(m_owner.Events().at(1), "<WIDGET label=Gain \xE2\x80\x93 r\xC3\xA9glage & \xE2\x82\xAC>");
}
} // namespace
