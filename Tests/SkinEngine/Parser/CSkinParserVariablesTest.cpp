/*
 * Checks how variables, formulas and included files shape a parse. The variable tests typically
 * place a widget with a reference such as $v$ behind the definitions and read the replaced text
 * from the widget's start event. The include tests write files into m_folder, name them in INCLUDE
 * elements and compare events and messages across all files, since included files feed the same
 * parse. Two tests leave the parser aside and call the formula evaluator and FloatToString
 * directly.
 */
#include "Orvak/Core/CCharString.h"
#include "Orvak/SkinEngine/Parser/CConstantFormulaEvaluator.h"
#include "Orvak/SkinEngine/Parser/FloatToString.h"

#include "SkinEngine/Parser/SkinParserTestSupport.h"
#include "Support/FifoWithoutWriter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace Orvak::SkinEngine;
using namespace Orvak::SkinEngine::Testing;

namespace
{
using CVariablesTest = SkinParserTest;

// Formulas are computed as float, and the text shows it: 0.1 is stored as roughly
// 0.10000000149012, of which eleven significant digits remain. Whole results are written without
// decimals, also beyond the int range, negative zero loses its sign, and a division by zero gives
// inf rather than an invalid formula.
TEST_F(CVariablesTest, FormulasBecomeIntegerOrElevenDigitTexts)
{
    struct
    {
        const char* formula;
        const char* text;
    } const cases[] = {
        {"3*4", "12"},
        {"2.5", "2.5"},
        {"1/4", "0.25"},
        {"0.1", "0.10000000149"},
        {"1/3", "0.33333334327"},
        {"-7/2", "-3.5"},
        {"-0", "0"},
        {"3000000000", "3000000000"},
        {"2147483648", "2147483648"},
        {"-2147483648", "-2147483648"},
        {"1/0", "inf"},
        {"2*pi", "6.283185482"},
        {"min(3, max(1, 2))/4", "0.5"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.formula);
        m_owner.Clear();
        // A value stands beside the formula to show that the formula wins when both are given.
        ASSERT_TRUE(ParseDocument(std::string("<SKIN><VARIABLE id='v' formula='") + c.formula +
                                  "' value='ignored'/><WIDGET v='$v$'/></SKIN>"));
        EXPECT_EQ(m_owner.Events().at(1), std::string("<WIDGET v=") + c.text + ">");
    }
    // Checked once for all cases: every document defines v anew, and a variable surviving from the
    // parse before would have been warned about here.
    EXPECT_EQ(Log(), "");
}

// Whatever is not a constant formula, be it a name, an exponent, an empty text or a null pointer,
// yields no value instead of a zero or a partial result.
TEST(CConstantFormulaEvaluator, EvaluatesTheConstantsOfTheFormulaLanguage)
{
    const CConstantFormulaEvaluator& evaluator = CConstantFormulaEvaluator::GetInstance();
    EXPECT_EQ(evaluator.Evaluate("3*4"), std::optional<float>(12.0f));
    EXPECT_EQ(evaluator.Evaluate("x*2"), std::nullopt);
    EXPECT_EQ(evaluator.Evaluate("1e3"), std::nullopt);
    EXPECT_EQ(evaluator.Evaluate(""), std::nullopt);
    EXPECT_EQ(evaluator.Evaluate(nullptr), std::nullopt);
}

TEST(FloatToString, WritesElevenSignificantDigitsWhateverTheLocale)
{
    // The old content shows that the text is replaced, not appended to.
    Orvak::Core::CCharString text("unchanged");
    FloatToString(1e-7f, text, true);
    EXPECT_STREQ(text.GetString(), "1.0000000117e-07");
    FloatToString(123456.5f, text, false);
    EXPECT_STREQ(text.GetString(), "123456.5");
}

// Every case ends in a widget with v='$v$', whose start event shows the outcome. An undefined v
// stays in place as $v$, an invalid formula keeps the earlier value even with override, and
// override takes effect for the exact text true, not for TRUE. Errors turn the result false;
// warnings do not.
TEST_F(CVariablesTest, ValuesAndMessagesOfVariable)
{
    struct
    {
        const char* elements;
        const char* widget;
        const char* log;
        bool result;
    } const cases[] = {
        {"<VARIABLE id='v'/>", "<WIDGET v=>", "", true},
        {"<VARIABLE id='v' value='a'/><VARIABLE id='v' value='b'/>", "<WIDGET v=b>",
         "W: v variable already in use. New definition will overwrite previous one.\n", true},
        {"<VARIABLE id='v' value='a'/><VARIABLE id='v' value='b' override='true'/>", "<WIDGET v=b>", "", true},
        {"<VARIABLE id='v' value='a'/><VARIABLE id='v' value='b' override='TRUE'/>", "<WIDGET v=b>",
         "W: v variable already in use. New definition will overwrite previous one.\n", true},
        {"<VARIABLE id='v' value='a'/><VARIABLE id='v' formula='1+' override='true'/>", "<WIDGET v=a>",
         "E: v:'1+' is an invalid formula.\n", false},
        {"<VARIABLE value='a'/><VARIABLE id='' value='a'/>", "<WIDGET v=$v$>",
         "E: mandatory id for VARIABLE attribute empty or missing\n"
         "E: mandatory id for VARIABLE attribute empty or missing\n",
         false},
        // Variables may build on variables.
        {"<VARIABLE id='w' value='7'/><VARIABLE id='v' formula='$w$*2'/>", "<WIDGET v=14>", "", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.elements);
        m_log.Clear();
        m_owner.Clear();
        EXPECT_EQ(ParseDocument(std::string("<SKIN>") + c.elements + "<WIDGET v='$v$'/></SKIN>"), c.result);
        EXPECT_EQ(m_owner.Events().at(1), c.widget);
        EXPECT_EQ(Log(), c.log);
    }
}

TEST_F(CVariablesTest, WithoutAnEvaluatorEveryFormulaIsInvalid)
{
    m_parser.SetConstantFormulaEvaluator(nullptr);
    EXPECT_FALSE(ParseDocument("<SKIN><VARIABLE id='v' formula='1'/></SKIN>"));
    EXPECT_EQ(Log(), "E: v:'1' is an invalid formula.\n");
}

TEST_F(CVariablesTest, LocalVariablesEndWithTheirEnclosingElement)
{
    ASSERT_TRUE(ParseDocument(R"(<SKIN>
        <GROUP>
            <LOCAL_VARIABLE id='l' value='1'/>
            <WIDGET l='$l$'><GROUP l='$l$'/></WIDGET>
        </GROUP>
        <WIDGET l='$l$'/>
    </SKIN>)"));
    EXPECT_EQ(Events(), "<SKIN><GROUP><WIDGET l=1><GROUP l=1></GROUP></WIDGET></GROUP><WIDGET l=$l$></WIDGET></SKIN>");
}

// The existing g is overwritten, not shadowed: nothing restores the global value at the end of the
// group, and the widget behind it still sees the local one.
TEST_F(CVariablesTest, LocalVariableOverAnExistingOneActsLikeVariable)
{
    ASSERT_TRUE(ParseDocument(R"(<SKIN>
        <VARIABLE id='g' value='global'/>
        <GROUP><LOCAL_VARIABLE id='g' value='local'/></GROUP>
        <WIDGET g='$g$'/>
    </SKIN>)"));
    EXPECT_EQ(Log(), "W: g variable already in use. New definition will overwrite previous one.\n");
    EXPECT_EQ(m_owner.Events().at(3), "<WIDGET g=local>");
}

// The name is tied to the group even though its formula failed. When the group ends, x is removed,
// including the value that an ordinary VARIABLE gave it in the meantime.
TEST_F(CVariablesTest, InvalidLocalVariableStillLeavesWithItsElement)
{
    EXPECT_FALSE(ParseDocument(R"(<SKIN>
        <GROUP>
            <LOCAL_VARIABLE id='x' formula='*'/>
            <VARIABLE id='x' value='meanwhile'/>
            <WIDGET x='$x$'/>
        </GROUP>
        <WIDGET x='$x$'/>
    </SKIN>)"));
    EXPECT_EQ(Log(), "E: x:'*' is an invalid formula.\n");
    EXPECT_EQ(Events(), "<SKIN><GROUP><WIDGET x=meanwhile></WIDGET></GROUP><WIDGET x=$x$></WIDGET></SKIN>");
}

TEST_F(CVariablesTest, ScriptsAreNamedButNotRun)
{
    EXPECT_FALSE(ParseDocument("<SKIN><SCRIPT/><SCRIPT src='a.js'/></SKIN>"));
    EXPECT_EQ(Log(), "E: SCRIPT: missing mandatory src attribute.\n"
                     "W: SCRIPT: current engine does not supports scripts.\n");
}

class CIncludeTest : public SkinParserTest
{
protected:
    // PART serves as the root of the included files; with a handler registered it appears in the
    // events.
    CIncludeTest() { m_owner.Register({"PART"}); }
};

// The path in a.xml starts with parts/ although a.xml lies in that folder itself, as paths count
// from the root folder. Variables and definitions pass both ways: b.xml sees outer, and the main
// file uses from_a and KNOB after the include.
TEST_F(CIncludeTest, IncludedFilesShareTheParseAndResolveAgainstTheRootFolder)
{
    m_folder.Write("parts/a.xml", R"(<PART name='a'>
        <VARIABLE id='from_a' value='A'/>
        <DEFINE><KNOB base_type='WIDGET'/></DEFINE>
        <INCLUDE file='parts/b.xml'/>
    </PART>)");
    m_folder.Write("parts/b.xml", "<PART name='b' seen='$outer$'/>");
    m_parser.DefineVariable("outer", "O");
    ASSERT_TRUE(ParseDocument(R"(<SKIN>
        <INCLUDE file='parts/a.xml'/>
        <KNOB v='$from_a$'/>
    </SKIN>)"));
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(Events(), "<SKIN><PART name=a><PART name=b seen=O></PART></PART>"
                        "<WIDGET base_type=WIDGET v=A></WIDGET></SKIN>");
}

TEST_F(CIncludeTest, MissingFilesFailTheElement)
{
    // The document holds two backslashes here, which the message shows as a single slash. An
    // INCLUDE without a file attribute is reported with an empty name.
    EXPECT_FALSE(ParseDocument("<SKIN><INCLUDE file='parts\\\\missing.xml'/><INCLUDE/><WIDGET/></SKIN>"));
    EXPECT_EQ(Log(), "E: " + m_folder.Folder() + "parts/missing.xml: file does not exist\n"
                     "E: : file does not exist\n");
    EXPECT_EQ(Events(), "<SKIN><WIDGET></WIDGET></SKIN>");
}

// INCLUDE_ONCE skips a file already read, while a plain INCLUDE reads it again, which makes two
// PART elements. Failed names are remembered as well: of the two elements without a file, the
// first logs the error and the second stays silent.
TEST_F(CIncludeTest, IncludeOnceReadsAFileOnce)
{
    m_folder.Write("part.xml", "<PART/>");
    EXPECT_FALSE(ParseDocument(R"(<SKIN>
        <INCLUDE_ONCE file='part.xml'/>
        <INCLUDE_ONCE file='part.xml'/>
        <INCLUDE file='part.xml'/>
        <INCLUDE_ONCE/>
        <INCLUDE_ONCE/>
    </SKIN>)"));
    EXPECT_EQ(Events(), "<SKIN><PART></PART><PART></PART></SKIN>");
    EXPECT_EQ(Log(), "E: : file does not exist\n");
}

TEST_F(CIncludeTest, MalformedIncludedFileIsReportedUnderItsOwnNameAndTheIncluderGoesOnButFails)
{
    m_folder.Write("parts/bad.xml", "<PART>\n  <WIDGET>\n</PART>");
    EXPECT_FALSE(ParseDocument(R"(<SKIN>
        <INCLUDE file='parts/bad.xml'/>
        <GROUP/>
    </SKIN>)"));
    EXPECT_EQ(Log(), "E: Fatal error line 3: expected end of tag 'WIDGET' (parts/bad.xml)\n");
    EXPECT_EQ(Events(), "<SKIN><PART><WIDGET></WIDGET></PART><GROUP></GROUP></SKIN>");
}

TEST_F(CIncludeTest, FilesIncludingThemselvesAreRefused)
{
    // Twice per file: without the refusal, each level would double the reading.
    m_folder.Write("self.xml", "<PART><INCLUDE file='self.xml'/><INCLUDE file='sub/../self.xml'/></PART>");
    m_folder.Write("a.xml", "<PART name='a'><INCLUDE file='b.xml'/></PART>");
    m_folder.Write("b.xml", "<PART name='b'><INCLUDE file='a.xml'/></PART>");
    // Creates the folder sub, so that sub/../self.xml is a second spelling of an existing file and
    // is refused for being the same one.
    m_folder.Write("sub/keep.txt", "");
    EXPECT_FALSE(ParseDocument("<SKIN><INCLUDE file='self.xml'/><INCLUDE file='a.xml'/><WIDGET/></SKIN>"));
    const std::string root = m_folder.Folder();
    EXPECT_EQ(Log(), "E: " + root + "self.xml: file includes itself (directly or through other files)\n"
                     "E: " + root + "sub/../self.xml: file includes itself (directly or through other files)\n"
                     "E: " + root + "a.xml: file includes itself (directly or through other files)\n");
    EXPECT_EQ(Events(), "<SKIN><PART></PART><PART name=a><PART name=b></PART></PART><WIDGET></WIDGET></SKIN>");
}

TEST_F(CIncludeTest, NestingOfDistinctFilesIsBounded)
{
    // Enough files that the bound, and not a missing file at the end of the chain, stops the
    // nesting.
    const int files = CSkinParser::kMaxNestedFiles + 5;
    for (int i = 0; i < files; ++i)
    {
        m_folder.Write("f" + std::to_string(i) + ".xml",
                       "<PART><INCLUDE file='f" + std::to_string(i + 1) + ".xml'/></PART>");
    }
    EXPECT_FALSE(ParseDocument("<SKIN><INCLUDE file='f0.xml'/></SKIN>"));
    // The main file and 63 included ones are open when the 64th include is refused.
    const std::string last = "f" + std::to_string(CSkinParser::kMaxNestedFiles - 1) + ".xml";
    EXPECT_EQ(Log(), "E: " + m_folder.Folder() + last + ": files nested too deeply (more than " +
                         std::to_string(CSkinParser::kMaxNestedFiles) + ")\n");
    // A start and an end event for SKIN and for the PART of each of the 63 files read, f0 to f62.
    EXPECT_EQ(m_owner.Events().size(), 2u * CSkinParser::kMaxNestedFiles);
}

TEST_F(CIncludeTest, FoldersAreNotReadAsFiles)
{
    // Writing the file creates the folder parts, which then exists but is no file, hence a message
    // other than that for a missing one.
    m_folder.Write("parts/a.xml", "<PART/>");
    EXPECT_FALSE(ParseDocument("<SKIN><INCLUDE file='parts'/></SKIN>"));
    EXPECT_EQ(Log(), "E: " + m_folder.Folder() + "parts: file cannot be read\n");
}

// A FIFO that nobody writes to is refused as a folder is, at once, whether the skin includes it or is
// one: waiting for a writer would keep the editor from ever opening.
TEST_F(CIncludeTest, PipesAreRefusedWithoutWaitingForAWriter)
{
    const OrvakTest::CFifoWithoutWriter pipe(m_folder.Folder() + "pipe.xml");
    ASSERT_TRUE(pipe.IsMade());
    EXPECT_FALSE(ParseDocument("<SKIN><INCLUDE file='pipe.xml'/></SKIN>"));
    EXPECT_EQ(Log(), "E: " + pipe.Path() + ": file cannot be read\n");
    m_log.Clear();
    EXPECT_FALSE(m_parser.Parse(pipe.Path().c_str()));
    EXPECT_EQ(Log(), "E: " + pipe.Path() + ": file cannot be read\n");
    EXPECT_EQ(pipe.ReleasedReaders(), 0) << "the parser waited on the FIFO";
}
} // namespace
