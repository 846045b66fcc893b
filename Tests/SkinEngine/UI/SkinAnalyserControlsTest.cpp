/*
 * Drives skin controls over a live CLumetraPro instance and checks both directions: what a gesture
 * writes into the host's parameters, and what rendered audio makes the curve widgets draw. The
 * fixture connects the plug-in internals to two host-side parameter lists and installs a hook that
 * exposes the same connections to the skin model on loading. Each test loads a small skin, acts on
 * it by mouse or by rendering blocks, advances, and then reads the host parameter or the widget.
 * Tear-down runs in the opposite order, display first, then the internals.
 */
#include "SkinEngine/UI/SkinDisplayTestSupport.h"

#include "Audio/Plugin/PluginTestFilter.h"

#include "Orvak/Audio/DSP/CRenderRoad.h"
#include "Orvak/Audio/Plugin/CAudioPluginInternals.h"
#include "Orvak/Audio/Plugin/CAudioPluginRoadInstance.h"
#include "Orvak/Audio/Plugin/PluginModelObjects.h"
#include "Orvak/DataModel/GUIWidgets/CGUICurveViewer.h"
#include "Orvak/DataModel/GUIWidgets/CGUIXCurveRuler.h"
#include "Orvak/DataModel/Objects/CCaptureParam.h"
#include "Platform/AppKit/Driver.h"
#include "PluginsFilters/CLumetraPro.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <set>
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

    // A deque builds each element in place and never moves the earlier ones on emplace_back, so
    // references handed out stay valid while the list grows.
    std::deque<Orvak::DataModel::Objects::CCaptureParam> params;
};

// The analyser's instance as the host adapter builds it, without an editor; skins reach its objects as
// the plug-in's editor offers them, by the names "dsp.input<row>" (row 0 the bypass).
class SkinAnalyserControls : public OrvakTest::SkinDisplayTest
{
protected:
    // The body runs once all members exist, so both parameter lists are complete when the
    // internals connect to them. The hook only captures the fixture; the exposure happens later,
    // on loading.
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
        // The display goes first because its skin was given the internals' connections.
        // Disconnecting here also matters for destruction: members die in reverse order, so the
        // parameter lists go before m_internals, which would otherwise still be connected to them.
        SkinDisplayTest::TearDown();
        m_internals.Disconnect();
    }

    // The host's side of an input row.
    Orvak::DataModel::Objects::CCaptureParam& Input(int row) { return m_inputs.params[static_cast<size_t>(row)]; }

    PluginTests::CTestConfiguration m_configuration;
    // Keep this between its neighbours: it takes the address of m_configuration, and the two lists
    // below are initialised from its parameter descriptions.
    Orvak::Audio::Plugin::CAudioPluginInternalsBase m_internals{new PluginsFilters::CLumetraPro(), 50.0, nullptr,
                                                                nullptr, &m_configuration};
    CAnalyserHostParams m_inputs{m_internals.GetInputParamsInfo()};
    CAnalyserHostParams m_outputs{m_internals.GetOutputParamsInfo()};
};

TEST_F(SkinAnalyserControls, KnobDraggedToTheTopSetsTheMostGain)
{
    // 40 * 64 = 2560 gives room for the 64 images of 40 pixels that images_count declares.
    Picture("knob.png", 40, 40 * 64);
    // Rows are addressed by number, so the name check stops the test if row 7 is no longer the
    // gain.
    ASSERT_STREQ(Input(7).GetInfo().GetName(), "Gain");
    ASSERT_TRUE(Load(R"(<IMAGE_PARAM_KNOB name="k" param_id="dsp.input7" image="knob.png" images_count="64"/>)"))
        << m_report;
    EXPECT_FLOAT_EQ(Input(7).GetValue(), 0.0f);
    const C2DPoint at = CentreOf("k");
    Press(at);
    // Screen y grows downwards, so subtracting 200 drags up, far beyond the 40-pixel image, and
    // should end at the top limit of 12.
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
        // Indices count from zero: 2 picks the third entry, "Linear", and the host should then
        // read 2.0.
        return std::vector<int>{2};
    });
    ASSERT_TRUE(Load(R"(<INVISIBLE_PARAM_MENU_BUTTON name="m" param_id="dsp.input19" width="30" height="20"
                             content="{text_value}"/>)"))
        << m_report;
    ClickAt(CentreOf("m"));
    Advance(100);
    // The vector comparison fixes order and number as well; a chooser called twice would have
    // collected six titles.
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
    // Read while the button is still down; the second reading, after the release, must be back at
    // 0.
    EXPECT_EQ(Input(8).GetValue(), 1.0f);
    ReleaseAt(CentreOf("s"));
    Advance(100);
    EXPECT_EQ(Input(8).GetValue(), 0.0f);
}

TEST_F(SkinAnalyserControls, HistogramsShowALeftOnlySignalAtTheLeftOfTheirAxis)
{
    ASSERT_TRUE(Load(R"(<LAYER_STACK>
            <CURVE_GRID curve_id="dsp.output_curve0" x_positions_count="7" width="300" height="100"/>
            <CURVE_GRAPH name="instant" curve_id="dsp.output_curve0" width="300" height="100"/>
            <CURVE_GRAPH curve_id="dsp.output_curve1" width="300" height="100" graph_style="bargraph"/>
            <CURVE_GRAPH curve_id="dsp.output_curve2" width="300" height="100"/>
            <CURVE_GRAPH curve_id="dsp.output_curve3" width="300" height="100"/></LAYER_STACK>
            <CURVE_XSCALE name="scale" curve_id="dsp.output_curve0" x_positions_count="7" width="300" height="20"
                 content="{text_value}"/>)"))
        << m_report;
    // 40 blocks of 512 samples are 20480 samples, about 0.43 seconds at this rate. The left
    // channel alternates between 0.5 and -0.5, so its magnitude is constant, while the right stays
    // silent.
    constexpr double kRate = 48000.0;
    constexpr int kBlock = 512;
    // Built over the fixture's own internals, the ones whose objects the skin shows, so rendering
    // feeds the loaded curves.
    Orvak::Audio::Plugin::CAudioPluginRoadInstance instance(m_internals);
    Orvak::Audio::DSP::CRenderRoad road(instance, kRate, 50.0);
    std::vector<float> left(kBlock);
    std::vector<float> right(kBlock, 0.0f);
    for (int i = 0; i < kBlock; ++i)
        left[static_cast<size_t>(i)] = (i % 2 == 0 ? 0.5f : -0.5f);
    for (int block = 0; block < 40; ++block)
    {
        const float* inputs[] = {left.data(), right.data()};
        (void)road.Render(inputs, 2, nullptr, 0, kBlock);
    }
    // The labels, as the scale writes them one by one while it draws.
    auto& scale = Named<Orvak::DataModel::GUIWidgets::CGUIXCurveRuler>("scale");
    Orvak::DataModel::Controls::CParamTextViewer& labels = scale.GetRulerGraphics().GetTextViewer();
    struct SLabels : Orvak::Core::ICommand
    {
        explicit SLabels(Orvak::DataModel::Controls::CParamTextViewer& viewer) : viewer(viewer) {}
        void Execute() override { texts.insert(viewer.GetValue()); }
        Orvak::DataModel::Controls::CParamTextViewer& viewer;
        // A set ignores drawing order and repeats, so redrawing the scale does not change the
        // result.
        std::set<std::string> texts;
    } written(labels);
    labels.GetValueChangedEventProvider().AddListener(written);
    Advance(100);
    Show();
    labels.GetValueChangedEventProvider().RemoveListener(written);
    // Adds the text the viewer is left with, so it counts even if no notification announced it.
    written.texts.insert(labels.GetValue());
    EXPECT_EQ(written.texts, (std::set<std::string>{"150% L", "100% L", "50% L", "C", "50% R", "100% R", "150% R"}));

    // The highest point of the drawn curve, sampled across the graph's width.
    auto& graph = Named<Orvak::DataModel::GUIWidgets::CGUICurveViewer>("instant");
    Orvak::DataModel::Controls::CCurveViewer& viewer = graph.GetCurveViewer();
    const int width = graph.GetSize().width;
    // The sampling and the expected peak both work in pixels of this width.
    ASSERT_EQ(width, 300);
    const Orvak::Math::IFunction& curve = viewer.GetCurve().GetValue();
    int peak = -1;
    float highest = 0.0f;
    for (int x = 0; x < width; ++x)
    {
        // Dividing by width - 1 makes the samples span the whole axis: x = 0 gives position 0 and
        // x = 299 gives 1.
        const float value = viewer.GetXConfig().PositionToValue(static_cast<float>(x) / static_cast<float>(width - 1));
        const float y = curve.Evaluate(value);
        // The strict comparison keeps the leftmost of equal maxima. A curve that never rises above
        // zero leaves highest at 0 and fails the assertion after the loop.
        if (y > highest)
        {
            highest = y;
            peak = x;
        }
    }
    ASSERT_GT(highest, 0.0f);
    // Seven labels make six intervals, and "100% L" is the second label, one interval in: 300 / 6
    // = 50. The tolerance of 3 pixels is about 3 points on an axis of 300.
    EXPECT_NEAR(peak, width / 6, 3);
}
} // namespace
