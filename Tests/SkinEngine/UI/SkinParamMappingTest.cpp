/*
 * Calls the handler's attribute readers directly, with attributes built in the test, and checks
 * what they write into viewers and controls and which properties they add to the model. A test
 * first asks for property names, then makes a target, reads attributes into it, and finds the
 * properties by "id.name". Changes are then made from both ends, through the property and through
 * the target, to see that each follows the other where writing is allowed. The fixture owns
 * parameters, targets, skin data and handler, and their order of declaration decides which
 * outlives which.
 */
#include "Orvak/Containers/CNamedAttributes.h"
#include "Orvak/CoreUtilities/CMemMessageLog.h"
#include "Orvak/DataModel/Controls/CCurveViewer.h"
#include "Orvak/DataModel/Controls/CParamViewer.h"
#include "Orvak/DataModel/Controls/CSurfaceViewer.h"
#include "Orvak/DataModel/GUIWidgets/CGUIImageParamKnob.h"
#include "Orvak/DataModel/Objects/CCaptureCurve.h"
#include "Orvak/DataModel/Objects/CCaptureParam.h"
#include "Orvak/DataModel/Objects/CCaptureSurface.h"
#include "Orvak/DataModel/Objects/IParamValueToText.h"
#include "Orvak/GUI/CResourcesManager.h"
#include "Orvak/SkinEngine/Model/FindDictionaryObject.h"
#include "Orvak/SkinEngine/Model/ModelInterfaces.h"
#include "Orvak/SkinEngine/Parser/CSkinParser.h"
#include "Orvak/SkinEngine/UI/CGUISkinData.h"
#include "Orvak/SkinEngine/UI/CSkinUIElementsHandler.h"

#include "Support/CountingCommand.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Orvak::Containers::CNamedAttributes;
using Orvak::DataModel::Controls::CParamControl;
using Orvak::DataModel::Controls::CParamViewerConfig;
using Orvak::DataModel::Objects::CCaptureParam;
using Orvak::DataModel::Objects::CParamInfo;
using Orvak::SkinEngine::CConstParamObject;
using Orvak::SkinEngine::CParamObject;
using Orvak::SkinEngine::CSkinUIElementsHandler;

using SMappingPairs = std::vector<std::pair<std::string, std::string>>;

// The pairs stand for the attributes of one skin element; a setting absent from them is one the
// skin did not write.
CNamedAttributes MappingAttributes(const SMappingPairs& values)
{
    CNamedAttributes attributes;
    for (const auto& [name, value] : values)
        attributes.SetValue(name.c_str(), value.c_str());
    return attributes;
}

std::string MappingText(const Orvak::DataModel::Objects::IConstParamInfo& info, float value)
{
    // GetText hands over an array that the caller has to free with delete[]. The text is copied
    // first, and a null pointer becomes an empty string.
    char* text = nullptr;
    info.GetValueToText().GetText(value, &text);
    std::string result = text != nullptr ? text : "";
    delete[] text;
    return result;
}

void DescribeRange(CParamInfo& info, int type, float min, float max)
{
    info.SetMin(min);
    info.SetMax(max);
    info.SetType(type);
}

// A handler with its skin data and model, without window or skin file; the readers are called with
// attributes made by the test. The parameters and what is built on them are declared first, so that
// they outlive the model's properties over them.
class SkinParamMapping : public ::testing::Test
{
protected:
    SkinParamMapping()
    {
        // Over 0 to 1 a plain mapping gives a position equal to the value, so a difference in the
        // expected numbers comes from the setting under test. "gain" runs from -12 to 12, where a
        // position is (value + 12) / 24.
        DescribeRange(unit, 2, 0.0f, 1.0f);
        gain.GetInfo().SetName("Gain");
        DescribeRange(gain.GetInfo(), 2, -12.0f, 12.0f);
    }

    // Plays the part of a skin that refers to these names. It has to run before the reading,
    // because a reader creates a property only if its full name was asked for.
    void Ask(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            handler->GetModelFactory().GetExposure().AddName(name);
    }
    // Finds only parameters that can be written and gives null for others, so a null result can
    // mean "absent" or "read-only"; FindConst tells the two apart.
    CParamObject* Find(const char* id)
    {
        return Orvak::SkinEngine::FindDictionaryObject<CParamObject>(skinData.GetModel().GetObjects(), id, false);
    }
    CConstParamObject* FindConst(const char* id)
    {
        return Orvak::SkinEngine::FindDictionaryObject<CConstParamObject>(skinData.GetModel().GetObjects(), id,
                                                                          false);
    }

    // What the readers work on, kept until the model that refers to it is gone.
    template <class T, class... Arguments>
    T& Make(Arguments&&... arguments)
    {
        // A shared_ptr<void> made from a shared_ptr<T> still destroys a T, so targets of different
        // types fit in one vector. Each target has its own allocation, so the returned reference
        // stays valid when the vector grows.
        auto made = std::make_shared<T>(std::forward<Arguments>(arguments)...);
        m_targets.push_back(made);
        return *made;
    }

    CParamInfo unit;
    CCaptureParam gain;
    Orvak::DataModel::Objects::CCaptureCurve curve;
    Orvak::DataModel::Objects::CCaptureSurface surface;

private:
    // Members are destroyed in reverse order, so these targets must stay declared above skinData,
    // whose model holds properties that refer to them.
    std::vector<std::shared_ptr<void>> m_targets;

protected:
    Orvak::CoreUtilities::CMemMessageLog log;
    Orvak::SkinEngine::CSkinParser parser{&log};
    Orvak::SkinEngine::CGUISkinData skinData{nullptr, nullptr, &log};
    // Declared last because it is built from the log, the parser and the skin data; it is
    // therefore the first to go.
    std::unique_ptr<CSkinUIElementsHandler> handler = std::make_unique<CSkinUIElementsHandler>(
        &log, &parser, skinData, &Orvak::GUI::CResourcesManager::GetInstance(), nullptr);
};

// Every setting but the count is written on every reading: a configuration that held other values ends
// with the attributes' or the defaults. The mapping columns are checked on a fresh configuration.
TEST_F(SkinParamMapping, AttributesSetTheMappingLeniently)
{
    // Lies outside the 0 to 1 of "unit", so it cannot be mistaken for a value to map.
    constexpr float kNoCheck = -1.0f;
    struct SCase
    {
        SMappingPairs attributes;
        // With a prefix only prefixed names are read: "zoom" of 3 under "x_" leaves the zoom at 1.
        // Null means the plain names.
        const char* prefix;
        // 5 is the count set before the reading. It survives a missing count, -1 and text that is
        // no number, while 0 becomes 1 and -5 becomes -1, which stands for a continuous mapping.
        int steps;
        // Only "true" turns it on; "yes" reads as false.
        bool reversed;
        // Never below 1: a zoom of 0.5 is raised to 1.
        float zoom;
        // Kept as written, even outside 0 to 1, and without effect on the position while the zoom
        // is 1.
        float offset;
        // Only "false" turns it off; "no" leaves it at the default, true.
        bool zoomPositions;
        float value;    // through ValueToPosition gives ...
        // Three positions lie at 0, 0.5 and 1, so 0.3 goes to 0.5. "square_root" gives 0.25 * 0.25
        // = 0.0625 and "square" gives 0.5, the root of 0.25. In the last row reversal comes before
        // zoom: 1 - 0.75 = 0.25, times 2 is 0.5.
        float position; // ... this, and back when continuous and unzoomed
    };
    const SCase cases[] = {
        {{}, nullptr, 5, false, 1.0f, 0.0f, true, 0.25f, 0.25f},
        {{{"positions_count", "-1"}}, nullptr, 5, false, 1.0f, 0.0f, true, 0.25f, 0.25f},
        {{{"positions_count", "many"}}, nullptr, 5, false, 1.0f, 0.0f, true, 0.25f, 0.25f},
        {{{"positions_count", "0"}}, nullptr, 1, false, 1.0f, 0.0f, true, kNoCheck, kNoCheck},
        {{{"positions_count", "-5"}}, nullptr, -1, false, 1.0f, 0.0f, true, 0.25f, 0.25f},
        {{{"positions_count", "3"}}, nullptr, 3, false, 1.0f, 0.0f, true, 0.3f, 0.5f},
        {{{"response_curve", "square_root"}}, nullptr, 5, false, 1.0f, 0.0f, true, 0.25f, 0.0625f},
        {{{"response_curve", "square"}}, nullptr, 5, false, 1.0f, 0.0f, true, 0.25f, 0.5f},
        {{{"response_curve", "Square_root"}}, nullptr, 5, false, 1.0f, 0.0f, true, 0.25f, 0.25f},
        {{{"response_curve", "linear"}}, nullptr, 5, false, 1.0f, 0.0f, true, 0.25f, 0.25f},
        {{{"reverse", "yes"}}, nullptr, 5, false, 1.0f, 0.0f, true, 0.25f, 0.25f},
        {{{"reverse", "true"}}, nullptr, 5, true, 1.0f, 0.0f, true, 0.25f, 0.75f},
        {{{"zoom", "0.5"}}, nullptr, 5, false, 1.0f, 0.0f, true, 0.25f, 0.25f},
        {{{"zoom", "3"}}, nullptr, 5, false, 3.0f, 0.0f, true, 0.25f, 0.75f},
        {{{"offset", "1.5"}}, nullptr, 5, false, 1.0f, 1.5f, true, 0.25f, 0.25f},
        {{{"offset", "-0.5"}}, nullptr, 5, false, 1.0f, -0.5f, true, 0.25f, 0.25f},
        {{{"zoom_positions", "no"}}, nullptr, 5, false, 1.0f, 0.0f, true, 0.25f, 0.25f},
        {{{"zoom_positions", "false"}}, nullptr, 5, false, 1.0f, 0.0f, false, 0.25f, 0.25f},
        {{{"zoom", "3"}}, "x_", 5, false, 1.0f, 0.0f, true, 0.25f, 0.25f},
        {{{"x_zoom", "2"}, {"zoom", "3"}, {"x_reverse", "true"}}, "x_", 5, true, 2.0f, 0.0f, true, 0.75f, 0.5f},
    };
    for (const SCase& c : cases)
    {
        std::string label;
        for (const auto& [name, value] : c.attributes)
            label += name + "=" + value + " ";
        CParamViewerConfig config(unit);
        // These values differ from the defaults expected in the table, so a setting that the
        // reading skipped would show up with its old value.
        config.SetStepsCount(5);
        config.SetReversed(true);
        config.SetZoom(4.0f);
        config.SetZoomOffset(0.3f);
        config.SetZoomPositions(false);
        config.SetLogScale(true);
        config.SetResponseCurve(0);
        ASSERT_TRUE(handler->ReadParamViewerConfig(config, MappingAttributes(c.attributes), c.prefix)) << label;
        EXPECT_EQ(config.GetStepsCount(), c.steps) << label;
        EXPECT_EQ(config.IsReversed(), c.reversed) << label;
        EXPECT_FLOAT_EQ(config.GetZoom(), c.zoom) << label;
        EXPECT_FLOAT_EQ(config.GetZoomOffset(), c.offset) << label;
        EXPECT_EQ(config.IsZoomPositions(), c.zoomPositions) << label;
        // A count of 0 ends as a single position, for which the table gives no mapping to check.
        if (c.value == kNoCheck)
            continue;
        // The count of 5 set above would spoil the expected positions, since it allows only
        // multiples of 0.25 and 0.0625 is not one of them.
        CParamViewerConfig fresh(unit);
        ASSERT_TRUE(handler->ReadParamViewerConfig(fresh, MappingAttributes(c.attributes), c.prefix)) << label;
        EXPECT_NEAR(fresh.ValueToPosition(c.value, true), c.position, 1e-6) << label;
        // The way back exists only for a continuous mapping: with three positions 0.3 went to 0.5,
        // and nothing in 0.5 tells that it came from 0.3.
        if (fresh.GetStepsCount() < 0 && c.zoom == 1.0f)
        {
            EXPECT_NEAR(fresh.PositionToValue(c.position), c.value, 1e-6) << label;
        }
    }
}

TEST_F(SkinParamMapping, OnlyTheLowerCaseLogScaleIsLogarithmic)
{
    CParamInfo decades;
    DescribeRange(decades, 2, 1.0f, 100.0f);
    CParamViewerConfig config(decades);
    ASSERT_TRUE(handler->ReadParamViewerConfig(config, MappingAttributes({{"scale", "log"}}), nullptr));
    // The range spans two decades and 10 lies one decade above 1, hence the middle.
    EXPECT_NEAR(config.ValueToPosition(10.0f, true), 0.5f, 1e-5);
    // The same configuration is read again, so this also shows that an unknown scale replaces the
    // logarithmic one. Linearly, 10 lies at (10 - 1) / (100 - 1).
    ASSERT_TRUE(handler->ReadParamViewerConfig(config, MappingAttributes({{"scale", "LOG"}}), nullptr));
    EXPECT_NEAR(config.ValueToPosition(10.0f, true), 9.0f / 99.0f, 1e-5);
}

TEST_F(SkinParamMapping, AskedPropertiesFollowAndDriveTheMapping)
{
    Ask({"k.positions_count", "k.zoom", "k.offset", "k.reverse"});
    auto& config = Make<CParamViewerConfig>(unit);
    // The id and the setting's name form the property's name, "k.zoom" for instance. "max_zoom"
    // has no effect on the zoom of 2 itself.
    ASSERT_TRUE(handler->ReadParamViewerConfig(
        config, MappingAttributes({{"id", "k"}, {"positions_count", "5"}, {"zoom", "2"}, {"max_zoom", "4"}}), nullptr));

    CParamObject* zoom = Find("k.zoom");
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->GetInfo().GetMin(), 1.0f);
    EXPECT_EQ(zoom->GetInfo().GetMax(), 4.0f) << "max_zoom bounds the exposed zoom";
    EXPECT_EQ(zoom->GetInfo().GetDefault(), 2.0f);
    OrvakTest::CCountingCommand zoomEvents;
    zoom->GetValueChangedEventProvider().AddListener(zoomEvents);
    zoom->SetValue(2.5f);
    EXPECT_FLOAT_EQ(config.GetZoom(), 2.5f);
    config.SetZoom(3.0f);
    EXPECT_FLOAT_EQ(zoom->GetValue(), 3.0f);
    // One run comes from setting the property and one from setting the configuration; a property
    // that also echoed its own change would give more.
    EXPECT_EQ(zoomEvents.runs, 2) << "the mapping's own zoom event is the property's";
    // The listener is a local object and the property lives on in the model, so it has to be taken
    // off before the test ends.
    zoom->GetValueChangedEventProvider().RemoveListener(zoomEvents);

    CParamObject* offset = Find("k.offset");
    ASSERT_NE(offset, nullptr);
    // The property stops at 1, whereas the "offset" attribute accepts 1.5.
    EXPECT_EQ(offset->GetInfo().GetMax(), 1.0f);
    offset->SetValue(0.25f);
    EXPECT_FLOAT_EQ(config.GetZoomOffset(), 0.25f);

    // The count is pinned as an integer over 0 to 1 whatever it holds; its value is the count itself.
    CParamObject* steps = Find("k.positions_count");
    ASSERT_NE(steps, nullptr);
    EXPECT_EQ(steps->GetInfo().GetType(), 1);
    EXPECT_EQ(steps->GetInfo().GetMin(), 0.0f);
    EXPECT_EQ(steps->GetInfo().GetMax(), 1.0f);
    EXPECT_EQ(steps->GetInfo().GetDefault(), 5.0f);
    // The described maximum of 1 does not limit what is written: 7.9 passes and is cut to 7. The
    // default of 5 lies above that maximum too.
    steps->SetValue(7.9f);
    EXPECT_EQ(config.GetStepsCount(), 7);
    EXPECT_EQ(steps->GetValue(), 7.0f);

    CParamObject* reverse = Find("k.reverse");
    ASSERT_NE(reverse, nullptr);
    EXPECT_EQ(MappingText(reverse->GetInfo(), 1.0f), "reverse");
    reverse->SetValue(1.0f);
    EXPECT_TRUE(config.IsReversed());
}

TEST_F(SkinParamMapping, PropertiesExistOnlyWhenAnIdAndTheSkinAskForThem)
{
    Ask({"k.zoom", "k.x_offset", "k.offset"});
    auto& withoutId = Make<CParamViewerConfig>(unit);
    // A missing id, like an empty one, is no error: the reading succeeds and adds no property,
    // even though "k.zoom" was asked for.
    EXPECT_TRUE(handler->ReadParamViewerConfig(withoutId, MappingAttributes({{"max_zoom", "4"}}), nullptr));
    auto& emptyId = Make<CParamViewerConfig>(unit);
    EXPECT_TRUE(handler->ReadParamViewerConfig(emptyId, MappingAttributes({{"id", ""}}), nullptr));
    EXPECT_EQ(Find("k.zoom"), nullptr);

    auto& x = Make<CParamViewerConfig>(unit);
    // The prefix goes between the id and the setting, "k.x_offset". Of the three names asked for
    // only that one fits this axis, so "k.offset" stays absent.
    EXPECT_TRUE(handler->ReadParamViewerConfig(x, MappingAttributes({{"id", "k"}, {"x_max_zoom", "4"}}), "x_"));
    EXPECT_EQ(Find("k.zoom"), nullptr) << "the x axis exposes k.x_zoom, which nobody asked for";
    EXPECT_EQ(Find("k.x_zoom"), nullptr);
    EXPECT_EQ(Find("k.x_positions_count"), nullptr);
    EXPECT_NE(Find("k.x_offset"), nullptr);
    EXPECT_EQ(Find("k.offset"), nullptr);
}

TEST_F(SkinParamMapping, RefusedPropertyFailsTheReadingButEverythingElseApplies)
{
    Ask({"k.zoom", "k.offset"});
    auto& first = Make<CParamViewerConfig>(unit);
    // The first reading takes "k.zoom" and "k.offset", so the second element with the same id
    // finds both names in use.
    ASSERT_TRUE(handler->ReadParamViewerConfig(first, MappingAttributes({{"id", "k"}}), nullptr));
    auto& second = Make<CParamViewerConfig>(unit);
    // The result is false because of the refused names, but the attributes are still applied to
    // the second configuration. A caller must not take false to mean that nothing was changed.
    EXPECT_FALSE(handler->ReadParamViewerConfig(
        second, MappingAttributes({{"id", "k"}, {"zoom", "2"}, {"offset", "0.5"}, {"reverse", "true"}}), nullptr));
    EXPECT_FLOAT_EQ(second.GetZoom(), 2.0f);
    EXPECT_FLOAT_EQ(second.GetZoomOffset(), 0.5f);
    EXPECT_TRUE(second.IsReversed());
    Find("k.zoom")->SetValue(3.0f);
    EXPECT_FLOAT_EQ(first.GetZoom(), 3.0f) << "the first element keeps the name";
    EXPECT_FLOAT_EQ(second.GetZoom(), 2.0f);
}

TEST_F(SkinParamMapping, CurveAndSurfaceViewersReadEachAxisUnderItsPrefix)
{
    auto& graph = Make<Orvak::DataModel::Controls::CCurveViewer>(curve);
    Ask({"g.p_orientation", "g.orientation"});
    ASSERT_TRUE(handler->ReadCurveViewerConfig(
        graph,
        MappingAttributes(
            {{"id", "g"}, {"p_x_zoom", "2"}, {"p_y_zoom", "3"}, {"zoom", "5"}, {"p_orientation", "horizontal"},
             {"orientation", "vertical"}}),
        "p_"));
    // The viewer's prefix and the axis are joined, "p_" and "x_" before "zoom", so the plain
    // "zoom" of 5 reaches neither axis.
    EXPECT_FLOAT_EQ(graph.GetXConfig().GetZoom(), 2.0f);
    EXPECT_FLOAT_EQ(graph.GetYConfig().GetZoom(), 3.0f);
    // A set flag stands for "vertical". The attribute used is the plain "orientation", yet the
    // property below carries the prefix, "g.p_orientation".
    EXPECT_TRUE(graph.GetDisplayFlag()) << "the orientation is read without the prefix";
    EXPECT_EQ(Find("g.orientation"), nullptr);
    CParamObject* orientation = Find("g.p_orientation");
    ASSERT_NE(orientation, nullptr);
    EXPECT_EQ(MappingText(orientation->GetInfo(), 0.0f), "horizontal");
    orientation->SetValue(0.0f);
    EXPECT_FALSE(graph.GetDisplayFlag());

    auto& other = Make<Orvak::DataModel::Controls::CCurveViewer>(curve);
    ASSERT_TRUE(handler->ReadCurveViewerConfig(other, MappingAttributes({{"x_orientation", "vertical"}}), nullptr));
    // "x_orientation" is not a name the reader knows without a prefix, so the flag keeps its
    // default, horizontal.
    EXPECT_FALSE(other.GetDisplayFlag());

    auto& map = Make<Orvak::DataModel::Controls::CSurfaceViewer>(surface);
    ASSERT_TRUE(handler->ReadXYZParamViewerConfigs(
        map, MappingAttributes({{"s_x_zoom", "2"}, {"s_y_zoom", "3"}, {"s_z_zoom", "4"}, {"x_zoom", "9"}}), "s_"));
    // Each of the three axes takes its own value, and "x_zoom" of 9, lacking the "s_", is ignored.
    EXPECT_FLOAT_EQ(map.GetXConfig().GetZoom(), 2.0f);
    EXPECT_FLOAT_EQ(map.GetYConfig().GetZoom(), 3.0f);
    EXPECT_FLOAT_EQ(map.GetZConfig().GetZoom(), 4.0f);
}

TEST_F(SkinParamMapping, ControlValueMovesTheControlAndShowsItsGestures)
{
    auto& control = Make<CParamControl>(gain);
    auto& anonymous = Make<CParamControl>(gain);
    Ask({"k.value"});
    ASSERT_TRUE(handler->ReadParamControlAttributes(control, MappingAttributes({{"id", "k"}}), nullptr));
    ASSERT_TRUE(handler->ReadParamControlAttributes(anonymous, MappingAttributes({{"fine_ratio", "0"}}), nullptr));
    // Without the attribute the ratio is 10; a written 0 is raised to 1.
    EXPECT_EQ(control.GetFineRatio(), 10);
    EXPECT_EQ(anonymous.GetFineRatio(), 1);

    CParamObject* value = Find("k.value");
    ASSERT_NE(value, nullptr);
    // Described as an integer over 0 to 1, and still passed as a float.
    EXPECT_EQ(value->GetInfo().GetType(), 1);
    EXPECT_EQ(value->GetInfo().GetMin(), 0.0f);
    EXPECT_EQ(value->GetInfo().GetMax(), 1.0f);
    // 0.5 is the position of 0 in the range of -12 to 12.
    EXPECT_FLOAT_EQ(value->GetInfo().GetDefault(), 0.5f);
    value->SetValue(0.75f);
    EXPECT_FLOAT_EQ(control.GetPosition(), 0.75f);
    // The property holds a position, not the gain: -12 + 0.75 * 24 = 6. Setting the gain to -12
    // afterwards brings the position back to 0.
    EXPECT_FLOAT_EQ(gain.GetValue(), 6.0f);
    gain.SetValue(-12.0f);
    EXPECT_FLOAT_EQ(value->GetValue(), 0.0f);

    // A capture made on the property passes to the control and from there to the skin data; the
    // release has to undo it the same way.
    value->Capture();
    EXPECT_TRUE(control.IsCaptured());
    EXPECT_TRUE(value->IsCaptured());
    EXPECT_TRUE(skinData.IsCaptured()) << "the skin data follows the control's gestures";
    value->Release();
    EXPECT_FALSE(skinData.IsCaptured());
    anonymous.Capture();
    EXPECT_TRUE(skinData.IsCaptured()) << "also for a control without id";
    anonymous.Release();
}

TEST_F(SkinParamMapping, FineRatioBelowOneIsOne)
{
    // Text that is no number gives the default of 10, a fraction is cut off, so 2.9 is 2, and a
    // negative ratio becomes 1.
    const std::pair<const char*, int> cases[] = {{"4", 4}, {"-3", 1}, {"x", 10}, {"2.9", 2}};
    for (const auto& [text, ratio] : cases)
    {
        auto& control = Make<CParamControl>(gain);
        ASSERT_TRUE(handler->ReadParamControlAttributes(control, MappingAttributes({{"y_fine_ratio", text}}), "y_"));
        EXPECT_EQ(control.GetFineRatio(), ratio) << text;
    }
}

TEST_F(SkinParamMapping, MeterValueCanOnlyBeRead)
{
    auto& meter = Make<Orvak::DataModel::Controls::CParamViewer>(gain);
    Ask({"m.value"});
    ASSERT_TRUE(handler->ReadParamViewerAttributes(meter, MappingAttributes({{"id", "m"}, {"reverse", "true"}})));
    EXPECT_TRUE(meter.IsReversed());
    EXPECT_EQ(Find("m.value"), nullptr) << "not writable through the model";
    CConstParamObject* value = FindConst("m.value");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->GetInfo().GetType(), 2);
    // The middle of the range reads the same with or without "reverse"; the gain of 6 below tells
    // them apart, at 1 - 18 / 24 = 0.25.
    EXPECT_FLOAT_EQ(value->GetValue(), 0.5f);
    gain.SetValue(6.0f);
    EXPECT_FLOAT_EQ(value->GetValue(), 0.25f);
}

TEST_F(SkinParamMapping, PushedStateReadsTheFlagAndCannotBeWritten)
{
    auto& knob = Make<Orvak::DataModel::GUIWidgets::CGUIImageParamKnob>(gain);
    Ask({"k.pushed"});
    // Only the id is needed, as the state comes from the knob itself and not from an attribute.
    ASSERT_TRUE(handler->ExposePushedState(knob.GetState(), MappingAttributes({{"id", "k"}})));
    EXPECT_EQ(Find("k.pushed"), nullptr);
    CConstParamObject* pushed = FindConst("k.pushed");
    ASSERT_NE(pushed, nullptr);
    EXPECT_STREQ(pushed->GetInfo().GetName(), "Pushed");
    EXPECT_EQ(pushed->GetInfo().GetType(), 0);
    // The described range goes up to 2, but the value read below moves only between 0 and 1 with
    // the flag.
    EXPECT_EQ(pushed->GetInfo().GetMax(), 2.0f);
    EXPECT_EQ(pushed->GetInfo().GetDefault(), static_cast<float>(knob.GetState().GetValue()))
        << "the default is the state shown, not the flag";
    EXPECT_EQ(MappingText(pushed->GetInfo(), 1.0f), "down");
    EXPECT_EQ(pushed->GetValue(), 0.0f);
    // The flag is changed on the widget's state and not through the model, so the property has to
    // read it live and not keep a copy from the time it was exposed.
    knob.GetState().SetPushed(true);
    EXPECT_EQ(pushed->GetValue(), 1.0f);
    knob.GetState().SetPushed(false);
    EXPECT_EQ(pushed->GetValue(), 0.0f);
}
} // namespace
