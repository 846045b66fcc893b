/*
 * Runs the multithreaded import on two real message loops, with the source model living on one and
 * the destination on the other. The test thread hands closures to each loop and waits for them,
 * which fixes the order of steps without touching a model directly. Captures made on the source's
 * thread must finally show in the state of the destination's proxy.
 */
#include "Orvak/Core/ICommand.h"
#include "Orvak/SkinEngine/Model/CSkinModel.h"
#include "Orvak/SkinEngine/Model/CSkinModelExposure.h"
#include "Orvak/SkinEngine/Model/FindDictionaryObject.h"
#include "Orvak/SkinEngine/Model/ModelLoading.h"
#include "Orvak/System/CEvent.h"
#include "Orvak/System/CMessageLoop.h"

#include "Support/EventCounter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using Orvak::DataModel::Objects::CCaptureParam;
using Orvak::SkinEngine::CParamObject;
using Orvak::SkinEngine::CSkinModel;

namespace
{
class CCall : public Orvak::Core::ICommand
{
public:
    explicit CCall(std::function<void()> call) : m_call(std::move(call)) {}
    void Execute() override { m_call(); }

private:
    std::function<void()> m_call;
};

// The tests count on the call being finished on return: they capture locals by reference and read
// results straight afterwards.
void RunOn(Orvak::System::IThreadInvoker& thread, std::function<void()> call)
{
    ASSERT_TRUE(thread.InvokeAndWait(new CCall(std::move(call)), true));
}

// Each model lives on a thread of its own; the test only hands work to them.
class ModelImportThreads : public ::testing::Test
{
protected:
    ModelImportThreads()
    {
        RunOn(sourceLoop, [this] {
            source = std::make_unique<CSkinModel>(nullptr, &sourceLoop, nullptr);
            gain = std::make_unique<CCaptureParam>();
            EXPECT_TRUE(source->AddParam("gain", gain.get(), 1, false));
            EXPECT_TRUE(source->ExposeObject("gain"));
        });
    }

    // Teardown runs on the threads that built the objects. The counters go before the destination
    // whose proxy they listen to, and the source model goes before the parameter it was lent.
    ~ModelImportThreads() override
    {
        RunOn(destinationLoop, [this] {
            started.reset();
            released.reset();
            destination.reset();
        });
        RunOn(sourceLoop, [this] {
            source.reset();
            gain.reset();
        });
    }

    // The loops are declared first and so destroyed last, when the pointers below have already
    // been emptied.
    Orvak::System::CMessageLoopThread destinationLoop;
    Orvak::System::CMessageLoopThread sourceLoop;
    std::unique_ptr<CSkinModel> source;
    std::unique_ptr<CCaptureParam> gain;
    std::unique_ptr<CSkinModel> destination;
    std::unique_ptr<OrvakTest::CEventCounter> started;
    std::unique_ptr<OrvakTest::CEventCounter> released;
};
} // namespace

TEST_F(ModelImportThreads, CapturesAcrossThreadsEndInTheSourcesState)
{
    CParamObject* proxy = nullptr;
    RunOn(destinationLoop, [&] {
        destination = std::make_unique<CSkinModel>(nullptr, &destinationLoop, nullptr);
        Orvak::SkinEngine::CSkinModelExposure exposure;
        exposure.AddName("gain");
        EXPECT_TRUE(Orvak::SkinEngine::ImportModelObjectsMT(*destination, *source, &exposure));
        proxy = Orvak::SkinEngine::FindDictionaryObject<CParamObject>(destination->GetObjects(), "gain", false);
        ASSERT_NE(proxy, nullptr);
        started = std::make_unique<OrvakTest::CEventCounter>(proxy->GetCaptureEventProvider());
        released = std::make_unique<OrvakTest::CEventCounter>(proxy->GetReleaseEventProvider());
    });
    // A fatal assertion inside the closure leaves only the closure, so the check is repeated here
    // to stop the test itself.
    ASSERT_NE(proxy, nullptr);

    // The destination is held up while the source is taken and let go twice.
    Orvak::System::CEvent gate(false);
    // Posted without waiting, so the destination stays blocked while the source makes its four
    // changes. The gate is a local captured by reference and must outlive this closure.
    destinationLoop.Post(new CCall([&gate] { gate.Wait(-1); }), true);
    RunOn(sourceLoop, [this] {
        for (int i = 0; i < 2; ++i)
        {
            gain->Capture();
            gain->Release();
        }
    });
    gate.Set();
    // An empty round trip gives notifications queued behind the gate their turn before the
    // counters are read.
    RunOn(destinationLoop, [] {});
    RunOn(destinationLoop, [&] {
        // Two captures may arrive as one start or as none, because the source ended up released.
        // What must hold is that starts and releases balance.
        EXPECT_LE(started->GetCount(), 1);
        EXPECT_EQ(started->GetCount(), released->GetCount());
        EXPECT_FALSE(proxy->IsCaptured());
    });

    // Taken and kept: told once, then reported captured.
    RunOn(sourceLoop, [this] { gain->Capture(); });
    RunOn(destinationLoop, [] {});
    RunOn(destinationLoop, [&] { EXPECT_TRUE(proxy->IsCaptured()); });
    // Lets go again, so the parameter is not left captured at teardown.
    RunOn(sourceLoop, [this] { gain->Release(); });
}
