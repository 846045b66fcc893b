#include "Orvak/Containers/CNamedAttributes.h"
#include "Orvak/CoreUtilities/CMemMessageLog.h"
#include "Orvak/Serialization/CMemDataObject.h"
#include "Orvak/SkinEngine/Parser/CDefineParser.h"

#include "SkinEngine/Parser/SkinParserTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace Orvak::SkinEngine;
using namespace Orvak::SkinEngine::Testing;
using Orvak::Containers::CNamedAttributes;

namespace
{
using CDefinitionsTest = SkinParserTest;

TEST_F(CDefinitionsTest, DefaultsFillWhatTheElementLeavesOut)
{
    std::string current;
    m_owner.OnStart("WIDGET", [&] { current = m_parser.GetCurrentElementName(); });
    m_parser.DefineVariable("w", "100");
    ASSERT_TRUE(ParseDocument(R"(<SKIN>
        <DEFINE><KNOB base_type='WIDGET' width='$w$' height='20' label='knob'/></DEFINE>
        <KNOB width='50' label=''/>
        <KNOB/>
    </SKIN>)"));
    // Attributes of the element win over the defaults: width=50 replaces the 100 from $w$. An
    // empty label counts as given, so 'knob' does not fill it.
    EXPECT_EQ(Events(), "<SKIN>"
                        "<WIDGET base_type=WIDGET height=20 label= width=50></WIDGET>"
                        "<WIDGET base_type=WIDGET height=20 label=knob width=100></WIDGET>"
                        "</SKIN>");
    // The WIDGET handler runs, but the parser still reports the name as written in the skin.
    EXPECT_EQ(current, "KNOB");
    EXPECT_EQ(Log(), "");
}

// BIG_KNOB is defined before its base KNOB exists, so a base is looked up when the element is
// used, not when it is defined. The level nearest the element wins: size is 'big' and base_type is
// KNOB, while kind comes from the level below.
TEST_F(CDefinitionsTest, ChainsApplyEveryLevelsDefaults)
{
    ASSERT_TRUE(ParseDocument(R"(<SKIN>
        <DEFINE>
            <BIG_KNOB base_type='KNOB' size='big'/>
            <KNOB base_type='WIDGET' size='small' kind='knob'/>
        </DEFINE>
        <BIG_KNOB id='k'/>
    </SKIN>)"));
    EXPECT_EQ(Events(), "<SKIN><WIDGET base_type=KNOB id=k kind=knob size=big></WIDGET></SKIN>");
}

TEST_F(CDefinitionsTest, RegisteredNamesCannotBeDefined)
{
    EXPECT_FALSE(ParseDocument("<SKIN><DEFINE><WIDGET base_type='GROUP'/></DEFINE><WIDGET/></SKIN>"));
    EXPECT_EQ(Log(), "E: WIDGET: you cannot redefine reserved elements. Please choose another name for your "
                     "definition\n");
    // The refused definition fails the parse but leaves WIDGET itself usable.
    EXPECT_EQ(Events(), "<SKIN><WIDGET></WIDGET></SKIN>");
}

TEST_F(CDefinitionsTest, RedefiningWarnsAndTheLatestWins)
{
    ASSERT_TRUE(ParseDocument(R"(<SKIN>
        <DEFINE><KNOB base_type='WIDGET' size='1'/></DEFINE>
        <DEFINE><KNOB base_type='GROUP' size='2'/></DEFINE>
        <KNOB/>
        <DEFINE><KNOB size='3'/></DEFINE>
        <KNOB/>
    </SKIN>)"));
    // The third definition has no base_type. It logs an error, yet it still displaces the second
    // one, so the last KNOB is an unknown tag and only the GROUP appears. The parse nevertheless
    // returns true.
    EXPECT_EQ(Log(), "W: KNOB: this element has already been defined. The new definition overrides the previous "
                     "one.\n"
                     "E: KNOB: invalid definition, the mandatory 'base_type' attribute is not defined\n"
                     "W: KNOB: this element has already been defined. The new definition overrides the previous "
                     "one.\n"
                     "I: Skipping 'KNOB': unknown tag\n");
    EXPECT_EQ(Events(), "<SKIN><GROUP base_type=GROUP size=2></GROUP></SKIN>");
}

// Removing a name that was never defined logs nothing; the one message comes from using KNOB after
// its removal.
TEST_F(CDefinitionsTest, UndefineRemovesDefinitionsSilently)
{
    ASSERT_TRUE(ParseDocument(R"(<SKIN>
        <DEFINE><KNOB base_type='WIDGET'/></DEFINE>
        <UNDEFINE><KNOB/><NEVER_DEFINED/></UNDEFINE>
        <KNOB/>
    </SKIN>)"));
    EXPECT_EQ(Log(), "I: Skipping 'KNOB': unknown tag\n");
    EXPECT_EQ(Events(), "<SKIN></SKIN>");
}

TEST_F(CDefinitionsTest, NestedElementsOfADefinitionAreDefinitionsOfTheirOwn)
{
    // PANEL has an end handler only: elements inside DEFINE never started, so they never end either.
    m_owner.RegisterEndOnly("PANEL");
    ASSERT_TRUE(ParseDocument(R"(<SKIN>
        <DEFINE><PANEL base_type='GROUP'><KNOB base_type='WIDGET'/></PANEL></DEFINE>
        <PANEL/><KNOB/>
    </SKIN>)"));
    // Nesting inside DEFINE carries no structure: PANEL yields no KNOB child, and KNOB can be used
    // outside PANEL.
    EXPECT_EQ(Events(), "<SKIN><GROUP base_type=GROUP></GROUP><WIDGET base_type=WIDGET></WIDGET></SKIN>");
}

// DEFINITIONS resolves to DEFINE, so its end tag must leave definition mode as DEFINE's would.
// Otherwise the KNOB that follows would be read as another definition instead of being dispatched
// as a WIDGET.
TEST_F(CDefinitionsTest, ADefinedNameForDefineEndsItsModeWithItself)
{
    ASSERT_TRUE(ParseDocument(R"(<SKIN>
        <DEFINE><DEFINITIONS base_type='DEFINE'/></DEFINE>
        <DEFINITIONS><KNOB base_type='WIDGET'/></DEFINITIONS>
        <KNOB/>
    </SKIN>)"));
    EXPECT_EQ(Events(), "<SKIN><WIDGET base_type=WIDGET></WIDGET></SKIN>");
    EXPECT_EQ(Log(), "");
}

TEST_F(CDefinitionsTest, DefinitionsLeadingBackToThemselvesAreRefused)
{
    EXPECT_FALSE(ParseDocument(R"(<SKIN>
        <DEFINE>
            <A base_type='B'/>
            <B base_type='C'/>
            <C base_type='A'/>
        </DEFINE>
        <A/>
        <C/>
    </SKIN>)"));
    // A and B are accepted because their bases are not yet defined; C closes the loop and is the
    // only one refused. Using A then leads through B to the unknown C, and using C gives the same
    // message again.
    EXPECT_EQ(Log(), "E: C: invalid definition, base_type 'A' is itself defined from 'C'.\n"
                     "I: Skipping 'C': unknown tag\n"
                     "I: Skipping 'C': unknown tag\n");
}

TEST_F(CDefinitionsTest, OverlongChainsStopWithAnError)
{
    std::string document = "<SKIN><DEFINE>";
    // Derived from the constant, so the chain from D0 stays too long if the bound changes. The
    // element used last starts five links before the end of the chain, well within the bound.
    const int length = CSkinParser::kMaxDefinitionChain + 10;
    for (int i = 0; i < length; ++i)
        document += "<D" + std::to_string(i) + " base_type='D" + std::to_string(i + 1) + "'/>";
    document += "<D" + std::to_string(length) + " base_type='WIDGET'/></DEFINE>";
    document += "<GROUP><D0/><LOCAL_VARIABLE id='v' value='1'/></GROUP><WIDGET v='$v$'/><D" +
                std::to_string(length - 5) + " id='short'/></SKIN>";

    const std::string limit = std::to_string(CSkinParser::kMaxDefinitionChain);
    EXPECT_FALSE(ParseDocument(document));
    // The message names the definition reached once the bound is used up: from D0,
    // kMaxDefinitionChain links lead to the D with that number.
    EXPECT_EQ(Log(), "E: D" + limit + ": too many definitions based on one another (more than " + limit + ")\n");
    // The refused element leaves the nesting intact: the local variable still ends with its group.
    EXPECT_EQ(Events(), "<SKIN><GROUP></GROUP><WIDGET v=$v$></WIDGET>"
                        "<WIDGET base_type=D" +
                            std::to_string(length - 4) + " id=short></WIDGET></SKIN>");
}

TEST(CDefineParser, SavesAndRestoresDefinitions)
{
    Orvak::CoreUtilities::CMemMessageLog log;
    CDefineParser saved(&log);
    CNamedAttributes knob;
    knob.SetValue("base_type", "WIDGET");
    knob.SetValue("width", "100");
    saved.Define("KNOB", knob);
    CNamedAttributes led;
    led.SetValue("base_type", "WIDGET");
    saved.Define("LED", led);

    Orvak::Serialization::CMemDataObject stream;
    ASSERT_TRUE(saved.Serialize(stream));

    CDefineParser restored(nullptr);
    CNamedAttributes kept;
    kept.SetValue("base_type", "GROUP");
    // LED exists before the restore and keeps its GROUP base: reading adds missing names and does
    // not replace those already defined.
    restored.Define("LED", kept);
    ASSERT_TRUE(restored.DeSerialize(stream));
    EXPECT_STREQ(restored.GetBaseType("KNOB"), "WIDGET");
    EXPECT_STREQ(restored.GetBaseType("LED"), "GROUP");
    CNamedAttributes element;
    // Returns the base type and puts the defaults into the element's attributes, here the width of
    // 100.
    EXPECT_STREQ(restored.ApplyDefinition("KNOB", element), "WIDGET");
    EXPECT_STREQ(element.GetValue("width"), "100");
    EXPECT_EQ(log.GetMessagesCount(), 0);
}

TEST(CDefineParser, ReadingStopsAtTheFirstDamagedItem)
{
    Orvak::Serialization::CMemDataObject stream;
    stream.WriteInt("itemsCount", 3);
    CNamedAttributes attributes;
    attributes.SetValue("base_type", "WIDGET");
    CDefineParser source(nullptr);
    source.Define("A", attributes);
    ASSERT_TRUE(source.Serialize(stream));
    // Only A is stored, so a count of 2 announces one item too many: A is read and kept, then the
    // missing second item makes the call return false.
    stream.WriteInt("itemsCount", 2);

    CDefineParser restored(nullptr);
    EXPECT_FALSE(restored.DeSerialize(stream));
    EXPECT_STREQ(restored.GetBaseType("A"), "WIDGET");

    // A count beyond what the stream's items can hold is refused before anything is read.
    stream.WriteInt("itemsCount", 3);
    CDefineParser refused(nullptr);
    EXPECT_FALSE(refused.DeSerialize(stream));
    EXPECT_EQ(refused.GetBaseType("A"), nullptr);

    // A stream without any count is a failure, not an empty set of definitions.
    Orvak::Serialization::CMemDataObject empty;
    EXPECT_FALSE(restored.DeSerialize(empty));
}
TEST_F(CDefinitionsTest, ChainsGoOnCountingThroughTheFilesTheyInclude)
{
    // Each file's chain is within the bound; all the links are on the stack at once.
    for (int file = 0; file < 3; ++file)
    {
        std::string part = "<PART><DEFINE>";
        // D0 to D49 each lead to the next name and D50 leads to INCLUDE, which makes 51 links in
        // each file. The file attribute reaches INCLUDE as a default of D50.
        for (int i = 0; i < 50; ++i)
            part += "<F" + std::to_string(file) + "D" + std::to_string(i) + " base_type='F" + std::to_string(file) +
                    "D" + std::to_string(i + 1) + "'/>";
        part += "<F" + std::to_string(file) + "D50 base_type='INCLUDE' file='part" + std::to_string(file + 1) +
                ".xml'/></DEFINE><F" + std::to_string(file) + "D0/></PART>";
        m_folder.Write("part" + std::to_string(file) + ".xml", part);
    }
    m_folder.Write("part3.xml", "<WIDGET/>");
    EXPECT_FALSE(ParseDocument("<SKIN><INCLUDE file='part0.xml'/></SKIN>"));
    // Two full files use 51 + 51 = 102 links, and F2D0 to F2D25 add 26, so the bound of 128 is met
    // at F2D26. Unlike the message's number, that name is fixed: a change to kMaxDefinitionChain
    // must change it too. PART has no handler, so each file logs a skip while its children are
    // still dispatched.
    EXPECT_EQ(Log(), "I: Skipping 'PART': unknown tag\n"
                     "I: Skipping 'PART': unknown tag\n"
                     "I: Skipping 'PART': unknown tag\n"
                     "E: F2D26: too many definitions based on one another (more than " +
                         std::to_string(CSkinParser::kMaxDefinitionChain) + ")\n");
    EXPECT_EQ(Events(), "<SKIN></SKIN>");
}
} // namespace
