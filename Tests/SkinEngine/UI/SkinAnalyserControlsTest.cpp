#include "SkinEngine/UI/SkinControlsTestSupport.h"

#include "Audio/Plugin/PluginTestFilter.h"

#include "Orvak/Audio/Plugin/CAudioPluginInternals.h"
#include "Orvak/Audio/Plugin/PluginModelObjects.h"
#include "Orvak/DataModel/Objects/CCaptureParam.h"
#include "Platform/AppKit/Driver.h"
#include "PluginsFilters/CLumetraPro.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

using Orvak::Core::C2DPoint;

namespace
{
namespace Driver = Platform::AppKit::Driver;

// The host adapter's parameter objects over an instance's descriptions, at their defaults.
class CAnalyserHostParams final : public Orvak::Audio::Plugin::IParamObjects
{
public:
    explicit CAnalyserHostParams(
        const Orvak::Containers::IConstVector<Orvak::DataModel::Objects::IConstParamInfo>& infos)
    {
        for (int i = 0; i < infos.GetCount(); ++i)
        {
            Orvak::DataModel::Objects::CCaptureParam& param = params.emplace_back();
            param.GetInfo().SetInfo(infos.GetItem(i));
            param.SetValue(infos.GetItem(i).GetDefault());
        }
    }
    [[nodiscard]] int GetCount() const override { return static_cast<int>(params.size()); }
    [[nodiscard]] const Orvak::SkinEngine::CParamObject& GetItem(int index) const override { return params[index]; }
    Orvak::SkinEngine::CParamObject& GetItem(int index) override { return params[index]; }

    std::deque<Orvak::DataModel::Objects::CCaptureParam> params;
};

// The analyser's instance as the host adapter builds it, without an editor; skins reach its objects as
// the plug-in's editor offers them, by the names "dsp.input<row>" (row 0 the bypass).
class SkinAnalyserControls : public OrvakTest::SkinControlsTest
{
protected:
    SkinAnalyserControls()
    {
        m_internals.Connect(&m_inputs, &m_outputs);
        m_beforeLoad = [this](Orvak::SkinEngine::CSkinModel& model, Orvak::SkinEngine::ISkinModelExposure& exposure) {
            Orvak::Audio::Plugin::ExposePluginObjects(m_internals.GetConnections(), model, &exposure, nullptr, nullptr,
                                                      nullptr, nullptr);
        };
    }
    void TearDown() override
    {
        SkinControlsTest::TearDown();
        m_internals.Disconnect();
    }

    // The host's side of an input row.
    Orvak::DataModel::Objects::CCaptureParam& Input(int row) { return m_inputs.params[static_cast<size_t>(row)]; }

    PluginTests::CTestConfiguration m_configuration;
    Orvak::Audio::Plugin::CAudioPluginInternalsBase m_internals{new PluginsFilters::CLumetraPro(), 50.0, nullptr,
                                                                nullptr, &m_configuration};
    CAnalyserHostParams m_inputs{m_internals.GetInputParamsInfo()};
    CAnalyserHostParams m_outputs{m_internals.GetOutputParamsInfo()};
};

TEST_F(SkinAnalyserControls, KnobDraggedToTheTopSetsTheMostGain)
{
    Picture("knob.png", 40, 40 * 64);
    ASSERT_STREQ(Input(7).GetInfo().GetName(), "Gain");
    ASSERT_TRUE(Load(R"(<IMAGE_PARAM_KNOB name="k" param_id="dsp.input7" image="knob.png" images_count="64"/>)"))
        << m_report;
    EXPECT_FLOAT_EQ(Input(7).GetValue(), 0.0f);
    const C2DPoint at = CentreOf("k");
    Press(at);
    DragTo({at.x, at.y - 200});
    ReleaseAt({at.x, at.y - 200});
    Advance(100);
    EXPECT_FLOAT_EQ(Input(7).GetValue(), 12.0f);
}

TEST_F(SkinAnalyserControls, MenuButtonListsThePanLaws)
{
    std::vector<std::string> titles;
    Driver::SetMenuChooser([&titles](const Platform::AppKit::SMenuModel& menu) -> std::optional<std::vector<int>> {
        for (const auto& entry : menu.entries)
            titles.push_back(entry.title);
        return std::vector<int>{2};
    });
    ASSERT_TRUE(Load(R"(<INVISIBLE_PARAM_MENU_BUTTON name="m" param_id="dsp.input19" width="30" height="20"
                             content="{text_value}"/>)"))
        << m_report;
    ClickAt(CentreOf("m"));
    Advance(100);
    EXPECT_EQ(titles, (std::vector<std::string>{"P-Cosine", "Cosine", "Linear"}));
    EXPECT_EQ(Input(19).GetValue(), 2.0f);
    Driver::SetMenuChooser(nullptr);
}

TEST_F(SkinAnalyserControls, SwitchResetsThePeakExactlyWhileHeld)
{
    ASSERT_STREQ(Input(8).GetInfo().GetName(), "Reset Peak");
    ASSERT_TRUE(Load(R"(<INVISIBLE_PARAM_TOGGLE_SWITCH name="s" param_id="dsp.input8" width="20" height="20"/>)"))
        << m_report;
    Press(CentreOf("s"));
    Advance(100);
    EXPECT_EQ(Input(8).GetValue(), 1.0f);
    ReleaseAt(CentreOf("s"));
    Advance(100);
    EXPECT_EQ(Input(8).GetValue(), 0.0f);
}
} // namespace
