/*
 * Checks parameters and curves whose value is computed by a formula from other objects. Connect
 * binds a source to a variable by name, pushes the source's current value and from then on
 * forwards its changes and captures; Disconnect ends this but keeps the last values. Most tests
 * call Connect directly, while the later ones go through BindParams, which looks the names up in a
 * model's dictionary. They also cover how a binding ends when the model is cleared or an object is
 * removed.
 */
#include "Orvak/DataModel/Objects/CCaptureCurve.h"
#include "Orvak/DataModel/Objects/CCaptureString.h"
#include "Orvak/DataModel/Objects/TParametrizedCaptureObject.h"
#include "Orvak/Math/IFunction.h"
#include "Orvak/SkinEngine/Formula/ParseFormula.h"
#include "Orvak/SkinEngine/Model/CModelLinkingCommands.h"
#include "Orvak/SkinEngine/Model/CSkinModel.h"
#include "Orvak/SkinEngine/Model/TConnectCommand.h"

#include "Support/EventCounter.h"
#include "SkinEngine/Model/SkinModelTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using Orvak::DataModel::Objects::CCaptureCurve;
using Orvak::DataModel::Objects::CCaptureParam;
using Orvak::DataModel::Objects::CCurveSource;
using Orvak::DataModel::Objects::CParametrizedCaptureCurve;
using Orvak::DataModel::Objects::CParametrizedCaptureParam;
using Orvak::DataModel::Objects::CParamSource;
using Orvak::SkinEngine::CSkinModel;
using Orvak::SkinEngine::TConnectByRefWithIdCommand;
using OrvakTest::CEventCounter;

namespace
{
std::unique_ptr<CParametrizedCaptureParam> FormulaParam(const char* formula)
{
    auto* parsed = Orvak::SkinEngine::ParseParametrizedConstantFormula(formula);
    EXPECT_NE(parsed, nullptr) << formula;
    return std::make_unique<CParametrizedCaptureParam>(parsed);
}

// Gives the parameter a range wide enough for the values used here, such as 50, then sets it.
// Returning the same object lets a call sit inside a Connect argument.
CCaptureParam& Valued(CCaptureParam& param, float value)
{
    OrvakTest::Describe(param, "p", -100.0f, 100.0f, 0.0f);
    param.SetValue(value);
    return param;
}

// Queues one command per parameter variable of the formula and runs them.
bool BindParams(CParametrizedCaptureParam& formula, Orvak::SkinEngine::ISkinDynamicObjectsDictionary& dictionary)
{
    // The command list is local and is run before returning, but the bindings it makes live on in
    // the formula.
    Orvak::SkinEngine::CModelLinkingCommands lists;
    std::unique_ptr<Orvak::Containers::IConstValueIterator<const char*>> names(
        formula.GetFormula().CreateParamNamesIterator());
    for (names->MoveToFirst(); !names->IsAtEnd(); names->MoveToNext())
        lists.AddLinkCommand(new TConnectByRefWithIdCommand<CParametrizedCaptureParam, CParamSource>(
            dictionary, &formula, &CParametrizedCaptureParam::Connect, names->GetValue()));
    // False if any name could not be bound; the variables that were found stay bound all the same.
    return lists.Link(nullptr);
}
} // namespace

TEST(TParametrizedCaptureObject, ParamFollowsItsBoundVariables)
{
    CCaptureParam a;
    CCaptureParam b;
    Valued(a, 1.0f);
    Valued(b, 2.0f);
    auto sum = FormulaParam("a+b");
    CEventCounter changed(sum->GetValueChangedEventProvider());
    EXPECT_EQ(sum->GetValue(), 0.0f);

    // Unbound variables count as 0, so the sum goes from 0 to 1 and then to 3: each Connect pushes
    // a value and raises one event.
    sum->Connect("a", a);
    sum->Connect("b", b);
    EXPECT_EQ(sum->GetValue(), 3.0f);
    EXPECT_EQ(changed.Take(), 2);

    a.SetValue(5.0f);
    EXPECT_EQ(sum->GetValue(), 7.0f);
    EXPECT_EQ(changed.Take(), 1);

    // A name the formula does not know binds silently.
    CCaptureParam c;
    sum->Connect("c", Valued(c, 9.0f));
    c.SetValue(8.0f);
    EXPECT_EQ(changed.Take(), 0);

    // The variables keep 5 and 2, so the sum stays 7 although a moves on to 50.
    sum->Disconnect();
    a.SetValue(50.0f);
    EXPECT_EQ(sum->GetValue(), 7.0f) << "variables keep their last values";
    EXPECT_EQ(changed.GetCount(), 0);
}

TEST(TParametrizedCaptureObject, AFormulaWithoutVariablesNeverFires)
{
    CCaptureParam a;
    CSkinModel model(nullptr, nullptr, nullptr);
    ASSERT_TRUE(model.AddParam("a", &a, 1, false));
    auto constant = FormulaParam("2*3");
    CEventCounter changed(constant->GetValueChangedEventProvider());
    CEventCounter started(constant->GetCaptureEventProvider());
    // Nothing to bind: no command is queued.
    EXPECT_TRUE(BindParams(*constant, model.GetObjects()));
    a.SetValue(1.0f);
    a.Capture();
    a.Release();
    EXPECT_EQ(constant->GetValue(), 6.0f);
    EXPECT_EQ(changed.GetCount(), 0);
    EXPECT_EQ(started.GetCount(), 0);
}

TEST(TParametrizedCaptureObject, CapturesCountAcrossBoundSources)
{
    CCaptureParam a;
    CCaptureParam b;
    auto formula = FormulaParam("a+b+c");
    CEventCounter started(formula->GetCaptureEventProvider());
    CEventCounter released(formula->GetReleaseEventProvider());
    // a is bound to two variables: its events arrive twice.
    formula->Connect("a", a);
    formula->Connect("c", a);
    formula->Connect("b", b);

    // Each bound variable counts: a adds 2 and b makes 3, then releasing a leaves 1 and releasing
    // b leaves 0. Events are raised only when the count leaves 0 and when it returns there, hence
    // one of each.
    a.Capture();
    EXPECT_TRUE(formula->IsCaptured());
    b.Capture();
    a.Release();
    EXPECT_TRUE(formula->IsCaptured());
    b.Release();
    EXPECT_FALSE(formula->IsCaptured());
    EXPECT_EQ(started.Take(), 1);
    EXPECT_EQ(released.Take(), 1);

    // Held across a Disconnect: forgotten without an event, and its release reaches nothing.
    a.Capture();
    // The formula is still held by a here. The count is dropped without a release event, so
    // listeners get one start and no matching release.
    formula->Disconnect();
    EXPECT_FALSE(formula->IsCaptured());
    a.Release();
    EXPECT_EQ(started.Take(), 1);
    EXPECT_EQ(released.Take(), 0);
}

TEST(TParametrizedCaptureObject, AReleaseWithoutACaptureLosesNoLaterCapture)
{
    CCaptureParam held;
    held.Capture(); // already held when bound
    auto formula = FormulaParam("h");
    formula->Connect("h", held);
    CEventCounter started(formula->GetCaptureEventProvider());
    CEventCounter released(formula->GetReleaseEventProvider());

    // The formula never saw the capture that this release ends, so it must ignore it. If the count
    // fell to -1, the next capture would only bring it back to 0 and no start would be raised.
    held.Release();
    EXPECT_EQ(released.Take(), 0);
    held.Capture();
    EXPECT_EQ(started.Take(), 1);
    EXPECT_TRUE(formula->IsCaptured());
}

TEST(TParametrizedCaptureObject, RebindingSilencesTheOldSourceAndPushesTheNewOne)
{
    CCaptureParam first;
    CCaptureParam second;
    Valued(first, 1.0f);
    Valued(second, 4.0f);
    auto formula = FormulaParam("v*10");
    formula->Connect("v", first);
    CEventCounter changed(formula->GetValueChangedEventProvider());

    // The new source is pushed at once: 4 * 10 = 40 with one event. Were the first source still
    // bound, its later change to 2 would give 20.
    formula->Connect("v", second);
    EXPECT_EQ(formula->GetValue(), 40.0f);
    EXPECT_EQ(changed.Take(), 1);
    first.SetValue(2.0f);
    EXPECT_EQ(changed.Take(), 0);
    EXPECT_EQ(formula->GetValue(), 40.0f);
}

TEST(TParametrizedCaptureObject, CurveVariablesActAsIdentityUntilBound)
{
    std::unique_ptr<Orvak::Math::IFunction> square(Orvak::SkinEngine::ParseFunctionFormula("x*x", "x"));
    std::unique_ptr<Orvak::Math::IFunction> cube(Orvak::SkinEngine::ParseFunctionFormula("x*x*x", "x"));
    ASSERT_NE(square, nullptr);
    CCaptureCurve c;
    c.SetValue(*square);
    // An unbound c(x) returns x, so at 3 the formula gives 3 * 2 = 6. Bound to the square it gives
    // 9 * 2 = 18, and after the source turns into the cube 27 * 2 = 54.
    CParametrizedCaptureCurve formula(Orvak::SkinEngine::ParseParametrizedFunctionFormula("c(x)*2", "x"));
    CEventCounter changed(formula.GetValueChangedEventProvider());
    EXPECT_EQ(formula.GetValue().Evaluate(3.0f), 6.0f);

    // The cast picks the curve source interface that Connect takes. Binding alone raises one
    // event, as a later change of the source does.
    formula.Connect("c", static_cast<CCurveSource&>(c));
    EXPECT_EQ(formula.GetValue().Evaluate(3.0f), 18.0f);
    EXPECT_EQ(changed.Take(), 1);
    c.SetValue(*cube);
    EXPECT_EQ(formula.GetValue().Evaluate(3.0f), 54.0f);
    EXPECT_EQ(changed.Take(), 1);
}

TEST(TParametrizedCaptureObject, CommandsBindThroughTheModelAndReportWrongKinds)
{
    CCaptureParam a;
    CCaptureParam b;
    Orvak::DataModel::Objects::CCaptureString s;
    Valued(a, 1.0f);
    Valued(b, 2.0f);
    Orvak::CoreUtilities::CMemMessageLog log;
    CSkinModel model(nullptr, nullptr, &log);
    ASSERT_TRUE(model.AddParam("a", &a, 1, false));
    ASSERT_TRUE(model.AddParam("b", &b, 1, false));
    ASSERT_TRUE(model.AddString("s", &s, 1, false));
    // The name s exists in the model but is a string, so its command fails with a wrong type
    // message. The others still bind, which gives 1 + 2 + 0 = 3.
    auto formula = FormulaParam("a+b+s");

    EXPECT_FALSE(BindParams(*formula, model.GetObjects()));
    EXPECT_EQ(formula->GetValue(), 3.0f) << "s stays 0, a and b are bound";
    EXPECT_EQ(OrvakTest::MessagesOf(log),
              std::vector<std::string>{"0:s: Unknown read only parameter identifier (wrong object type)."});

    // Registered as a wrapper, it is let go of its sources when the model is cleared.
    ASSERT_TRUE(model.AddParam("sum", formula.get(), 1, false));
    model.Clear();
    a.SetValue(10.0f);
    EXPECT_EQ(formula->GetValue(), 3.0f);
}

TEST(TParametrizedCaptureObject, ABindingEndsWhenItsObjectLeavesTheDictionary)
{
    auto a = std::make_unique<CCaptureParam>();
    CCaptureParam b;
    Valued(*a, 1.0f);
    Valued(b, 2.0f);
    CSkinModel model(nullptr, nullptr, nullptr);
    ASSERT_TRUE(model.AddParam("a", a.get(), 1, false));
    ASSERT_TRUE(model.AddParam("b", &b, 1, false));
    auto formula = FormulaParam("a+b");
    ASSERT_TRUE(BindParams(*formula, model.GetObjects()));
    CEventCounter started(formula->GetCaptureEventProvider());

    // Removed and destroyed while bound: the next change of b must not reach a dead object.
    model.RemoveObject("a");
    a.reset();
    b.SetValue(5.0f);
    EXPECT_EQ(formula->GetValue(), 6.0f);
    // The binding of b is untouched by the removal of a, so its capture still reaches the formula.
    b.Capture();
    EXPECT_EQ(started.GetCount(), 1);
    b.Release();

    // An entry of another id, or of the same id but another object, changes nothing.
    CCaptureParam other;
    // The new object shares the id but was never bound to the formula. Removing it leaves b
    // connected and a's old value 1 in place: 1 + 6 = 7.
    ASSERT_TRUE(model.AddParam("a", &other, 1, false));
    model.RemoveObject("a");
    b.SetValue(6.0f);
    EXPECT_EQ(formula->GetValue(), 7.0f);
}
