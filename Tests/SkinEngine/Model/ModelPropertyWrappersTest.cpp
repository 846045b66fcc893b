/*
 * Checks parameters that stand for a property of another object, such as its enabled flag, paused
 * flag or refresh period. The first test builds the wrappers by hand from a getter, a setter and
 * sometimes an event provider, and looks at float conversion and notification. The fixture tests
 * let CSkinModelFactory make them, from attributes read directly or from a parsed model text, then
 * find them by id in the model's dictionary.
 */
#include "Orvak/DataModel/Objects/CCaptureParamLink.h"
#include "Orvak/SkinEngine/Model/CSkinModel.h"
#include "Orvak/SkinEngine/Model/CSkinModelFactory.h"
#include "Orvak/SkinEngine/Model/FindDictionaryObject.h"
#include "Orvak/SkinEngine/Model/ModelPropertyWrappers.h"
#include "Orvak/SkinEngine/Parser/CSkinParser.h"

#include "SkinEngine/Model/SkinModelTestSupport.h"
#include "SkinEngine/Parser/SkinParserTestSupport.h"
#include "Support/EventCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using Orvak::DataModel::Objects::CCaptureParamLink;
using Orvak::SkinEngine::CConstParamObject;
using Orvak::SkinEngine::CParamObject;
using Orvak::SkinEngine::CSkinModel;
using Orvak::SkinEngine::CSkinModelFactory;
using Orvak::SkinEngine::FindDictionaryObject;
using OrvakTest::CEventCounter;

namespace
{
class CFakeRefreshTime : public Orvak::Core::IRefreshTime
{
public:
    void SetRefreshTime(int milliseconds) override { value = milliseconds; }
    [[nodiscard]] int GetRefreshTime() const override { return value; }
    int value = 50;
};

std::string TextOf(const Orvak::DataModel::Objects::IConstParamInfo& info, float value)
{
    char* text = nullptr;
    // The caller must free the returned array with delete[], so the text is copied into the string
    // first. A pointer left null gives an empty result.
    info.GetValueToText().GetText(value, &text);
    std::string result = text != nullptr ? text : "";
    delete[] text;
    return result;
}
} // namespace

TEST(ModelPropertyWrappers, ConvertAndNotifyAsTheirObjectsDo)
{
    CCaptureParamLink link(nullptr, nullptr);
    // No event provider is passed, so the wrapper cannot learn whether a write changed the link
    // and tells each one: two equal writes count 2.
    Orvak::SkinEngine::CParamLinkModeWrapper mode(&link, &CCaptureParamLink::IsDiffMode, &CCaptureParamLink::SetDiffMode,
                                                  nullptr, nullptr, nullptr, nullptr, nullptr);
    CEventCounter modeChanged(mode.GetValueChangedEventProvider());
    mode.SetValue(1.0f);
    mode.SetValue(1.0f);
    EXPECT_TRUE(link.IsDiffMode());
    EXPECT_EQ(modeChanged.GetCount(), 2) << "no source event: every write is told";

    // This wrapper is given the link's own enabled event, so writing the state the link already
    // has counts 0.
    Orvak::SkinEngine::CEnabledWrapper enabled(&link, &Orvak::Core::IConstEnable::IsEnabled,
                                               &Orvak::Core::IEnable::SetEnabled, nullptr, nullptr,
                                               &link.GetEnabledChangedEventProvider(), nullptr, nullptr);
    CEventCounter enabledChanged(enabled.GetValueChangedEventProvider());
    const bool was = link.IsEnabled();
    enabled.SetValue(was ? 1.0f : 0.0f);
    EXPECT_EQ(enabledChanged.Take(), 0);
    // Writes the opposite of the starting state, 0 if the link was enabled and 0.5 if not, so
    // exactly one change is counted either way.
    enabled.SetValue(was ? 0.0f : 0.5f);
    EXPECT_EQ(enabledChanged.Take(), 1);
    enabled.SetValue(0.5f);
    EXPECT_TRUE(link.IsEnabled());
    // The link is enabled before this write, so the false that follows can only come from NaN. By
    // contrast 0.5 and -1 both read as true.
    enabled.SetValue(std::nanf(""));
    EXPECT_FALSE(link.IsEnabled());
    enabled.SetValue(-1.0f);
    EXPECT_TRUE(link.IsEnabled());

    CFakeRefreshTime timer;
    Orvak::SkinEngine::CRefreshTimeWrapper period(&timer, &Orvak::Core::IRefreshTime::GetRefreshTime,
                                                  &Orvak::Core::IRefreshTime::SetRefreshTime, nullptr, nullptr, nullptr,
                                                  nullptr, nullptr);
    // The float is cut towards zero: 2.9 gives 2 and -2.9 gives -2, where flooring would give -3.
    // The negative period is not clamped.
    period.SetValue(2.9f);
    EXPECT_EQ(timer.value, 2);
    period.SetValue(-2.9f);
    EXPECT_EQ(timer.value, -2);
    EXPECT_EQ(period.GetValue(), -2.0f);
}

namespace
{
class PropertyParameters : public ::testing::Test
{
protected:
    bool Load(const std::string& text, bool preParse, CSkinModel* parent = nullptr)
    {
        const std::string path = folder.Write("model.xml", text);
        // The factory lives only for this call; what it built stays in the model, which the tests
        // query afterwards.
        CSkinModelFactory factory(&log, &parser, &model, parent, nullptr);
        return factory.Parse(path.c_str(), preParse);
    }
    CParamObject* Param(const char* id) { return FindDictionaryObject<CParamObject>(model.GetObjects(), id, false); }

    Orvak::SkinEngine::Testing::CTempFolder folder;
    // Declared before parser and model because both are given its address: members are destroyed
    // in reverse order, so the log outlives them.
    Orvak::CoreUtilities::CMemMessageLog log;
    Orvak::SkinEngine::CSkinParser parser{&log};
    CSkinModel model{nullptr, nullptr, &log};
};
} // namespace

TEST_F(PropertyParameters, AttributesApplyWithoutAnIdButMakeNoParameter)
{
    CSkinModelFactory factory(&log, &parser, &model, nullptr, nullptr);
    // With this entry in place, the empty dictionary checked below is due to the missing id: the
    // same model does get knob.x_enabled once an id is set.
    model.GetExposure().AddName("*");
    CCaptureParamLink link(nullptr, nullptr);
    CFakeRefreshTime timer;
    Orvak::Containers::CNamedAttributes attributes;
    attributes.SetValue("enabled", "false");
    attributes.SetValue("reverse", "true");
    attributes.SetValue("refresh_time_ms", "100");
    EXPECT_TRUE(factory.ReadEnabledAttribute(link, attributes, nullptr));
    EXPECT_TRUE(factory.ReadReverseAttribute(link, attributes, nullptr));
    EXPECT_TRUE(factory.ReadRefreshTime(timer, attributes, nullptr));
    EXPECT_FALSE(link.IsEnabled());
    EXPECT_TRUE(link.IsReversed());
    EXPECT_EQ(timer.value, 100);
    std::unique_ptr<Orvak::Containers::IConstValueIterator<const char*>> ids(model.GetObjects().GetIdsIterator());
    ids->MoveToFirst();
    EXPECT_TRUE(ids->IsAtEnd());

    // With an id and a prefix, the parameter is named after both and follows the object.
    attributes.SetValue("id", "knob");
    // The plain "enabled" attribute still says false, so the value 1 found below shows that the
    // prefixed name was the one read.
    attributes.SetValue("x_enabled", "true");
    EXPECT_TRUE(factory.ReadEnabledAttribute(link, attributes, "x_"));
    auto* enabled = Param("knob.x_enabled");
    ASSERT_NE(enabled, nullptr);
    EXPECT_EQ(enabled->GetValue(), 1.0f);
    EXPECT_EQ(TextOf(enabled->GetInfo(), 0.0f), "disabled");
    {
        CEventCounter changed(enabled->GetValueChangedEventProvider());
        link.SetEnabled(false);
        EXPECT_EQ(changed.GetCount(), 1);
    }
    auto* reverse = Param("knob.reverse");
    ASSERT_EQ(reverse, nullptr) << "read before the id was set";
    // The local link and timer die before the fixture's model does, so the model is reset while
    // the objects its parameters refer to still exist.
    model.Reset();
}

TEST_F(PropertyParameters, RecordersOfferTheirPeriodAndPausedState)
{
    ASSERT_TRUE(Load(R"(<MODEL>
        <PARAM id="p"/>
        <CURVE_FROM_PARAM_OVER_TIME id="h" param_id="p" refresh_time_ms="100" paused="true"/>
    </MODEL>)",
                     false));
    auto* period = Param("h.refresh_time_ms");
    ASSERT_NE(period, nullptr);
    EXPECT_EQ(period->GetValue(), 100.0f);
    // The attribute sets the value only: the default stays 50 while the period itself is 100.
    EXPECT_EQ(period->GetInfo().GetDefault(), 50.0f);
    EXPECT_EQ(period->GetInfo().GetMin(), 0.0f);
    EXPECT_EQ(period->GetInfo().GetMax(), 1000000.0f);
    EXPECT_STREQ(period->GetInfo().GetUnit(), "ms");
    EXPECT_EQ(period->GetInfo().GetType(), Orvak::DataModel::Objects::kParamTypeInteger);

    auto* paused = Param("h.paused");
    ASSERT_NE(paused, nullptr);
    EXPECT_EQ(paused->GetValue(), 1.0f);
    EXPECT_EQ(paused->GetInfo().GetDefault(), 1.0f);
    EXPECT_EQ(TextOf(paused->GetInfo(), 0.0f), "running");
    EXPECT_EQ(TextOf(paused->GetInfo(), 1.0f), "paused");
    paused->SetValue(0.0f);
    EXPECT_EQ(paused->GetValue(), 0.0f);
}

TEST_F(PropertyParameters, AliveIsTheTopModelsEnabledState)
{
    // The name has to be known before the model is parsed. With alive.info alone named, alive.info
    // and alive.default are found but alive.min is not.
    model.GetExposure().AddName("alive.info");
    ASSERT_TRUE(Load(R"(<MODEL id="m"/>)", true));
    auto* alive = FindDictionaryObject<CConstParamObject>(model.GetObjects(), "alive", false);
    ASSERT_NE(alive, nullptr);
    EXPECT_NE(model.GetObjects().FindObject("alive.info"), nullptr);
    EXPECT_NE(model.GetObjects().FindObject("alive.default"), nullptr);
    EXPECT_EQ(model.GetObjects().FindObject("alive.min"), nullptr);
    EXPECT_EQ(alive->GetValue(), 1.0f);
    EXPECT_EQ(TextOf(alive->GetInfo(), 0.0f), "asleep");
    {
        CEventCounter changed(alive->GetValueChangedEventProvider());
        model.SetEnabled(false);
        EXPECT_EQ(alive->GetValue(), 0.0f);
        EXPECT_EQ(changed.GetCount(), 1);
    }

    CSkinModel child(nullptr, nullptr, nullptr);
    const std::string path = folder.Write("child.xml", R"(<MODEL id="c"/>)");
    // Passing the first model as parent makes this one a nested model, which gets no "alive" of
    // its own.
    CSkinModelFactory factory(&log, &parser, &child, &model, nullptr);
    ASSERT_TRUE(factory.Parse(path.c_str(), false));
    EXPECT_EQ(child.GetObjects().FindObject("alive"), nullptr);
}
