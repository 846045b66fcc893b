/*
 * Tests the text shown for a parameter and the control that also accepts typed text. A formatter
 * fills a template from the parameter's value and description, and the viewer raises its
 * value-changed event when the resulting text differs from the one shown. The control reads a
 * number from the typed text and sets it within the parameter's range, after which the formatted
 * text replaces what was typed. CTextLog records the text at each event, so the tests check both
 * the number of events and their content.
 */
#include "Support/EventCounter.h"
#include "Support/ListenerGrave.h"

#include "Orvak/Core/TCommand.h"
#include "Orvak/DataModel/Controls/CParamTextViewer.h"
#include "Orvak/DataModel/Objects/CCaptureParam.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Orvak::DataModel::Controls;
using namespace Orvak::DataModel::Objects;
using OrvakTest::CEventCounter;

namespace
{
// The text a viewer shows at each of its text-changed events.
class CTextLog
{
public:
    explicit CTextLog(IParamTextViewer& viewer) : m_viewer(viewer)
    {
        m_viewer.GetValueChangedEventProvider().AddListener(m_command);
    }
    ~CTextLog() { m_viewer.GetValueChangedEventProvider().RemoveListener(m_command); }

    std::vector<std::string> Take() { return std::exchange(m_texts, {}); }

private:
    // Copies the text during the event; reading GetValue afterwards would give just the last one.
    void OnChanged() { m_texts.emplace_back(m_viewer.GetValue()); }

    IParamTextViewer& m_viewer;
    Orvak::Core::TCommand<CTextLog> m_command{this, &CTextLog::OnChanged};
    std::vector<std::string> m_texts;
};

void Describe(CCaptureParam& param, int type, float min, float max, const char* unit)
{
    // Overwrites the description inside the parameter, so a viewer built later reads this type,
    // range and unit; min doubles as the default value.
    param.GetInfo() = CParamInfo(type, min, max, min, "Gain", unit, nullptr, nullptr, 1);
}

using Strings = std::vector<std::string>;
} // namespace

TEST(CParamTextViewer, ShowsTheDescriptionTextAndUnit)
{
    struct Case
    {
        int type;
        const char* unit;
        float value;
        const char* content; // null keeps the default template
        const char* text;
    };
    // The default template puts a space between value and unit, and the space stays when the unit
    // is null. With {value} the viewer's own format applies: -3.25 printed with one decimal is
    // -3.2, since the exact half rounds to the even digit.
    const Case cases[] = {
        {kParamTypeContinuous, "dB", -3.25f, nullptr, "-3.25 dB"},
        {kParamTypeContinuous, nullptr, 0.5f, nullptr, "0.50 "},
        {kParamTypeInteger, "st", 3.0f, nullptr, "3 st"},
        // The viewer's own number format serves the numeric tokens only.
        {kParamTypeContinuous, "dB", -3.25f, "{value}", "-3.2"},
        {kParamTypeInteger, nullptr, 3.0f, "{value} of {max}", "3 of 10"},
        {kParamTypeBoolean, nullptr, 1.0f, "{value}", "1"},
        {kParamTypeTrigger, nullptr, 0.0f, "{max}", "10"},
    };
    for (const Case& c : cases)
    {
        CCaptureParam param;
        Describe(param, c.type, -10.0f, 10.0f, c.unit);
        param.SetValue(c.value);
        CParamTextViewer viewer(param);
        if (c.content)
            viewer.GetFormatter().SetContent(c.content);
        EXPECT_STREQ(viewer.GetValue(), c.text) << "type " << c.type << " value " << c.value;
    }
}

TEST(CParamTextViewer, FollowsValueDescriptionAndFormatterOnlyOnRealChanges)
{
    CCaptureParam param;
    Describe(param, kParamTypeContinuous, 0.0f, 10.0f, "dB");
    CParamTextViewer viewer(param);
    CTextLog log(viewer);

    param.SetValue(1.0f);
    param.SetValue(1.001f); // prints as 1.00 again
    EXPECT_EQ(log.Take(), Strings({"1.00 dB"}));

    param.GetInfo().SetUnit("Hz");
    EXPECT_EQ(log.Take(), Strings({"1.00 Hz"}));
    param.GetInfo().SetName("Renamed");
    // The default template has no name in it, so the rename leaves the text as it was and no event
    // follows.
    EXPECT_EQ(log.Take(), Strings());

    viewer.GetFormatter().SetContent("{name}: {value}");
    EXPECT_EQ(log.Take(), Strings({"Renamed: 1.0"}));
    viewer.GetFormatter().SetFormat("%.3f");
    // The parameter kept 1.001 although the two-decimal text did not show it; three decimals do.
    EXPECT_EQ(log.Take(), Strings({"Renamed: 1.001"}));
}

TEST(CParamTextViewer, CaptureIsTheParameters)
{
    CCaptureParam param;
    CParamTextViewer viewer(param);
    CEventCounter started(viewer.GetCaptureEventProvider());
    CEventCounter released(viewer.GetReleaseEventProvider());
    param.Capture();
    EXPECT_TRUE(viewer.IsCaptured());
    param.Release();
    EXPECT_FALSE(viewer.IsCaptured());
    EXPECT_EQ(started.Take(), 1);
    EXPECT_EQ(released.Take(), 1);
}

TEST(CParamTextViewer, ConnectMovesToTheOtherParameterAndItsDescription)
{
    CCaptureParam first;
    CCaptureParam second;
    Describe(first, kParamTypeContinuous, 0.0f, 10.0f, "dB");
    Describe(second, kParamTypeContinuous, 0.0f, 10.0f, "ms");
    second.SetValue(2.0f);
    CParamTextViewer viewer(first);
    CTextLog log(viewer);
    CEventCounter started(viewer.GetCaptureEventProvider());

    viewer.Connect(second);
    EXPECT_EQ(&viewer.GetParam(), &second);
    // One event for the whole move, already with the new parameter's value and unit.
    EXPECT_EQ(log.Take(), Strings({"2.00 ms"}));

    first.SetValue(5.0f);
    first.GetInfo().SetUnit("Hz");
    // Completes the three things a viewer follows on a parameter: value, description and capture.
    // None of them may still come through from the first one.
    first.Capture();
    EXPECT_EQ(log.Take(), Strings());
    EXPECT_EQ(started.Take(), 0);

    second.GetInfo().SetUnit("s");
    second.Capture();
    EXPECT_EQ(log.Take(), Strings({"2.00 s"}));
    EXPECT_EQ(started.Take(), 1);
}

TEST(CParamTextControl, TypedTextSetsTheClampedNumber)
{
    struct Case
    {
        const char* typed;
        float value;
        Strings texts; // at each text-changed event
    };
    // The parameter starts at 5; setting a new value re-formats the text at once, so both events
    // then carry the formatted text.
    const Case cases[] = {
        {"1000", 10.0f, {"10.00 dB", "10.00 dB"}},
        {"12.5 dB", 10.0f, {"10.00 dB", "10.00 dB"}},
        {"-7", 0.0f, {"0.00 dB", "0.00 dB"}},
        {" 2.5", 2.5f, {"2.50 dB", "2.50 dB"}},
        {"1e300", 10.0f, {"10.00 dB", "10.00 dB"}},
        {"-1e300", 0.0f, {"0.00 dB", "0.00 dB"}},
        {"inf", 10.0f, {"10.00 dB", "10.00 dB"}},
        // Nothing a number: the parameter stays, the typed text shows, then the formatted value.
        {"abc", 5.0f, {"abc", "5.00 dB"}},
        {"", 5.0f, {"", "5.00 dB"}},
        {nullptr, 5.0f, {"", "5.00 dB"}},
        {"nan", 5.0f, {"nan", "5.00 dB"}},
        // The same value: the typed text, then the formatted one.
        {"5", 5.0f, {"5", "5.00 dB"}},
        // Exactly the formatted text: one event.
        {"5.00 dB", 5.0f, {"5.00 dB"}},
    };
    // Each case starts from a fresh parameter at 5 in [0, 10]. For example "12.5 dB" reads as
    // 12.5, is limited to 10 and shows as "10.00 dB". 1e300 is beyond the range of a float but
    // still ends at 10, while "nan" counts as no number and leaves 5.
    for (const Case& c : cases)
    {
        CCaptureParam param;
        Describe(param, kParamTypeContinuous, 0.0f, 10.0f, "dB");
        param.SetValue(5.0f);
        CParamTextControl control(param);
        CTextLog log(control);
        control.SetValue(c.typed);
        EXPECT_EQ(param.GetValue(), c.value) << (c.typed ? c.typed : "null");
        EXPECT_EQ(log.Take(), c.texts) << (c.typed ? c.typed : "null");
    }
}

TEST(CParamTextControl, ParsesTwelvePointFiveFromATextWithUnit)
{
    CCaptureParam param;
    // The maximum of 20 leaves 12.5 unclamped, so the parsed number itself is seen.
    Describe(param, kParamTypeContinuous, 0.0f, 20.0f, "dB");
    CParamTextControl control(param);
    control.SetValue("12.5 dB");
    EXPECT_EQ(param.GetValue(), 12.5f);
    EXPECT_STREQ(control.GetValue(), "12.50 dB");
}

TEST(CParamTextControl, CapturesAndSetsTheConnectedParameter)
{
    CCaptureParam first;
    CCaptureParam second;
    Describe(first, kParamTypeInteger, 0.0f, 10.0f, nullptr);
    // The larger range tells the two parameters apart: 50 would be cut to 10 by the first one's
    // description.
    Describe(second, kParamTypeInteger, 0.0f, 100.0f, nullptr);
    CParamTextControl control(first);
    CEventCounter started(control.GetCaptureEventProvider());

    control.Capture();
    EXPECT_TRUE(first.IsCaptured());
    EXPECT_TRUE(control.IsCaptured());
    EXPECT_EQ(started.Take(), 1);
    control.Release();
    EXPECT_FALSE(control.IsCaptured());

    control.Connect(second);
    EXPECT_EQ(&control.GetParam(), &second);
    control.SetValue("50");
    EXPECT_EQ(second.GetValue(), 50.0f);
    EXPECT_EQ(first.GetValue(), 0.0f);
    // The unit is null, so the template's space is left at the end.
    EXPECT_STREQ(control.GetValue(), "50 ");
}

TEST(CParamTextControl, DestroyedViewersHearNothing)
{
    CCaptureParam first;
    CCaptureParam second;
    OrvakTest::CListenerGrave grave;
    grave.Emplace<CParamTextViewer>(first).Connect(second);
    grave.Emplace<CParamTextControl>(first).Connect(second);
    grave.Bury();
    // Viewer and control have both been on the two parameters in turn. Range, value, unit and
    // capture state are changed on each parameter, so a leftover registration for one of these
    // would show as a hit.
    for (CCaptureParam* param : {&first, &second})
    {
        param->GetInfo().SetMax(4.0f);
        param->SetValue(3.0f);
        param->GetInfo().SetUnit("x");
        param->Capture();
        param->Release();
    }
    EXPECT_EQ(grave.Hits(), 0);
}
