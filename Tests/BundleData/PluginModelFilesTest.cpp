// The plug-in's own models of the data folder: the shared "freeze" and each instance's histories of
// the analyser's outputs, as instances of one process load them.

#include "BundleData/BundleDataSupport.h"

#include "Orvak/Audio/DSP/CRenderRoad.h"
#include "Orvak/Audio/Plugin/CAudioPluginRoadInstance.h"
#include "Orvak/Audio/Plugin/IPreset.h"
#include "Orvak/Audio/Plugin/PluginLoadTimeRows.h"
#include "Orvak/Audio/Plugin/PluginModelObjects.h"
#include "Orvak/Core/TSingletonInstance.h"
#include "Orvak/CoreUtilities/CMemMessageLog.h"
#include "Orvak/Math/IBinaryFunction.h"
#include "Orvak/Math/IFunction.h"
#include "Orvak/Runtime/ModuleStartup.h"
#include "Orvak/SkinEngine/Model/CSkinModel.h"
#include "Orvak/SkinEngine/Model/FindDictionaryObject.h"
#include "Orvak/SkinEngine/Model/ISkinDynamicObjectsDictionary.h"
#include "Orvak/SkinEngine/Model/ModelInterfaces.h"
#include "Orvak/SkinEngine/Model/ModelLoading.h"
#include "Orvak/System/CCriticalSection.h"
#include "Orvak/System/CMessageLoop.h"
#include "Platform/Foundation/MonotonicClock.h"
#include "PluginsFilters/LumetraProDescription.h"
#include "Support/CountingCommand.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using BundleDataTests::CFolderConfiguration;
using BundleDataTests::DataFile;
using BundleDataTests::SInstance;
using Orvak::SkinEngine::CConstCurveObject;
using Orvak::SkinEngine::CConstParamObject;
using Orvak::SkinEngine::CConstSurfaceObject;
using Orvak::SkinEngine::CParamObject;
using Orvak::SkinEngine::FindDictionaryObject;
using Orvak::SkinEngine::ISkinModel;

namespace
{
using CLoopThread = Orvak::Core::TSingletonInstance<Orvak::System::CMessageLoopThread, Orvak::System::CCriticalSection>;

constexpr uint64_t kNsPerMs = 1000000;
constexpr double kRate = 44100.0;
// One tick of the models' timers: every history object here samples at a multiple of it.
constexpr int kTickMs = 50;
constexpr int kFramesPerTick = static_cast<int>(kRate) * kTickMs / 1000;

// The models' objects live on the models' loop thread; the test reads and writes them there.
class CModelThread
{
public:
    void Run(std::function<void()> work)
    {
        OrvakTest::CCountingCommand command(std::move(work));
        m_loop.Acquire()->InvokeAndWait(&command, false);
    }
    Orvak::System::CTimerSerializer& Timers() { return m_loop.Acquire()->GetTimerSerializer(); }

private:
    CLoopThread m_loop;
};

template <class T>
T* Find(ISkinModel* model, const char* id)
{
    return model != nullptr ? FindDictionaryObject<T>(model->GetObjects(), id, false) : nullptr;
}

// An instance with its host road: the analyser renders the test's audio, and the outputs reach the
// host's output objects as the adapter hands them on.
struct SPlayingInstance
{
    explicit SPlayingInstance(CFolderConfiguration& configuration)
        : instance(configuration), road(*instance.internals), renderer(road, kRate, 50.0)
    {
        // A short release, so that the picture follows the signal from one side to the other.
        renderer.SetInitialValue(PluginsFilters::kInputRelease, 50.0f);
    }

    ISkinModel* Model() const { return instance.internals->GetModel().GetSkinModel(); }

    // One tick's audio, all on one channel.
    void Render(bool left, CModelThread& thread)
    {
        std::vector<float> signal(kFramesPerTick);
        for (int i = 0; i < kFramesPerTick; ++i)
            signal[static_cast<size_t>(i)] = 0.5f * std::sin(0.05f * static_cast<float>(frames + i));
        const std::vector<float> silence(kFramesPerTick, 0.0f);
        frames += kFramesPerTick;
        const float* in[] = {left ? signal.data() : silence.data(), left ? silence.data() : signal.data()};
        if (renderer.Render(in, 2, nullptr, 0, kFramesPerTick))
            thread.Run([this] {
                for (int i = 0; i < instance.outputs.GetCount(); ++i)
                    instance.outputs.GetItem(i).SetValue(renderer.GetOutputs().GetValue(i));
            });
    }

    SInstance instance;
    Orvak::Audio::Plugin::CAudioPluginRoadInstance road;
    Orvak::Audio::DSP::CRenderRoad renderer;
    int frames = 0;
};

// What the histories sampled at one tick: the proxies of the outputs and of the "Instant" curve.
struct SSample
{
    float correlation = 0.0f;
    float position = 0.0f;
    float instantLeft = 0.0f;  // the curve at hard left
    float instantRight = 0.0f; // and at hard right
    bool surfaceSampled = false;
};

class PluginModelFiles : public ::testing::Test
{
protected:
    // The models' timers tick when the test says, after it moved the clock.
    void SetUp() override
    {
        thread.Run([this] { thread.Timers().SetEnabled(false); });
    }
    void TearDown() override
    {
        thread.Run([this] { thread.Timers().SetEnabled(true); });
    }

    void Tick()
    {
        clock.Advance(kTickMs * kNsPerMs);
        thread.Run([this] { thread.Timers().Execute(); });
    }

    const Orvak::Runtime::CModuleStartup startup{{Orvak::Audio::Plugin::GetPluginLoadTimeRows()}};
    Platform::Foundation::CManualClock clock{1000 * kNsPerMs};
    Platform::Foundation::CScopedClockSource scopedClock{clock};
    CModelThread thread;
};

// Writes 0 or 1 to "shared.freeze" as the instance's model sees it.
void SetFreeze(CModelThread& thread, ISkinModel* model, float value)
{
    auto* freeze = Find<CParamObject>(model, "shared.freeze");
    ASSERT_NE(freeze, nullptr);
    thread.Run([&] { freeze->SetValue(value); });
    // The shared model hears of it, and tells every instance's model, on the same thread.
    thread.Run([] {});
    thread.Run([] {});
}

float ValueOf(CModelThread& thread, ISkinModel* model, const char* id)
{
    float value = -1.0f;
    if (auto* param = Find<CConstParamObject>(model, id))
        thread.Run([&] { value = param->GetValue(); });
    return value;
}
} // namespace

// Two instances of one process: one shared model; each instance's histories hold its recent past,
// newest at 0 s; the surface's rows are the "Instant" curve of their time; one freeze stops both.
TEST_F(PluginModelFiles, TwoInstancesShareTheFreezeAndKeepTheirOwnHistories)
{
    CFolderConfiguration configuration;
    SPlayingInstance first(configuration);
    SPlayingInstance second(configuration);
    auto& firstModel = first.instance.internals->GetModel();
    auto& secondModel = second.instance.internals->GetModel();
    ASSERT_NE(firstModel.GetSharedSkinModel(), nullptr);
    EXPECT_EQ(firstModel.GetSharedSkinModel(), secondModel.GetSharedSkinModel()) << "shared.model is loaded once";
    ASSERT_NE(first.Model(), nullptr);
    ASSERT_NE(second.Model(), nullptr);
    EXPECT_NE(first.Model(), second.Model());

    for (SPlayingInstance* player : {&first, &second})
    {
        ISkinModel* model = player->Model();
        auto* correlation = Find<CConstCurveObject>(model, "correlation");
        auto* position = Find<CConstCurveObject>(model, "position");
        auto* instant = Find<CConstSurfaceObject>(model, "instant");
        auto* correlationSource = Find<CConstParamObject>(model, "dsp.output6");
        auto* positionSource = Find<CConstParamObject>(model, "dsp.output0");
        auto* instantSource = Find<CConstCurveObject>(model, "dsp.output_curve0");
        ASSERT_TRUE(correlation && position && instant && correlationSource && positionSource && instantSource);
    }

    // A second of audio, left then right, with a tick of the timers after each 50 ms.
    std::vector<SSample> firstSamples;
    constexpr int kTicks = 1000 / kTickMs;
    for (int tick = 0; tick < kTicks; ++tick)
    {
        const bool left = tick < kTicks / 2;
        first.Render(left, thread);
        second.Render(left, thread);
        int surfaceChanges = 0;
        OrvakTest::CCountingCommand surfaceChanged([&surfaceChanges] { ++surfaceChanges; });
        auto* instant = Find<CConstSurfaceObject>(first.Model(), "instant");
        thread.Run([&] { instant->GetValueChangedEventProvider().AddListener(surfaceChanged); });
        Tick();
        SSample sample;
        thread.Run([&] {
            instant->GetValueChangedEventProvider().RemoveListener(surfaceChanged);
            sample.correlation = Find<CConstParamObject>(first.Model(), "dsp.output6")->GetValue();
            sample.position = Find<CConstParamObject>(first.Model(), "dsp.output0")->GetValue();
            const auto& curve = Find<CConstCurveObject>(first.Model(), "dsp.output_curve0")->GetValue();
            sample.instantLeft = curve.Evaluate(-1.0f);
            sample.instantRight = curve.Evaluate(1.0f);
        });
        sample.surfaceSampled = surfaceChanges > 0;
        firstSamples.push_back(sample);
    }
    ASSERT_LT(firstSamples[kTicks / 2 - 1].position, -0.5f) << "the left half sits on the left";
    ASSERT_GT(firstSamples.back().position, 0.5f) << "the right half sits on the right";

    // Time runs back from the newest sample at 0 s.
    int surfaceRows = 0;
    thread.Run([&] {
        const auto& correlation = Find<CConstCurveObject>(first.Model(), "correlation")->GetValue();
        const auto& position = Find<CConstCurveObject>(first.Model(), "position")->GetValue();
        const auto& instant = Find<CConstSurfaceObject>(first.Model(), "instant")->GetValue();
        for (int tick = 0; tick < kTicks; ++tick)
        {
            const SSample& sample = firstSamples[static_cast<size_t>(tick)];
            const float x = -static_cast<float>(kTicks - 1 - tick) * static_cast<float>(kTickMs) / 1000.0f;
            SCOPED_TRACE("x = " + std::to_string(x));
            EXPECT_NEAR(correlation.Evaluate(x), sample.correlation, 1e-4f);
            EXPECT_NEAR(position.Evaluate(x), sample.position, 1e-4f);
            if (!sample.surfaceSampled)
                continue;
            ++surfaceRows;
            EXPECT_NEAR(instant.Evaluate(x, -1.0f), sample.instantLeft, 1e-4f);
            EXPECT_NEAR(instant.Evaluate(x, 1.0f), sample.instantRight, 1e-4f);
        }
    });
    EXPECT_GE(surfaceRows, kTicks / 2 - 1);
    EXPECT_GT(firstSamples[kTicks / 2 - 1].instantLeft, firstSamples[kTicks / 2 - 1].instantRight);
    EXPECT_LT(firstSamples.back().instantLeft, firstSamples.back().instantRight);

    // One freeze, written through the first instance, stops the histories of both.
    SetFreeze(thread, first.Model(), 1.0f);
    for (SPlayingInstance* player : {&first, &second})
        for (const char* paused : {"correlation.paused", "position.paused", "instant.paused"})
            EXPECT_EQ(ValueOf(thread, player->Model(), paused), 1.0f) << paused;
    float newest = 0.0f;
    thread.Run([&] { newest = Find<CConstCurveObject>(second.Model(), "position")->GetValue().Evaluate(0.0f); });
    for (int tick = 0; tick < 4; ++tick)
    {
        second.Render(true, thread);
        Tick();
    }
    thread.Run([&] {
        EXPECT_EQ(Find<CConstCurveObject>(second.Model(), "position")->GetValue().Evaluate(0.0f), newest)
            << "a frozen history takes no sample";
    });

    SetFreeze(thread, second.Model(), 0.0f);
    for (SPlayingInstance* player : {&first, &second})
        for (const char* paused : {"correlation.paused", "position.paused", "instant.paused"})
            EXPECT_EQ(ValueOf(thread, player->Model(), paused), 0.0f) << paused;
    Tick();
    thread.Run([&] {
        EXPECT_LT(Find<CConstCurveObject>(second.Model(), "position")->GetValue().Evaluate(0.0f), -0.5f)
            << "the history records the left signal again";
    });
}

// Both files read cleanly: no error and no warning in the readers' logs.
TEST_F(PluginModelFiles, TheModelsLoadWithoutErrorsOrWarnings)
{
    CFolderConfiguration configuration;
    SInstance instance(configuration);
    std::vector<std::string> messages;
    thread.Run([&] {
        auto* loop = CLoopThread().Acquire();
        Orvak::SkinEngine::CSkinModel shared(&loop->GetTimerSerializer(), loop, nullptr);
        Orvak::SkinEngine::CSkinModel model(&loop->GetTimerSerializer(), loop, nullptr);
        Orvak::CoreUtilities::CMemMessageLog sharedLog;
        Orvak::CoreUtilities::CMemMessageLog modelLog;
        EXPECT_TRUE(Orvak::SkinEngine::LoadModelFile(DataFile("Model/shared.model").c_str(), shared, &sharedLog));
        EXPECT_TRUE(Orvak::Audio::Plugin::LoadPluginModel(DataFile("Model/model.model").c_str(), model,
                                                          instance.internals->GetConnections(), &modelLog, nullptr,
                                                          nullptr, &shared));
        for (const auto* log : {&sharedLog, &modelLog})
            for (int i = 0; i < log->GetEntries().GetCount(); ++i)
            {
                const auto& entry = log->GetEntries().GetItems()[i];
                if (entry.kind != Orvak::Core::IMessageLog::kInfo)
                    messages.emplace_back(entry.text.GetString());
            }
        model.Reset();
    });
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// The instance's state carries the private model's item, which a fresh instance reads back.
TEST_F(PluginModelFiles, AStateCarriesThePrivateModelsItem)
{
    CFolderConfiguration configuration;
    SInstance writer(configuration);
    ASSERT_NE(writer.internals->GetModel().GetSkinModel(), nullptr);
    const std::string state = writer.Save();
    EXPECT_NE(state.find("<model><history"), std::string::npos) << state;
    SInstance reader(configuration);
    EXPECT_TRUE(reader.Load(state));
    EXPECT_EQ(reader.Save(), state);
}

// A damaged copy leaves its feature out and nothing else: a truncated private model gives an
// instance without histories; a truncated shared model gives no freeze, and so no histories, which
// link to it; either way the instance runs, saves and reads its state.
TEST_F(PluginModelFiles, ATruncatedModelIsLeftOut)
{
    for (const char* damaged : {"Model/model.model", "Model/shared.model"})
    {
        SCOPED_TRACE(damaged);
        const OrvakTest::CTemporaryFolder folder;
        std::filesystem::copy(ORVAK_BUNDLE_DATA_DIR, folder.Path(), std::filesystem::copy_options::recursive);
        const std::string text = BundleDataTests::ReadFile(DataFile(damaged));
        BundleDataTests::WriteFile(folder.Path() + "/" + damaged, text.substr(0, text.size() / 2));
        CFolderConfiguration configuration(folder.Path());
        SInstance instance(configuration);
        auto& model = instance.internals->GetModel();
        EXPECT_EQ(model.GetSkinModel(), nullptr);
        if (std::string(damaged) == "Model/model.model")
            EXPECT_NE(model.GetSharedSkinModel(), nullptr);
        else
            EXPECT_EQ(model.GetSharedSkinModel(), nullptr);
        const std::string state = instance.Save();
        EXPECT_NE(state.find("<model />"), std::string::npos) << state;
        EXPECT_TRUE(instance.Load(state));
        instance.internals->GetPresets().GetItem(1).Apply();
        EXPECT_STREQ(instance.internals->GetProgramName(), "Fine Histogram");
    }
}
