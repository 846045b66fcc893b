/*
 * Parses small skins that define and use templates, and compares what reaches the element handlers
 * and what is logged with exact texts. A document goes to ParseDocument; its start and end events
 * are then read back through Events() and its messages through Log(). Where a test parses several
 * documents, m_owner and m_log are cleared in between as far as the next comparison needs it. The
 * first tests deal with definitions, parameters and the marker that stands for the children of a
 * use. The later ones run into the limits on recursion, nesting, elements and text, or throw in
 * mid-replay.
 */
#include "Orvak/Containers/CNamedAttributes.h"
#include "Orvak/SkinEngine/Parser/CParsedTemplateNodeInstance.h"
#include "Orvak/SkinEngine/Parser/CSkinParser.h"
#include "Orvak/SkinEngine/Parser/CTemplateNode.h"

#include "SkinEngine/Parser/SkinParserTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Orvak::SkinEngine;
using namespace Orvak::SkinEngine::Testing;

namespace
{
using CTemplatesTest = SkinParserTest;

// The cases share one parser and many of them define a T, yet none may log a duplicate definition:
// templates go away with the parse that made them.
TEST_F(CTemplatesTest, UsesEmitTheTemplateAroundTheUsingElementsChildren)
{
    struct
    {
        const char* name;
        const char* elements;
        const char* events;
        const char* log;
    } const cases[] = {
        {"without a marker the children follow the template",
         "<TEMPLATE id='T'><WIDGET a='1'/><WIDGET a='2'/></TEMPLATE><T><GROUP/></T>",
         "<WIDGET a=1></WIDGET><WIDGET a=2></WIDGET><GROUP></GROUP>", ""},
        {"a marker two levels deep holds the children",
         "<TEMPLATE id='T'><GROUP a='outer'><GROUP a='inner'><TEMPLATE_INNER_CONTENT/></GROUP>"
         "<WIDGET a='after'/></GROUP></TEMPLATE>"
         "<T><WIDGET a='child1'/><WIDGET a='child2'/></T><WIDGET a='next'/>",
         "<GROUP a=outer><GROUP a=inner><WIDGET a=child1></WIDGET><WIDGET a=child2></WIDGET></GROUP>"
         "<WIDGET a=after></WIDGET></GROUP><WIDGET a=next></WIDGET>",
         ""},
        {"defaults are used and replaced; references to no parameter stay for the variables",
         "<VARIABLE id='v' value='var'/><TEMPLATE id='T' a='default'><WIDGET a='$a$' b='$b$' c='$v$'/></TEMPLATE>"
         "<T/><T a='given' b='x' unused='u'/>",
         "<WIDGET a=default b=$b$ c=var></WIDGET><WIDGET a=given b=x c=var></WIDGET>", ""},
        {"parameters are substituted before variables of the same name",
         "<VARIABLE id='a' value='var'/><TEMPLATE id='T' a='param'><WIDGET a='$a$'/></TEMPLATE><T/>",
         "<WIDGET a=param></WIDGET>", ""},
        {"the children see variables but not parameters",
         "<TEMPLATE id='T' p='param'><GROUP><TEMPLATE_INNER_CONTENT/></GROUP></TEMPLATE>"
         "<T><WIDGET a='$p$'/></T>",
         "<GROUP><WIDGET a=$p$></WIDGET></GROUP>", ""},
        {"an empty body still lets the children through", "<TEMPLATE id='T'/><T><WIDGET/></T>", "<WIDGET></WIDGET>",
         ""},
        {"a template named after a widget replaces it from its definition on",
         "<WIDGET a='before'/><TEMPLATE id='WIDGET'><GROUP a='$a$'/></TEMPLATE><WIDGET a='after'/>",
         "<WIDGET a=before></WIDGET><GROUP a=after></GROUP>", ""},
        {"a definition of the same name wins over a template",
         "<DEFINE><T base_type='WIDGET'/></DEFINE><TEMPLATE id='T'><GROUP/></TEMPLATE><T/>",
         "<WIDGET base_type=WIDGET></WIDGET>",
         ""},
        {"local variables of the body end with the start part",
         "<TEMPLATE id='T'><LOCAL_VARIABLE id='l' value='x'/><WIDGET a='$l$'/><TEMPLATE_INNER_CONTENT/></TEMPLATE>"
         "<T><WIDGET a='$l$'/></T><WIDGET a='$l$'/>",
         "<WIDGET a=x></WIDGET><WIDGET a=$l$></WIDGET><WIDGET a=$l$></WIDGET>", ""},
        {"a definition around the marker defines the children",
         "<TEMPLATE id='T'><DEFINE><TEMPLATE_INNER_CONTENT/></DEFINE></TEMPLATE><T><KNOB base_type='WIDGET'/></T>"
         "<KNOB/>",
         "<WIDGET base_type=WIDGET></WIDGET>", ""},
        {"templates may use templates",
         "<TEMPLATE id='IN' x=''><WIDGET a='$x$'/></TEMPLATE>"
         "<TEMPLATE id='OUT'><GROUP><IN x='$y$'/><TEMPLATE_INNER_CONTENT/></GROUP></TEMPLATE>"
         "<OUT y='1'><IN x='2'/></OUT>",
         "<GROUP><WIDGET a=1></WIDGET><WIDGET a=2></WIDGET></GROUP>", ""},
        {"a template defined inside a template exists once the outer one is used",
         "<TEMPLATE id='OUTER' n='A'><TEMPLATE id='IN$n$'><WIDGET a='$n$'/></TEMPLATE></TEMPLATE>"
         "<OUTER/><OUTER n='B'/><INA/><INB/>",
         "<WIDGET a=A></WIDGET><WIDGET a=B></WIDGET>", ""},
        {"the marker outside a definition is an unknown element", "<TEMPLATE_INNER_CONTENT><WIDGET/></TEMPLATE_INNER_CONTENT>",
         "<WIDGET></WIDGET>", "I: Skipping 'TEMPLATE_INNER_CONTENT': unknown tag\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_log.Clear();
        m_owner.Clear();
        EXPECT_TRUE(ParseDocument(std::string("<SKIN>") + c.elements + "</SKIN>"));
        EXPECT_EQ(Events(), std::string("<SKIN>") + c.events + "</SKIN>");
        EXPECT_EQ(Log(), c.log);
    }
}

// A refused definition is skipped with everything inside it. The second body of T is not recorded,
// so the NESTED in it does not come into being and its later use is an unknown tag, while the use
// of T still replays the first widget.
TEST_F(CTemplatesTest, DefinitionErrorsKeepTheFirstBodyAndPassOverTheOthers)
{
    EXPECT_FALSE(ParseDocument(R"(<SKIN>
        <TEMPLATE id='T'><WIDGET a='first'/></TEMPLATE>
        <TEMPLATE id='T'><WIDGET a='second'/><TEMPLATE id='NESTED'/></TEMPLATE>
        <TEMPLATE><WIDGET a='no id'/></TEMPLATE>
        <T/><NESTED/>
    </SKIN>)"));
    EXPECT_EQ(Log(), "E: 'T': template already defined.\n"
                     "E: id attribute missing in template definition.\n"
                     "I: Skipping 'NESTED': unknown tag\n");
    EXPECT_EQ(Events(), "<SKIN><WIDGET a=first></WIDGET></SKIN>");
}

// An inner definition is replayed like any other element of the body. The second use of OUTER
// therefore defines INNER again and gets the error, but its use of INNER finds the definition made
// by the first, which gives two widgets. With a parameter in the id, as in IN$n$ above, n=A and
// n=B define INA and INB without a clash.
TEST_F(CTemplatesTest, NestedDefinitionIsDefinedOnceUnlessItsIdComesFromAParameter)
{
    EXPECT_FALSE(ParseDocument(R"(<SKIN>
        <TEMPLATE id='OUTER'><TEMPLATE id='INNER'><WIDGET/></TEMPLATE><INNER/></TEMPLATE>
        <OUTER/><OUTER/>
    </SKIN>)"));
    EXPECT_EQ(Log(), "E: 'INNER': template already defined.\n");
    EXPECT_EQ(Events(), "<SKIN><WIDGET></WIDGET><WIDGET></WIDGET></SKIN>");
}

TEST_F(CTemplatesTest, SecondMarkerIsWarnedAndReplayedAsAnUnknownElement)
{
    EXPECT_TRUE(ParseDocument(R"(<SKIN>
        <TEMPLATE id='T'><GROUP><TEMPLATE_INNER_CONTENT/></GROUP><TEMPLATE_INNER_CONTENT/></TEMPLATE>
        <T><WIDGET/></T>
    </SKIN>)"));
    // The warning comes from recording the body and the information from replaying it, hence this
    // order. Neither makes the parse fail.
    EXPECT_EQ(Log(), "W: TEMPLATE_INNER_CONTENT: cannot be used multiple times within a TEMPLATE\n"
                     "I: Skipping 'TEMPLATE_INNER_CONTENT': unknown tag\n");
    EXPECT_EQ(Events(), "<SKIN><GROUP><WIDGET></WIDGET></GROUP></SKIN>");
}

TEST_F(CTemplatesTest, TemplatesLastOneParse)
{
    ASSERT_TRUE(ParseDocument("<SKIN><TEMPLATE id='T'><WIDGET/></TEMPLATE><T/></SKIN>"));
    m_owner.Clear();
    ASSERT_TRUE(ParseDocument("<SKIN><T/></SKIN>"));
    EXPECT_EQ(Events(), "<SKIN></SKIN>");
    EXPECT_EQ(Log(), "I: Skipping 'T': unknown tag\n");
}

// A handler that asks for the current name during a replay gets the element last read from the
// document, here the use T, not the WIDGET being dispatched.
TEST_F(CTemplatesTest, CurrentElementNameIsTheLastOneReadDuringReplays)
{
    std::string seen;
    m_owner.OnStart("WIDGET", [&] { seen = m_parser.GetCurrentElementName(); });
    ASSERT_TRUE(ParseDocument("<SKIN><TEMPLATE id='T'><WIDGET/></TEMPLATE><T/></SKIN>"));
    EXPECT_EQ(seen, "T");
}

// T uses itself unconditionally, so nothing but the limit ends the replay. The first document
// recurses within the start of a use, as its body has no marker; the second recurses in the part
// after the marker.
TEST_F(CTemplatesTest, SelfUseIsReplayedToTheRecursionLimitBeforeOrAfterTheMarker)
{
    const char* const documents[] = {
        "<SKIN><TEMPLATE id='T'><WIDGET/><T/></TEMPLATE><T/></SKIN>",
        // Used after its own marker, the template nests through the ends of its uses.
        "<SKIN><TEMPLATE id='T'><GROUP><TEMPLATE_INNER_CONTENT/></GROUP><WIDGET/><T/></TEMPLATE><T/></SKIN>",
    };
    for (const char* document : documents)
    {
        SCOPED_TRACE(document);
        m_log.Clear();
        m_owner.Clear();
        EXPECT_FALSE(ParseDocument(document));
        // The 256th use nested in the others replays its widget; the 257th is refused, and only it.
        EXPECT_EQ(Log(), "W: Recursion detected: 'T has been recursively instantiated more than 256 times.\n");
        // The use in the document counts as the first, and each accepted use replays one widget
        // before going deeper, so a limit of 256 gives 256 widgets.
        EXPECT_EQ(Occurrences(Events(), "<WIDGET>"), 256u);
        EXPECT_EQ(Occurrences(Events(), "<GROUP>"), Occurrences(Events(), "</GROUP>"));
        // The counter belongs to the class, not to a single replay, so a level left behind would
        // carry over into the next parse.
        EXPECT_EQ(CTemplateReplay::GetNesting(), 0);
    }
}

TEST_F(CTemplatesTest, RefusedUseStillDispatchesItsChildren)
{
    // The 257th use of T holds the widget.
    EXPECT_FALSE(ParseDocument("<SKIN><TEMPLATE id='T'><T><TEMPLATE_INNER_CONTENT/></T></TEMPLATE>"
                               "<T><WIDGET/></T></SKIN>"));
    // The widget is handed inwards through the marker of one use after another. The refused use
    // has no body to put around it but lets it through, so it arrives once instead of being lost.
    EXPECT_EQ(Events(), "<SKIN><WIDGET></WIDGET></SKIN>");
}

// Templates using one another: each is far below its own recursion limit, but together they nest deeper
// than any stack should go.
TEST_F(CTemplatesTest, ChainsOfTemplatesAreCutAtTheNestingBound)
{
    std::string document = "<SKIN>";
    // A hundred more templates than levels allowed, each used once by the one before. The last
    // one, which alone holds a widget, is thus out of reach, and the limit of 256 uses per
    // template does not come into play.
    const int chain = CTemplateReplay::kMaxNesting + 100;
    for (int i = 0; i < chain; ++i)
        document += "<TEMPLATE id='T" + std::to_string(i) + "'><T" + std::to_string(i + 1) + "/></TEMPLATE>";
    document += "<TEMPLATE id='T" + std::to_string(chain) + "'><WIDGET/></TEMPLATE><T0/><GROUP/></SKIN>";
    EXPECT_FALSE(ParseDocument(document));
    EXPECT_EQ(Events(), "<SKIN><GROUP></GROUP></SKIN>");
    EXPECT_NE(Log().find(": templates and repeats nested more than " + std::to_string(CTemplateReplay::kMaxNesting) +
                         " levels deep; the deeper elements are left out.\n"),
              std::string::npos);
    EXPECT_EQ(m_log.GetMessagesCount(), 1);
    EXPECT_EQ(CTemplateReplay::GetNesting(), 0);
}

// A file nests its elements no deeper than the reader allows, which keeps template bodies within the
// recording bound (CTemplateParserTest shows that bound): the deepest body a file can hold replays whole.
TEST_F(CTemplatesTest, TheDeepestBodyAFileCanHoldReplaysWhole)
{
    // SKIN, TEMPLATE, the groups and the widget lie inside one another: 1 + 1 + (kMaxElementDepth
    // - 3) + 1 levels, exactly as many as the reader allows.
    const int levels = CSkinParser::kMaxElementDepth - 3;
    // Without SKIN and TEMPLATE the body is kMaxElementDepth - 2 deep. If a changed constant no
    // longer leaves room for that, the build stops here.
    static_assert(CSkinParser::kMaxElementDepth - 2 <= CTemplateNode::kMaxDepth);
    static_assert(CSkinParser::kMaxElementDepth - 2 <= CTemplateReplay::kMaxNesting);
    std::string body;
    for (int i = 0; i < levels; ++i)
        body += "<GROUP>";
    body += "<WIDGET/>";
    for (int i = 0; i < levels; ++i)
        body += "</GROUP>";
    EXPECT_TRUE(ParseDocument("<SKIN><TEMPLATE id='T'>" + body + "</TEMPLATE><T/><WIDGET a='after'/></SKIN>"));
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(Occurrences(Events(), "<GROUP>"), static_cast<size_t>(levels));
    EXPECT_EQ(Occurrences(Events(), "</GROUP>"), static_cast<size_t>(levels));
    EXPECT_EQ(Occurrences(Events(), "<WIDGET"), 2u);
}

TEST_F(CTemplatesTest, ExponentialExpansionsStopAtTheProductionBounds)
{
    // Ten levels of ten uses each would make ten billion widgets.
    std::string document = "<SKIN><TEMPLATE id='L0'><WIDGET/></TEMPLATE>";
    for (int level = 1; level <= 10; ++level)
    {
        document += "<TEMPLATE id='L" + std::to_string(level) + "'>";
        for (int use = 0; use < 10; ++use)
            document += "<L" + std::to_string(level - 1) + "/>";
        document += "</TEMPLATE>";
    }
    document += "<L10/><GROUP/></SKIN>";
    EXPECT_FALSE(ParseDocument(document));
    EXPECT_EQ(Log(), "E: Too many elements: templates and repeats produced more than 100000 elements; the rest is "
                     "left out.\n");
    // Every use of L0 counts, as well as its widget.
    const size_t widgets = Occurrences(Events(), "<WIDGET>");
    // A widget costs two produced elements, itself and the use of L0, which caps the widgets near
    // 50000 for 100000 elements. The uses of L1 and above take their share too, so the bound
    // leaves some room.
    EXPECT_GT(widgets, 40000u);
    EXPECT_LE(widgets, static_cast<size_t>(CSkinParser::kMaxProducedElements) + 1);
    EXPECT_EQ(Occurrences(Events(), "</WIDGET>"), widgets);
    // What the file itself holds after the expansion is still read.
    EXPECT_EQ(Events().substr(Events().size() - 22), "<GROUP></GROUP></SKIN>");
}

TEST_F(CTemplatesTest, ParametersDoublingOnEveryLevelStopAtTheInsertionBound)
{
    // Each level hands its parameter on twice over: 2^40 characters at the bottom.
    std::string document = "<SKIN><TEMPLATE id='P0' a=''><WIDGET a='$a$'/></TEMPLATE>";
    // The use of P40 passes 16 characters, P40 passes 32 to P39, and so on. P24 would receive 16 *
    // 2^16 = 1048576, which is just allowed, and P23 would be the first to exceed the bound, long
    // before the widget in P0.
    for (int level = 1; level <= 40; ++level)
    {
        document += "<TEMPLATE id='P" + std::to_string(level) + "' a=''><P" + std::to_string(level - 1) +
                    " a='$a$$a$'/></TEMPLATE>";
    }
    document += "<P40 a='0123456789abcdef'/><GROUP/></SKIN>";
    EXPECT_FALSE(ParseDocument(document));
    EXPECT_NE(Log().find(": template parameters insert more than 1048576 characters into one element; such elements "
                         "are left out.\n"),
              std::string::npos);
    EXPECT_EQ(Events(), "<SKIN><GROUP></GROUP></SKIN>");
}

TEST_F(CTemplatesTest, VariablesDoublingOnEveryElementStopAtTheTextBound)
{
    std::string document = "<SKIN><VARIABLE id='v' value='0123456789abcdef'/>";
    // The override attribute keeps the redefinitions from being warned about, so the log holds
    // nothing but the one error. Starting from 16 characters, the value alone would reach 67108864
    // after 22 of the 40 doublings.
    for (int i = 0; i < 40; ++i)
        document += "<VARIABLE id='v' value='$v$$v$' override='true'/>";
    document += "<WIDGET a='$v$'/></SKIN>";
    EXPECT_FALSE(ParseDocument(document));
    EXPECT_EQ(Log(), "E: Too much text: variables, templates and repeats produced more than 67108864 characters of "
                     "attribute values; the rest is left out.\n");
    // The events are start and end of SKIN and of the widget, so the widget is still dispatched
    // after the limit was hit. Its start is the second event, measured below.
    ASSERT_EQ(m_owner.Events().size(), 4u);
    EXPECT_LE(m_owner.Events()[1].size(), CSkinParser::kMaxProducedText);
}

// The handler throws in the middle of the body, before the marker and with a group open. The parse
// turns that into a logged error and a false result instead of passing the exception on.
TEST_F(CTemplatesTest, HandlerThrowingInsideAReplayLeavesNothingBehind)
{
    EXPECT_FALSE(ParseDocument(R"(<SKIN>
        <TEMPLATE id='T'><GROUP><WIDGET throw='true'/><TEMPLATE_INNER_CONTENT/></GROUP></TEMPLATE>
        <T><WIDGET a='never'/></T>
    </SKIN>)"));
    EXPECT_EQ(Log(), "E: Internal error\n");
    EXPECT_EQ(CTemplateReplay::GetNesting(), 0);

    // The same parser and template name again: remains of the broken replay would show as a
    // duplicate definition, a stray event or a message.
    m_log.Clear();
    m_owner.Clear();
    EXPECT_TRUE(ParseDocument("<SKIN><TEMPLATE id='T'><WIDGET/></TEMPLATE><T/></SKIN>"));
    EXPECT_EQ(Events(), "<SKIN><WIDGET></WIDGET></SKIN>");
    EXPECT_EQ(Log(), "");
}
} // namespace
