// The state chunk 'velm' through the group, as the host asks for it.

#include "RTASPlugin/RTASTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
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

// A 'velm' chunk that is no state the instance can apply is answered with the host library's error,
// so that the host can tell its user, and leaves the whole state as it was.
TEST_F(RTASStateChunk, ChunksThatAreNoStateAreRefusedAndChangeNothing)
{
    instance->GetInputAdapters().Get(2).SetValue(7.5f);
    const std::vector<uint8_t> good = Fetch();
    instance->GetInputAdapters().Get(2).SetValue(4.0f);
    const std::string text = Text(good);
    const std::string before = Text(Fetch());

    const auto withText = [](const std::string& body) {
        std::vector<uint8_t> record = ChunkRecord(static_cast<int32_t>(kFicPlugInChunkHeaderSize + body.size() + 1), kState);
        std::memcpy(&record[kFicPlugInChunkHeaderSize], body.c_str(), body.size() + 1);
        return record;
    };
    const auto replaced = [&text](const std::string& from, const std::string& to) {
        std::string changed = text;
        const size_t at = changed.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? changed : changed.replace(at, from.size(), to);
    };
    struct SCase
    {
        const char* what;
        std::vector<uint8_t> record;
    };
    std::vector<SCase> cases;
    cases.push_back({"header only", ChunkRecord(kFicPlugInChunkHeaderSize, kState)});
    cases.push_back({"not XML", withText("<Preset><not closed")});
    std::vector<uint8_t> cut = good;
    AsChunk(cut)->totalSize = static_cast<int32_t>(kFicPlugInChunkHeaderSize + text.size() / 2);
    cases.push_back({"cut in half", cut});
    cases.push_back({"a later version", withText(replaced("<version>2</version>", "<version>99</version>"))});
    cases.push_back({"a value that is not a number", withText(replaced("<param1>7.5</param1>", "<param1>nan</param1>"))});
    cases.push_back({"another document", withText("<GlobalSettings><version>3</version></GlobalSettings>")});
    // Longer than any state: refused before it is parsed, even though it is a sound document.
    std::string padded = text;
    padded.insert(padded.find("<progName>") + 10,
                  std::string(Orvak::Audio::Plugin::CAudioPluginInternalsBase::kMaxStateDocumentSize, 'p'));
    cases.push_back({"longer than a state can be", withText(padded)});
    for (auto& c : cases)
    {
        EXPECT_EQ(group->SetChunk(kMainType, inst, kState, AsChunk(c.record)), -7157) << c.what;
        EXPECT_EQ(Text(Fetch()), before) << c.what;
    }

    // The state under the control chunk's id is the effect layer's to judge, and changes no parameter.
    std::vector<uint8_t> other = good;
    AsChunk(other)->chunkId = static_cast<int32_t>(kControls);
    (void)group->SetChunk(kMainType, inst, kControls, AsChunk(other));
    EXPECT_EQ(instance->GetInputAdapters().Get(2).GetValue(), 4.0f);
}

// A value past its parameter's range is stored at the nearest bound, so the state given out again
// holds what the instance works with.
TEST_F(RTASStateChunk, ValuesPastTheirRangeAreKeptWithinIt)
{
    auto& adapter = instance->GetInputAdapters().Get(2);
    const float max = std::max(adapter.GetInfo().GetMin(), adapter.GetInfo().GetMax());
    const float min = std::min(adapter.GetInfo().GetMin(), adapter.GetInfo().GetMax());
    std::string text = Text(Fetch());
    const size_t at = text.find("<param1>");
    ASSERT_NE(at, std::string::npos) << text;
    for (const auto& [value, expected] : {std::pair<const char*, float>{"1e30", max}, {"-1e30", min}})
    {
        std::string changed = text;
        changed.replace(at + 8, changed.find("</param1>") - at - 8, value);
        std::vector<uint8_t> record = ChunkRecord(static_cast<int32_t>(kFicPlugInChunkHeaderSize + changed.size() + 1), kState);
        std::memcpy(&record[kFicPlugInChunkHeaderSize], changed.c_str(), changed.size() + 1);
        ASSERT_EQ(group->SetChunk(kMainType, inst, kState, AsChunk(record)), 0) << value;
        EXPECT_EQ(adapter.GetValue(), expected) << value;
        EXPECT_EQ(Text(Fetch()).find(value), std::string::npos) << value;
    }
}

// A state that cannot be written as a chunk the instance would take back is not handed out: the size
// is 0 and GetChunk answers the host library's error, the record as the host gave it.
TEST_F(RTASStateChunk, AStateThatCannotBeWrittenIsAnError)
{
    instance->GetInternals().SetProgramName(
        std::string(Orvak::Audio::Plugin::CAudioPluginInternalsBase::kMaxStateDocumentSize, 'p').c_str());
    EXPECT_EQ(Size(), 0);
    std::vector<uint8_t> record = ChunkRecord(1024, kState);
    EXPECT_EQ(group->GetChunk(kMainType, inst, kState, AsChunk(record)), -7157);
    EXPECT_EQ(AsChunk(record)->totalSize, 1024);
    EXPECT_EQ(record[kFicPlugInChunkHeaderSize], 0) << "nothing written";
}

// The document's bound is its text's: a state whose text is as long as the bound goes out, with its
// NUL, and is taken back; one byte longer is not given out.
TEST_F(RTASStateChunk, AStateAtTheDocumentBoundIsWrittenAndTakenBack)
{
    constexpr size_t kBound = Orvak::Audio::Plugin::CAudioPluginInternalsBase::kMaxStateDocumentSize;
    instance->GetInternals().SetProgramName("p");
    const size_t shortest = Text(Fetch()).size();
    const std::string name(kBound - shortest + 1, 'p');
    instance->GetInternals().SetProgramName(name.c_str());
    ASSERT_GT(Size(), 0) << "a state at the bound is given out";
    std::vector<uint8_t> record = Fetch();
    ASSERT_EQ(Text(record).size(), kBound);
    instance->GetInternals().SetProgramName("Other");
    EXPECT_EQ(group->SetChunk(kMainType, inst, kState, AsChunk(record)), 0);
    EXPECT_EQ(instance->GetInternals().GetProgramName(), name);

    instance->GetInternals().SetProgramName((name + "p").c_str());
    EXPECT_EQ(Size(), 0) << "one byte past the bound";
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
