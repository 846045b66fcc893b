/*
 * Covers loading a model from an XML file and importing one model's exposed objects into another.
 * A plain import shares the source's objects, while the multithreaded one places proxies that hear
 * of changes through the destination's thread. Fake thread invokers hold queued work until the
 * test runs it, so the proxy's behaviour can be checked step by step on a single thread.
 */
#include "Orvak/DataModel/Objects/CCaptureString.h"
#include "Orvak/SkinEngine/Model/CSkinModel.h"
#include "Orvak/SkinEngine/Model/CSkinModelExposure.h"
#include "Orvak/SkinEngine/Model/FindDictionaryObject.h"
#include "Orvak/SkinEngine/Model/ModelLoading.h"

#include "SkinEngine/Model/SkinModelTestSupport.h"
#include "SkinEngine/Parser/SkinParserTestSupport.h"
#include "Support/EventCounter.h"
#include "Support/FakeThreadInvoker.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using Orvak::DataModel::Objects::CCaptureParam;
using Orvak::DataModel::Objects::CCaptureString;
using Orvak::SkinEngine::CConstParamObject;
using Orvak::SkinEngine::CParamObject;
using Orvak::SkinEngine::CSkinModel;
using Orvak::SkinEngine::CSkinModelExposure;
using Orvak::SkinEngine::FindDictionaryObject;

namespace
{

class ModelImport : public ::testing::Test
{
protected:
    ModelImport()
    {
        EXPECT_TRUE(source.AddParam("gain", &gain, 1, false));
        EXPECT_TRUE(source.AddParam("meter", static_cast<CConstParamObject*>(&meter), 1, false));
        EXPECT_TRUE(source.AddString("label", &label, 1, false));
        // Registered but left out of the exposing loop below, so it must not turn up in any
        // import.
        EXPECT_TRUE(source.AddParam("hidden", &hidden, 1, false));
        for (const char* id : {"gain", "meter", "label"})
            EXPECT_TRUE(source.ExposeObject(id));
    }

    // The parameters, strings and fake threads come before the models that use them, so they are
    // destroyed after them; the destination goes before the source.
    CCaptureParam gain;
    CCaptureParam meter;
    CCaptureParam hidden;
    CCaptureString label;
    OrvakTest::CFakeThreadInvoker sourceThread;
    OrvakTest::CFakeThreadInvoker destinationThread;
    CSkinModel source{nullptr, &sourceThread, nullptr};
    Orvak::CoreUtilities::CMemMessageLog log;
    CSkinModel destination{nullptr, &destinationThread, &log};
};
} // namespace

TEST(LoadModelFile, ReportsAFailedPreParse)
{
    Orvak::SkinEngine::Testing::CTempFolder folder;
    Orvak::CoreUtilities::CMemMessageLog log;
    CSkinModel model(nullptr, nullptr, nullptr);
    const std::string good = folder.Write("good.xml", R"(<MODEL id="m"><PARAM id="p" persistent="true"/></MODEL>)");
    EXPECT_TRUE(Orvak::SkinEngine::LoadModelFile(good.c_str(), model, &log));
    EXPECT_NE(model.GetObjects().FindObject("p"), nullptr);

    // The formula has two brackets that are never closed, which makes the load fail.
    const std::string bad = folder.Write("bad.xml", R"(<MODEL><FORMULA_PARAM id="f" formula="(("/></MODEL>)");
    EXPECT_FALSE(Orvak::SkinEngine::LoadModelFile(bad.c_str(), model, &log));
    // Only the last message is compared, so messages logged before it do not matter.
    EXPECT_EQ(OrvakTest::MessagesOf(log).back(), "0:Fatal error: model parsing failed");
}

TEST_F(ModelImport, EntriesArriveUnderTheSourcesName)
{
    // The source has no name yet, so the ids arrive unchanged.
    CSkinModel unnamed(nullptr, nullptr, nullptr);
    EXPECT_TRUE(Orvak::SkinEngine::ImportModelObjects(unnamed, source, nullptr));
    EXPECT_EQ(OrvakTest::IdsOf(unnamed.GetObjects()), (std::set<std::string>{"gain", "meter", "label"}));

    // From here each id gets the source's name and a dot in front: "gain" becomes "dsp.gain".
    source.SetName("dsp");
    EXPECT_TRUE(Orvak::SkinEngine::ImportModelObjects(destination, source, nullptr));
    EXPECT_EQ(OrvakTest::IdsOf(destination.GetObjects()), (std::set<std::string>{"dsp.gain", "dsp.meter", "dsp.label"}));
    // A plain import hands over the very same object, unlike the proxies of the multithreaded
    // import.
    EXPECT_EQ(FindDictionaryObject<CParamObject>(destination.GetObjects(), "dsp.gain", false), &gain);

    // The three ids are already taken, so importing again logs one failure for each and leaves the
    // dictionary at three entries.
    EXPECT_FALSE(Orvak::SkinEngine::ImportModelObjects(destination, source, nullptr));
    EXPECT_EQ(log.GetMessagesCount(0), 3);
    EXPECT_EQ(OrvakTest::IdsOf(destination.GetObjects()).size(), 3u);

    // The source knows its object as "gain" while the destination holds "dsp.gain", so nothing
    // matches and nothing is removed.
    Orvak::SkinEngine::RemoveModelObjects(destination, source);
    EXPECT_EQ(OrvakTest::IdsOf(destination.GetObjects()).size(), 3u) << "other identifiers than the source's";
}

TEST_F(ModelImport, AnExposureChoosesWhatIsImported)
{
    CSkinModelExposure exposure;
    // The source has no entry called "gain.x_info". Asking for such a part brings in the object it
    // belongs to, "gain".
    exposure.AddName("gain.x_info");
    EXPECT_TRUE(Orvak::SkinEngine::ImportModelObjects(destination, source, &exposure));
    EXPECT_EQ(OrvakTest::IdsOf(destination.GetObjects()), std::set<std::string>{"gain"});

    // The same under the source's name.
    source.SetName("dsp");
    CSkinModelExposure named;
    // The exposure has to spell the name with the source's prefix, just as the entry will appear
    // in the importing model.
    named.AddName("dsp.gain.x_info");
    CSkinModel other(nullptr, nullptr, nullptr);
    EXPECT_TRUE(Orvak::SkinEngine::ImportModelObjects(other, source, &named));
    EXPECT_EQ(OrvakTest::IdsOf(other.GetObjects()), std::set<std::string>{"dsp.gain"});
    source.SetName("");

    CSkinModel copy(nullptr, nullptr, nullptr);
    EXPECT_TRUE(Orvak::SkinEngine::ImportModelObjects(copy, source, nullptr));
    // Here both models use the same ids, so the removal takes out the three imported entries.
    Orvak::SkinEngine::RemoveModelObjects(copy, source);
    EXPECT_TRUE(OrvakTest::IdsOf(copy.GetObjects()).empty());
}

TEST_F(ModelImport, ProxiesStandForObjectsOfAnotherThread)
{
    CSkinModelExposure exposure;
    exposure.AddName("gain");
    exposure.AddName("meter");
    EXPECT_TRUE(Orvak::SkinEngine::ImportModelObjectsMT(destination, source, &exposure));
    EXPECT_EQ(OrvakTest::IdsOf(destination.GetObjects()), (std::set<std::string>{"gain", "meter"})) << "label not asked for";
    auto* proxy = FindDictionaryObject<CParamObject>(destination.GetObjects(), "gain", false);
    ASSERT_NE(proxy, nullptr);
    EXPECT_NE(proxy, static_cast<CParamObject*>(&gain));
    ASSERT_NE(FindDictionaryObject<CConstParamObject>(destination.GetObjects(), "meter", false), nullptr);
    // "meter" was registered read-only, and its proxy offers no writable side either.
    EXPECT_EQ(FindDictionaryObject<CParamObject>(destination.GetObjects(), "meter", false), nullptr);

    {
        // The counters live in their own block so that they are gone before the destination, and
        // the proxy with it, is reset below.
        OrvakTest::CEventCounter started(proxy->GetCaptureEventProvider());
        OrvakTest::CEventCounter released(proxy->GetReleaseEventProvider());
        gain.Capture();
        gain.Release();
        gain.Capture();
        gain.Release();
        // Both capture and release pairs happened before this call, so the proxy learns of them in
        // one go. It may report one start or none, provided the releases match and it ends up not
        // captured.
        destinationThread.RunQueued();
        EXPECT_LE(started.GetCount(), 1);
        EXPECT_LE(released.GetCount(), 1);
        EXPECT_EQ(started.GetCount(), released.GetCount());
        EXPECT_FALSE(proxy->IsCaptured());
        gain.Capture();
        // This time the source is still captured when the queue runs, so the proxy has to say so.
        destinationThread.RunQueued();
        EXPECT_TRUE(proxy->IsCaptured());
        gain.Release();
        destinationThread.RunQueued();
    }

    CSkinModelExposure strings;
    // Strings pass through the same import, and only the one named is taken.
    strings.AddName("label");
    CSkinModel other(nullptr, &destinationThread, nullptr);
    EXPECT_TRUE(Orvak::SkinEngine::ImportModelObjectsMT(other, source, &strings));
    EXPECT_EQ(OrvakTest::IdsOf(other.GetObjects()), std::set<std::string>{"label"});
    // The importing models are emptied first and both queues run afterwards, so work queued by the
    // resets is carried out while the threads, models and parameters still exist.
    other.Reset();
    destination.Reset();
    sourceThread.RunQueued();
    destinationThread.RunQueued();
}
