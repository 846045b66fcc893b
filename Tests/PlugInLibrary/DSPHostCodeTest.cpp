/*
 * Checks the numbered DSP routines, the exported entry points and the factory for card objects
 * against a simulated chip. The fixture publishes a bundle, a process group and a dispatcher
 * script as library-wide state, and takes them back after each test. A test looks a routine up by
 * selector, calls it with the bench's DSP, and then reads what the chip, the group's section or
 * the dispatcher recorded. The dispatcher is exported on demand, because several tests need a
 * routine or a result from before it existed.
 */
#include "PlugInLibrary/C321ChipDSP.h"
#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/COnyxChipDSP.h"
#include "PlugInLibrary/CProcessDSP.h"
#include "PlugInLibrary/CProcessGroupInterface.h"
#include "PlugInLibrary/DSPCardAccess.h"
#include "PlugInLibrary/DSPHostCodeRoutines.h"
#include "PlugInLibrary/HostSide/CSimulatedDSPChip.h"
#include "PlugInLibrary/HostSide/LoadedTestBundle.h"
#include "PlugInLibrary/LibraryState.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

namespace
{
using PlugInTest::CDSPCardBench;
using PlugInTest::CSimulatedDSPChip;

// What the bundle's own "Dispatcher" saw, and what it answers.
struct SDispatcherScript
{
    std::vector<SDSPDispatcherRecord> records;
    PIPointerWord answer = 0;
};
// A plain function has no access to the fixture, so RecordingDispatcher reaches the script through
// this pointer. It is set only between SetUp and TearDown, and the dispatcher must not be called
// outside that span.
SDispatcherScript* g_dispatcherScript = nullptr;

PIPointerWord RecordingDispatcher(SDSPDispatcherRecord* record)
{
    // The record is copied, so the expectations do not depend on how long the caller keeps its
    // own.
    g_dispatcherScript->records.push_back(*record);
    return g_dispatcherScript->answer;
}

// A group whose critical section counts its depth.
class CSectionCountingGroup final : public CProcessGroupInterface
{
public:
    int32_t GetProcessTypeIDs(int32_t, uint32_t*, uint32_t*, uint32_t*) override { return 0; }
    int32_t EnterCriticalSection() override
    {
        // This count never falls, so it tells a section that was entered and left (depth 0,
        // entered 1) from one that was never entered.
        ++entered;
        return ++depth;
    }
    int32_t LeaveCriticalSection() override { return --depth; }

    int depth = 0;
    int entered = 0;
};

// A card object whose memory operations report the section depth they ran at, or throw.
class CProbingDSP final : public CProcessDSP
{
public:
    explicit CProbingDSP(const CSectionCountingGroup& group)
        : m_group(group)
    {
    }
    // The depth goes out through the value before the throw is decided: 1 means the read ran
    // inside the section, 0 outside it.
    int32_t SGetXWord(int32_t, int32_t* value) override
    {
        *value = m_group.depth;
        if (fail)
            throw std::runtime_error("probe");
        return 0;
    }
    // The code -5 differs from the -1 expected of the code query, so a caller that passed the
    // error's own code on would be noticed.
    int32_t SGetDSPCodeInfo(int16_t, int32_t) override { throw CDAEError(-5); }

    bool fail = false;

private:
    // Held by reference to read the depth at the moment of each call; the group must outlive this
    // object.
    const CSectionCountingGroup& m_group;
};

// Owns the objects the library reaches through global pointers, so each test starts with its own
// script, group and bench.
class DSPHostCode : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_dispatcherScript = &script;
        m_bundle = Platform::CoreFoundation::CreateBundle("/StandIn/PlugIns/DSPHostCode.bundle", "");
        SetLibraryBundle(m_bundle);
        SetCurrentProcessGroup(&group);
    }
    void TearDown() override
    {
        // The library lets go of the group and the bundle before the bundle is released and the
        // members are destroyed, so no global is left pointing at them.
        SetCurrentProcessGroup(nullptr);
        SetLibraryBundle(nullptr);
        // Unloads until the bundle reports itself unloaded, so the number of loads made during the
        // test does not matter.
        while (CFBundleIsExecutableLoaded(m_bundle))
            CFBundleUnloadExecutable(m_bundle);
        CFRelease(m_bundle);
        g_dispatcherScript = nullptr;
        group.SetHostVersion(99);
    }
    // The plug-in's bundle exports "Dispatcher".
    void ExportDispatcher()
    {
        Platform::CoreFoundation::SetBundleFunctions(
            m_bundle, {{"Dispatcher", reinterpret_cast<void*>(&RecordingDispatcher)}});
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(CFBundleLoadExecutable(m_bundle));
    }
    // The cast is unchecked: the caller must name the signature that belongs to the selector, or
    // calling the result is undefined.
    template <typename Routine>
    static Routine* Routine_(int16_t selector)
    {
        return reinterpret_cast<Routine*>(LookUpDSPHostCodeRoutine(selector));
    }

    SDispatcherScript script;
    CSectionCountingGroup group;
    CDSPCardBench bench{18, CSimulatedDSPChip::ELayout::HostPort};

private:
    CFBundleRef m_bundle = nullptr;
};
} // namespace

TEST_F(DSPHostCode, TheLookupServesSelectors256To273)
{
    // 255 and 274 are the direct neighbours of the served range on either side.
    EXPECT_EQ(LookUpDSPHostCodeRoutine(255), nullptr);
    EXPECT_EQ(LookUpDSPHostCodeRoutine(274), nullptr);
    for (int16_t selector = 256; selector <= 273; ++selector)
        EXPECT_NE(LookUpDSPHostCodeRoutine(selector), nullptr) << selector;

    ExportDispatcher();
    // Asked again now that a dispatcher exists: the empty record list shows that an unserved
    // selector is refused before the dispatcher is consulted.
    EXPECT_EQ(LookUpDSPHostCodeRoutine(255), nullptr);
    EXPECT_TRUE(script.records.empty()) << "no routine, nothing offered";
}

TEST_F(DSPHostCode, AnExportedDispatcherChoosesTheRoutine)
{
    // Looked up before the export, so this is the library's own routine, which the dispatcher must
    // later be offered.
    const PIGenericRoutine own = LookUpDSPHostCodeRoutine(260);
    ExportDispatcher();
    // Only compared as an address and never called, so the number need not point to code.
    script.answer = 0x1234;
    EXPECT_EQ(reinterpret_cast<PIPointerWord>(LookUpDSPHostCodeRoutine(260)), 0x1234);
    ASSERT_EQ(script.records.size(), 1u);
    EXPECT_EQ(script.records[0].version, 1);
    EXPECT_EQ(script.records[0].request, 0);
    // For request 0 the argument is the selector, and the routine field carries the library's own
    // choice.
    EXPECT_EQ(script.records[0].argument, 260);
    EXPECT_EQ(script.records[0].routine, reinterpret_cast<PIPointerWord>(own));
    EXPECT_EQ(LookUpDSPHostCodeRoutine(274), nullptr);
    EXPECT_EQ(script.records.size(), 1u);
}

TEST_F(DSPHostCode, ShellInitialisationAndPauseConsultTheDispatcher)
{
    // Both routines are fetched before the export, so the lookups leave no records and cannot be
    // replaced by the script's answer.
    auto* init = Routine_<DSIShellRoutine>(266);
    auto* pause = Routine_<DSIShellRoutine>(268);
    CProcessDSP object;
    object.Attach(bench.dsp);
    // The client value is an untyped word, so the pointer is converted to CDSP first; a derived
    // object's address may differ from that of its base.
    DSPSetClientValue(bench.dsp, reinterpret_cast<PIPointerWord>(static_cast<CDSP*>(&object)));
    ExportDispatcher();
    const auto dsp = reinterpret_cast<PIPointerWord>(bench.dsp);

    script.answer = 7;
    EXPECT_EQ(init(bench.dsp), 7);
    EXPECT_TRUE(bench.chip.TakeEvents().empty()) << "the dispatcher's answer stands in for the initialisation";
    // Zero lets the initialisation go on: host command 0 reaches the chip as 0 + 18 + 128 = 146.
    script.answer = 0;
    EXPECT_EQ(init(bench.dsp), 0);
    EXPECT_EQ(bench.chip.TakeEvents(), (std::vector<CSimulatedDSPChip::SEvent>{{'c', 0 + 18 + 128}}));
    ASSERT_EQ(script.records.size(), 2u);
    // Index 1 is the second call. Request 1 passes the DSP as its argument and offers no routine.
    EXPECT_EQ(script.records[1].request, 1);
    EXPECT_EQ(script.records[1].argument, dsp);
    EXPECT_EQ(script.records[1].routine, 0);

    script.records.clear();
    // The order differs from the initialisation: the pause itself runs first, and the dispatcher
    // is asked only if that returned 0.
    bench.dsi.SetAnswer("SPauseShell", -3);
    EXPECT_EQ(pause(bench.dsp), -3);
    EXPECT_TRUE(script.records.empty()) << "a failed pause is answered as it is";
    bench.dsi.SetAnswer("SPauseShell", 0);
    script.answer = 9;
    EXPECT_EQ(pause(bench.dsp), 9);
    ASSERT_EQ(script.records.size(), 1u);
    EXPECT_EQ(script.records[0].request, 2);
    EXPECT_EQ(script.records[0].argument, dsp);
}

TEST_F(DSPHostCode, MemoryRoutinesRunInsideTheGroupSectionWhileTheHostVersionIsSet)
{
    auto* getX = Routine_<DSIGetWordRoutine>(256);
    CProbingDSP object(group);
    object.Attach(bench.dsp);
    DSPSetClientValue(bench.dsp, reinterpret_cast<PIPointerWord>(static_cast<CDSP*>(&object)));

    // Neither depth the test expects, so a routine that wrote nothing would show.
    int32_t depth = -1;
    group.SetHostVersion(99);
    EXPECT_EQ(getX(bench.dsp, 1, &depth), 0);
    EXPECT_EQ(depth, 1);
    object.fail = true;
    // The runtime_error comes back as -7401 instead of leaving the routine.
    EXPECT_EQ(getX(bench.dsp, 1, &depth), -7401);
    EXPECT_EQ(group.depth, 0) << "left after a throw too";
    EXPECT_EQ(group.entered, 2);

    // With host version 0 the section is skipped: the read sees depth 0 and the entry count stays
    // at 2.
    group.SetHostVersion(0);
    object.fail = false;
    EXPECT_EQ(getX(bench.dsp, 1, &depth), 0);
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(group.entered, 2);

    // The DSP's other routines run outside it; the code query turns any exception into -1.
    auto* codeInfo = Routine_<DSICodeInfoRoutine>(273);
    EXPECT_EQ(codeInfo(bench.dsp, 1, 2), -1);
    // A DSP without an object.
    DSPSetClientValue(bench.dsp, 0);
    // A DSP with client value 0 and a null DSP give the same error, -7053.
    EXPECT_EQ(getX(bench.dsp, 1, &depth), -7053);
    EXPECT_EQ(codeInfo(nullptr, 1, 2), -7053);
}

TEST_F(DSPHostCode, TheExportsReachTheDSPsObjectOnly)
{
    CProcessDSP object;
    // Attaching does not make the object reachable for the exports; they find it through the DSP's
    // client value, which is set further down.
    object.Attach(bench.dsp);
    // Nothing found: nothing done.
    CDSPDoHostCommand(nullptr, 1);
    CDSPSendLoLong(nullptr, 5);
    CDSPSendLoLong(bench.dsp, 5);
    EXPECT_EQ(CDSPGetLoLong(nullptr), 0);
    EXPECT_EQ(CDSPGetLoLong(bench.dsp), 0);
    EXPECT_TRUE(bench.chip.TakeEvents().empty());

    DSPSetClientValue(bench.dsp, reinterpret_cast<PIPointerWord>(static_cast<CDSP*>(&object)));
    CDSPDoHostCommand(bench.dsp, 2);
    CDSPSendLoLong(bench.dsp, 0x654321);
    // Queued before the read that consumes it. The word has bit 23 set, so as a signed 24-bit
    // number it is 8388608 - 16777216 = -8388608.
    bench.chip.QueueReads({0x800000});
    EXPECT_EQ(CDSPGetLoLong(bench.dsp), -8388608);
    EXPECT_EQ(bench.chip.TakeEvents(), (std::vector<CSimulatedDSPChip::SEvent>{{'c', 2 + 18 + 128}, {'w', 0x654321}}));

    SDSPDispatcherRecord offer{1, 0, 256, 0x4444};
    // Request 0 gets the offered routine back unchanged; request 1 and a null record get 0.
    EXPECT_EQ(Dispatcher(&offer), 0x4444);
    offer.request = 1;
    EXPECT_EQ(Dispatcher(&offer), 0);
    EXPECT_EQ(Dispatcher(nullptr), 0);
}

TEST(DSPCardObjects, TheCardChoosesTheClass)
{
    const struct
    {
        int16_t cardType;
        uint32_t coreType;
        // Objects named by typeid live until the program ends, so keeping references to them is
        // sound.
        const std::type_info& made;
    } cases[] = {
        {18, 0, typeid(CProcessDSP)},
        {21, 0, typeid(COnyxChipDSP)},
        {26, 0, typeid(CPrestoChipDSP)},
        {31, 0, typeid(CPrestoChipDSP)},
        {30, kDSPCoreTypeDSP321, typeid(C321ChipDSP)},
        // Card 18 is asked first.
        {18, kDSPCoreTypeDSP321, typeid(CProcessDSP)},
    };
    for (const bool dsiAccess : {false, true})
    {
        for (const auto& c : cases)
        {
            CDSPCardBench bench(c.cardType, CSimulatedDSPChip::ELayout::HostPort, dsiAccess);
            // Set before the factory runs, because the choice for card 30 depends on it.
            bench.dsp->coreType = c.coreType;
            std::unique_ptr<CDSP> made(GetNewCProcessDSP(bench.dsp));
            ASSERT_NE(made, nullptr);
            // On a reference to a polymorphic class typeid gives the type of the object actually
            // made, not CDSP.
            const CDSP& object = *made;
            EXPECT_EQ(typeid(object), c.made) << c.cardType << (dsiAccess ? " through the DSI" : "");
        }
        CDSPCardBench bench(30, CSimulatedDSPChip::ELayout::HostPort, dsiAccess);
        try
        {
            // The delete matters only if no exception comes; then the object is freed before the
            // failure is reported.
            delete GetNewCProcessDSP(bench.dsp);
            ADD_FAILURE() << "card 30 without a DSP321 is unknown";
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_STREQ(error.what(), "unrecognized card type in GetNewCProcessDSP()");
        }
    }
}

TEST(DSPCardObjects, APlugInBundleExportsTheDSPFunctions)
{
    void* module = PlugInTest::LoadedTestBundle().module;
    ASSERT_NE(module, nullptr);
    // dlsym is given plain names, so the functions must be exported with C linkage.
    for (const char* name : {"CDSPDoHostCommand", "CDSPGetLoLong", "CDSPSendLoLong", "Dispatcher"})
        EXPECT_NE(dlsym(module, name), nullptr) << name;
    auto* dispatcher = reinterpret_cast<DSPDispatcherProc*>(dlsym(module, "Dispatcher"));
    ASSERT_NE(dispatcher, nullptr);
    // Request 0 returns the offered routine, which shows that the symbol found in the module can
    // really be called.
    SDSPDispatcherRecord offer{1, 0, 270, 0x99};
    EXPECT_EQ(dispatcher(&offer), 0x99);
}
