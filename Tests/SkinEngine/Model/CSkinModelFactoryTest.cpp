/*
 * Loads small MODEL texts through CSkinModelFactory into a CSkinModel and checks which objects
 * exist afterwards, what values they hold and what was logged. The fixture writes the text to a
 * temporary file, hands parser, model and log to a factory, and the tests then look objects up by
 * id in the model. Two passes are covered: a pre-parse, which gathers the names a model needs into
 * its exposure set, and the full parse, which creates objects and links them once the model ends.
 * Failures are judged by both the returned bool and the exact messages, because a failed load
 * still leaves usable objects behind.
 */
#include "Orvak/Core/ICommand.h"
#include "Orvak/DataModel/Objects/CCaptureCurve.h"
#include "Orvak/DataModel/Objects/CCaptureParamTimerProxy.h"
#include "Orvak/DataModel/Objects/CParamValueToText.h"
#include "Orvak/SkinEngine/Model/CSkinModel.h"
#include "Orvak/SkinEngine/Model/CSkinModelFactory.h"
#include "Orvak/SkinEngine/Model/FindDictionaryObject.h"
#include "Orvak/SkinEngine/Model/ISkinScriptHost.h"
#include "Orvak/SkinEngine/Parser/CSkinParser.h"

#include "SkinEngine/Model/SkinModelTestSupport.h"
#include "SkinEngine/Parser/SkinParserTestSupport.h"
#include "Support/CountingCommand.h"
#include "Support/FakeTimerProvider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

using Orvak::DataModel::Objects::CCaptureParam;
using Orvak::SkinEngine::CConstCurveObject;
using Orvak::SkinEngine::CConstParamObject;
using Orvak::SkinEngine::CParamObject;
using Orvak::SkinEngine::CSkinModel;
using Orvak::SkinEngine::CSkinModelFactory;
using Orvak::SkinEngine::CSkinParser;
using Orvak::SkinEngine::FindDictionaryObject;
using Orvak::SkinEngine::Testing::CTempFolder;

namespace
{
// Counts the scripts' runs.
class CFakeScriptHost : public Orvak::SkinEngine::ISkinScriptHost
{
public:
    // Hands back a raw new command that captures this host, so the host has to stay alive as long
    // as a handler may still run. The request is kept as id and script joined by a colon, as in
    // "p:run()".
    Orvak::Core::ICommand* CreateValueChangedHandler(const char* id, const char* script) override
    {
        requests.push_back(std::string(id) + ":" + script);
        return new OrvakTest::CCountingCommand([this] { ++runs; });
    }
    // Called once a model has finished loading; the count lets a test see that it came exactly
    // once.
    void OnModelLoaded(Orvak::SkinEngine::ISkinModel& /*model*/) override { ++loaded; }

    std::vector<std::string> requests;
    int runs = 0;
    int loaded = 0;
};

// Gives a test its own folder, log, parser and empty model. Helpers look at this model only, so a
// test that loads a second model reaches into that one directly.
class SkinModelFactory : public ::testing::Test
{
protected:
    // Parses the MODEL text, with a pre-parse first when asked.
    bool Load(const std::string& text, bool preParse, Orvak::SkinEngine::ISkinScriptHost* host = nullptr)
    {
        // The file stays in the folder after the load, so a test can parse the same text again
        // through PathOf.
        const std::string path = folder.Write("model.xml", text);
        CSkinModelFactory factory(&log, &parser, &model, nullptr, host);
        return factory.Parse(path.c_str(), preParse);
    }

    // Looks at the id alone, whatever the object's type; Param and ConstParam also need the type
    // to match and give null otherwise.
    bool Has(const char* id) const { return model.GetObjects().FindObject(id) != nullptr; }
    CParamObject* Param(const char* id) { return FindDictionaryObject<CParamObject>(model.GetObjects(), id, false); }
    // Formula and curve value parameters are looked up through this const type, as the tests read
    // them but do not set them.
    CConstParamObject* ConstParam(const char* id)
    {
        return FindDictionaryObject<CConstParamObject>(model.GetObjects(), id, false);
    }
    // Picks the messages of one kind and strips their mark. A logged line starts with the kind as
    // one digit followed by one separator character, hence the comparison with '0' + kind and the
    // substr(2). In these tests kind 0 holds errors, 1 warnings and 2 progress information. The
    // order of logging is kept, which the exact list comparisons rely on.
    std::vector<std::string> Messages(int kind) const
    {
        std::vector<std::string> selected;
        for (const std::string& message : OrvakTest::MessagesOf(log))
            if (message[0] == static_cast<char>('0' + kind))
                selected.push_back(message.substr(2));
        return selected;
    }

    // The log is declared before the parser and the model because both receive its address:
    // members are built in this order and destroyed in reverse, so the log outlives its users.
    CTempFolder folder;
    Orvak::CoreUtilities::CMemMessageLog log;
    CSkinParser parser{&log};
    Orvak::System::ITimerProvider* timer = nullptr;
    CSkinModel model{nullptr, nullptr, &log};
};
} // namespace

TEST_F(SkinModelFactory, APreParseCreatesOnlyWhatIsDeclared)
{
    // Four parameters, four reasons: "stored" is wanted because it is persistent, "f" because it
    // is exposed, "used" because the formula of "f" names it, and "unused" by nothing, so the
    // pre-parsed load leaves it out.
    const std::string text = R"(<MODEL id="m">
        <PARAM id="stored" persistent="true"/>
        <PARAM id="unused"/>
        <PARAM id="used"/>
        <FORMULA_PARAM id="f" formula="used*2" exposed="true"/>
    </MODEL>)";
    ASSERT_TRUE(Load(text, true)) << OrvakTest::MessagesOf(log).back();
    EXPECT_TRUE(Has("stored"));
    EXPECT_TRUE(Has("used"));
    EXPECT_TRUE(Has("f"));
    EXPECT_FALSE(Has("unused"));
    EXPECT_TRUE(Messages(0).empty());
    const auto info = Messages(2);
    // The second search starts where the first one ended, so the check covers order too: the full
    // pass has to be announced after the pre-parse.
    const auto preParsing = std::find(info.begin(), info.end(), "Pre-Parsing the model...");
    EXPECT_NE(preParsing, info.end());
    EXPECT_NE(std::find(preParsing, info.end(), "Parsing the model..."), info.end());
    EXPECT_STREQ(model.GetName(), "m");
    EXPECT_TRUE(model.IsEnabled());
    // Being created is not enough: the persistent and exposed attributes must also put the objects
    // into the model's own collections for them.
    EXPECT_NE(model.GetPersistentObjects().FindObject("stored"), nullptr);
    EXPECT_NE(model.GetExposedObjects().FindObject("f"), nullptr);

    // After a pre-parse of its own, the full pass asks for everything.
    CSkinModel all(nullptr, nullptr, nullptr);
    // This model starts with an empty exposure set and has no log of its own; the messages still
    // go to the fixture's log through the factory.
    CSkinModelFactory factory(&log, &parser, &all, nullptr, nullptr);
    const std::string path = folder.PathOf("model.xml");
    ASSERT_TRUE(factory.PreParse(path.c_str()));
    ASSERT_TRUE(factory.Parse(path.c_str(), true));
    EXPECT_NE(all.GetObjects().FindObject("unused"), nullptr);
}

TEST_F(SkinModelFactory, ReferencesResolveAtTheModelEnd)
{
    // The formulas stand before the objects they name, so they cannot be bound while their
    // elements are read. "missing" is declared nowhere and is what makes the load fail.
    const std::string text = R"(<MODEL>
        <FORMULA_PARAM id="f" formula="later*2+missing"/>
        <FORMULA_CURVE id="fc" variable="t" formula="c(t)+k*t+x"/>
        <PARAM id="later" min="0" max="10" default="3"/>
        <PARAM id="k" min="0" max="10" default="2"/>
        <PARAM id="x" min="0" max="10" default="1"/>
        <CURVE id="c"/>
    </MODEL>)";
    EXPECT_FALSE(Load(text, false));
    EXPECT_EQ(Messages(0), (std::vector<std::string>{"missing: Unknown identifier (object does not exist).",
                                                     "Fatal error: model parsing failed"}));
    // The load returned false, yet the formula exists and works: an unknown name is an error but
    // does not undo the objects.
    ASSERT_NE(ConstParam("f"), nullptr);
    // "later" has its default 3 and the unknown name counts as 0, so 3*2+0 gives 6.
    EXPECT_EQ(ConstParam("f")->GetValue(), 6.0f);
    auto* curve = FindDictionaryObject<CConstCurveObject>(model.GetObjects(), "fc", false);
    ASSERT_NE(curve, nullptr);
    // c is the constant 0 (its y default), k is 2, x is 1.
    EXPECT_EQ(curve->GetValue().Evaluate(3.0f), 7.0f);
    // The formula stays linked after loading: setting "later" to 5 gives 5*2+0 = 10 without
    // another parse.
    Param("later")->SetValue(5.0f);
    EXPECT_EQ(ConstParam("f")->GetValue(), 10.0f);
}

TEST_F(SkinModelFactory, PreParseDeclaresTheNamesOfFormulasWithTheirOwnVariables)
{
    // x is a model object here, since the curve's variable is t.
    const std::string text = R"(<MODEL>
        <FORMULA_CURVE id="fc" variable="t" formula="x*t" persistent="true"/>
        <PARAM id="x" min="0" max="10" default="4"/>
    </MODEL>)";
    // The parameter x has no attribute asking for it. It exists only if the pre-parse reads the
    // curve's formula and takes every name but the variable t as a model object; if x were treated
    // as the usual curve variable, it would be left out.
    ASSERT_TRUE(Load(text, true)) << OrvakTest::MessagesOf(log).back();
    ASSERT_TRUE(Has("x"));
    auto* curve = FindDictionaryObject<CConstCurveObject>(model.GetObjects(), "fc", false);
    ASSERT_NE(curve, nullptr);
    // x holds its default 4, so at t = 2 the curve gives 4*2 = 8.
    EXPECT_EQ(curve->GetValue().Evaluate(2.0f), 8.0f);
}

TEST_F(SkinModelFactory, ParamDescriptionsFollowTheirAttributes)
{
    // Attributes are left out on purpose here, so that the values derived from the others show.
    const std::string text = R"(<MODEL>
        <PARAM id="range" min="10" max="20"/>
        <PARAM id="flag" type="boolean"/>
        <PARAM id="choice" type="enumeration" min="1" enum_values="a;b;c"/>
        <PARAM id="wrong" type="enumeration" min="0" max="5" enum_values="a;b;c"/>
        <CURVE id="flat" y_default="0.5"/>
        <STRING id="s" default="hello" name="Greeting"/>
    </MODEL>)";
    ASSERT_TRUE(Load(text, false));
    // No default is given, so the value starts at the minimum, 10.
    EXPECT_EQ(Param("range")->GetValue(), 10.0f);
    EXPECT_EQ(Param("flag")->GetInfo().GetMin(), 0.0f);
    EXPECT_EQ(Param("flag")->GetInfo().GetMax(), 1.0f);
    // The maximum of an enumeration follows from its list: minimum 1 plus three values minus one
    // gives 3.
    EXPECT_EQ(Param("choice")->GetInfo().GetMax(), 3.0f);
    // The range 0 to 5 would need six values but the list has three. The list wins, giving 0 + 3 -
    // 1 = 2, and the mismatch is a warning, so the load still succeeds.
    EXPECT_EQ(Param("wrong")->GetInfo().GetMax(), 2.0f);
    EXPECT_EQ(Messages(1), std::vector<std::string>{
                               "the number of values in the enumeration list is different from specified min/max range"});
    // The enumeration's list is published as a string object of its own, under the parameter's id
    // with ".enum_values" added.
    auto* values = FindDictionaryObject<Orvak::SkinEngine::CStringObject>(model.GetObjects(), "choice.enum_values", false);
    ASSERT_NE(values, nullptr);
    EXPECT_STREQ(values->GetValue(), "a;b;c");
    EXPECT_STREQ(values->GetInfo().GetName(), "Enum Values");
    auto* curve = FindDictionaryObject<Orvak::SkinEngine::CCurveObject>(model.GetObjects(), "flat", false);
    ASSERT_NE(curve, nullptr);
    // The y default makes a constant curve, so even an x below zero gives 0.5.
    EXPECT_EQ(curve->GetValue().Evaluate(-3.0f), 0.5f);
    auto* greeting = FindDictionaryObject<Orvak::SkinEngine::CStringObject>(model.GetObjects(), "s", false);
    ASSERT_NE(greeting, nullptr);
    EXPECT_STREQ(greeting->GetValue(), "hello");
    EXPECT_STREQ(greeting->GetInfo().GetName(), "Greeting");
}

TEST_F(SkinModelFactory, ElementsWithoutTheirIdentifiersAreRefused)
{
    // Missing and empty ids are both tried, then elements that have an id but lack the ids of
    // their sources, as "history" and "sweep" do. The invalid formula "1+" sits among them to show
    // that parsing goes on after a refusal.
    const std::string text = R"(<MODEL>
        <PARAM/>
        <CURVE id=""/>
        <STRING/>
        <FORMULA_PARAM formula="1"/>
        <FORMULA_CURVE formula="x"/>
        <FORMULA_SURFACE formula="x+y"/>
        <CURVE_FROM_PARAM_OVER_TIME/>
        <SURFACE_FROM_CURVE_OVER_TIME/>
        <CURVE_VALUE_PARAM/>
        <SURFACE_VALUE_PARAM/>
        <PARAM_ANIMATOR id="a"/>
        <FORMULA_PARAM id="bad" formula="1+"/>
        <CURVE_FROM_PARAM_OVER_TIME id="history"/>
        <SURFACE_FROM_CURVE_OVER_TIME id="sweep"/>
        <CURVE CURVE_VALUE_PARAM="x"/>
    </MODEL>)";
    EXPECT_FALSE(Load(text, false));
    // The list is compared whole, so it fixes the order of the refusals as well as their wording;
    // the fatal line comes last, once, when the parse as a whole gives up.
    EXPECT_EQ(Messages(0), (std::vector<std::string>{
                               "Cannot create parameter, id field is empty.",
                               "Cannot create curve, id field is empty.",
                               "Cannot create string, id field is empty.",
                               "Cannot create param, id field is empty.",
                               "Cannot create curve, id field is empty.",
                               "Cannot create surface, id field is empty.",
                               "Cannot create curve, id field is empty.",
                               "Cannot create curve, id field is empty.",
                               "Cannot create surface, id field is empty.",
                               "Cannot create parameter animator, id field is empty.",
                               "FORMULA_PARAM id=\"bad\" formula=\"1+\": Cannot create param, invalid formula.",
                               "Cannot create curve, an id field is missing.",
                               "Cannot create surface, an id field is missing.",
                               "Cannot create curve, id field is empty.",
                               "Fatal error: model parsing failed",
                           }));
    // An id of their own does not help these two: without their sources nothing is created under
    // it.
    EXPECT_FALSE(Has("history"));
    EXPECT_FALSE(Has("sweep"));
}

TEST_F(SkinModelFactory, AnInvalidFormulaIsReportedEvenWhenNobodyNeedsIt)
{
    // As a skin drives it: the full pass alone, with an exposure set that does not ask for "bad".
    const std::string path = folder.Write("model.xml", R"(<MODEL><FORMULA_PARAM id="bad" formula="(("/></MODEL>)");
    // With a name in the exposure set, objects outside it are not asked for. The formula must be
    // checked all the same.
    model.GetExposure().AddName("other");
    // The factory is not called in this test. It has to exist because it connects the model
    // elements to the parser, which is then run directly.
    CSkinModelFactory factory(&log, &parser, &model, nullptr, nullptr);
    // The root name has to be set by hand since the factory's own Parse is bypassed.
    parser.SetRootElementName("MODEL");
    EXPECT_FALSE(parser.Parse(path.c_str()));
    // The "Fatal error" line is absent here because it comes from the factory's Parse, not from
    // the parser.
    EXPECT_EQ(Messages(0), std::vector<std::string>{
                               "FORMULA_PARAM id=\"bad\" formula=\"((\": Cannot create param, invalid formula."});
    EXPECT_FALSE(Has("bad"));
}

// A pre-parse that refuses a formula says why before the model gives up, as the full pass would, naming
// what it refused.
TEST_F(SkinModelFactory, APreParseRefusingAFormulaSaysWhy)
{
    // One faulty element per case, with the single message it has to produce. The formula messages
    // quote the element's tag, id and formula, or say "(no formula)" when the attribute is absent.
    const struct
    {
        const char* element;
        const char* message;
    } cases[] = {
        {R"(<FORMULA_PARAM id="f" formula="1+"/>)",
         R"(FORMULA_PARAM id="f" formula="1+": Cannot create param, invalid formula.)"},
        {R"(<FORMULA_CURVE id="g" formula="x*("/>)",
         R"(FORMULA_CURVE id="g" formula="x*(": Cannot create curve, invalid formula.)"},
        {R"(<FORMULA_SURFACE id="h" formula="x+*y"/>)",
         R"(FORMULA_SURFACE id="h" formula="x+*y": Cannot create surface, invalid formula.)"},
        {R"(<FORMULA_PARAM id="f"/>)", R"(FORMULA_PARAM id="f" (no formula): Cannot create param, invalid formula.)"},
        // A link or connection without both ends fails both passes, with the same words.
        {R"(<PARAM_LINK from="a"/>)", "PARAM_LINK: invalid link, missing to attribute."},
        {R"(<STRING_MULTI_LINK to="b"/>)", "STRING_MULTI_LINK: invalid link, missing from attribute."},
        {R"(<PARAM_CONNECTION id2="b"/>)", "PARAM_CONNECTION: invalid connection, missing id1 attribute."},
    };
    for (const auto& c : cases)
    {
        // The log is shared by the cases, so it is emptied before each pass; otherwise the exact
        // comparison would see earlier messages.
        log.Clear();
        const std::string path = folder.Write("model.xml", std::string("<MODEL>") + c.element + "</MODEL>");
        CSkinModelFactory factory(&log, &parser, &model, nullptr, nullptr);
        // The pre-parse alone logs just the reason. The fatal line is added further down by Parse.
        EXPECT_FALSE(factory.PreParse(path.c_str())) << c.element;
        EXPECT_EQ(Messages(0), std::vector<std::string>{c.message}) << c.element;
        log.Clear();
        // Parse runs its own pre-parse first and must stop there. Going on to the full pass would
        // refuse the same element again and log the reason twice.
        EXPECT_FALSE(factory.Parse(path.c_str(), true)) << c.element;
        EXPECT_EQ(Messages(0), (std::vector<std::string>{c.message, "Fatal error: model parsing failed"}))
            << c.element << ": the refusing pass says why, once";
    }
}

TEST_F(SkinModelFactory, AValueParamWithoutItsXStillConnectsItsCurve)
{
    // The element names its curve but no x parameter, and the curve is declared after it.
    const std::string text = R"(<MODEL>
        <CURVE_VALUE_PARAM id="v" curve_id="c"/>
        <CURVE id="c" y_default="0.25"/>
    </MODEL>)";
    EXPECT_FALSE(Load(text, false));
    EXPECT_EQ(Messages(0).front(), "Cannot create curve, an id field is missing.");
    ASSERT_NE(ConstParam("v"), nullptr);
    // The curve is constant, so its value 0.25 arrives whatever x is. Seeing it shows that the
    // curve was connected in spite of the reported error.
    EXPECT_EQ(ConstParam("v")->GetValue(), 0.25f);
}

TEST_F(SkinModelFactory, ModelEndAppliesIdListsAndEnables)
{
    const std::string path = folder.Write("model.xml", R"(<MODEL><PARAM id="p" persistent="true"/></MODEL>)");
    CFakeScriptHost host;
    CSkinModelFactory factory(&log, &parser, &model, nullptr, &host);
    // No object is called "x", so the id cannot be applied when the model ends. That costs a
    // warning only, and Parse still returns true.
    factory.AddPersistentId("x");
    ASSERT_TRUE(factory.Parse(path.c_str(), false));
    EXPECT_EQ(Messages(1),
              std::vector<std::string>{"x: cannot make object persistent (already persistent or unknown object)."});
    EXPECT_NE(model.GetPersistentObjects().FindObject("p"), nullptr);
    EXPECT_EQ(host.loaded, 1);
    const auto info = Messages(2);
    // The last five information messages are the steps at the model's end, in the order they have
    // to run: collections are settled before objects are linked, and cleaning comes last. The
    // iterator arithmetic needs at least five messages in the list.
    EXPECT_EQ(std::vector<std::string>(info.end() - 5, info.end()),
              (std::vector<std::string>{"Pre-Linking objects (managing dynamic collections)...",
                                        "Setting up collections count...", "Linking objects...",
                                        "Storing objects information...", "Cleaning..."}));
}

TEST_F(SkinModelFactory, AChildModelJoinsItsParentAndReportsIdentifiersTaken)
{
    CCaptureParam taken;
    // The parent already owns the id "p" when the child model is loaded, which makes the child's
    // own "p" a duplicate.
    ASSERT_TRUE(model.AddParam("p", &taken, 1, false));
    CSkinModel child(nullptr, nullptr, &log);
    const std::string path = folder.Write("child.xml", R"(<MODEL>
        <PARAM id="p"/>
        <PARAM id="q" min="0" max="10" default="2"/>
        <FORMULA_PARAM id="f" formula="q+1"/>
    </MODEL>)");
    {
        CSkinModelFactory factory(&log, &parser, &child, &model, nullptr);
        // The duplicate makes the parse fail, but the elements after it are still loaded.
        EXPECT_FALSE(factory.Parse(path.c_str(), false));
    }
    // The child's objects are in the parent too, and its links were made.
    ASSERT_NE(ConstParam("f"), nullptr);
    // This looks in the parent: q has its default 2, so the formula gives 2+1 = 3.
    EXPECT_EQ(ConstParam("f")->GetValue(), 3.0f);
    // The parent keeps the object it had under the id; the child's does not replace it.
    EXPECT_EQ(Param("p"), static_cast<CParamObject*>(&taken));
    // The child is a local and is destroyed before the fixture's model, so the parent has to let
    // go of the objects it took from the child first.
    model.RemoveObject("q");
    model.RemoveObject("f");
}

TEST_F(SkinModelFactory, RefreshPeriodsComeFromTheModelElement)
{
    OrvakTest::CFakeTimerProvider timers;
    CCaptureParam source;
    // Both proxies share one source and one timer provider and differ only in the id they are
    // registered under, so a difference in period can come only from the model element.
    Orvak::DataModel::Objects::CConstCaptureParamTimerProxy meter(&source, &timers);
    Orvak::DataModel::Objects::CConstCaptureParamTimerProxy level(&source, &timers);
    ASSERT_TRUE(model.AddParam("meter", &meter, 1, false));
    ASSERT_TRUE(model.AddParam("level", &level, 1, false));
    ASSERT_TRUE(Load(R"(<MODEL refresh_time_ms="30" meter_refresh_time="100"/>)", false));
    // "meter_refresh_time" is the object's id plus a suffix and beats the general period of 100
    // against 30; "level" has no such attribute and takes the general 30.
    EXPECT_EQ(meter.GetRefreshTime(), 100);
    EXPECT_EQ(level.GetRefreshTime(), 30);
    // The proxies and timers are locals that go before the fixture's model, so the model is
    // emptied while they still exist.
    model.Reset();
}

TEST_F(SkinModelFactory, ValueChangeScriptsListenUntilTheModelIsCleared)
{
    CFakeScriptHost host;
    // The raw string carries the delimiter m because the script ends in a parenthesis followed by
    // a quote, which would close a plain raw string early.
    ASSERT_TRUE(Load(R"m(<MODEL><PARAM id="p" max="10" on_value_changed_script="run()"/></MODEL>)m", false, &host));
    EXPECT_EQ(host.requests, std::vector<std::string>{"p:run()"});
    Param("p")->SetValue(4.0f);
    // Loading alone must not run the script: the one run comes from the SetValue just above.
    EXPECT_EQ(host.runs, 1);
    // Clearing drops the handler but leaves the parameter findable, as the next line needs. It
    // also matters for lifetime: the handler points into the host, a local that goes before the
    // model.
    model.Clear();
    Param("p")->SetValue(5.0f);
    EXPECT_EQ(host.runs, 1);
}

TEST_F(SkinModelFactory, ValueFormatsMustStartLikeANumber)
{
    CSkinModelFactory factory(&log, &parser, &model, nullptr, nullptr);
    struct SCase
    {
        const char* format;
        const char* expected; // null: refused
    };
    // An accepted format is completed with a leading percent sign and a trailing f, so ".2"
    // becomes "%.2f". A digit at the front or an empty text is refused.
    const SCase cases[] = {{".2", "%.2f"}, {"+.1", "%+.1f"}, {"2f", nullptr}, {"", nullptr}};
    for (const SCase& c : cases)
    {
        // This starts with "%.3f", the format that has to survive a refusal.
        Orvak::DataModel::Objects::CParamValueToText valueToText("%.3f", false, "{value}");
        Orvak::Containers::CNamedAttributes attributes;
        attributes.SetValue("value_format", c.format);
        log.Clear();
        // A refused format is not a failure: the call returns true and only logs a warning.
        EXPECT_TRUE(factory.ReadValueTextAttributes(valueToText, attributes));
        // The expected text is made by a second converter rather than spelled out: for 1.23456 it
        // is "1.23" with ".2", "+1.2" with "+.1" and "1.235" when the default stays.
        Orvak::DataModel::Objects::CParamValueToText reference(c.expected != nullptr ? c.expected : "%.3f", false,
                                                               "{value}");
        char* text = nullptr;
        char* expected = nullptr;
        valueToText.GetText(1.23456f, &text);
        reference.GetText(1.23456f, &expected);
        EXPECT_STREQ(text, expected) << c.format;
        // GetText allocates the text with new[] and leaves it to the caller to release.
        delete[] text;
        delete[] expected;
        EXPECT_EQ(Messages(1).size(), c.expected == nullptr ? 1u : 0u) << c.format;
        if (c.expected == nullptr)
        {
            EXPECT_EQ(Messages(1).front(), std::string(", '") + c.format + "' : Invalid value format. Using default.");
        }
    }
}

TEST_F(SkinModelFactory, PreParseDeclaresCollectionContentForEveryItem)
{
    // Names inside collections are known here only as patterns, since the item count is not known
    // while pre-parsing. The two actions differ in their argument: a bare word is an object's id,
    // a quoted one is a literal text.
    const std::string path = folder.Write("model.xml", R"(<MODEL>
        <COLLECTION id="items" item_name="item">
            <PARAM id="$item$.gain" persistent="true"/>
        </COLLECTION>
        <FOREACH id="each" collection_id="a;b">
            <PARAM_LINK from="$b_item_id$.x" to="$item_id$.y"/>
        </FOREACH>
        <PERSISTENT_OBJECTS object_ids="p;q"/>
        <FUNCTION_INVOKE_ACTION id="open" function="OpenUrl" arg_url="url"/>
        <FUNCTION_INVOKE_ACTION id="site" function="OpenUrl" arg_url="'http://example.org'"/>
        <CURVE_VALUE_PARAM id="v" curve_id="c" x_param_id="px"/>
    </MODEL>)");
    CSkinModelFactory factory(&log, &parser, &model, nullptr, nullptr);
    // The full pass is left out so that the exposure set can be examined as the pre-parse filled
    // it.
    ASSERT_TRUE(factory.PreParse(path.c_str()));
    auto& exposure = model.GetExposure();
    // Any index has to match, 12 as well as 0, because the number of items can change later.
    // "$b_item_id$" stands for items of the listed collection b, while "$item_id$" stands for
    // items of the FOREACH itself, hence "each[3].y".
    for (const char* id : {"items[0].gain", "items[12].gain", "b[1].x", "each[3].y", "p", "q", "url", "c", "px"})
        EXPECT_TRUE(exposure.Matches(id)) << id;
    // These must stay out: the collection's name without an index, the listed collection a that no
    // element inside the FOREACH names, the literal text, and two ids that are declared but needed
    // by nothing.
    for (const char* id : {"items.gain", "a[1].x", "'http://example.org'", "v", "open"})
        EXPECT_FALSE(exposure.Matches(id)) << id;
}
