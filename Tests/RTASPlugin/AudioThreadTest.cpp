// The render with an editor listening to the instance: it never waits for an editor thread, whatever
// that thread holds, and allocates nothing with a listener on every output.

#include "RTASPlugin/RTASTestSupport.h"

#include "Audio/DSP/AllocationCounter.h"
#include "Audio/DSP/LockCounter.h"
#include "Orvak/Audio/Plugin/IAutomationSetting.h"
#include "Orvak/Audio/Plugin/IMIDICCMessage.h"
#include "Orvak/Audio/Plugin/IMIDICCSetting.h"
#include "Orvak/Containers/IValueVector.h"
#include "Orvak/Core/IEventProvider.h"
#include "Platform/HostInterface/StandInDirectMIDI.h"
#include "Support/CountingCommand.h"
#include "Support/Patience.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>

namespace
{
using Orvak::Core::IEventProvider;
using OrvakExt::RTASPlugin::CRTASEffectProcess;
using OrvakTest::CCountingCommand;

// Every event of the instance an editor listens to: the value, capture and release events of every
// input and output parameter, curve, surface and text, and the last MIDI control change.
std::vector<IEventProvider*> EditorEvents(CRTASEffectProcess& instance)
{
    std::vector<IEventProvider*> events;
    auto addObject = [&](auto& object) {
        events.push_back(&object.GetValueChangedEventProvider());
        events.push_back(&object.GetCaptureEventProvider());
        events.push_back(&object.GetReleaseEventProvider());
    };
    for (int i = 0; i < instance.GetInputAdapters().GetCount(); ++i)
        addObject(instance.GetInputAdapters().Get(i));
    for (int i = 0; i < instance.GetOutputAdapters().GetCount(); ++i)
        addObject(instance.GetOutputAdapters().Get(i));
    auto& internals = instance.GetInternals();
    for (int i = 0; i < internals.GetOutputCurves().GetCount(); ++i)
        addObject(internals.GetOutputCurves().GetFactory(i));
    for (int i = 0; i < internals.GetOutputSurfaces().GetCount(); ++i)
        addObject(internals.GetOutputSurfaces().GetFactory(i));
    for (int i = 0; i < internals.GetOutputStrings().GetCount(); ++i)
        addObject(internals.GetOutputStrings().GetFactory(i));
    events.push_back(&internals.GetMIDIController().GetLastMIDICCMessage().GetChangedEventProvider());
    return events;
}

// One listener on each of the events, as long as the object lives.
class CEditorListeners
{
public:
    CEditorListeners(std::vector<IEventProvider*> events, const std::function<void(size_t)>& action)
        : m_events(std::move(events))
    {
        // All made before the first is added: the list does not move under a running listener.
        for (size_t i = 0; i < m_events.size(); ++i)
            m_listeners.push_back(std::make_unique<CCountingCommand>([action, i] { action(i); }));
        for (size_t i = 0; i < m_events.size(); ++i)
            m_events[i]->AddListener(*m_listeners[i]);
    }
    ~CEditorListeners()
    {
        for (size_t i = 0; i < m_events.size(); ++i)
            m_events[i]->RemoveListener(*m_listeners[i]);
    }
    CEditorListeners(const CEditorListeners&) = delete;
    CEditorListeners& operator=(const CEditorListeners&) = delete;

    [[nodiscard]] size_t GetCount() const { return m_events.size(); }
    [[nodiscard]] IEventProvider& GetEvent(size_t index) const { return *m_events[index]; }

private:
    std::vector<IEventProvider*> m_events;
    std::vector<std::unique_ptr<CCountingCommand>> m_listeners;
};

class RTASAudioThread : public RTASTest::HostFixture
{
protected:
    // Control change 7 on any channel moves input parameter 1; output 0 is sent as automation.
    static void ListenToMIDIAndAutomate(CRTASEffectProcess& instance)
    {
        auto& controller = instance.GetInternals().GetMIDIController();
        Orvak::Audio::Plugin::IMIDICCSetting& setting = controller.GetMIDIInputSettings().GetItem(1);
        setting.SetChannel(0);
        setting.SetNumber(7);
        setting.SetMin(0.0f);
        setting.SetMax(10.0f);
        setting.SetEnabled(true);
        controller.GetAutomationOutputSettings().GetItem(0).SetEnabled(true);
    }
    static SDirectMIDIEvent ControlChange(uint8_t value)
    {
        SDirectMIDIEvent event{};
        event.length = 3;
        event.bytes[0] = 0xB0;
        event.bytes[1] = 7;
        event.bytes[2] = value;
        return event;
    }
};

// An editor thread sits in a listener of every event an editor listens to, each notification nested in
// the one before, and holds the output lock: every lock a thread of the editor can hold at once. The
// render goes on meanwhile, block after block, with output values, curves, texts and MIDI input that
// change every block, and takes no lock; the listeners hear the audio thread's changes at once.
TEST_F(RTASAudioThread, RenderNeverWaitsForAnEditorThreadHoldingItsLocks)
{
    setup.curves = 2;
    setup.surfaces = 1;
    setup.strings = 1;
    RTASTest::CTestInstance& instance = Create();
    ListenToMIDIAndAutomate(instance);

    std::promise<void> heldPromise;
    std::promise<void> releasePromise;
    std::shared_future<void> release = releasePromise.get_future().share();
    std::atomic<std::thread::id> editorThread{};
    std::atomic<int> heardOnAudioThread{0};
    std::vector<std::atomic<bool>> entered(EditorEvents(instance).size());
    std::unique_ptr<CEditorListeners> listeners;
    std::function<void(size_t)> hold = [&](size_t index) {
        if (index == listeners->GetCount())
        {
            instance.GetInternals().GetOutputCurves().GetFactory(0).Lock();
            heldPromise.set_value();
            release.wait();
            instance.GetInternals().GetOutputCurves().GetFactory(0).Unlock();
            return;
        }
        dynamic_cast<const Orvak::Core::INotify&>(listeners->GetEvent(index)).Notify();
    };
    // The holding listeners, and beside each a free one, which hears the audio thread's notifications
    // (the busy ones hear them on the editor thread, once they return).
    listeners = std::make_unique<CEditorListeners>(EditorEvents(instance), [&](size_t index) {
        if (std::this_thread::get_id() == editorThread.load() && !entered[index].exchange(true))
            hold(index + 1);
    });
    const CEditorListeners watchers(EditorEvents(instance), [&](size_t) {
        if (std::this_thread::get_id() != editorThread.load())
            ++heardOnAudioThread;
    });

    std::thread editor([&] {
        editorThread = std::this_thread::get_id();
        hold(0);
    });
    ASSERT_EQ(heldPromise.get_future().wait_for(std::chrono::milliseconds(OrvakTest::kPatienceMs)),
              std::future_status::ready);

    constexpr int kBlocks = 24;
    std::atomic<int> rendered{0};
    long locks = -1;
    std::promise<void> renderedAll;
    std::thread audio([&] {
        std::vector<float> left(512, 0.25f);
        std::vector<float> right(left);
        const OrvakTest::CountLocks counter;
        for (int block = 0; block < kBlocks; ++block)
        {
            instance.filter.GetOutputParams().SetValue(0, block % 2 == 0 ? 0.5f : -0.5f);
            instance.filter.GetOutputParams().SetValue(1, static_cast<float>(block) / kBlocks);
            instance.filter.ChangeCurve(0, static_cast<float>(block));
            instance.filter.ChangeCurve(1, static_cast<float>(-block));
            instance.filter.strings.SetValue(0, block % 2 == 0 ? "even" : "odd");
            const SDirectMIDIEvent event = ControlChange(static_cast<uint8_t>(block));
            instance.ApplyMIDIControlChanges(reinterpret_cast<const uint8_t*>(&event), 1);
            RenderBlock(instance, left.data(), right.data(), 512);
            ++rendered;
        }
        locks = counter.GetCount();
        renderedAll.set_value();
    });
    const bool finished = renderedAll.get_future().wait_for(std::chrono::milliseconds(OrvakTest::kPatienceMs)) ==
                          std::future_status::ready;
    const int renderedWhileHeld = rendered.load();
    const int heardWhileHeld = heardOnAudioThread.load();
    releasePromise.set_value();
    editor.join();
    audio.join();

    EXPECT_TRUE(finished) << "the render waited for the editor thread after " << renderedWhileHeld << " blocks";
    EXPECT_EQ(renderedWhileHeld, kBlocks);
    EXPECT_EQ(locks, 0);
    // Every block the input moved by MIDI and its last control change; the outputs at each transfer.
    EXPECT_GT(heardWhileHeld, 2 * kBlocks);
    listeners.reset();
}

// The no-allocation render with an editor's listener on every event of the instance: every output
// parameter and every output curve, surface and text, which change at every transfer. The host's side
// is kept out of the count as in the MIDI nodes' test: no MIDI delivery through the stand-in, and
// output parameters that stay as they are (the stand-in engine records every control change).
TEST_F(RTASAudioThread, RenderWithAnEditorListeningAllocatesNothing)
{
    for (int32_t version = 1; version <= 7; ++version)
        dae.GetDirectMIDI().SetRegistration(version, -1, false);
    setup.curves = 2;
    setup.surfaces = 1;
    setup.strings = 1;
    RTASTest::CTestInstance& instance = Create();
    std::atomic<int> heard{0};
    const CEditorListeners listeners(EditorEvents(instance), [&](size_t) { ++heard; });
    instance.filter.GetOutputParams().SetValue(0, 0.5f);
    instance.filter.GetOutputParams().SetValue(1, -0.5f);

    std::vector<float> left(512, 0.25f);
    std::vector<float> right(left);
    const char* const texts[] = {"L 12", "R 3", "C"};
    int block = 0;
    auto play = [&](int blocks) {
        for (int end = block + blocks; block < end; ++block)
        {
            instance.filter.ChangeCurve(0, static_cast<float>(block));
            instance.filter.ChangeCurve(1, static_cast<float>(-block));
            instance.filter.surfaces.functions[0].SetValue(static_cast<float>(block));
            instance.filter.surfacesDirty.items[0].SetDirty();
            instance.filter.strings.SetValue(0, texts[block % 3]);
            RenderBlock(instance, left.data(), right.data(), 512);
        }
    };
    // Two transfers give every copy its storage, every text buffer its length.
    play(16);
    heard = 0;

    long allocations = 0;
    {
        const OrvakTest::CountAllocations counter;
        play(100);
        allocations = counter.GetCount();
    }
    EXPECT_EQ(allocations, 0);
    // About 58 transfers at 50 a second, each announcing both curves, the surface and the text.
    EXPECT_GT(heard.load(), 4 * 40);
}
} // namespace
