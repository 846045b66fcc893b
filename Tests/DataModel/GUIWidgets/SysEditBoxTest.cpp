/*
 * Drives the native edit boxes bound to a parameter and to a string through simulated typing and
 * the Return key, and compares the bound object with the text of the native field. The parameter
 * box keeps typed text to itself until editing ends, then parses it, holds the result to the range
 * and shows the value in its own format. The string box passes on each keystroke and holds its
 * string captured until editing ends. Changes made on the parameter itself travel the other way,
 * into the field.
 */
#include "DataModel/GUIWidgets/TextWidgetsTestSupport.h"

#include "Orvak/Core/TCommand.h"
#include "Orvak/DataModel/GUIWidgets/CGUISysParamTextEditBox.h"
#include "Orvak/DataModel/GUIWidgets/CGUISysStringEditBox.h"
#include "Orvak/DataModel/Objects/IParamInfo.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/AppKit/Key.h"

#include <cmath>
#include <string>
#include <vector>

using namespace Orvak::DataModel::GUIWidgets;
using Orvak::DataModel::Objects::CCaptureParam;
using Orvak::DataModel::Objects::CCaptureString;
using Orvak::DataModel::Objects::kParamTypeContinuous;
using Platform::AppKit::SKey;
namespace Driver = Platform::AppKit::Driver;

namespace
{
using SysEditBoxTest = OrvakTest::CNativeControlsTest;
} // namespace

TEST_F(SysEditBoxTest, AParameterBoxAppliesTheTypedNumberWhenEditingEnds)
{
    struct SCase
    {
        const char* typed;
        float min;
        float max;
        // The leading number counts and is held to min..max: "12.5 dB" gives 12.5, so 10 on 0..10,
        // and "-3e-1" gives 0 there but -0.3 on -1..1. Parsing stops at a comma, so "  2,5" gives
        // 2. Text without a number, and "nan", leave the starting value, while "inf" ends at the
        // maximum.
        float expected;
    };
    // Each starts from 5 on 0..10 (or 0.5 on -1..1).
    const SCase cases[] = {
        {"12.5 dB", 0.0f, 10.0f, 10.0f}, {"abc", 0.0f, 10.0f, 5.0f}, {"-3e-1", 0.0f, 10.0f, 0.0f},
        {"-3e-1", -1.0f, 1.0f, -0.3f},   {"nan", 0.0f, 10.0f, 5.0f}, {"inf", 0.0f, 10.0f, 10.0f},
        {"  2,5", 0.0f, 10.0f, 2.0f},
    };
    for (const SCase& c : cases)
    {
        CCaptureParam param;
        OrvakTest::SetParam(param, kParamTypeContinuous, c.min, c.max, c.min < 0.0f ? 0.5f : 5.0f);
        CGUISysParamTextEditBox box(param);
        Place(box, 10, 10);
        EXPECT_FALSE(box.IsReportingEveryChange());
        const float before = param.GetValue();
        // With the old text selected, the typed characters replace it instead of joining it.
        box.SelectText();
        Driver::Type(m_window, c.typed);
        EXPECT_EQ(param.GetValue(), before) << c.typed << ": typing alone changes nothing";
        Driver::Key(m_window, SKey::Named("Return"));
        EXPECT_FLOAT_EQ(param.GetValue(), c.expected) << c.typed;
        EXPECT_FALSE(std::isnan(param.GetValue()));
        EXPECT_FALSE(param.IsCaptured()) << c.typed;
        // The box shows the value formatted as the control formats it, never the typed text.
        EXPECT_EQ(OrvakTest::FieldText(box.GetNativeView()), box.GetControl().GetValue()) << c.typed;
        EXPECT_NE(OrvakTest::FieldText(box.GetNativeView()), c.typed);
    }
}

TEST_F(SysEditBoxTest, TheParameterBoxShowsTheValueInTheControlsFormat)
{
    CCaptureParam param;
    OrvakTest::SetParam(param, kParamTypeContinuous, 0.0f, 10.0f, 5.0f);
    CGUISysParamTextEditBox box(param);
    Place(box, 10, 10);
    const std::string shown = OrvakTest::FieldText(box.GetNativeView());
    EXPECT_EQ(shown, box.GetControl().GetValue());
    EXPECT_NE(shown.find("dB"), std::string::npos) << shown;
    box.SelectText();
    Driver::Type(m_window, "12.5 dB");
    Driver::Key(m_window, SKey::Named("Return"));
    // 12.5 is held to the maximum 10, and the field is rewritten with two decimals and the unit.
    EXPECT_EQ(OrvakTest::FieldText(box.GetNativeView()), "10.00 dB");

    param.SetValue(2.0f);
    EXPECT_EQ(OrvakTest::FieldText(box.GetNativeView()), "2.00 dB") << "a change from elsewhere shows at once";
}

TEST_F(SysEditBoxTest, AStringBoxSetsTheStringAtEveryKeystroke)
{
    CCaptureString string;
    OrvakTest::SetString(string, "");
    std::vector<std::string> seen;
    struct SRecorder
    {
        // Copies the string as it stands during the notification, so the order and content of the
        // changes can be checked afterwards.
        void Record() { seen->push_back(string->GetValue()); }
        std::vector<std::string>* seen;
        CCaptureString* string;
    } recorder{&seen, &string};
    Orvak::Core::TCommand<SRecorder> listener(&recorder, &SRecorder::Record);
    string.GetValueChangedEventProvider().AddListener(listener);

    CGUISysStringEditBox box(string);
    Place(box, 10, 10);
    EXPECT_TRUE(box.IsReportingEveryChange());
    box.SelectText();
    Driver::Type(m_window, "a");
    Driver::Type(m_window, "b");
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "ab"}));
    EXPECT_TRUE(string.IsCaptured()) << "held while the user edits";
    Driver::Key(m_window, SKey::Named("Return"));
    // Return ends the capture, but "ab" is already the value, so the listener hears no third
    // change.
    EXPECT_EQ(seen.size(), 2u) << "the end of editing sets the same text: nothing new";
    EXPECT_FALSE(string.IsCaptured());
    // The listener is destroyed before the string, so it has to leave the provider first.
    string.GetValueChangedEventProvider().RemoveListener(listener);
}
