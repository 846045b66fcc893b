/*
 * Checks what the skin's button elements do to the model when they are clicked. Each test writes
 * its pictures first, loads a small skin through the fixture, finds the widget by its "name" and
 * drives it through the pointer. It then reads the result from the parameter, the widget's size, a
 * menu's titles or a listener's run count. Widgets and parameters are looked up afresh after every
 * load, because loading replaces the skin they came from.
 */
#include "SkinEngine/UI/SkinControlsTestSupport.h"

#include "Orvak/DataModel/Objects/CAction.h"
#include "Platform/AppKit/Driver.h"
#include "Support/CountingCommand.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using Orvak::Core::C2DSize;

namespace
{
namespace Driver = Platform::AppKit::Driver;
using SkinButtons = OrvakTest::SkinControlsTest;

// A parameter 0 .. 1, one 0 .. 10, and a choice of three.
const std::string kButtonModel =
    R"(<PARAM id="b" max="1"/><PARAM id="p" max="10"/><PARAM id="law" type="integer" max="2"/>)";

// N positions lie 1/(N-1) of the range apart, and a click past the last returns to the first
// unless loop is "false". With positions_count="4" the clicks give 1/3, 2/3, 1 and then 0; with 3
// positions and no loop they give 0.5, 1 and 1 again. Only the word "false" stops the loop: "no"
// still wraps.
TEST_F(SkinButtons, ParamButtonsStepThroughThePositions)
{
    Picture("button.png", 20, 40);
    struct SCase
    {
        const char* element;
        std::vector<float> values; // of "b" after each click, from 0
    };
    const SCase cases[] = {
        {R"(IMAGE_PARAM_BUTTON image="button.png")", {1.0f, 0.0f, 1.0f, 0.0f}},
        {R"(IMAGE_PARAM_BUTTON image="button.png" loop="false")", {1.0f, 1.0f, 1.0f, 1.0f}},
        {R"(IMAGE_PARAM_BUTTON image="button.png" loop="no")", {1.0f, 0.0f, 1.0f, 0.0f}},
        {R"(IMAGE_PARAM_BUTTON image="button.png" positions_count="4")", {1.0f / 3, 2.0f / 3, 1.0f, 0.0f}},
        {R"(INVISIBLE_PARAM_BUTTON width="20" height="20" positions_count="3" loop="false")", {0.5f, 1.0f, 1.0f}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.element);
        ASSERT_TRUE(Load(std::string("<") + c.element + R"( name="x" param_id="b"/>)", kButtonModel)) << m_report;
        // Every row counts its clicks from 0, whatever value the load left in the parameter.
        Param("b").SetValue(0.0f);
        std::vector<float> values;
        for (size_t i = 0; i < c.values.size(); ++i)
        {
            ClickAt(CentreOf("x"));
            // Read straight after the click, with no refresh between, so the new value must be in
            // the model by the time the button is let go.
            values.push_back(Param("b").GetValue());
        }
        ASSERT_EQ(values.size(), c.values.size());
        for (size_t i = 0; i < values.size(); ++i)
            EXPECT_NEAR(values[i], c.values[i], 1e-6) << "click " << i + 1;
    }
}

// A strip's frames lie one under the other, or side by side when the orientation says so: the
// button is one frame's size.
TEST_F(SkinButtons, AParamButtonsFramesLieAlongTheStripsOrientation)
{
    Picture("wide.png", 40, 10, 0x00FF00);
    Picture("tall.png", 10, 40, 0x0000FF);
    // The 40 by 10 picture cut in two is 20 by 10 side by side, but 40 by 5 one under the other.
    // "Horizontal" with a capital gives the stacked size, so the word is matched by case. The 10
    // by 40 picture in four gives 10 by 10.
    const struct
    {
        const char* attributes;
        C2DSize size;
    } cases[] = {
        {R"(image="wide.png" images_count="2" image_orientation="horizontal")", {20, 10}},
        {R"(image="wide.png" images_count="2")", {40, 5}},
        {R"(image="wide.png" images_count="2" image_orientation="Horizontal")", {40, 5}},
        {R"(image="tall.png" images_count="4" image_orientation="vertical")", {10, 10}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        ASSERT_TRUE(Load(std::string(R"(<IMAGE_PARAM_BUTTON name="x" param_id="b" )") + c.attributes + "/>",
                         kButtonModel))
            << m_report;
        EXPECT_EQ(Named("x").GetSize(), c.size);
    }
}

// No positions_count is given for "p", which runs from 0 to 10, so a click has no step to take.
// The parameter still sees one capture and one release.
TEST_F(SkinButtons, InvisibleButtonOnAContinuousParameterOnlyTakesHoldAndLetsGo)
{
    ASSERT_TRUE(Load(R"(<INVISIBLE_PARAM_BUTTON name="x" param_id="p" width="20" height="20"/>)", kButtonModel))
        << m_report;
    OrvakTest::CCountingCommand captured;
    OrvakTest::CCountingCommand released;
    Param("p").GetCaptureEventProvider().AddListener(captured);
    Param("p").GetReleaseEventProvider().AddListener(released);
    const float before = Param("p").GetValue();
    ClickAt(CentreOf("x"));
    // These are EXPECTs, so a failed check still lets the test reach the removal of its listeners.
    EXPECT_EQ(Param("p").GetValue(), before);
    EXPECT_EQ(captured.runs, 1);
    EXPECT_EQ(released.runs, 1);
    // The listeners are locals, while the parameter lives on in the fixture's window, so they come
    // off before they go out of scope.
    Param("p").GetCaptureEventProvider().RemoveListener(captured);
    Param("p").GetReleaseEventProvider().RemoveListener(released);
}

TEST_F(SkinButtons, PushedReadsTheHoldAndTheModelCannotWriteIt)
{
    Picture("button.png", 20, 40);
    // Must be set before Load, which passes these names on between its two parses. The prefix is
    // the element's "id"; its "name" serves only to find the widget.
    m_asked = {"x.pushed"};
    ASSERT_TRUE(Load(R"(<IMAGE_PARAM_BUTTON name="x" id="x" param_id="b" image="button.png"/>)", kButtonModel))
        << m_report;
    EXPECT_FALSE(IsWritable("x.pushed"));
    EXPECT_EQ(ConstParam("x.pushed").GetValue(), 0.0f);
    Press(CentreOf("x"));
    EXPECT_EQ(ConstParam("x.pushed").GetValue(), 1.0f);
    ReleaseAt(CentreOf("x"));
    EXPECT_EQ(ConstParam("x.pushed").GetValue(), 0.0f);
}

// A side that is not given counts as 0, and a negative one is raised to 0: width -50 with height
// 12 gives 0 by 12. The widget stays mouse sensitive even with no area.
TEST_F(SkinButtons, InvisibleElementsTakeTheirSizeFromWidthAndHeight)
{
    struct SCase
    {
        const char* attributes;
        C2DSize size;
    };
    const SCase cases[] = {
        {R"(width="30")", {30, 0}},
        {R"(width="30" height="12")", {30, 12}},
        {R"(width="-50" height="12")", {0, 12}},
    };
    // The action button gets the same param_id as the others and no action, and must load all the
    // same.
    for (const char* element : {"INVISIBLE_PARAM_BUTTON", "INVISIBLE_PARAM_TOGGLE_SWITCH", "INVISIBLE_PARAM_MENU_BUTTON",
                                "INVISIBLE_ACTION_BUTTON"})
        for (const SCase& c : cases)
        {
            SCOPED_TRACE(std::string(element) + " " + c.attributes);
            ASSERT_TRUE(Load(std::string("<") + element + R"( name="x" param_id="b" )" + c.attributes + "/>",
                             kButtonModel))
                << m_report;
            EXPECT_EQ(Named("x").GetSize(), c.size);
            EXPECT_TRUE(Named("x").IsMouseSensitive());
        }
}

// Pressing writes the maximum of "p", 10, and letting go brings it back to 0; a whole click would
// hide the value held between.
TEST_F(SkinButtons, ToggleSwitchHoldsTheTopExactlyWhilePressed)
{
    Picture("switch.png", 20, 20);
    for (const char* element : {R"(IMAGE_PARAM_TOGGLE_SWITCH image="switch.png")",
                                R"(INVISIBLE_PARAM_TOGGLE_SWITCH width="20" height="20")"})
    {
        SCOPED_TRACE(element);
        ASSERT_TRUE(Load(std::string("<") + element + R"( name="x" param_id="p"/>)", kButtonModel)) << m_report;
        Param("p").SetValue(0.0f);
        Press(CentreOf("x"));
        EXPECT_EQ(Param("p").GetValue(), 10.0f);
        ReleaseAt(CentreOf("x"));
        EXPECT_EQ(Param("p").GetValue(), 0.0f);
    }
}

// "law" is an integer from 0 to 2, so the menu has three entries. Each title is the content with
// {value} replaced by that position's text, so "#{value}" gives "#0.0" for the first.
TEST_F(SkinButtons, MenuButtonListsThePositionsByTheirValueText)
{
    Picture("menu.png", 20, 20);
    std::vector<std::string> titles;
    // Answers in place of the user when a menu opens. The titles are emptied each time, so they
    // show the latest menu only, and the answer 2 picks the third entry, counting from 0.
    Driver::SetMenuChooser([&titles](const Platform::AppKit::SMenuModel& menu) -> std::optional<std::vector<int>> {
        titles.clear();
        for (const auto& entry : menu.entries)
            titles.push_back(entry.title);
        return std::vector<int>{2};
    });
    ASSERT_TRUE(Load(R"(<ROW><IMAGE_PARAM_MENU_BUTTON name="x" param_id="law" image="menu.png" value_format=".1"
                                  content="{value}"/>
                         <INVISIBLE_PARAM_MENU_BUTTON name="y" param_id="law" width="20" height="20" content="#{value}"/>
                        </ROW>)",
                     kButtonModel))
        << m_report;
    ClickAt(CentreOf("x"));
    EXPECT_EQ(titles, (std::vector<std::string>{"0.0", "1.0", "2.0"}));
    EXPECT_EQ(Param("law").GetValue(), 2.0f);
    // "law" already stands at 2 from the first menu, so only the titles can tell that this one
    // opened.
    ClickAt(CentreOf("y"));
    EXPECT_EQ(titles, (std::vector<std::string>{"#0.0", "#1.0", "#2.0"}));
    // The chooser holds the titles by reference, and they end with this test.
    Driver::SetMenuChooser(nullptr);
}

TEST_F(SkinButtons, ActionButtonsRunTheirAction)
{
    Picture("go.png", 20, 20);
    OrvakTest::CCountingCommand go;
    // Runs between the two parses, so the action is in the model before the full parse builds the
    // buttons that name it.
    m_beforeLoad = [&go](Orvak::SkinEngine::CSkinModel& model, Orvak::SkinEngine::ISkinModelExposure& exposure) {
        if (exposure.IsRequired("go"))
            model.AddAction("go", new Orvak::DataModel::Objects::CAction(&go, 0), true);
    };
    // The first button names both attributes, and "go" must run, so action is preferred to
    // action_id. The second shows that action_id works alone.
    ASSERT_TRUE(Load(R"(<ROW><IMAGE_ACTION_BUTTON name="x" action="go" action_id="nothing" image="go.png"/>
                         <INVISIBLE_ACTION_BUTTON name="y" action_id="go" width="20" height="20"/></ROW>)"))
        << m_report;
    ClickAt(CentreOf("x"));
    EXPECT_EQ(go.runs, 1);
    ClickAt(CentreOf("y"));
    EXPECT_EQ(go.runs, 2);
}
} // namespace
