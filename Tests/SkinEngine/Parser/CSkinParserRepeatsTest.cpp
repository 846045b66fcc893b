/*
 * Checks how REPEAT replays its body: which indices it produces, how variables and templates
 * behave inside it, and where replay is cut off. Most tests run a table of small documents through
 * one shared parser, clearing the log and the recorded events before each, and compare events,
 * messages and result. The later tests drive replay into its two limits, the number of elements
 * produced and the depth of nesting, and check that parsing goes on cleanly after the cut.
 */
#include "Orvak/Containers/CNamedAttributes.h"
#include "Orvak/SkinEngine/Parser/CParsedTemplateNodeInstance.h"
#include "Orvak/SkinEngine/Parser/CSkinParser.h"

#include "SkinEngine/Parser/SkinParserTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace Orvak::SkinEngine;
using namespace Orvak::SkinEngine::Testing;

namespace
{
using CRepeatsTest = SkinParserTest;

// Index values run from start, so count 3 from -1 gives -1, 0, 1. Fractions are cut toward zero: a
// count of 2.9 gives two iterations and a start of -1.5 begins at -1. The index may grow past the
// int range, as 2147483647 is followed by 2147483648, although start itself must fit an int.
TEST_F(CRepeatsTest, BodiesAreReplayedOncePerIndex)
{
    struct
    {
        // The name only labels a failure. Elements and events are both written without the
        // surrounding SKIN element, which the loop adds.
        const char* name;
        const char* elements;
        const char* events;
        const char* log;
        // Warnings leave the result true. Only the duplicate template makes it false, and even
        // then the first definition stays usable, so T yields a=0. When nested repeats share an
        // index name the outer value wins: the inner start of 5 never shows and the widgets read
        // 0, 0, 1, 1.
        bool result;
    } const cases[] = {
        {"a run of integers", "<REPEAT count='3' start='-1'><WIDGET a='$index$'/></REPEAT>",
         "<WIDGET a=-1></WIDGET><WIDGET a=0></WIDGET><WIDGET a=1></WIDGET>", "", true},
        {"a formula count", "<REPEAT count='2*4'><WIDGET/></REPEAT>",
         "<WIDGET></WIDGET><WIDGET></WIDGET><WIDGET></WIDGET><WIDGET></WIDGET>"
         "<WIDGET></WIDGET><WIDGET></WIDGET><WIDGET></WIDGET><WIDGET></WIDGET>",
         "", true},
        {"a formula of the language's functions", "<REPEAT count='max(1, 3)'><WIDGET/></REPEAT>",
         "<WIDGET></WIDGET><WIDGET></WIDGET><WIDGET></WIDGET>", "", true},
        {"a formula value is truncated", "<REPEAT count='2.9' start='-1.5'><WIDGET a='$index$'/></REPEAT>",
         "<WIDGET a=-1></WIDGET><WIDGET a=0></WIDGET>", "", true},
        {"counts from variables", "<VARIABLE id='n' value='2'/><REPEAT count='$n$'><WIDGET/></REPEAT>",
         "<WIDGET></WIDGET><WIDGET></WIDGET>", "", true},
        {"no count, no iteration", "<REPEAT><WIDGET/></REPEAT><REPEAT count='0'><WIDGET/></REPEAT>"
         "<REPEAT count='-5'><WIDGET/></REPEAT>",
         "", "", true},
        {"a list keeps its empty parts", "<REPEAT index_list='a;b;'><WIDGET a='$index$'/></REPEAT>",
         "<WIDGET a=a></WIDGET><WIDGET a=b></WIDGET><WIDGET a=></WIDGET>", "", true},
        {"a list overrides the count", "<REPEAT index_list=';x' count='5'><WIDGET a='$index$'/></REPEAT>",
         "<WIDGET a=></WIDGET><WIDGET a=x></WIDGET>", "W: REPEAT: index_list attribute overrides count attribute\n",
         true},
        {"an empty list leaves the count", "<REPEAT index_list='' count='2'><WIDGET a='$index$'/></REPEAT>",
         "<WIDGET a=0></WIDGET><WIDGET a=1></WIDGET>", "W: REPEAT: index_list attribute overrides count attribute\n",
         true},
        {"a custom index name", "<REPEAT count='2' index_name='i'><WIDGET a='$i$' b='$index$'/></REPEAT>",
         "<WIDGET a=0 b=$index$></WIDGET><WIDGET a=1 b=$index$></WIDGET>", "", true},
        {"nested repeats of one name see the outer index",
         "<REPEAT count='2'><REPEAT count='2' start='5'><WIDGET a='$index$'/></REPEAT></REPEAT>",
         "<WIDGET a=0></WIDGET><WIDGET a=0></WIDGET><WIDGET a=1></WIDGET><WIDGET a=1></WIDGET>", "", true},
        {"nested repeats of two names see both",
         "<REPEAT count='2' index_name='i'><REPEAT count='2' index_name='j'><WIDGET a='$i$$j$'/></REPEAT></REPEAT>",
         "<WIDGET a=00></WIDGET><WIDGET a=01></WIDGET><WIDGET a=10></WIDGET><WIDGET a=11></WIDGET>", "", true},
        {"indices past the int range", "<REPEAT count='2' start='2147483647'><WIDGET a='$index$'/></REPEAT>",
         "<WIDGET a=2147483647></WIDGET><WIDGET a=2147483648></WIDGET>", "", true},
        {"bodies are substituted at replay, with the variables of that time",
         "<REPEAT count='2'><VARIABLE id='v' value='$index$' override='true'/><WIDGET a='$v$'/></REPEAT>",
         "<WIDGET a=0></WIDGET><WIDGET a=1></WIDGET>", "", true},
        {"a local variable lasts one iteration",
         "<REPEAT count='2'><WIDGET a='$l$'/><LOCAL_VARIABLE id='l' value='$index$'/></REPEAT><WIDGET a='$l$'/>",
         "<WIDGET a=$l$></WIDGET><WIDGET a=$l$></WIDGET><WIDGET a=$l$></WIDGET>", "", true},
        {"a template in the body is defined by the first iteration",
         "<REPEAT count='2'><TEMPLATE id='T'><WIDGET a='$index$'/></TEMPLATE></REPEAT><T/>",
         "<WIDGET a=0></WIDGET>", "E: 'T': template already defined.\n", false},
        {"unless its id is built from the index",
         "<REPEAT count='2'><TEMPLATE id='T$index$'><WIDGET a='$index$'/></TEMPLATE></REPEAT><T1/><T0/>",
         "<WIDGET a=1></WIDGET><WIDGET a=0></WIDGET>", "", true},
        {"a template's children are repeated by a repeat around its marker",
         "<TEMPLATE id='T'><REPEAT count='2'><GROUP a='$index$'><TEMPLATE_INNER_CONTENT/></GROUP></REPEAT>"
         "</TEMPLATE><T><WIDGET/></T>",
         "<GROUP a=0><WIDGET></WIDGET></GROUP><GROUP a=1><WIDGET></WIDGET></GROUP>", "", true},
        {"templates used in the body",
         "<TEMPLATE id='T' n=''><WIDGET a='$n$'/></TEMPLATE><REPEAT count='2'><T n='$index$'/></REPEAT>",
         "<WIDGET a=0></WIDGET><WIDGET a=1></WIDGET>", "", true},
    };
    // Several cases define a template named T, which works with the shared parser because each
    // parse forgets the definitions of the one before.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_log.Clear();
        m_owner.Clear();
        EXPECT_EQ(ParseDocument(std::string("<SKIN>") + c.elements + "</SKIN>"), c.result);
        EXPECT_EQ(Events(), std::string("<SKIN>") + c.events + "</SKIN>");
        EXPECT_EQ(Log(), c.log);
    }
}

// A bad count yields no iterations, while a bad start falls back to 0 and keeps the count. Either
// way the parse reports failure but still runs to the closing SKIN.
TEST_F(CRepeatsTest, InvalidCountsAndStartsAreReportedWithTheirLine)
{
    struct
    {
        const char* attributes;
        const char* events;
        const char* log;
    } const cases[] = {
        {"count='abc'", "", "E: Line 2:'abc' is an invalid formula.\n"},
        {"count='2' start='1+'", "<WIDGET a=0></WIDGET><WIDGET a=1></WIDGET>", "E: Line 2:'1+' is an invalid formula.\n"},
        // Values an int cannot hold are refused, whether written out or computed.
        {"count='3000000000'", "", "E: Line 2:'3000000000' is an invalid formula.\n"},
        {"count='1/0'", "", "E: Line 2:'1/0' is an invalid formula.\n"},
        {"count='2' start='-3000000000'", "<WIDGET a=0></WIDGET><WIDGET a=1></WIDGET>",
         "E: Line 2:'-3000000000' is an invalid formula.\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        m_log.Clear();
        m_owner.Clear();
        EXPECT_FALSE(ParseDocument(std::string("<SKIN>\n<REPEAT ") + c.attributes +
                                   "><WIDGET a='$index$'/></REPEAT></SKIN>"));
        EXPECT_EQ(Events(), std::string("<SKIN>") + c.events + "</SKIN>");
        EXPECT_EQ(Log(), c.log);
    }
}

TEST_F(CRepeatsTest, ReadIntegerAttributeOutsideAParse)
{
    Orvak::Containers::CNamedAttributes attributes;
    attributes.SetValue("a", " -12");
    attributes.SetValue("b", "7/2");
    attributes.SetValue("c", "x");
    int value = 99;
    // Leading blanks are accepted.
    EXPECT_TRUE(m_parser.ReadIntegerAttribute("a", attributes, value));
    EXPECT_EQ(value, -12);
    EXPECT_TRUE(m_parser.ReadIntegerAttribute("b", attributes, value));
    // 7/2 is computed as 3.5 and then truncated, as for a REPEAT count.
    EXPECT_EQ(value, 3);
    // An absent attribute counts as success and sets the value to 0, overwriting what was there.
    EXPECT_TRUE(m_parser.ReadIntegerAttribute("absent", attributes, value));
    EXPECT_EQ(value, 0);
    // Set again because the absent attribute left 0; a value other than 0 shows that a failed read
    // leaves the output untouched.
    value = 99;
    EXPECT_FALSE(m_parser.ReadIntegerAttribute("c", attributes, value));
    EXPECT_EQ(value, 99);
    // No document is being parsed, so the line is given as 0.
    EXPECT_EQ(Log(), "E: Line 0:'x' is an invalid formula.\n");
}

TEST_F(CRepeatsTest, HugeCountsStopAtTheProductionBound)
{
    const char* const documents[] = {
        "<SKIN><REPEAT count='2147483647'><WIDGET/></REPEAT><GROUP/></SKIN>",
        // Iterations count even when they produce nothing.
        "<SKIN><REPEAT count='2147483647'></REPEAT><GROUP/></SKIN>",
        "<SKIN><REPEAT count='1000'><REPEAT count='1000'><REPEAT count='1000'><WIDGET/></REPEAT></REPEAT>"
        "</REPEAT><GROUP/></SKIN>",
    };
    for (const char* document : documents)
    {
        SCOPED_TRACE(document);
        m_log.Clear();
        m_owner.Clear();
        EXPECT_FALSE(ParseDocument(document));
        // The whole log is compared, so the message must appear exactly once, even when three
        // nested repeats are all cut short.
        EXPECT_EQ(Log(), "E: Too many elements: templates and repeats produced more than 100000 elements; the rest "
                         "is left out.\n");
        // Only an upper bound, since iterations use up the allowance too: the first document gets
        // far fewer widgets than the limit and the second has none.
        EXPECT_LE(Occurrences(Events(), "<WIDGET>"), static_cast<size_t>(CSkinParser::kMaxProducedElements));
        // The cut must not fall between a start and its end, or the owner would be left with an
        // open element.
        EXPECT_EQ(Occurrences(Events(), "<WIDGET>"), Occurrences(Events(), "</WIDGET>"));
        // The last 22 characters are exactly this text (7 + 8 + 7). The GROUP written after the
        // repeat is still delivered, so the limit stops replayed content and not the rest of the
        // document.
        EXPECT_EQ(Events().substr(Events().size() - 22), "<GROUP></GROUP></SKIN>");
    }
}

TEST_F(CRepeatsTest, ProducedUnknownElementsAreEachReported)
{
    // Tens of thousands of messages: the log must take them without copying itself for each.
    EXPECT_FALSE(ParseDocument("<SKIN><REPEAT count='2147483647'><UNKNOWN/></REPEAT></SKIN>"));
    // The single error is the one about too many elements; the skipped tags are counted under the
    // other severity.
    EXPECT_EQ(m_log.GetMessagesCount(0), 1);
    // Each round uses two units, one for the iteration and one for the unknown element, so half
    // the bound is reached in messages.
    EXPECT_EQ(m_log.GetMessagesCount(2), CSkinParser::kMaxProducedElements / 2);
}

TEST_F(CRepeatsTest, ProductionBoundIsPerParse)
{
    // Each iteration and each widget count: 80000 of the bound per parse.
    const std::string document = "<SKIN><REPEAT count='40000'><WIDGET/></REPEAT></SKIN>";
    EXPECT_TRUE(ParseDocument(document));
    // Two parses use 160000 units together, above the bound of 100000, so this one would fail if
    // the count carried over.
    EXPECT_TRUE(ParseDocument(document));
    EXPECT_EQ(Log(), "");
}

TEST_F(CRepeatsTest, NestingOfRepeatsIsBounded)
{
    // Each level is a template whose REPEAT replays the use of the next template: every level nests two
    // replays (the REPEAT and the use in its body), so the chain passes the bound only because the
    // repeats' replays count. REPEATs nested in one another's text would reach the bound too, but each
    // one records again all that it encloses while its own body replays: the cost of such a test would
    // grow with the square of the bound.
    std::string document = "<SKIN>";
    // At two replays per level this makes about kMaxNesting + 20 nested replays, just past the
    // bound.
    const int levels = CTemplateReplay::kMaxNesting / 2 + 10;
    for (int i = 0; i < levels; ++i)
    {
        // Each body names a template that is defined only later. That works because the name is
        // looked up at replay, and T0 is used after the whole chain exists.
        document += "<TEMPLATE id='T" + std::to_string(i) + "'><REPEAT count='1'><T" + std::to_string(i + 1) +
                    "/></REPEAT></TEMPLATE>";
    }
    document += "<TEMPLATE id='T" + std::to_string(levels) + "'><WIDGET/></TEMPLATE><T0/><GROUP/></SKIN>";
    EXPECT_FALSE(ParseDocument(document));
    // The WIDGET sits in the innermost template, beyond the bound, so it is never produced, while
    // the GROUP after the chain still is.
    EXPECT_EQ(Events(), "<SKIN><GROUP></GROUP></SKIN>");
    EXPECT_NE(Log().find("levels deep"), std::string::npos);
    // The depth must be back at zero even when the chain is cut short, or later replays would
    // start with part of the bound already used.
    EXPECT_EQ(CTemplateReplay::GetNesting(), 0);
}
} // namespace
