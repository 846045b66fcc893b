/*
 * Exercises the defaults of CProcessGroupInterface, the values it stores for the host, and the
 * request blocks it sends through the host callback. The fixture installs the recorder's callback
 * before a test, and requests the group makes then land in the recorder, where the test decodes
 * them by their position in the list. Host version and callback are read through static getters,
 * so they are shared between groups and the fixture has to take its callback out again. It also
 * compares the count of live handles before and after, which ties a leaked request block to the
 * test that caused it.
 */
#include "PlugInLibrary/CProcessGroupInterface.h"
#include "PlugInLibrary/HostSide/CHostCallbackRecorder.h"
#include "Platform/Carbon/EventManager.h"
#include "Platform/Carbon/MemoryManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using PlugInTest::CHostCallbackRecorder;

// The interface with its defaults; only the pure operation is filled.
class CDefaultGroup : public CProcessGroupInterface
{
public:
    int32_t GetProcessTypeIDs(int32_t, uint32_t*, uint32_t*, uint32_t*) override { return 0; }
};

// A group whose critical section counts its depth, as the real section does.
class CCountingGroup final : public CDefaultGroup
{
public:
    // Both calls answer the depth after the change, so 1 is the first entry and 0 the last exit.
    int32_t EnterCriticalSection() override { return ++depth; }
    int32_t LeaveCriticalSection() override { return --depth; }

    // Open to the test, which sets a starting depth directly instead of entering that many times.
    int32_t depth = 0;
};

class ProcessGroupInterface : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Taken before the test makes its first request, so that TearDown compares against a count
        // without request blocks of its own.
        m_handlesBefore = Platform::Carbon::CountLiveHandles();
        group.SetHostCallback(&CHostCallbackRecorder::Callback);
    }
    void TearDown() override
    {
        // The callback belongs to the class rather than to this group, so one left in place would
        // carry over into the next test.
        group.SetHostCallback(nullptr);
        EXPECT_EQ(Platform::Carbon::CountLiveHandles(), m_handlesBefore) << "every request block is disposed of";
    }

    CDefaultGroup group;
    CHostCallbackRecorder host;

private:
    int m_handlesBefore = 0;
};

TEST_F(ProcessGroupInterface, ConstructionSetsTheDefaults)
{
    // The version is shared, so it is first moved off its default; the 99 below can then come only
    // from constructing another group.
    group.SetHostVersion(0);
    CDefaultGroup fresh;
    EXPECT_EQ(CProcessGroupInterface::GetHostVersion(), 99);
    EXPECT_EQ(fresh.GetSampleRate(), 44100);
    EXPECT_EQ(fresh.GetTimeCodeInfoCode(), 5);
    EXPECT_EQ(fresh.GetTimeCodeInfoValue(), 0);
    EXPECT_EQ(fresh.GetHostContext(), nullptr);
}

TEST_F(ProcessGroupInterface, IsSelectorSupportedLooksAtTheLowSixteenBits)
{
    // The boundary cases fit a signed 16-bit reading from -6 to 173: 0xFFFA is -6 and passes,
    // 0xFFF9 is -7 and fails. The upper half is ignored: 0x12340005 counts as 5, and 0x000100AE as
    // 174, one past the end.
    const struct
    {
        uint32_t selector;
        bool supported;
    } cases[] = {{0, true},      {173, true},        {174, false},       {0xFFF9, false},
                 {0xFFFA, true}, {0xFFFF, true},     {0x12340005, true}, {0x000100AE, false}};
    for (const auto& c : cases)
        EXPECT_EQ(group.IsSelectorSupported(c.selector), c.supported) << std::hex << c.selector;
}

TEST_F(ProcessGroupInterface, GetNameCutsOtherToTheMaximum)
{
    // A maximum of 3 cuts the name to "Oth", 31 leaves all five letters, and zero or a negative
    // maximum gives an empty name rather than a huge length.
    const struct
    {
        int32_t maxLength;
        const char* expected;
    } cases[] = {{3, "Oth"}, {5, "Other"}, {31, "Other"}, {0, ""}, {-4, ""}};
    for (const auto& c : cases)
    {
        // Filled with marks and without a terminator, so the result has to be read by the length
        // byte in front.
        char name[8] = {'#', '#', '#', '#', '#', '#', '#', '#'};
        EXPECT_EQ(group.GetName(c.maxLength, name), 0);
        // The cast keeps a length byte above 127 from turning into a negative length.
        EXPECT_EQ(std::string(name + 1, static_cast<unsigned char>(name[0])), c.expected);
    }
}

TEST_F(ProcessGroupInterface, StemFormatsAnswerNone)
{
    // Three different start values, so a slot that was left alone would show.
    SFicPlugInStemFormats formats{{1, 2, 3}};
    EXPECT_EQ(group.GetStemFormats(1, 1, &formats), -7110);
    EXPECT_EQ(formats.formats[0], -100);
    EXPECT_EQ(formats.formats[1], -100);
    EXPECT_EQ(formats.formats[2], -100);
}

TEST_F(ProcessGroupInterface, HostRequest136AnswersKey21)
{
    // For key 21 the third argument decides: 1 sets the first result to 1 and the second to 27,
    // while 0 clears the first and leaves the second at 9. Another key, here 20, clears the first
    // even with a 5 there.
    int32_t first = 9;
    uint32_t second = 9;
    EXPECT_EQ(group.HostRequest136(21, &first, 1, &second), 0);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 27u);

    first = 9;
    second = 9;
    EXPECT_EQ(group.HostRequest136(21, &first, 0, &second), 0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 9u);

    first = 9;
    EXPECT_EQ(group.HostRequest136(20, &first, 5, &second), 0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 9u);
}

TEST_F(ProcessGroupInterface, DefaultsClearOrWriteTheirResults)
{
    // Results start at a value other than the expected one, so a default that wrote nothing would
    // fail here.
    int16_t count = 7;
    EXPECT_EQ(group.GetNumInputChannels(1, 1, &count), 0);
    EXPECT_EQ(count, 0);
    uint8_t flag = 0;
    EXPECT_EQ(group.HostRequest28(1, 1, 0, &flag), 0);
    EXPECT_EQ(flag, 1);
    int32_t continuous = 0;
    EXPECT_EQ(group.IsControlContinuous(1, 1, 1, &continuous), 0);
    EXPECT_EQ(continuous, 1);
    uint8_t equal = 1;
    EXPECT_EQ(group.CompareChunk(1, 1, nullptr, &equal), -9007);
    EXPECT_EQ(equal, 0);
    int16_t low = 3;
    int16_t high = 4;
    EXPECT_EQ(group.GetControlHighlight(1, 1, 1, &low, &high), 0);
    EXPECT_EQ(low + high, 0);
    char name[4] = {3, 'a', 'b', 'c'};
    EXPECT_EQ(group.GetProcessTypeName(1, 1, name), 0);
    EXPECT_EQ(name[0], 0);
    // The room passed is 0, so even this one slot must keep its 5.
    int32_t values[1] = {5};
    EXPECT_EQ(group.GetMeterValues(1, 1, 0, values), 0);
    EXPECT_EQ(values[0], 5) << "no room for a value";
    // A null result is skipped, not written through.
    EXPECT_EQ(group.GetNumInputChannels(1, 1, nullptr), 0);
    EXPECT_EQ(group.GetLatency(1, 1, static_cast<int32_t*>(nullptr)), 0);
}

TEST_F(ProcessGroupInterface, DefaultAnswers)
{
    EXPECT_EQ(group.SpareOperation1(), 1);
    EXPECT_EQ(group.SpareOperation6(), -7102);
    EXPECT_EQ(group.SpareOperation8(), -7000);
    EXPECT_EQ(group.FindCompatibleType(nullptr, 1, 1), -7055);
    EXPECT_EQ(group.FindCompatibleTypeForStems(nullptr, 1, 2, 3, 4, 5), -7055);
    EXPECT_EQ(group.HostRequest156(1, 1, 1, 1, 1, nullptr), -7304);
    EXPECT_EQ(group.HostRequest173(1, 1), -7000);
    EXPECT_EQ(group.GetStreamFormat(1, 1, 1, 1, nullptr), -7000);
    EXPECT_EQ(group.HostRequest73(1, 1, 1), nullptr);
    EXPECT_EQ(group.HostRequest74(1, 1, 1), nullptr);
    EXPECT_EQ(group.SetHostCallback(&CHostCallbackRecorder::Callback), &CHostCallbackRecorder::Callback);
}

TEST_F(ProcessGroupInterface, StoresWhatTheHostSets)
{
    EXPECT_EQ(group.SetSampleRate(96000), 0);
    EXPECT_EQ(group.GetSampleRate(), 96000);
    SFicTimeCodeInfo info{};
    info.code = -3;
    info.value = 123456;
    EXPECT_EQ(group.SetTimeCodeInfo(&info), 0);
    EXPECT_EQ(group.GetTimeCodeInfoCode(), -3);
    EXPECT_EQ(group.GetTimeCodeInfoValue(), 123456);
    // Just its address matters: the context goes in and comes back as a pointer.
    int context = 0;
    EXPECT_EQ(group.SetHostContext(&context), 0);
    EXPECT_EQ(group.GetHostContext(), &context);
    EXPECT_EQ(CProcessGroupInterface::GetHostCallback(), &CHostCallbackRecorder::Callback);
}

TEST_F(ProcessGroupInterface, YieldToHostReleasesTheSectionAroundTheEventCheck)
{
    CCountingGroup counting;
    std::vector<int32_t> depthsAtEventCheck;
    // The observer holds references to two locals, so it has to be removed before this test
    // returns. Recording the depth at each check also shows that one yield makes exactly one
    // check.
    Platform::Carbon::SetEventAvailObserver([&](EventMask mask) {
        EXPECT_EQ(mask, 0);
        depthsAtEventCheck.push_back(counting.depth);
    });
    for (int32_t depth : {2, 1, 0})
    {
        depthsAtEventCheck.clear();
        // From depth 2 the yield has to leave twice, check at 0 and enter twice again; from 0 it
        // must neither leave nor enter on balance.
        counting.depth = depth;
        counting.YieldToHost();
        EXPECT_EQ(depthsAtEventCheck, std::vector<int32_t>{0}) << "from depth " << depth;
        EXPECT_EQ(counting.depth, depth);
    }
    Platform::Carbon::SetEventAvailObserver({});
}

TEST_F(ProcessGroupInterface, RequestsWithoutCallbackOrMemory)
{
    group.SetHostCallback(nullptr);
    // Non-zero start values, so that clearing them is visible although the request fails.
    PIPointerWord dsp = 5;
    PIPointerWord value = 6;
    EXPECT_EQ(group.HostCallbackRequest10(&dsp, &value, 1, 2, 3, 4), -7175);
    EXPECT_EQ(dsp, 0) << "results are cleared first";
    EXPECT_EQ(value, 0);
    EXPECT_EQ(group.HostCallbackRequest11(1, 2), -7175);
    EXPECT_EQ(group.HostDSPRequest3(3, nullptr), -7175);

    group.SetHostCallback(&CHostCallbackRecorder::Callback);
    // Fails a single allocation, so it is armed again before the second request.
    Platform::Carbon::FailNextNewHandles(1);
    EXPECT_EQ(group.HostCallbackRequest12(1, 2, 3, 4), -7176);
    Platform::Carbon::FailNextNewHandles(1);
    EXPECT_EQ(group.HostDSPRequest1(1, 2, 3), -7176);
    // A request without memory for its block must stop before the callback, so the recorder has
    // seen nothing.
    EXPECT_TRUE(host.GetRequests().empty());
}

TEST_F(ProcessGroupInterface, Request10CarriesTheResultsAndTheContext)
{
    int context = 0;
    group.SetHostContext(&context);
    PIPointerWord dsp = 0;
    PIPointerWord value = 0;
    // Plays the host while the request is under way: the block is a handle, so one dereference
    // gives the record's bytes. Writing through the two result pointers reaches the caller's own
    // variables.
    host.SetAction(kPIHostRequest10, [](char** block) {
        SPIRequest10Record record;
        std::memcpy(&record, *block, sizeof record);
        *record.result1 = reinterpret_cast<PIPointerWord>(&record);
        *record.result2 = 77;
        return int16_t{-7090};
    });
    // The host's answer comes back unchanged, and an error code does not undo the results already
    // written.
    EXPECT_EQ(group.HostCallbackRequest10(&dsp, &value, 1, 2, 3, 4), -7090);
    ASSERT_EQ(host.GetRequests().size(), 1u);
    const auto& request = host.GetRequests()[0];
    EXPECT_EQ(request.code, kPIHostRequest10);
    EXPECT_FALSE(request.hadComponent);
    EXPECT_TRUE(request.blockLocked);
    EXPECT_TRUE(request.blockMovedHigh);
    const auto record = host.Decode<SPIRequest10Record>(0);
    EXPECT_EQ(record.result1, &dsp);
    EXPECT_EQ(record.result2, &value);
    EXPECT_EQ(record.hostContext, &context);
    // The engine does not share its hardware, so the four words travel cleared.
    EXPECT_EQ(record.a | record.b | record.c | record.d, 0);
    // The action stored the address of its own local, which is gone by now, so the word is
    // compared with zero and not followed.
    EXPECT_NE(dsp, 0);
    EXPECT_EQ(value, 77);
}

TEST_F(ProcessGroupInterface, RequestRecordsFollowTheHostLayout)
{
    int context = 0;
    group.SetHostContext(&context);
    int32_t driverAnswer = 0;
    host.SetAnswer(kPIHostRequest14, -5);
    // The arguments spell out the request code and the position, so 192 is the second word of
    // request 19 and a word in the wrong field is easy to recognise.
    EXPECT_EQ(group.HostCallbackRequest11(11, 12), 0);
    EXPECT_EQ(group.HostCallbackRequest12(21, 22, 23, 24), 0);
    EXPECT_EQ(group.HostCallbackRequest14(41, 42), -5);
    EXPECT_EQ(group.HostDSPRequest1(191, 192, 193), 0);
    EXPECT_EQ(group.HostDSPRequest2(201, 202), 0);
    EXPECT_EQ(group.HostDSPRequest3(61120, &driverAnswer), 0);

    const auto& requests = host.GetRequests();
    ASSERT_EQ(requests.size(), 6u);
    // The three DSP requests travel under the codes 19, 20 and 15, in the order they were made
    // above.
    const int16_t codes[] = {11, 12, 14, 19, 20, 15};
    for (size_t i = 0; i < requests.size(); ++i)
    {
        EXPECT_EQ(requests[i].code, codes[i]);
        EXPECT_TRUE(requests[i].blockLocked);
        // Of these six just request 15 has its block moved high; all six are locked while the host
        // reads them.
        EXPECT_EQ(requests[i].blockMovedHigh, codes[i] == 15) << codes[i];
    }
    const auto r11 = host.Decode<SPIRequest11Record>(0);
    EXPECT_EQ(r11.a, 11);
    EXPECT_EQ(r11.b, 12);
    EXPECT_EQ(r11.hostContext, &context);
    const auto r12 = host.Decode<SPIRequest12Record>(1);
    EXPECT_EQ(r12.a + r12.b + r12.c + r12.d, 21 + 22 + 23 + 24);
    EXPECT_EQ(r12.d, 24);
    const auto r14 = host.Decode<SPIRequest14Record>(2);
    EXPECT_EQ(r14.a, 41);
    EXPECT_EQ(r14.b, 42);
    // Combining the words with OR gives 0 only if both are 0.
    EXPECT_EQ(r14.zero1 | r14.zero2, 0);
    const auto r19 = host.Decode<SPIRequest19Record>(3);
    EXPECT_EQ(r19.a, 191);
    EXPECT_EQ(r19.b, 192);
    EXPECT_EQ(r19.c, 193);
    EXPECT_EQ(r19.zero, 0);
    const auto r20 = host.Decode<SPIRequest20Record>(4);
    EXPECT_EQ(r20.a, 201);
    EXPECT_EQ(r20.b, 202);
    EXPECT_EQ(r20.zero1 | r20.zero2, 0);
    const auto r15 = host.Decode<SPIRequest15Record>(5);
    EXPECT_EQ(r15.driverType, 61120);
    EXPECT_EQ(r15.result, &driverAnswer);
    // The padding between the driver type and the pointer reaches the host cleared, not unwritten.
    for (size_t i = sizeof r15.driverType; i < offsetof(SPIRequest15Record, result); ++i)
        EXPECT_EQ(requests[5].record[i], 0) << i;
}
} // namespace
