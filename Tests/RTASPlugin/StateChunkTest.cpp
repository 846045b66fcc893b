// The state chunk 'velm' through the group, as the host asks for it.

#include "RTASPlugin/RTASTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace
{
using OrvakExt::RTASPlugin::CRTASEffectProcess;
using RTASTest::CTestInstance;
using RTASTest::kMainType;

constexpr uint32_t kState = CRTASEffectProcess::kStateChunkID;
constexpr uint32_t kControls = 0x656C636B; // 'elck'

class RTASStateChunk : public RTASTest::HostFixture
{
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        instance = &Create();
        inst = 1;
    }

    int32_t Size()
    {
        int32_t size = -1;
        EXPECT_EQ(group->GetChunkSize(kMainType, inst, kState, &size), 0);
        return size;
    }
    // Measures, then fetches into a record of the measured size.
    std::vector<uint8_t> Fetch()
    {
        std::vector<uint8_t> record = ChunkRecord(Size(), kState);
        EXPECT_EQ(group->GetChunk(kMainType, inst, kState, AsChunk(record)), 0);
        return record;
    }
    static std::string Text(const std::vector<uint8_t>& record)
    {
        return std::string(reinterpret_cast<const char*>(record.data()) + kFicPlugInChunkHeaderSize);
    }
    bool Equal(std::vector<uint8_t>& record)
    {
        uint8_t equal = 7;
        EXPECT_EQ(group->CompareChunk(kMainType, inst, AsChunk(record), &equal), 0);
        return equal == 1;
    }

    CTestInstance* instance = nullptr;
    int32_t inst = 0;
};

TEST_F(RTASStateChunk, TheInstanceListsItsStateChunk)
{
    unsigned char name[64] = {};
    EXPECT_EQ(group->GetChunkName(kMainType, inst, kState, name), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name) + 1, name[0]), CRTASEffectProcess::kStateChunkName);
}

TEST_F(RTASStateChunk, TheRecordHoldsTheHeaderTheTextAndItsNul)
{
    const std::vector<uint8_t> record = Fetch();
    const SFicPlugInChunk* chunk = reinterpret_cast<const SFicPlugInChunk*>(record.data());
    const std::string text = Text(record);
    EXPECT_EQ(chunk->totalSize, static_cast<int32_t>(text.size()) + 57);
    EXPECT_EQ(record.size(), text.size() + 57) << "the text fills the record, its NUL last";
    EXPECT_EQ(record.back(), 0);
    EXPECT_EQ(chunk->chunkId, static_cast<int32_t>(kState));
    EXPECT_EQ(chunk->productId, static_cast<int32_t>(RTASTest::kProduct));
    EXPECT_EQ(chunk->version, 1);
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"", 0), 0u) << text;
    EXPECT_NE(text.find("<Preset"), std::string::npos);
}

TEST_F(RTASStateChunk, TheTextMeasuredIsTheTextWrittenEvenAfterAChange)
{
    const int32_t size = Size();
    // A longer program name after the measurement: the record keeps its size and the measured text.
    instance->GetInternals().SetProgramName(std::string(300, 'p').c_str());
    auto heap = std::make_unique<uint8_t[]>(static_cast<size_t>(size));
    std::vector<uint8_t> header = ChunkRecord(kFicPlugInChunkHeaderSize, kState);
    std::memcpy(heap.get(), header.data(), header.size());
    reinterpret_cast<SFicPlugInChunk*>(heap.get())->totalSize = size;
    EXPECT_EQ(group->GetChunk(kMainType, inst, kState, reinterpret_cast<SFicPlugInChunk*>(heap.get())), 0);
    EXPECT_EQ(reinterpret_cast<SFicPlugInChunk*>(heap.get())->totalSize, size);
    EXPECT_EQ(heap[static_cast<size_t>(size) - 1], 0);

    // Without a measurement the text is made anew, and refused when the record is too small for it.
    std::vector<uint8_t> small = ChunkRecord(size, kState);
    EXPECT_EQ(group->GetChunk(kMainType, inst, kState, AsChunk(small)), -7157);
    EXPECT_EQ(AsChunk(small)->totalSize, size);
    EXPECT_EQ(small[kFicPlugInChunkHeaderSize], 0) << "nothing written";
    EXPECT_GT(Size(), size + 290);
}

TEST_F(RTASStateChunk, ARestoredStateBringsTheParametersBack)
{
    instance->GetInputAdapters().Get(2).SetValue(7.5f);
    instance->GetInternals().SetProgramName("Wide mix");
    std::vector<uint8_t> record = Fetch();
    instance->GetInputAdapters().Get(2).SetValue(1.0f);
    instance->GetInternals().SetProgramName("Other");
    EXPECT_EQ(group->SetChunk(kMainType, inst, kState, AsChunk(record)), 0);
    EXPECT_EQ(instance->GetInputAdapters().Get(2).GetValue(), 7.5f);
    EXPECT_STREQ(instance->GetInternals().GetProgramName(), "Wide mix");
}

TEST_F(RTASStateChunk, ChunksThatAreNoStateChangeNothing)
{
    instance->GetInputAdapters().Get(2).SetValue(7.5f);
    const std::vector<uint8_t> good = Fetch();
    instance->GetInputAdapters().Get(2).SetValue(4.0f);
    const std::string text = Text(good);

    struct SCase
    {
        const char* what;
        std::vector<uint8_t> record;
        uint32_t id;
    };
    std::vector<SCase> cases;
    cases.push_back({"header only", ChunkRecord(kFicPlugInChunkHeaderSize, kState), kState});
    std::vector<uint8_t> garbage = ChunkRecord(80, kState);
    std::memcpy(&garbage[kFicPlugInChunkHeaderSize], "<Preset><not closed", 19);
    cases.push_back({"not XML", garbage, kState});
    std::vector<uint8_t> cut = good;
    AsChunk(cut)->totalSize = static_cast<int32_t>(kFicPlugInChunkHeaderSize + text.size() / 2);
    cases.push_back({"cut in half", cut, kState});
    std::vector<uint8_t> other = good;
    AsChunk(other)->chunkId = static_cast<int32_t>(kControls);
    cases.push_back({"the state under the control chunk's id", other, kControls});
    for (auto& c : cases)
    {
        (void)group->SetChunk(kMainType, inst, c.id, AsChunk(c.record));
        EXPECT_EQ(instance->GetInputAdapters().Get(2).GetValue(), 4.0f) << c.what;
    }
}

TEST_F(RTASStateChunk, ComparesEqualOnlyToTheCurrentStateWithItsNul)
{
    std::vector<uint8_t> record = Fetch();
    EXPECT_TRUE(Equal(record));

    std::vector<uint8_t> withoutNul(record.begin(), record.end() - 1);
    AsChunk(withoutNul)->totalSize -= 1;
    EXPECT_FALSE(Equal(withoutNul));
    std::vector<uint8_t> header(record.begin(), record.begin() + kFicPlugInChunkHeaderSize);
    AsChunk(header)->totalSize = kFicPlugInChunkHeaderSize;
    EXPECT_FALSE(Equal(header));

    instance->GetInputAdapters().Get(1).SetValue(9.0f);
    EXPECT_FALSE(Equal(record));
    // Another chunk of this instance is the effect layer's to compare.
    std::vector<uint8_t> other = ChunkRecord(kFicPlugInChunkHeaderSize, 0x61626364);
    EXPECT_TRUE(Equal(other));
}
} // namespace

namespace
{
// The audio thread renders while the main thread changes controls and saves the state: everything
// the two share is atomic or guarded, which the thread sanitizer checks.
TEST_F(RTASStateChunk, TheMainThreadSavesWhileTheAudioThreadRenders)
{
    std::atomic<bool> stop{false};
    std::thread audio([this, &stop] {
        std::vector<float> left(256, 0.25f);
        std::vector<float> right(256, -0.25f);
        while (!stop.load())
            RenderBlock(*instance, left.data(), right.data(), 256);
    });
    for (int i = 0; i < 20; ++i)
    {
        EXPECT_EQ(instance->UpdateControlValue(1 + i % 4, i % 2 == 0 ? INT32_MAX : INT32_MIN), 0);
        const std::vector<uint8_t> record = Fetch();
        EXPECT_EQ(record.back(), 0);
    }
    stop.store(true);
    audio.join();
}
} // namespace
