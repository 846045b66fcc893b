/*
 * Each test puts a DSP host class on a simulated card and checks what reaches the chip or the DSI
 * framework. A CDSPCardBench is built for a card type and register layout, with a third argument
 * of true where access goes through the DSI, and the object is then attached to bench.dsp. Answers
 * are queued on the chip or given by handlers, and the recorded events and calls are compared in
 * order. Recorded calls, debug messages and events pile up, so tests drain them before the step
 * they measure.
 */
#include "PlugInLibrary/C321ChipDSP.h"
#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/COnyxChipDSP.h"
#include "PlugInLibrary/CProcessDSP.h"
#include "PlugInLibrary/DSPCardAccess.h"
#include "PlugInLibrary/DSPHostCodeRoutines.h"
#include "PlugInLibrary/HostSide/CSimulatedDSPChip.h"
#include "PlugInLibrary/HostSide/FourCharCode.h"
#include "Platform/Carbon/Debugger.h"
#include "Platform/Carbon/EventManager.h"
#include "Platform/Carbon/MemoryManager.h"
#include "Platform/Carbon/ResourceManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
using PlugInTest::CDSPCardBench;
using PlugInTest::CSimulatedDSPChip;
using Layout = CSimulatedDSPChip::ELayout;
using Event = CSimulatedDSPChip::SEvent;

// Events caused by attaching are thrown away, so a later TakeEvents shows just what the test
// itself did. Callers declare the bench first, so the object, which works on bench.dsp, is
// destroyed before it.
template <typename Object>
std::unique_ptr<Object> AttachedTo(CDSPCardBench& bench)
{
    auto object = std::make_unique<Object>();
    object->Attach(bench.dsp);
    bench.chip.TakeEvents();
    return object;
}

std::vector<std::string> CallNames(const Platform::HostInterface::CStandInFramework& framework)
{
    std::vector<std::string> names;
    for (const auto& call : framework.GetCalls())
        names.push_back(call.name);
    return names;
}
} // namespace

TEST(DSPCardWords, ReadWordsAreSignExtendedFrom24Bits)
{
    const struct
    {
        int32_t chipWord;
        int32_t expected;
    } cases[] = {
        {0x800000, -8388608},
        {0x7FFFFF, 8388607},
        {0xFFFFFF, -1},
        {0x000001, 1},
        // Bits above the 24 the chip holds do not leak into the word.
        {0x12800000, -8388608},
    };
    for (const Layout layout : {Layout::HostPort, Layout::Onyx})
    {
        // The card type has to match the layout: 18 goes with the host port registers, 21 with the
        // Onyx ones.
        CDSPCardBench bench(layout == Layout::HostPort ? 18 : 21, layout);
        // The second branch is converted explicitly because a conditional needs one common type
        // for both branches.
        std::unique_ptr<CProcessDSP> object =
            layout == Layout::HostPort ? AttachedTo<CProcessDSP>(bench) : std::unique_ptr<CProcessDSP>(AttachedTo<COnyxChipDSP>(bench));
        for (const auto& c : cases)
        {
            // One word is queued and one read per case, so no case leaves anything behind for the
            // next.
            bench.chip.QueueReads({c.chipWord});
            EXPECT_EQ(object->ReadWord(), c.expected) << std::hex << c.chipWord << (layout == Layout::Onyx ? " onyx" : "");
        }
    }
    // The answer without a DSP equals the one for a chip word of 0xFFFFFF, so a caller can't tell
    // the two apart by value.
    EXPECT_EQ(CProcessDSP().ReadWord(), -1) << "without a DSP";
    EXPECT_EQ(COnyxChipDSP().ReadWord(), -1) << "without a DSP";
}

// For vector 1, the host port chips send vector + base + 128: 1 + 18 + 128 = 0x93 on card 18, and
// 187 with base 58 on card 30. The Onyx kind sends (vector + base) * 2 + 1: (1 + 58) * 2 + 1 =
// 119, and 151 matches a base of 74.
TEST(DSPCardWords, HostCommandsCarryTheVectorBaseOfEachChip)
{
    const struct
    {
        int16_t cardType;
        Layout layout;
        std::function<std::unique_ptr<CDSP>()> make;
        bool wait;
        int32_t command;
    } cases[] = {
        {18, Layout::HostPort, [] { return std::make_unique<CProcessDSP>(); }, true, 0x93},
        {18, Layout::HostPort, [] { return std::make_unique<CProcessDSP>(); }, false, 0x93},
        {30, Layout::HostPort, [] { return std::make_unique<C321ChipDSP>(); }, true, 1 + 58 + 128},
        {21, Layout::Onyx, [] { return std::make_unique<COnyxChipDSP>(); }, false, 119},
        {21, Layout::Onyx, [] { return std::make_unique<COnyxChipDSP>(); }, true, 119},
        {26, Layout::Onyx, [] { return std::make_unique<CPrestoChipDSP>(); }, false, 151},
    };
    for (const auto& c : cases)
    {
        CDSPCardBench bench(c.cardType, c.layout);
        std::unique_ptr<CDSP> object = c.make();
        object->Attach(bench.dsp);
        // Waiting or not must make no difference to the command the chip receives, so both forms
        // are held to the same table.
        c.wait ? object->SendHostCommand(1) : object->SendHostCommandNoWait(1);
        EXPECT_EQ(bench.chip.TakeEvents(), (std::vector<Event>{{'c', c.command}})) << c.command;
        EXPECT_GT(bench.chip.CountPacingReads(), 0) << "every access is paced";
    }
    CProcessDSP unattached;
    EXPECT_EQ(unattached.SendHostCommand(1), 0) << "nothing to send to";
}

TEST(DSPCardWords, AStuckPortIsGivenUpOnAndTheAccessStillMade)
{
    CDSPCardBench bench(18, Layout::HostPort);
    auto object = AttachedTo<CProcessDSP>(bench);
    // The port is made stuck only after attaching, so attaching itself runs against a responsive
    // chip.
    bench.chip.SetStuck(true);
    object->WriteWord(0x123456);
    // The exact count pins the limit on polling: a wait without one would hang here, since the
    // status never changes.
    EXPECT_EQ(bench.chip.CountStatusReads(), 1000001);
    EXPECT_EQ(bench.chip.TakeEvents(), (std::vector<Event>{{'w', 0x123456}}));
}

TEST(DSPCardWords, OnyxWaitsThirtyTicksAtMost)
{
    // WaitStatus has three answers in this test: -7201 with no DSP, 0 once the status is ready,
    // and -7218 when time runs out.
    EXPECT_EQ(COnyxChipDSP().WaitStatus(1), -7201) << "without a DSP";
    CDSPCardBench bench(21, Layout::Onyx);
    auto object = AttachedTo<COnyxChipDSP>(bench);
    EXPECT_EQ(object->WaitStatus(4), 0);
    bench.chip.SetStuck(true);
    // Each status read moves the simulated clock by one tick. The wait is measured in ticks, so
    // this is what lets it run out against a stuck chip.
    bench.chip.SetTicksPerStatusRead(1);
    const uint32_t start = TickCount();
    EXPECT_EQ(object->WaitStatus(4), -7218);
    EXPECT_EQ(TickCount() - start, 30u);
    EXPECT_EQ(object->ReadWord(), -1) << "a word that never comes";
    // The command register stays busy: the command is abandoned without an exception.
    EXPECT_NO_THROW(object->SendHostCommandNoWait(1));
    // Unlike the host port chip, which writes its word even after giving up, the Onyx chip sends
    // nothing when the wait fails.
    EXPECT_TRUE(bench.chip.TakeEvents().empty());
}

// In DSI mode each word is one framework call, and the call's name tells whether it waited. With
// ten words the waits fall on 3 and 3 + 6 = 9; the next would be 15, past the end, so word 10
// waits only because it is the last.
TEST(DSPCardWords, OnyxWritesEverySixthWordFromTheThirdAndTheLastWithAWait)
{
    CDSPCardBench bench(21, Layout::Onyx, true);
    auto object = AttachedTo<COnyxChipDSP>(bench);
    // Calls made while attaching are dropped, as the loop below counts positions from the first
    // word written.
    bench.dsi.ClearCalls();
    const int32_t words[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    object->WriteWords(words, 10);
    std::vector<int32_t> waited;
    int32_t position = 0;
    for (const auto& call : bench.dsi.GetCalls())
    {
        // Both kinds of send advance the position before it is recorded, which makes it a word
        // number counted from 1.
        if (call.name == "DsiSendLo24of32" || call.name == "DsiSendLo24of32Check")
            ++position;
        if (call.name == "DsiSendLo24of32")
            waited.push_back(position);
    }
    EXPECT_EQ(position, 10);
    EXPECT_EQ(waited, (std::vector<int32_t>{3, 9, 10}));
}

TEST(DSPCardWords, OnyxRegisterBitsDirectAndThroughTheDSPInterface)
{
    {
        CDSPCardBench bench(21, Layout::Onyx);
        auto object = AttachedTo<COnyxChipDSP>(bench);
        object->SetControlBits(8 | 32);
        object->SetControl16();
        // SetControl16 must add its bit to those already set: 8 + 32 from the first call and 16
        // from the second give 56.
        EXPECT_EQ(bench.chip.RegisterAt(0), 8u | 16u | 32u);
        object->ClearControl8();
        EXPECT_EQ(object->TestControl8(), 0);
        EXPECT_EQ(object->TestControl16(), 1);
        // After bit 8 is cleared, 16 and 32 remain. TestControlBits is true only if all the bits
        // asked for are set, so 8 | 16 fails although 16 is still there.
        EXPECT_TRUE(object->TestControlBits(16 | 32));
        EXPECT_FALSE(object->TestControlBits(8 | 16));
        EXPECT_EQ(object->TestStatus6(), 0);
        EXPECT_EQ(object->CanWriteWord(), 1);
    }
    {
        CDSPCardBench bench(21, Layout::Onyx, true);
        auto object = AttachedTo<COnyxChipDSP>(bench);
        EXPECT_EQ(object->GetHostPort(), nullptr) << "no registers in DSI mode";
        object->SetControl16();
        object->SetControl32();
        // Through the DSI, control bits become numbered host flags: control bit 16 is flag 5 and
        // 32 is flag 6. In the other direction, status 3 is read from flag 7.
        EXPECT_TRUE(bench.dsi.GetHostFlag(bench.dsp, 5));
        EXPECT_TRUE(bench.dsi.GetHostFlag(bench.dsp, 6));
        object->ClearControl16();
        EXPECT_EQ(object->TestControl16(), 0);
        bench.dsi.SetHostFlag(bench.dsp, 7, true);
        EXPECT_EQ(object->TestStatus3(), 1);
    }
    {
        // This bench isn't put in DSI mode, yet the bits must still turn up as host flags.
        CDSPCardBench bench(30, Layout::HostPort);
        C321ChipDSP chip321;
        chip321.Attach(bench.dsp);
        chip321.SetControl16();
        EXPECT_TRUE(bench.dsi.GetHostFlag(bench.dsp, 5)) << "the DSP321 reaches its bits through the DSI alone";
        EXPECT_EQ(chip321.TestControl16(), 1);
        chip321.ClearControl16();
        EXPECT_EQ(chip321.TestControl16(), 0);
    }
}

// A command's first word is its number, followed by its parameters, with -1 in the places it
// doesn't use. Switches are sent as -1 for on and 0 for off. Routing and address values have the
// chip's base added, so the default output routing ends in base + 63 = 0xFFFF.
TEST(DSPCardShell, CommandsSendTheirWordsThroughVector13)
{
    const int32_t base = 0xFFC0;
    const struct
    {
        const char* name;
        std::function<int32_t(CProcessDSP&)> run;
        // Answers the chip will give, in order. For WriteShellMemory the first one decides whether
        // it goes on: 0 lets the write follow, while -1 ends it after {12, -1, -1} with -7433.
        std::vector<int32_t> reads;
        // Data words expected on the chip, without the host commands. A 32-bit value takes two of
        // them, the signed top byte and then the low 24 bits: 0x12345678 goes out as 0x12 and
        // 0x345678.
        std::vector<int32_t> words;
        int32_t answer;
    } cases[] = {
        {"input routing", [](CProcessDSP& o) { return o.SetInputRouting(1, 2, 3, 4); }, {}, {1, 1, 2, 3, base + 4}, 0},
        {"output routing default", [](CProcessDSP& o) { return o.SetOutputRoutingDefault(1, 2, 3); }, {},
            {2, 1, 2, 3, base + 63}, 0},
        {"command 6 on", [](CProcessDSP& o) { return o.ShellCommand6(5, 6, true); }, {}, {6, 5, 6, -1}, 0},
        {"command 7 off", [](CProcessDSP& o) { return o.ShellCommand7(5, 6, false); }, {}, {7, 5, 6, 0}, 0},
        {"shell value 7", [](CProcessDSP& o) { return o.SetShellValue7(9); }, {}, {7, -1, -1, base + 9}, 0},
        {"shell addresses", [](CProcessDSP& o) { return o.SetShellAddresses(2, 3); }, {}, {8, -1, -1, base + 2, base + 3}, 0},
        {"shell memory", [](CProcessDSP& o) { return o.WriteShellMemory(0x12345678, 4, 5); }, {0},
            {12, -1, -1, 11, -1, -1, 5, 4, 0x12, 0x345678}, 0},
        {"negative shell memory keeps its sign", [](CProcessDSP& o) { return o.WriteShellMemory(-2, 4, 5); }, {0},
            {12, -1, -1, 11, -1, -1, 5, 4, -1, -2}, 0},
        {"shell memory while the shell is down", [](CProcessDSP& o) { return o.WriteShellMemory(1, 4, 5); }, {-1},
            {12, -1, -1}, -7433},
        {"ping", [](CProcessDSP& o) { return o.PingShell(); }, {77}, {0, -1, -1, 0, -1, -1}, 77},
        {"read value", [](CProcessDSP& o) { return o.ReadShellValue(3, 4); }, {-5}, {13, 3, 4}, -5},
        {"flag", [](CProcessDSP& o) { return o.SetShellFlag(true); }, {1, 2}, {15, -1, -1, 1}, 0},
        {"exchange without b", [](CProcessDSP& o) { return o.ExchangeShellValue(0x1FE, 1, -1, nullptr); }, {}, {},
            0xFE},
    };
    // The chip sees 24-bit words: 0xFFFFFF reads back as -1.
    for (const auto& c : cases)
    {
        CDSPCardBench bench(18, Layout::HostPort);
        auto object = AttachedTo<CProcessDSP>(bench);
        bench.chip.QueueReads(c.reads);
        EXPECT_EQ(c.run(*object), c.answer) << c.name;
        const std::vector<Event> events = bench.chip.TakeEvents();
        std::vector<int32_t> words;
        // Commands and data are separated here, so this table says nothing about their relative
        // order; the Onyx test below compares the full sequence.
        for (const Event& event : events)
        {
            if (event.kind == 'c')
                EXPECT_EQ(event.value, 13 + 18 + 128) << c.name << ": every shell command goes through vector 13";
            else
                words.push_back(event.value);
        }
        EXPECT_EQ(words, c.words) << c.name;
    }
}

TEST(DSPCardShell, OnyxAddsItsBaseAddressAndRemembersTheShellAddresses)
{
    CDSPCardBench bench(21, Layout::Onyx);
    auto object = AttachedTo<COnyxChipDSP>(bench);
    object->SetInputRouting(1, 2, 3, 4);
    // The command comes before its words: (13 + 58) * 2 + 1 = 143, then command number 1 and the
    // parameters. Only the last parameter gets the base address 0x8001C0.
    EXPECT_EQ(bench.chip.TakeEvents(),
        (std::vector<Event>{{'c', (13 + 58) * 2 + 1}, {'w', 1}, {'w', 1}, {'w', 2}, {'w', 3}, {'w', 0x8001C0 + 4}}));
    object->SetShellAddresses(2, 3);
    int16_t a = 0, b = 0;
    // No answer is queued on the chip, so the addresses have to come from what the object kept
    // when it sent them.
    object->GetShellAddresses(&a, &b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(CPrestoChipDSP().GetBaseAddress(), 0x801800);
    EXPECT_EQ(C321ChipDSP().GetBaseAddress(), 0x801800);
}

TEST(DSPCardShell, ExchangedAndTimeOfDayWordsJoinTheLowByteAndTheLow24Bits)
{
    CDSPCardBench bench(18, Layout::HostPort);
    auto object = AttachedTo<CProcessDSP>(bench);
    // The first answer gives only its low byte, as the top 8 bits, and the second gives the low
    // 24: 0x12AB and 0x345678 join to 0xAB345678. The 0x12 is dropped.
    bench.chip.QueueReads({0x12AB, 0x345678});
    int32_t out = 0;
    object->ExchangeShellValue(1, 2, 3, &out);
    EXPECT_EQ(static_cast<uint32_t>(out), 0xAB345678u);
    EXPECT_EQ(bench.chip.TakeWords(), (std::vector<int32_t>{15, 2, 3, 15, 2, 3, 1}));

    (void)Platform::Carbon::TakeDebugMessages();
    // A negative high word is reported in a debug message but not refused; its low byte 0xFF still
    // becomes the top of the result.
    bench.chip.QueueReads({-1, 0x000002});
    object->GetCurrentTimeOfDay(&out);
    EXPECT_EQ(static_cast<uint32_t>(out), 0xFF000002u) << "still answered";
    EXPECT_EQ(Platform::Carbon::TakeDebugMessages(),
        (std::vector<std::string>{"CProcessDSP::GetCurrentTimeOfDay TODHi is negative!;g"}));
    // Drained so that the check below proves a null output pointer sends nothing to the chip.
    bench.chip.TakeEvents();
    EXPECT_EQ(object->GetCurrentTimeOfDay(nullptr), 0);
    EXPECT_TRUE(bench.chip.TakeEvents().empty());
}

TEST(DSPCardShell, StateDataIsSentOnlyFromBlocksThatHoldIt)
{
    CDSPCardBench bench(18, Layout::HostPort);
    auto object = AttachedTo<CProcessDSP>(bench);
    (void)Platform::Carbon::TakeDebugMessages();
    // Eight bytes hold two 32-bit words and four bytes hold one, so counts of 2 and 1 are the
    // largest that fit.
    Handle state = NewHandle(8);
    Handle second = NewHandle(4);
    const int32_t stateWords[2] = {100, -200};
    const int32_t secondWord = 300;
    std::memcpy(*state, stateWords, sizeof stateWords);
    std::memcpy(*second, &secondWord, sizeof secondWord);

    EXPECT_EQ(object->SetStateData(nullptr, 2, second, 1, 7, 6, 5, 4, 3), -108);
    EXPECT_EQ(object->SetStateData(state, 3, second, 1, 7, 6, 5, 4, 3), -108);
    // A count whose byte size does not fit 32 bits is still too large, not small.
    EXPECT_EQ(object->SetStateData(state, 0x40000001, second, 1, 7, 6, 5, 4, 3), -108);
    EXPECT_EQ(object->SetStateData(state, 2, second, 2, 7, 6, 5, 4, 3), -108) << "the second block is too small too";
    // Four refusals leave three messages: a second block that is too small is refused with -108
    // but without a message.
    EXPECT_EQ(Platform::Carbon::TakeDebugMessages(),
        (std::vector<std::string>{"CProcessDSP::SetStateData anXStateMem == NULL.",
            "CProcessDSP::SetStateData anXStateMem valid, but too small!",
            "CProcessDSP::SetStateData anXStateMem valid, but too small!"}));
    // Both blocks are checked before the first word goes out, so a refusal never leaves the chip
    // with half a command.
    EXPECT_TRUE(bench.chip.TakeEvents().empty());

    EXPECT_EQ(object->SetStateData(state, 2, second, 1, 7, 6, 5, 4, 3), 0);
    // After command 9 and the parameters 4, 3 and 5, each block is sent as its count, its own
    // parameter and its data: 2, 6, 100, -200 and then 1, 7, 300.
    EXPECT_EQ(bench.chip.TakeWords(), (std::vector<int32_t>{9, 4, 3, 5, 2, 6, 100, -200, 1, 7, 300}));
    // The block must be left unlocked, and it still belongs to the caller, who disposes of it.
    EXPECT_FALSE(Platform::Carbon::IsHandleLocked(state));
    DisposeHandle(state);
    DisposeHandle(second);
}

TEST(DSPCardShell, ShellInitialisationIsAHostCommandAndCodeInfoFallsBack)
{
    CDSPCardBench bench(18, Layout::HostPort);
    auto object = AttachedTo<CProcessDSP>(bench);
    object->SInitShell();
    object->SStartShell();
    // These two use vectors 0 and 1 directly, giving commands 146 and 147, and send no data words,
    // unlike the commands through vector 13.
    EXPECT_EQ(bench.chip.TakeEvents(), (std::vector<Event>{{'c', 0 + 18 + 128}, {'c', 1 + 18 + 128}}));

    int calls = 0;
    // The first request fails with -7026 and must be repeated with the same arguments; the handler
    // checks them on both calls, and the second answer is the one returned.
    bench.dsi.SetHandler("SGetDSPCodeInfo", [&](const Platform::HostInterface::SFrameworkCall& call) -> intptr_t {
        EXPECT_EQ(call.words, (std::vector<intptr_t>{reinterpret_cast<intptr_t>(bench.dsp), 4, 5}));
        return ++calls == 1 ? -7026 : 12;
    });
    EXPECT_EQ(object->SGetDSPCodeInfo(4, 5), 12);
    EXPECT_EQ(calls, 2);
}

TEST(DSPCardLock, LockAnswersWhetherItWasFreeAndHoldsTheEngineSection)
{
    CDSPCardBench bench(18, Layout::HostPort);
    auto object = AttachedTo<CProcessDSP>(bench);
    const int32_t section = object->GetLockSection();
    ASSERT_NE(section, 0);
    // Lock answers 1 if the section was free and 0 if it was already held. The second call still
    // enters it, so the depth becomes 2 and each Lock needs its own Unlock.
    EXPECT_EQ(object->Lock(), 1);
    EXPECT_EQ(object->Lock(), 0);
    EXPECT_EQ(bench.dae.GetSectionDepth(section), 2);
    object->Unlock();
    object->Unlock();
    EXPECT_EQ(bench.dae.GetSectionDepth(section), 0);
    object.reset();
    EXPECT_EQ(bench.dae.GetSectionDepth(section), -1) << "the section goes with the object";

    // A host that cannot serve sections: its answer, and no lock.
    bench.dae.SetHostInterfaceAnswers(0, 0);
    // The known interface has to be dropped after the answers change and before the next object
    // attaches, so that the new answers are the ones used.
    ForgetHostInterface();
    CProcessDSP refused;
    // Attaching still succeeds without a section, and Lock then answers 1 as if it were free, so
    // callers need no special case.
    EXPECT_EQ(refused.Attach(bench.dsp), 0);
    EXPECT_EQ(refused.GetLockSection(), 0);
    EXPECT_EQ(refused.Lock(), 1);
}

TEST(DSPCardAttach, TheShellIsSetUpInOrderAndTheLastResultAnswered)
{
    CDSPCardBench bench(18, Layout::HostPort, true);
    const int32_t values[3] = {111, 222, 333};
    std::memcpy(bench.dsp->info + kDSPInfoValue1Offset, &values[0], 4);
    std::memcpy(bench.dsp->info + kDSPInfoValue2Offset, &values[1], 4);
    std::memcpy(bench.dsp->info + kDSPInfoValue3Offset, &values[2], 4);
    // The failure is placed in the last setup step: its result is what Attach returns, and the
    // shell is nevertheless in place afterwards.
    bench.dsi.SetHandler("DsiSetShellMaxLocation", [](const auto&) -> intptr_t { return -33; });
    CProcessDSP object;
    bench.dsi.ClearCalls();
    EXPECT_EQ(object.Attach(bench.dsp), -33);
    std::vector<std::string> shellCalls;
    // Attaching makes other framework calls too; only those that create or fill in the shell are
    // compared, since their order is what matters here.
    for (const std::string& name : CallNames(bench.dsi))
        if (name.rfind("DsiCreateShell", 0) == 0 || name.rfind("DsiSetShell", 0) == 0)
            shellCalls.push_back(name);
    EXPECT_EQ(shellCalls, (std::vector<std::string>{"DsiCreateShell", "DsiSetShellID", "DsiSetShellIsStandard",
                              "DsiSetShellDSPCode", "DsiSetShellHostCodeHandler", "DsiSetShellMaxLocation"}));
    SDSIShell* shell = object.GetShell();
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->id, PlugInTest::FourCharCode("Hmkr"));
    EXPECT_EQ(shell->isStandard, 1);
    // Attaching leaves the shell without code; LoadCode is what supplies the handle.
    EXPECT_EQ(shell->dspCode, nullptr);
    EXPECT_EQ(shell->hostCodeHandler, reinterpret_cast<void*>(&LookUpDSPHostCodeRoutine));
    EXPECT_TRUE(object.IsDSIMode());
    EXPECT_EQ(object.GetHostPort(), nullptr) << "in DSI mode the registers are not touched";
    EXPECT_EQ(object.GetDescriptionValue1(), 111);
    EXPECT_EQ(object.GetDescriptionValue2(), 222);
    EXPECT_TRUE(object.IsCardType18());
    EXPECT_EQ(object.GetInterfaceVersion(), 2);
    EXPECT_EQ(CProcessDSP().Attach(nullptr), 0);
}

TEST(DSPCardAttach, DirectModeClearsTheInterruptBitBetweenPacingReads)
{
    CDSPCardBench bench(19, Layout::HostPort);
    // With all bits set beforehand, 0xFE shows that only bit 0 was cleared and the other seven
    // were written back unchanged.
    bench.chip.SetByte(3, 0xFF);
    CProcessDSP object;
    object.Attach(bench.dsp);
    EXPECT_EQ(bench.chip.ByteAt(3), 0xFE);
    EXPECT_EQ(bench.chip.CountPacingReads(), 2);
    EXPECT_EQ(object.GetHostPort(), static_cast<volatile uint8_t*>(bench.chip.GetRegisters()));
    EXPECT_FALSE(object.IsCardType18());
    EXPECT_TRUE(object.IsCardType18Or19());
}

namespace
{
// Gives each test a temporary bundle whose resource file holds one code resource, 128, with four
// known bytes. It also compares the number of live handles before and after the test, so code that
// isn't released with its object shows up as a failure.
class DSPCardCode : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place, so this has to be a writable array, and the
        // folder name is taken from it only after the call.
        char pattern[] = "/tmp/orvak-dspcard-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
        bundle = Platform::CoreFoundation::CreateBundle(m_folder, "");
        const std::string path = Platform::Carbon::GetBundleResourcePath(m_folder);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        Platform::Carbon::SResource code;
        code.type = PlugInTest::FourCharCode("SACD");
        code.id = 128;
        code.data = {1, 2, 3, 4};
        ASSERT_TRUE(Platform::Carbon::WriteResourceFile(path, {code}));
        // Counted last, so handles that the setup or the bench still holds belong to the starting
        // number.
        m_handles = Platform::Carbon::CountLiveHandles();
    }
    // Runs once the test body has ended and its local objects are destroyed, while the bench, a
    // member, still exists. That is why the handle count can be compared here.
    void TearDown() override
    {
        CFRelease(bundle);
        std::filesystem::remove_all(m_folder);
        EXPECT_EQ(Platform::Carbon::CountLiveHandles(), m_handles) << "the code goes with its object";
    }

    CFBundleRef bundle = nullptr;
    CDSPCardBench bench{18, Layout::HostPort, true};

private:
    std::string m_folder;
    int m_handles = 0;
};
} // namespace

TEST_F(DSPCardCode, AMissingCodeResourceThrowsWithTheResourceFileRestored)
{
    CProcessDSP object;
    object.Attach(bench.dsp);
    const int16_t before = CurResFile();
    try
    {
        object.LoadCode(bundle, 129);
        // Reached only if LoadCode returns. The try block is used instead of EXPECT_THROW so that
        // the error code can be checked as well.
        ADD_FAILURE() << "no code 129";
    }
    catch (const CDAEError& error)
    {
        EXPECT_EQ(error.GetCode(), -7061);
    }
    // The exception must not skip the cleanup: the current resource file is the earlier one again,
    // and the map opened for the search is closed.
    EXPECT_EQ(CurResFile(), before);
    EXPECT_EQ(Platform::Carbon::CountOpenResourceMaps(), 0);
    EXPECT_EQ(object.LoadCode(nullptr, 128), 0) << "no bundle, nothing loaded";
}

TEST_F(DSPCardCode, LoadingReplacesAForeignShellFirstAndDetachingRestoresTheFirst)
{
    auto object = std::make_unique<CProcessDSP>();
    object->Attach(bench.dsp);
    SDSIShell foreign{};
    // Makes the DSP report a shell that isn't the object's own, by writing its address through the
    // pointer passed as the second argument. LoadCode then has to clear it away before loading.
    bench.dsi.SetHandler("DsiGetDSPShell", [&](const Platform::HostInterface::SFrameworkCall& call) -> intptr_t {
        *reinterpret_cast<SDSIShell**>(call.words[1]) = &foreign;
        return 0;
    });
    bench.dsi.ClearCalls();
    const int16_t before = CurResFile();
    EXPECT_EQ(object->LoadCode(bundle, 128), 0);
    EXPECT_EQ(CurResFile(), before);
    std::vector<Platform::HostInterface::SFrameworkCall> steps;
    for (const auto& call : bench.dsi.GetCalls())
        if (call.name == "DsiSetDSPClientVal" || call.name == "ResetDSP" || call.name == "DsiLoadShell")
            steps.push_back(call);
    const auto dsp = reinterpret_cast<intptr_t>(bench.dsp);
    const auto first = reinterpret_cast<intptr_t>(bench.dsi.GetFirstShell());
    const auto own = reinterpret_cast<intptr_t>(object->GetShell());
    // Converted to CDSP* first because that is the pointer handed to the framework; as an integer,
    // the address of the derived object need not be the same.
    const auto self = reinterpret_cast<intptr_t>(static_cast<CDSP*>(object.get()));
    ASSERT_EQ(steps.size(), 5u);
    // Steps 0 to 2 remove the foreign shell: the client value goes to 0, the DSP is reset and the
    // first shell is loaded with no client. Only then do steps 3 and 4 set this object as client
    // and load its own shell.
    EXPECT_EQ(steps[0].words, (std::vector<intptr_t>{dsp, 0}));
    EXPECT_EQ(steps[1].name, "ResetDSP");
    EXPECT_EQ(steps[2].words, (std::vector<intptr_t>{dsp, first, 0}));
    EXPECT_EQ(steps[3].words, (std::vector<intptr_t>{dsp, self}));
    EXPECT_EQ(steps[4].words, (std::vector<intptr_t>{dsp, own, self}));
    ASSERT_NE(object->GetShell()->dspCode, nullptr);
    const Handle code = static_cast<Handle>(object->GetShell()->dspCode);
    EXPECT_EQ((std::vector<uint8_t>(*code, *code + 4)), (std::vector<uint8_t>{1, 2, 3, 4}))
        << "the shell's code stays readable after the map closed";

    // Set by hand so that the check after Detach shows the flag being cleared and not merely never
    // set.
    bench.dsi.SetHostFlag(bench.dsp, 10, true);
    bench.dsi.ClearCalls();
    EXPECT_EQ(object->Detach(), 0);
    EXPECT_FALSE(bench.dsi.GetHostFlag(bench.dsp, 10));
    EXPECT_EQ(bench.dsp->shell, bench.dsi.GetFirstShell());
    EXPECT_EQ(bench.dsp->client, nullptr);
    EXPECT_EQ(bench.dsp->clientValue, 0);

    // Detach loads the first shell again even on an object already detached, so a failing load
    // still surfaces, as a CDAEError and not as a return value.
    bench.dsi.SetHandler("DsiLoadShell", [](const auto&) -> intptr_t { return -5; });
    EXPECT_THROW(object->Detach(), CDAEError);
}
