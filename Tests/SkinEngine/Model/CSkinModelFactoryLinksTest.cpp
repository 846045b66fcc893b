/*
 * Loads small skin models from XML text and checks the links, connections, actions and persistence
 * lists they declare. A test passes its elements to a parse that fills the shared model, then
 * typically changes source objects and reads what arrived at the targets. Errors and warnings
 * collect in the shared log and are picked out by kind. A test that loads several models empties
 * the model with Reset in between, and clears the log where earlier messages would disturb a
 * check.
 */
#include "Orvak/DataModel/Objects/CAction.h"
#include "Orvak/DataModel/Objects/CCaptureCurve.h"
#include "Orvak/DataModel/Objects/CCaptureString.h"
#include "Orvak/Serialization/CMemDataObject.h"
#include "Orvak/SkinEngine/Model/CSkinModel.h"
#include "Orvak/SkinEngine/Model/CSkinModelFactory.h"
#include "Orvak/SkinEngine/Model/FindDictionaryObject.h"
#include "Orvak/SkinEngine/Parser/CSkinParser.h"
#include "Platform/Foundation/DocumentOpener.h"

#include "SkinEngine/Model/SkinModelTestSupport.h"
#include "SkinEngine/Parser/SkinParserTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Orvak::SkinEngine::CConstCurveObject;
using Orvak::SkinEngine::CConstParamObject;
using Orvak::SkinEngine::CParamObject;
using Orvak::SkinEngine::CSkinModel;
using Orvak::SkinEngine::CSkinModelFactory;
using Orvak::SkinEngine::CStringObject;
using Orvak::SkinEngine::FindDictionaryObject;

namespace
{

// GoogleTest builds a new fixture for each test, so model, log and folder start fresh there, but
// several loads within one test share them.
class LinkElements : public ::testing::Test
{
protected:
    // The MODEL text inside <MODEL>...</MODEL>, read without a pre-parse unless the exposure is given.
    bool Load(const std::string& body, const std::vector<const char*>& exposure = {})
    {
        const std::string path = folder.Write("model.xml", "<MODEL>" + body + "</MODEL>");
        // The parser is constructed with the log alone, so this factory is what ties it to the
        // model. It has to stay alive until the parse has returned, also when parser.Parse is
        // called directly.
        CSkinModelFactory factory(&log, &parser, &model, nullptr, nullptr);
        if (exposure.empty())
            return factory.Parse(path.c_str(), false);
        for (const char* id : exposure)
            model.GetExposure().AddName(id);
        // This route bypasses factory.Parse, so the root element name has to be set here before
        // parsing starts.
        parser.SetRootElementName("MODEL");
        return parser.Parse(path.c_str());
    }
    // Looks the object up anew on each call, so tests need not hold a pointer across
    // model.Reset(). An identifier that was not created has to be checked for null before use.
    CParamObject* Param(const char* id) { return FindDictionaryObject<CParamObject>(model.GetObjects(), id, false); }
    std::vector<std::string> Messages(int kind) const
    {
        // A logged message starts with its kind as one digit and its text begins at index 2, so
        // kind must lie between 0 and 9. The tests read errors as kind 0 and warnings as kind 1.
        std::vector<std::string> selected;
        for (const std::string& message : OrvakTest::MessagesOf(log))
            if (message[0] == static_cast<char>('0' + kind))
                selected.push_back(message.substr(2));
        return selected;
    }

    Orvak::SkinEngine::Testing::CTempFolder folder;
    // Members are destroyed in reverse order of declaration, so log has to stay above parser and
    // model, which are both given its address.
    Orvak::CoreUtilities::CMemMessageLog log;
    Orvak::SkinEngine::CSkinParser parser{&log};
    CSkinModel model{nullptr, nullptr, &log};
};

// Put in front of the links so that their ends exist. No default is given and the parameters start
// at 0; the values set on them in these tests stay within max.
const char* kParams = R"(<PARAM id="a" max="10"/><PARAM id="b" max="10"/><PARAM id="c" max="10"/><PARAM id="d" max="10"/>)";
} // namespace

TEST_F(LinkElements, MissingEndsAreNamed)
{
    struct SCase
    {
        const char* element;
        const char* message;
    };
    // In the third case both ends are present but empty: that counts as missing, and the first
    // message names to rather than from.
    const SCase cases[] = {
        {R"(<PARAM_LINK from="a"/>)", "PARAM_LINK: invalid link, missing to attribute."},
        {R"(<PARAM_LINK to="b"/>)", "PARAM_LINK: invalid link, missing from attribute."},
        {R"(<CURVE_MULTI_LINK from="" to=""/>)", "CURVE_MULTI_LINK: invalid link, missing to attribute."},
        {R"(<PARAM_CONNECTION id1="a"/>)", "PARAM_CONNECTION: invalid connection, missing id2 attribute."},
    };
    for (const SCase& c : cases)
    {
        // Without this, front() below would return the message of the first case again.
        log.Clear();
        EXPECT_FALSE(Load(std::string(kParams) + c.element)) << c.element;
        EXPECT_EQ(Messages(0).front(), c.message);
        model.Reset();
    }
}

TEST_F(LinkElements, AnInvalidLinkFormulaKeepsTheDefaultMapping)
{
    // The parse reports failure, yet the link is still made. The checks below rely on both.
    EXPECT_FALSE(Load(std::string(kParams) + R"(<PARAM_LINK id="l" from="a" to="b" formula="x+"/>)",
                      {"a", "b", "l.mode"}));
    // Just one error is expected because the names given to Load lead to parser.Parse; the
    // factory.Parse route adds a closing fatal error, as the action test shows.
    EXPECT_EQ(Messages(0), std::vector<std::string>{
                               R"(PARAM_LINK id="l" formula="x+": Cannot create curve for link, invalid formula.)"});
    // l.mode was asked for, but no such object exists after the formula has failed.
    EXPECT_EQ(model.GetObjects().FindObject("l.mode"), nullptr);
    Param("a")->SetValue(4.0f);
    EXPECT_EQ(Param("b")->GetValue(), 4.0f);
}

TEST_F(LinkElements, MultiLinksCombineAsTheirMuxFunctionSays)
{
    ASSERT_TRUE(Load(std::string(kParams) + R"(<PARAM_MULTI_LINK from="a;b;c" to="d" mux_function="&lt;"/>)"));
    struct SCase
    {
        float a, b, c, d;
    };
    // The comparison runs along neighbours and is strict, not a fold over results. For 1, 3, 2 the
    // pair 3 < 2 fails and d is 0, whereas folding would compare 1 < 3 = 1 with 2 and give 1. For
    // 2, 2, 3 the equal pair already fails.
    for (const SCase& v : {SCase{1, 2, 3, 1}, SCase{1, 3, 2, 0}, SCase{2, 2, 3, 0}, SCase{0, 5, 9, 1}})
    {
        Param("a")->SetValue(v.a);
        Param("b")->SetValue(v.b);
        Param("c")->SetValue(v.c);
        EXPECT_EQ(Param("d")->GetValue(), v.d) << v.a << " " << v.b << " " << v.c;
    }
    model.Reset();

    ASSERT_TRUE(Load(std::string(kParams) + R"(<PARAM_MULTI_LINK from="a;b" to="c" mux_function="median"/>)"));
    Param("a")->SetValue(2.0f);
    Param("b")->SetValue(6.0f);
    // With an even number of sources the median lies midway between the two middle values: (2 + 6)
    // / 2 = 4.
    EXPECT_EQ(Param("c")->GetValue(), 4.0f);
    model.Reset();

    const char* curves = R"(<CURVE id="p" y_default="2"/><CURVE id="q" y_default="3"/><CURVE id="r"/><CURVE id="s"/>)";
    // The curves have no points, so y_default decides what Evaluate returns: 2 for p and 3 for q.
    // The function * multiplies them to 6, while x is accepted without failing the load and yields
    // the sum, 5.
    ASSERT_TRUE(Load(std::string(curves) + R"(<CURVE_MULTI_LINK from="p;q" to="r" mux_function="*"/>
                                             <CURVE_MULTI_LINK from="p;q" to="s" mux_function="x"/>)"));
    auto curve = [this](const char* id) { return FindDictionaryObject<CConstCurveObject>(model.GetObjects(), id, false); };
    EXPECT_EQ(curve("r")->GetValue().Evaluate(1.0f), 6.0f);
    EXPECT_EQ(curve("s")->GetValue().Evaluate(1.0f), 5.0f);
}

// Lists written over several lines, with blanks around their parts, name the same objects, in the
// full pass and in the pre-parse that declares them; a part of blanks only is still an empty name.
TEST_F(LinkElements, MultiLinkListsIgnoreBlanksAroundTheirParts)
{
    // An ordinary literal instead of a raw one, so that \n and \t become real line breaks and tabs
    // inside the attributes.
    const std::string link = "<PARAM_MULTI_LINK from=\" a ;\n\t b\" to=\"c;\n    d \"/>";
    for (const bool preParse : {false, true})
    {
        SCOPED_TRACE(preParse ? "with a pre-parse" : "full pass only");
        log.Clear();
        const std::string path = folder.Write("model.xml", "<MODEL>" + std::string(kParams) + link + "</MODEL>");
        // Load always passes false for the pre-parse, so the factory is driven directly here to
        // cover both settings.
        CSkinModelFactory factory(&log, &parser, &model, nullptr, nullptr);
        ASSERT_TRUE(factory.Parse(path.c_str(), preParse)) << OrvakTest::MessagesOf(log).back();
        ASSERT_NE(Param("a"), nullptr);
        ASSERT_NE(Param("d"), nullptr);
        Param("a")->SetValue(2.0f);
        Param("b")->SetValue(6.0f);
        // Without a mux_function the result is 4, halfway between 2 and 6 and not their sum, and
        // both targets receive it.
        EXPECT_EQ(Param("c")->GetValue(), 4.0f);
        EXPECT_EQ(Param("d")->GetValue(), 4.0f);
        model.Reset();
    }
    log.Clear();
    // The part after the semicolon is a single blank, which trims to an empty name and makes the
    // load fail.
    EXPECT_FALSE(Load(std::string(kParams) + R"(<PARAM_MULTI_LINK from="a" to="c; "/>)"));
    EXPECT_FALSE(Messages(0).empty());
}

TEST_F(LinkElements, SettingsOfLinksBecomeParameters)
{
    ASSERT_TRUE(Load(std::string(kParams) + R"(
        <PARAM_LINK id="l" from="a" to="b" enabled="false"/>
        <PARAM_LINK from="c" to="d" trigger_condition="modify"/>)",
                     {"a", "b", "c", "d", "l.enabled"}));
    // The setting exists as a parameter because l.enabled is among the names given to Load;
    // enabled="false" shows up as 0.
    auto* enabled = Param("l.enabled");
    ASSERT_NE(enabled, nullptr);
    EXPECT_EQ(enabled->GetValue(), 0.0f);
    Param("a")->SetValue(3.0f);
    EXPECT_EQ(Param("b")->GetValue(), 0.0f);
    // Enabling the link passes on the current value of a at once: b becomes 3 without a being set
    // again.
    enabled->SetValue(1.0f);
    EXPECT_EQ(Param("b")->GetValue(), 3.0f);

    // Modify only: nothing copied when connected, the first change is.
    Param("c")->SetValue(0.0f);
    EXPECT_EQ(Param("d")->GetValue(), 0.0f);
    model.Reset();

    // A default of 5 makes a copy on connecting visible: d would then be 5 instead of 0. Above, c
    // was 0 and could not show the difference.
    ASSERT_TRUE(Load(R"(<PARAM id="c" max="10" default="5"/><PARAM id="d" max="10"/>
                        <PARAM_LINK from="c" to="d" trigger_condition="modify"/>)"));
    EXPECT_EQ(Param("d")->GetValue(), 0.0f);
    Param("c")->SetValue(6.0f);
    EXPECT_EQ(Param("d")->GetValue(), 6.0f);
}

TEST_F(LinkElements, ADiffConnectionTiesChanges)
{
    // The connection keeps the starting difference b - a = 5 - 2 = 3 in both directions: a = 3
    // gives b = 6, and b = 4 gives a = 1.
    ASSERT_TRUE(Load(R"(<PARAM id="a" max="10" default="2"/><PARAM id="b" max="10" default="5"/>
                        <PARAM_CONNECTION id1="a" id2="b" constraint="false" mode="diff"/>)"));
    Param("a")->SetValue(3.0f);
    EXPECT_EQ(Param("b")->GetValue(), 6.0f);
    Param("b")->SetValue(4.0f);
    EXPECT_EQ(Param("a")->GetValue(), 1.0f);
}

TEST_F(LinkElements, ParamToStringLinksFormatTheValue)
{
    ASSERT_TRUE(Load(R"(<PARAM id="a" max="10" unit="dB"/><STRING id="s"/><STRING id="t"/>
                        <PARAM_TO_STRING_LINK from="a" to="s"/>
                        <PARAM_TO_STRING_LINK from="a" to="t" value_format=".3" content="{value}"/>)"));
    Param("a")->SetValue(1.25f);
    auto text = [this](const char* id) {
        return std::string(FindDictionaryObject<CStringObject>(model.GetObjects(), id, false)->GetValue());
    };
    // The default shows the parameter's own text and unit.
    EXPECT_EQ(text("s"), "1.25 dB");
    // The format .3 gives three decimals, and content holds the value alone, so the unit is left
    // out.
    EXPECT_EQ(text("t"), "1.250");
}

TEST_F(LinkElements, ActionsOpenTheirTextAsOneArgument)
{
    OrvakTest::CRecordingOpener opener;
    // While scope lives, documents go to the recording opener, so running the actions only
    // collects their texts.
    Platform::Foundation::CScopedDocumentOpener scope(opener);
    const std::string hostile = R"(http://x/?a=1&amp;b=&quot;q&quot; $(id); rm -rf x)";
    // Text in single quotes is taken literally, while a bare word names an object whose value is
    // used. The load fails because of the quote, other and none elements, but the remaining
    // actions are still created and can be run.
    ASSERT_FALSE(Load(R"(<STRING id="url" default=")" + hostile + R"("/>
        <FUNCTION_INVOKE_ACTION id="site" function="OpenUrl" arg_url="'http://a'"/>
        <FUNCTION_INVOKE_ACTION id="bound" function="OpenUrl" arg_url="url"/>
        <FUNCTION_INVOKE_ACTION id="quote" function="OpenUrl" arg_url="'"/>
        <FUNCTION_INVOKE_ACTION id="empty" function="OpenUrl" arg_url="''"/>
        <FUNCTION_INVOKE_ACTION id="other" function="openurl" arg_url="x"/>
        <FUNCTION_INVOKE_ACTION id="none" function="OpenUrl"/>)"));
    // The error for quote comes after those of other and none although it stands before them in
    // the text, so identifiers are resolved later than the elements are read. The extra
    // parentheses keep the commas in the braces from splitting the macro arguments.
    EXPECT_EQ(Messages(0), (std::vector<std::string>{"openurl: unkown function",
                                                     "Cannot create action, 'file_name' field is empty.",
                                                     "': Unknown identifier (object does not exist).",
                                                     "Fatal error: model parsing failed"}));
    // ASSERT_NE leaves only this lambda, so a missing action is reported and the remaining runs
    // still take place.
    auto run = [this](const char* id) {
        auto* action = FindDictionaryObject<Orvak::DataModel::Objects::IConstAction>(model.GetObjects(), id, false);
        ASSERT_NE(action, nullptr) << id;
        action->Execute();
    };
    run("site");
    run("bound");
    // The bound action reads the string when it executes, not when it is loaded, so its second run
    // opens the new text.
    FindDictionaryObject<CStringObject>(model.GetObjects(), "url", false)->SetValue("file:///a b/c d.html");
    run("bound");
    run("quote");
    run("empty");
    // Five runs leave four entries: quote and empty together add a single empty text. The XML
    // entities arrive decoded, and each text stays one string despite its blanks and quotes.
    EXPECT_EQ(opener.opened, (std::vector<std::string>{"http://a", R"(http://x/?a=1&b="q" $(id); rm -rf x)",
                                                       "file:///a b/c d.html", ""}));
}

TEST_F(LinkElements, PersistenceAndExposureListsWarnAtTheEnd)
{
    ASSERT_TRUE(Load(std::string(kParams) + R"(
        <PERSISTENT_OBJECTS param_ids="a" object_ids="b"/>
        <PERSISTENT_PARAMS param_ids=""/>
        <PERSISTENT_PARAMS object_ids="c;a"/>
        <EXPOSED_OBJECTS object_ids="d;x"/>)"));
    // When both attributes are given, param_ids is used and object_ids ignored, so b is not
    // persistent. With object_ids alone, c is added.
    EXPECT_NE(model.GetPersistentObjects().FindObject("a"), nullptr);
    EXPECT_EQ(model.GetPersistentObjects().FindObject("b"), nullptr);
    EXPECT_NE(model.GetPersistentObjects().FindObject("c"), nullptr);
    EXPECT_NE(model.GetExposedObjects().FindObject("d"), nullptr);
    // The second mention of a and the unknown x give warnings only, so the load still succeeds.
    // The empty param_ids list adds no message.
    EXPECT_EQ(Messages(1), (std::vector<std::string>{
                               "a: cannot make object persistent (already persistent or unknown object).",
                               "x: cannot expose object (already exposed or unknown object).",
                           }));
}

TEST_F(LinkElements, AModelOfEveryElementLoadsSavesAndRestores)
{
    // GoogleTest evaluates the streamed text only when the assertion fails, so front() is not
    // called on an empty list after a successful load.
    ASSERT_TRUE(Load(std::string(kParams) + R"(
        <STRING id="s"/><STRING id="t"/><CURVE id="p"/><CURVE id="q"/>
        <PARAM_LINK id="l1" from="a" to="b" response_curve="square"/>
        <PARAM_TO_STRING_LINK from="a" to="s"/>
        <STRING_LINK from="s" to="t"/>
        <CURVE_LINK from="p" to="q"/>
        <PARAM_ANIMATED_LINK from="c" to="d" duration_ms="0"/>
        <PARAM_MULTI_LINK from="a;c" to="d"/>
        <CURVE_MULTI_LINK from="p" to="q" mux_function="+"/>
        <STRING_MULTI_LINK from="s;t" to="t" separator=","/>
        <PARAM_CONNECTION id1="c" id2="d"/>
        <FUNCTION_INVOKE_ACTION id="go" function="OpenUrl" arg_url="s"/>
        <PERSISTENT_PARAMS param_ids="a;c"/>)"))
        << Messages(0).front();
    // The change runs from a to s and on to t, which is also a source of the multi link that
    // writes it, so the update has to come to an end despite that loop.
    Param("a")->SetValue(7.0f);
    Orvak::Serialization::CMemDataObject saved;
    ASSERT_TRUE(model.Serialize(saved));
    // Moves a away from the saved 7, so that the value read after DeSerialize can only come from
    // the saved data.
    Param("a")->SetValue(1.0f);
    ASSERT_TRUE(model.DeSerialize(saved));
    EXPECT_EQ(Param("a")->GetValue(), 7.0f);
    // Tears the model down while its links are still connected, first with Clear and then with
    // Reset, before the fixture is destroyed.
    model.Clear();
    model.Reset();
}
