/*
 * Checks how the attributes that widget elements have in common reach light and native widgets,
 * and how a skin's widgets count against its bound. SkinWidgetAttributes registers opens of its
 * own that file each widget they make under its name, so a test parses a piece of skin and then
 * looks the widget up. SkinCursorsShown loads whole skins in a window and reads the cursor while
 * the pointer moves. The SkinWidgetBound tests compare the budget's count and the log after
 * parsing, building or resizing a collection. Tests that run through several cases call Restart or
 * load a new skin for each one.
 */
#include "SkinEngine/UI/SkinControlsTestSupport.h"
#include "SkinEngine/UI/SkinElementsTestSupport.h"

#include "Orvak/Containers/CNamedAttributes.h"
#include "Orvak/GUI/ICursor.h"
#include "Orvak/GUI/LightWidgets/CTextLightWidget.h"
#include "Orvak/DataModel/ICollection.h"
#include "Orvak/GUI/Mac/OSXCursors.h"
#include "Orvak/SkinEngine/Model/FindDictionaryObject.h"
#include "Orvak/SkinEngine/UI/CSkinBudget.h"
#include "Platform/AppKit/Driver.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using Orvak::Containers::IConstNamedAttributes;
using Orvak::SkinEngine::CSkinUIElementsHandler;
using OrvakTest::NameAttributeOf;

namespace
{
// Stand-ins for the widget elements:
//   IMAGE_PARAM_KNOB name="k": a light widget (created disabled, opacity 0.7) opened as elements that
//   take the mouse by default are;
//   IMAGE_PARAM_METER name="m": the same for elements that do not;
//   TEXT_EDIT_BOX name="n": a native widget (the same) that reads the common attributes.
class SkinWidgetAttributes : public OrvakTest::SkinElementsTest
{
protected:
    void SetUp() override
    {
        SkinElementsTest::SetUp();
        // Makes the open for both light elements; they differ only in the default mouse
        // sensitivity. The flag is captured by value because the inner function runs during a
        // later parse, when the call that made it is long over.
        const auto openLight = [this](bool sensitive) {
            return [this, sensitive](CSkinUIElementsHandler& h, const IConstNamedAttributes& a) {
                h.PushStyleState(a);
                auto* widget = new Orvak::GUI::LightWidgets::CTextLightWidget(true);
                // The starting state is chosen to differ from what the attributes usually give. An
                // opacity that is still 0.7 was not touched by the reading, and an enabled widget
                // was enabled by it.
                widget->SetEnabled(false);
                widget->SetOpacity(0.7f);
                lights[NameAttributeOf(a)] = widget;
                return h.OpenLightWidget(widget, a, sensitive, {20, 10}, false, false, true);
            };
        };
        elements.opens["IMAGE_PARAM_KNOB"] = openLight(true);
        elements.opens["IMAGE_PARAM_METER"] = openLight(false);
        elements.opens["TEXT_EDIT_BOX"] = [this](CSkinUIElementsHandler& h, const IConstNamedAttributes& a) {
            h.PushStyleState(a);
            auto* widget = new OrvakTest::CRecordingWidget;
            widget->SetEnabled(false);
            widget->SetOpacity(0.7f);
            natives[NameAttributeOf(a)] = widget;
            // The widget is in the skin data and open before its attributes are read, so it is
            // part of the skin even when the reading returns false.
            h.GetSkinData().AddWidget(widget);
            h.PushOpenWidget(widget, nullptr);
            return h.ReadWidgetAttributes(*widget, a);
        };
    }

    void Restart(bool lightMode = true)
    {
        SkinElementsTest::Restart(lightMode);
        // The maps hold bare pointers to the widgets of one parse. Once they are emptied, asking
        // for a name that the next parse did not make throws from at() instead of giving a widget
        // of the round before.
        lights.clear();
        natives.clear();
    }

    std::map<std::string, Orvak::GUI::ILightWidget*> lights;
    std::map<std::string, OrvakTest::CRecordingWidget*> natives;
};
} // namespace

TEST_F(SkinWidgetAttributes, OpacityIsAFractionOrAPercentageKeptWithinZeroAndOne)
{
    // A percentage is divided by 100, with or without a space before the sign, and the result is
    // then clamped: "150%" is 1.5 and becomes 1, "-0.2" becomes 0. Text without a number gives 1,
    // even a lone "%", while "nan" gives 0. An empty value counts as absent and leaves the
    // widget's 0.7.
    const std::pair<const char*, float> cases[] = {
        {"0.5", 0.5f}, {"50%", 0.5f}, {"150%", 1.0f}, {"-0.2", 0.0f}, {"%", 1.0f},
        {"abc", 1.0f}, {"40 %", 0.4f}, {"", 0.7f}, {"nan", 0.0f},
    };
    std::string content;
    // All cases share one parse, so each gets a name from its index, "m0" to "m8", by which the
    // loop below finds its widget again.
    for (size_t i = 0; i < std::size(cases); ++i)
        content += "<IMAGE_PARAM_METER name=\"m" + std::to_string(i) + "\" opacity=\"" + cases[i].first + "\"/>";
    ASSERT_TRUE(Parse(content + R"(<IMAGE_PARAM_METER name="absent"/>)"));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_FLOAT_EQ(lights.at("m" + std::to_string(i))->GetOpacity(), cases[i].second) << cases[i].first;
    EXPECT_FLOAT_EQ(lights.at("absent")->GetOpacity(), 0.7f);
}

TEST_F(SkinWidgetAttributes, OnlyFalseHidesDisablesOrStopsAutoFocusAndNoEnabledMeansEnabled)
{
    // The word "no" has no effect as a refusal: the widget stays visible and keeps its auto focus,
    // and enabled="no" even enables it, since it was created disabled. Only the exact word "false"
    // switches something off.
    ASSERT_TRUE(Parse(R"(<IMAGE_PARAM_METER name="no" visible="no" auto_focus="no" enabled="no"/>
        <IMAGE_PARAM_METER name="false" visible="false" auto_focus="false" enabled="false"/>
        <IMAGE_PARAM_METER name="plain"/>
        <TEXT_EDIT_BOX name="native" visible="false"/><TEXT_EDIT_BOX name="native plain"/>)"));
    Orvak::GUI::ILightWidget& no = *lights.at("no");
    EXPECT_TRUE(no.IsVisible());
    EXPECT_TRUE(no.IsAutoFocus());
    EXPECT_TRUE(no.IsEnabled());
    Orvak::GUI::ILightWidget& off = *lights.at("false");
    EXPECT_FALSE(off.IsVisible());
    EXPECT_FALSE(off.IsAutoFocus());
    EXPECT_FALSE(off.IsEnabled());
    // Created disabled, enabled by the missing attribute; auto focus is left as the widget had it.
    EXPECT_TRUE(lights.at("plain")->IsEnabled());
    // Native widgets follow the same rules through ReadWidgetAttributes, including being enabled
    // when the attribute is missing.
    EXPECT_FALSE(natives.at("native")->IsVisible());
    EXPECT_TRUE(natives.at("native plain")->IsEnabled());
}

TEST_F(SkinWidgetAttributes, BufferingCachesLightWidgetsAndChoosesTheOffscreenModeOfNativeOnes)
{
    // When both attributes are given, buffered decides and anti_flicker is ignored; anti_flicker
    // counts only when buffered is absent. With neither, a light widget is not cached.
    ASSERT_TRUE(Parse(R"(<IMAGE_PARAM_METER name="buffered false" buffered="false" anti_flicker="true"/>
        <IMAGE_PARAM_METER name="anti flicker" anti_flicker="true"/>
        <IMAGE_PARAM_METER name="buffered" buffered="true" anti_flicker="false"/>
        <IMAGE_PARAM_METER name="plain"/>)"));
    EXPECT_FALSE(lights.at("buffered false")->IsCached());
    EXPECT_TRUE(lights.at("anti flicker")->IsCached());
    EXPECT_TRUE(lights.at("buffered")->IsCached());
    EXPECT_FALSE(lights.at("plain")->IsCached());

    // Native widgets are buffered unless told otherwise, so no attributes at all give mode 2, the
    // same as "bitmap"; "card" gives 1 and "none" gives 0. Buffering that is switched off beats
    // the type: "card" with anti_flicker="false" gives 0. So does "card" with buffered="yes",
    // because a buffered value other than "true" counts as off here.
    const std::pair<const char*, int> modes[] = {
        {R"(offscreen_type="card" anti_flicker="false")", 0},
        {"", 2},
        {R"(offscreen_type="card")", 1},
        {R"(offscreen_type="none")", 0},
        {R"(offscreen_type="bitmap")", 2},
        {R"(offscreen_type="card" buffered="yes")", 0},
        {R"(offscreen_type="card" anti_flicker="true" buffered="true")", 1},
    };
    for (const auto& [attributes, mode] : modes)
    {
        // Each round parses into a fresh skin, so the mode read below comes from this round's
        // attributes alone.
        Restart();
        ASSERT_TRUE(Parse(std::string(R"(<TEXT_EDIT_BOX name="n" )") + attributes + "/>"));
        EXPECT_EQ(natives.at("n")->GetOffscreenMode(), mode) << attributes;
        EXPECT_FALSE(natives.at("n")->deferredRedraw);
    }
}

TEST_F(SkinWidgetAttributes, NativeWidgetsRedrawDeferredOnlyAtHighRefreshPriority)
{
    // Priorities 0 and 1 both redraw at once; 2 is the one that defers.
    for (const int priority : {0, 1, 2})
    {
        Restart();
        // Set before the parse, because the widget's redraw mode is settled by the time Parse
        // returns.
        skinData.SetRefreshPriority(priority);
        // Only the edit box is examined. The light widget in a native view is there to show that
        // it parses at each priority too.
        ASSERT_TRUE(Parse(R"(<TEXT_EDIT_BOX name="n"/><IMAGE_PARAM_METER name="m" system_widget="true"/>)"));
        EXPECT_EQ(natives.at("n")->deferredRedraw, priority == 2) << priority;
    }
    skinData.SetRefreshPriority(0);
}

TEST_F(SkinWidgetAttributes, MouseSensitivityDefaultsByElementAndOnlyItsOppositeWordChangesIt)
{
    struct SCase
    {
        const char* value; // null: absent
        bool knob;
        bool meter;
    };
    // The knob starts out sensitive, so only "false" changes it; the meter starts out insensitive,
    // so only "true" does. "yes" and "no" are neither word, which leaves the knob at true and the
    // meter at false, just as when the attribute is absent.
    const SCase cases[] = {
        {nullptr, true, false}, {"false", false, false}, {"true", true, true}, {"yes", true, false}, {"no", true, false},
    };
    for (const SCase& c : cases)
    {
        Restart();
        // A null value leaves the whole attribute out of the text, which is not the same as
        // writing it with an empty value.
        const std::string attribute = c.value != nullptr ? std::string(" mouse_sensitive=\"") + c.value + "\"" : "";
        ASSERT_TRUE(Parse("<IMAGE_PARAM_KNOB name=\"k\"" + attribute + "/><IMAGE_PARAM_METER name=\"m\"" +
                          attribute + "/>"));
        EXPECT_EQ(lights.at("k")->IsMouseSensitive(), c.knob) << (c.value ? c.value : "absent");
        EXPECT_EQ(lights.at("m")->IsMouseSensitive(), c.meter) << (c.value ? c.value : "absent");
    }
}

TEST_F(SkinWidgetAttributes, ALightWidgetInsideAnotherBecomesItsChildAndElseGetsANativeViewOfItsOwn)
{
    // The list after the text names the properties to expose. An id alone exposes nothing, so
    // "own.opacity" has to be asked for before Find can return it.
    ASSERT_TRUE(Parse(R"(<IMAGE_PARAM_METER name="outer"><IMAGE_PARAM_KNOB name="inner"/></IMAGE_PARAM_METER>
        <IMAGE_PARAM_METER name="own" system_widget="true" opacity="0.25" id="own"/>)",
                      {"own.opacity"}));
    EXPECT_EQ(lights.at("outer")->GetParent(), &rootLight);
    EXPECT_EQ(lights.at("inner")->GetParent(), lights.at("outer"));
    // The system widget's light widget is the root of a native view, which its attributes went to.
    Orvak::GUI::ILightWidget& own = *lights.at("own");
    EXPECT_EQ(own.GetParent(), nullptr);
    EXPECT_FLOAT_EQ(own.GetOpacity(), 0.7f);
    // The exposed opacity belongs to the native view: it starts at the attribute's 0.25 and takes
    // the new 0.5, while the light widget inside stays at the 0.7 it was created with. If the
    // attribute went to both, the opacity would be applied twice.
    Orvak::SkinEngine::CParamObject* opacity = Find("own.opacity");
    ASSERT_NE(opacity, nullptr);
    EXPECT_FLOAT_EQ(opacity->GetValue(), 0.25f);
    opacity->SetValue(0.5f);
    EXPECT_FLOAT_EQ(own.GetOpacity(), 0.7f);
    EXPECT_FLOAT_EQ(opacity->GetValue(), 0.5f);

    // Outside light mode every light widget gets its own view.
    Restart(false);
    // The meter has no system_widget here, so the missing parent is the effect of the mode and not
    // of an attribute.
    ASSERT_TRUE(Parse(R"(<IMAGE_PARAM_METER name="m"/>)"));
    EXPECT_EQ(lights.at("m")->GetParent(), nullptr);
    EXPECT_FALSE(skinData.IsEmpty());
}

TEST_F(SkinWidgetAttributes, TheCommonPropertiesAreExposedUnderTheIdOnlyWhenAsked)
{
    // Both knobs have an id, but only names starting with "k." are asked for. The second knob
    // shows that an id without a request exposes nothing.
    ASSERT_TRUE(Parse(R"(<IMAGE_PARAM_KNOB name="k" id="k" opacity="40%" enabled="false"/>
                         <IMAGE_PARAM_KNOB name="quiet" id="quiet"/>)",
                      {"k.mouse_over", "k.focus", "k.opacity", "k.enabled"}));
    Orvak::GUI::ILightWidget& knob = *lights.at("k");
    struct SCase
    {
        const char* name;
        int type;
        float defaultValue;
        const char* text; // of the default
    };
    // The defaults come from the element's own attributes: opacity="40%" gives 0.4, shown as
    // "0.40", and enabled="false" gives 0, shown as the word "disabled" and not as a number. The
    // range is 0 to 1 for all four.
    const SCase cases[] = {
        {"k.mouse_over", 0, 0.0f, "0.00"},
        {"k.focus", 0, 0.0f, "0.00"},
        {"k.opacity", 2, 0.4f, "0.40"},
        {"k.enabled", 0, 0.0f, "disabled"},
    };
    for (const SCase& c : cases)
    {
        // Looked up with FindConst, which also finds read-only parameters; Find returns null for
        // those, as the mouse-over check below relies on.
        Orvak::SkinEngine::CConstParamObject* param = FindConst(c.name);
        ASSERT_NE(param, nullptr) << c.name;
        const Orvak::DataModel::Objects::IConstParamInfo& info = param->GetInfo();
        EXPECT_STREQ(info.GetName(), c.name);
        EXPECT_EQ(info.GetType(), c.type) << c.name;
        EXPECT_FLOAT_EQ(info.GetMin(), 0.0f);
        EXPECT_FLOAT_EQ(info.GetMax(), 1.0f);
        EXPECT_FLOAT_EQ(info.GetDefault(), c.defaultValue) << c.name;
        // GetText hands over an array that the caller has to delete. Starting from null keeps both
        // the comparison and the delete[] valid if no text is given.
        char* text = nullptr;
        info.GetValueToText().GetText(c.defaultValue, &text);
        EXPECT_STREQ(text != nullptr ? text : "", c.text) << c.name;
        delete[] text;
    }
    // Only the mouse-over state is read-only.
    EXPECT_EQ(Find("k.mouse_over"), nullptr);
    ASSERT_NE(Find("k.focus"), nullptr);
    // The link works in both directions: a value set on the parameter reaches the widget, and
    // further down an opacity set on the widget shows up in the parameter.
    Find("k.opacity")->SetValue(0.9f);
    EXPECT_FLOAT_EQ(knob.GetOpacity(), 0.9f);
    Find("k.enabled")->SetValue(1.0f);
    EXPECT_TRUE(knob.IsEnabled());
    knob.SetOpacity(0.3f);
    EXPECT_FLOAT_EQ(Find("k.opacity")->GetValue(), 0.3f);
    EXPECT_EQ(Find("quiet.opacity"), nullptr);
    EXPECT_EQ(Find("quiet.focus"), nullptr);
}

TEST_F(SkinWidgetAttributes, ARefusedPropertyFailsTheElementWhichIsStillBuilt)
{
    // The second knob's ".mouse_over" is refused as a duplicate: its ".focus" is not exposed either.
    EXPECT_FALSE(Parse(R"(<IMAGE_PARAM_KNOB name="a" id="k"/><IMAGE_PARAM_KNOB name="b" id="k" opacity="0.5"/>)",
                       {"k.mouse_over", "k.focus"}));
    // The refusal makes Parse return false, yet the second knob hangs in the tree and has its
    // opacity, so the other attributes are still applied.
    EXPECT_EQ(lights.at("b")->GetParent(), &rootLight);
    EXPECT_FLOAT_EQ(lights.at("b")->GetOpacity(), 0.5f);
    // One error shows that the exposing ends at the first refusal: "k.focus" is taken by the first
    // knob as well, so trying it would have logged a second one.
    EXPECT_EQ(log.GetMessagesCount(Orvak::Core::IMessageLog::kError), 1);
}

TEST_F(SkinWidgetAttributes, ACursorIsASystemCursorByExactNameOrAFileThatThisPlatformCannotLoad)
{
    struct SCase
    {
        const char* value;
        int kind;            // -1: none
        std::string warning; // empty: none
    };
    // The warning names the file by its full path in the skin's folder, so the expected text has
    // to be put together at run time.
    const std::string folderPath = folder.PathOf("x.cur");
    // The cursor's name is whatever follows "system::", even with a path in front:
    // "cursors/system::wait" is read as "wait". Case matters, so "Hand" is unknown, and so is an
    // empty name. A value without "system::" is taken as a file.
    const SCase cases[] = {
        {"system::hand", 1, ""},
        {"system::Hand", -1, "'Hand': unknown system cursor. Using default cursor instead."},
        {"system::", -1, "'': unknown system cursor. Using default cursor instead."},
        {"cursors/system::wait", 3, ""},
        {"system::open_hand", 13, ""},
        {"x.cur", -1, "'" + folderPath + "': could not load cursor. Using default cursor instead."},
    };
    for (const SCase& c : cases)
    {
        Restart();
        // The two widgets called "plain" do not clash, since light and native widgets are filed in
        // separate maps. They have no cursor attribute and show which cursor a widget has when
        // nothing is set.
        ASSERT_TRUE(Parse(std::string(R"(<IMAGE_PARAM_METER name="m" cursor=")") + c.value + R"("/>
            <TEXT_EDIT_BOX name="n" cursor=")" + c.value + R"("/>
            <IMAGE_PARAM_METER name="plain"/><TEXT_EDIT_BOX name="plain"/>)"));
        Orvak::GUI::ICursor* light = lights.at("m")->GetCursor();
        Orvak::GUI::ICursor* native = natives.at("n")->GetCursor();
        ASSERT_NE(light, nullptr) << c.value;
        ASSERT_NE(native, nullptr) << c.value;
        // Without a usable cursor the widget keeps the one it had.
        const Orvak::GUI::ICursor* lightCursor = c.kind < 0 ? lights.at("plain")->GetCursor() : nullptr;
        // For a kind of -1 the expectation is the cursor of the plain widget; otherwise this stays
        // null and the system cursor of that kind is expected.
        const Orvak::GUI::ICursor* nativeCursor = c.kind < 0 ? natives.at("plain")->GetCursor() : nullptr;
        // The native cursors are compared and not the ICursor objects, which can be distinct for
        // two widgets that show the same cursor.
        EXPECT_EQ(light->GetNativeCursor(), lightCursor != nullptr ? lightCursor->GetNativeCursor()
                                                                   : Orvak::GUI::GetSystemCursor(c.kind))
            << c.value;
        EXPECT_EQ(native->GetNativeCursor(), nativeCursor != nullptr ? nativeCursor->GetNativeCursor()
                                                                     : Orvak::GUI::GetSystemCursor(c.kind))
            << c.value;
        // A bad value is reported once for each widget that carries it, hence the same warning
        // twice: for the light widget and for the native one.
        const std::vector<std::string> expected =
            c.warning.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.warning, c.warning};
        EXPECT_EQ(Warnings(), expected) << c.value;
    }
}

namespace
{
// Skins in a window of the stand-in platform, the pointer moved by its driver.
class SkinCursorsShown : public OrvakTest::SkinControlsTest
{
protected:
    void SetUp() override
    {
        SkinControlsTest::SetUp();
        OpenNamed({{"TEXT_EDIT_BOX", &CSkinUIElementsHandler::OnTextEditBoxOpen}});
    }
};
} // namespace

// Every system cursor name as skins spell it shows its cursor over a light widget and over a native
// one, without a word in the report; on this platform several names share a shape.
TEST_F(SkinCursorsShown, EverySystemCursorNameShowsItsCursorUnderThePointer)
{
    using Shape = Platform::AppKit::ECursorShape;
    const std::pair<const char*, Shape> cases[] = {
        {"normal", Shape::Arrow},
        {"hand", Shape::PointingHand},
        {"cross", Shape::Crosshair},
        {"wait", Shape::Arrow},
        {"up", Shape::ResizeUp},
        {"size", Shape::ResizeLeftRight},
        {"size_h", Shape::ResizeLeftRight},
        {"size_v", Shape::ResizeUpDown},
        {"size_up_left", Shape::Arrow},
        {"size_up_right", Shape::Arrow},
        {"no", Shape::OperationNotAllowed},
        {"working", Shape::Arrow},
        {"Ibeam", Shape::IBeam},
        {"open_hand", Shape::OpenHand},
    };
    Picture("knob.png", 40, 40);
    for (const auto& [name, shape] : cases)
    {
        SCOPED_TRACE(name);
        // Cleared for each name, so that a message found below belongs to this round's skin.
        m_report.clear();
        const std::string cursor = std::string(" cursor=\"system::") + name + "\"";
        // The pointer comes from a widget of another shape, so that each case must change it.
        const bool fromHand = shape != Shape::PointingHand;
        // The hand itself is approached from the crosshair and all other names from the hand, so
        // the starting shape never equals the expected one.
        const Shape before = fromHand ? Shape::PointingHand : Shape::Crosshair;
        const std::string start = fromHand ? "hand" : "cross";
        ASSERT_TRUE(Load(R"(<ROW><IMAGE_PARAM_KNOB name="other" param_id="p" image="knob.png" cursor="system::)" +
                             start + R"("/><IMAGE_PARAM_KNOB name="k" param_id="p" image="knob.png")" + cursor +
                             R"(/><TEXT_EDIT_BOX name="n" string_id="s")" + cursor + "/></ROW>",
                         R"(<PARAM id="p" max="10"/><STRING id="s"/>)"))
            << m_report;
        EXPECT_EQ(m_report, "");
        Show();
        for (const char* widget : {"k", "n"})
        {
            const Orvak::Core::C2DPoint other = CentreOf("other");
            // The pointer enters the window there, then moves within the widget: a widget hosted in the
            // skin's view is found by a move, not by the entering.
            Platform::AppKit::Driver::MouseMove(m_hostWindow, other.x, other.y);
            Platform::AppKit::Driver::MouseMove(m_hostWindow, other.x + 1, other.y);
            // This also keeps the two widgets apart: the knob and the edit box have the same
            // cursor, so without going back to the other knob the edit box would pass on the shape
            // the knob left behind.
            ASSERT_EQ(Platform::AppKit::Driver::CurrentCursor(), before);
            // The name of the edit box is present here too, but with a null light widget; its
            // native widget is then taken from the other map.
            Orvak::GUI::ILightWidget* light = m_named.at(widget);
            Orvak::GUI::IWidgetBase& target =
                light != nullptr ? static_cast<Orvak::GUI::IWidgetBase&>(*light) : *m_namedNative.at(widget);
            // Aims at the middle of the widget in window coordinates: one at (50, 10) that
            // measures 40 by 40 is entered at (70, 30).
            const Orvak::Core::C2DPoint corner = target.GetWindowPosition();
            const Orvak::Core::C2DSize size = target.GetSize();
            Platform::AppKit::Driver::MouseMove(m_hostWindow, corner.x + size.width / 2, corner.y + size.height / 2);
            EXPECT_EQ(Platform::AppKit::Driver::CurrentCursor(), shape) << widget;
        }
    }
}

// The skin's widget bound counts every widget the skin makes: light widgets, native views (edit boxes,
// 3D views, light widgets in views of their own) and tooltips. A skin of exactly the bound loads; the
// widget past it stops the parse with an error naming the bound.
using SkinWidgetBound = OrvakTest::SkinElementsTest;

TEST_F(SkinWidgetBound, EveryKindOfWidgetCountsInTheSkinsBound)
{
    const char* const kinds[] = {
        "<IMAGE/>", R"(<IMAGE system_widget="true"/>)", R"(<TEXT_EDIT_BOX/>)", R"(<PARAM_TEXT_EDIT_BOX/>)",
        "<VIEW_3D/>", R"(<TOOLTIP text="t"/>)", R"(<PARAM_TOOLTIP/>)",
    };
    for (const char* kind : kinds)
    {
        SCOPED_TRACE(kind);
        Restart();
        skinData.GetBudget().SetWidgetLimit(3);
        // The result of this parse is not checked, because such bare elements may be refused for
        // reasons of their own. What matters is that the log does not mention the bound.
        const std::string three = std::string(kind) + kind + kind;
        (void)Parse(three);
        EXPECT_EQ(Orvak::SkinEngine::Testing::LogText(log).find("too many widgets"), std::string::npos)
            << Orvak::SkinEngine::Testing::LogText(log);
        // Each element counts once, even a light widget in a native view of its own: three of them
        // make 3 and not 6.
        EXPECT_EQ(skinData.GetBudget().GetWidgetCount(), 3);
        // Restart sets the count back but keeps the limit of 3, which is why the limit is not set
        // again before the fourth widget is tried.
        Restart();
        EXPECT_FALSE(Parse(three + kind));
        EXPECT_NE(Orvak::SkinEngine::Testing::LogText(log).find(
                      "too many widgets: one skin makes at most 3 widgets, the items of its collections included; "
                      "the parse stops here"),
                  std::string::npos)
            << Orvak::SkinEngine::Testing::LogText(log);
    }
}

// The items of a skin's collections count in the skin's bound with its own widgets: the item that passes
// it stops there, each later item at its first widget, and the skin's build fails with the bound named
// once in the skin's own report.
TEST_F(SkinWidgetBound, ACollectionsItemsCountInTheSkinsBoundAndStopAtIt)
{
    skinData.GetBudget().SetWidgetLimit(4);
    // Parsing succeeds because the items are not made yet: only the skin's own image counts so
    // far. BuildWidgets makes the items, so that is where the bound is met.
    ASSERT_TRUE(Parse(R"(<IMAGE/><COLLECTION id="c" count="3"><IMAGE/><IMAGE/><IMAGE/></COLLECTION>)"));
    EXPECT_FALSE(handler->BuildWidgets());
    // The skin's image, the first item's three, then one image of each later item.
    EXPECT_EQ(skinData.GetBudget().GetWidgetCount(), 6);
    // The widgets that went past the bound are not taken out again; they stay below the root
    // although the build failed.
    EXPECT_EQ(RootChildren().size(), 6u);
    const std::string text = Orvak::SkinEngine::Testing::LogText(log);
    const std::string bound = "too many widgets: one skin makes at most 4 widgets, the items of its collections "
                              "included; the skin is refused";
    ASSERT_NE(text.find(bound), std::string::npos) << text;
    // The second search starts one character after the first match, so it finds only a further
    // mention, and there must be none.
    EXPECT_EQ(text.find("too many widgets", text.find(bound) + 1), std::string::npos) << text;
}

// An item that goes gives its widgets back: a collection that shrinks and grows again stays within the
// skin's bound.
TEST_F(SkinWidgetBound, AnItemThatGoesGivesItsWidgetsBack)
{
    skinData.GetBudget().SetWidgetLimit(4);
    // Two items of two images make exactly 4, so there is no room for a widget that is counted but
    // already gone.
    ASSERT_TRUE(Parse(R"(<COLLECTION id="c" count="2"><IMAGE/><IMAGE/></COLLECTION>)"));
    ASSERT_TRUE(handler->BuildWidgets()) << Orvak::SkinEngine::Testing::LogText(log);
    auto* items = Orvak::SkinEngine::FindDictionaryObject<Orvak::DataModel::ICollection>(
        skinData.GetModel().GetObjects(), "c", false);
    ASSERT_NE(items, nullptr);
    // If a removed item kept its share, the count would stay at 4 after shrinking and reach 6
    // after growing, past the bound in the first round. Repeating it shows that nothing adds up
    // over time.
    for (int round = 0; round < 3; ++round)
    {
        // The count is read right after the call, so the item's widgets have to be given back
        // within SetCount and not at some later turn.
        items->SetCount(1);
        EXPECT_EQ(skinData.GetBudget().GetWidgetCount(), 2);
        items->SetCount(2);
        EXPECT_EQ(skinData.GetBudget().GetWidgetCount(), 4) << round;
    }
    EXPECT_EQ(Orvak::SkinEngine::Testing::LogText(log).find("too many widgets"), std::string::npos)
        << Orvak::SkinEngine::Testing::LogText(log);
}
