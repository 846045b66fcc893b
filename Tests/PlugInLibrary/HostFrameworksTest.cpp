#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/CProcessGroupInterface.h"
#include "PlugInLibrary/DSPCardAccess.h"
#include "PlugInLibrary/HostFrameworks.h"
#include "PlugInLibrary/HostSide/CHostCallbackRecorder.h"
#include "PlugInLibrary/UHostLibAccess.h"
#include "Platform/Carbon/ResourceManager.h"
#include "Platform/HostInterface/StandInFrameworks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Platform::HostInterface::CStandInDAE;
using Platform::HostInterface::CStandInDSI;
using Platform::HostInterface::CStandInDSPManager;
using Platform::HostInterface::SFrameworkCall;
using PlugInTest::CHostCallbackRecorder;

// This and the next constant are selectors for FicGestalt.
constexpr uint32_t kShareHardware = 0x66736877; // 'fshw'
constexpr uint32_t kHostInterface = 0x70697369; // 'pisi'
// The timeout the library passes on when its caller has no way to give one.
constexpr int32_t kTimeout = 1000000000;

// Keeps the order of the calls, so a comparison checks the sequence as well as the set.
std::vector<std::string> Names(const std::vector<SFrameworkCall>& calls)
{
    std::vector<std::string> names;
    for (const SFrameworkCall& call : calls)
        names.push_back(call.name);
    return names;
}

bool HasLookup(const std::vector<std::string>& lookups, const std::string& entry)
{
    return std::find(lookups.begin(), lookups.end(), entry) != lookups.end();
}

// Every test starts and ends with the frameworks unloaded and the library's process-wide state
// cleared.
class HostFrameworks : public ::testing::Test
{
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

    // Runs before a test as well as after it, so state left by other tests cannot matter. Emptying
    // the lookup log makes entry 0 the first lookup of the test itself.
    static void Reset()
    {
        UnloadDAEFramework();
        UnloadDSIFramework();
        UnloadDSPManagerFramework();
        SetDSIAccessChosen(false);
        ForgetHostInterface();
        ResetHostServices();
        Platform::CoreFoundation::SetMainBundle(nullptr);
        (void)Platform::CoreFoundation::TakeLookups();
    }
};

TEST_F(HostFrameworks, LoadingResolvesEveryNamedFunctionAndLoadsOnce)
{
    CStandInDAE dae;
    ASSERT_EQ(LoadDAEFramework(), 0);
    UHostLibAccess* access = GetDAEAccess();
    ASSERT_NE(access, nullptr);
    // Valid indices run from 0 to 531. Index 529 lies inside the table but has no name, so it
    // stays null even after a load.
    EXPECT_EQ(access->GetFunctionCount(), 532);
    EXPECT_EQ(access->GetFunction(529), nullptr);
    EXPECT_EQ(access->Resolve(529), -9007) << "an index without a name";
    EXPECT_EQ(access->GetFunction(529), nullptr);
    for (int32_t index = 0; index <= 36; ++index)
        EXPECT_NE(access->GetFunction(index), nullptr) << index;
    EXPECT_EQ(access->Resolve(0), 0);
    // The indices just outside the table, -1 and 532, answer null instead of reading past its
    // ends.
    EXPECT_EQ(access->GetFunction(-1), nullptr);
    EXPECT_EQ(access->GetFunction(532), nullptr);

    EXPECT_EQ(FicDelete(7), -1) << "the stand-in knows no handle 7";
    EXPECT_EQ(dae.CountCalls("FicDelete"), 1u);

    (void)Platform::CoreFoundation::TakeLookups();
    // The log was emptied just above, so a renewed search for the bundle would show up in it.
    EXPECT_EQ(LoadDAEFramework(), 0);
    EXPECT_EQ(GetDAEAccess(), access);
    EXPECT_TRUE(Platform::CoreFoundation::TakeLookups().empty()) << "a second load does no work";
    EXPECT_EQ(Platform::CoreFoundation::CountBundleLoads(dae.GetBundle()), 1);

    // Loads are not counted by the library: two calls to load are undone by one unload.
    UnloadDAEFramework();
    EXPECT_EQ(Platform::CoreFoundation::CountBundleLoads(dae.GetBundle()), 0);
    EXPECT_EQ(FicDelete(7), -2812) << "no wrapper reaches an unloaded framework";
    EXPECT_EQ(dae.CountCalls("FicDelete"), 1u);
}

TEST_F(HostFrameworks, NothingResolvesBeforeALoad)
{
    CStandInDAE dae;
    // Built directly instead of through LoadDAEFramework, so the object can be examined before
    // Load. Resolve then gives the same -9007 as for an index without a name.
    CDAELibAccess access;
    EXPECT_EQ(access.Resolve(0), -9007);
    EXPECT_EQ(access.GetFunction(0), nullptr);
    EXPECT_EQ(access.Load(), 0);
    EXPECT_EQ(access.Resolve(0), 0);
    EXPECT_NE(access.GetFunction(0), nullptr);
}

TEST_F(HostFrameworks, TheInterfaceTablesSkipTheirUnnamedIndices)
{
    CStandInDSI dsi;
    CStandInDSPManager manager;
    ASSERT_EQ(LoadDSIFramework(), 0);
    ASSERT_EQ(LoadDSPManagerFramework(), 0);
    UHostLibAccess* access = GetDSIAccess();
    EXPECT_EQ(access->GetFunctionCount(), 225);
    EXPECT_EQ(access->GetFunction(0), access->GetFunction(1)) << "indices 0 and 1 both name InitSADriver";
    EXPECT_NE(access->GetFunction(0), nullptr);
    // Indices 141 and 157 have no name, although they lie within the 225 entries.
    EXPECT_EQ(access->Resolve(141), -9007);
    EXPECT_EQ(access->Resolve(157), -9007);
    EXPECT_EQ(GetDSPManagerAccess()->GetFunctionCount(), 1);
    EXPECT_NE(GetDSPManagerAccess()->GetFunction(0), nullptr);
}

TEST_F(HostFrameworks, LoadingRestoresTheResourceFileAndLeavesMissingFunctionsNull)
{
    // A framework with an executable but none of the engine's functions, which switches the
    // resource file when it loads.
    CFBundleRef bundle = Platform::CoreFoundation::CreateBundle("/StandIn/Empty/DAE.framework", ORVAK_DAE_IDENTIFIER);
    ASSERT_NE(bundle, nullptr);
    // The hook runs during the load and switches to file 77. Finding 5 afterwards shows that the
    // load notes the current resource file and puts it back.
    Platform::CoreFoundation::SetBundleFunctions(bundle, {}, [] { UseResFile(77); });
    UseResFile(5);
    ASSERT_EQ(LoadDAEFramework(), 0);
    EXPECT_EQ(CurResFile(), 5);
    // Wrappers that cannot return an error code have fixed answers instead: 1 for alive, 14 for
    // the connection status and null for the idle pointer.
    EXPECT_EQ(FicNewServer(), -2802);
    EXPECT_EQ(FicIsAlive(), 1);
    EXPECT_EQ(FicPrepareForConnectionsStatus(nullptr), 14);
    EXPECT_EQ(FicPersonalityDoIdle(), nullptr);
    UnloadDAEFramework();
    CFRelease(bundle);
}

TEST_F(HostFrameworks, TheEngineIsSearchedBesideTheHostThenInTheFrameworksFolder)
{
    // The host's own location decides the first folder searched: for Host.app in
    // /StandIn/Applications, that folder is tried for DAE.framework.
    CFBundleRef host = Platform::CoreFoundation::CreateBundle("/StandIn/Applications/Host.app", "com.hostmaker.host");
    Platform::CoreFoundation::SetMainBundle(host);
    {
        CStandInDAE dae("", "/StandIn/Applications/DAE.framework");
        ASSERT_EQ(LoadDAEFramework(), 0);
        const auto lookups = Platform::CoreFoundation::TakeLookups();
        ASSERT_GE(lookups.size(), 3u);
        // The identifier is tried first. Only when that finds nothing is the path beside the host
        // looked up and a bundle created from it.
        EXPECT_EQ(lookups[0], "identifier " ORVAK_DAE_IDENTIFIER);
        EXPECT_EQ(lookups[1], "fsref /StandIn/Applications/DAE.framework");
        EXPECT_EQ(lookups[2], "create /StandIn/Applications/DAE.framework");
        EXPECT_EQ(FicIsAlive(), 1);
        EXPECT_EQ(dae.CountCalls("FicIsAlive"), 1u);
        UnloadDAEFramework();
    }
    {
        CStandInDAE dae("", "/Library/Frameworks/DAE.framework");
        ASSERT_EQ(LoadDAEFramework(), 0);
        const auto lookups = Platform::CoreFoundation::TakeLookups();
        ASSERT_GE(lookups.size(), 4u);
        // Nothing lies beside the host this time, so its path gets no create step and the search
        // moves on to the frameworks folder.
        EXPECT_EQ(lookups[1], "fsref /StandIn/Applications/DAE.framework");
        EXPECT_EQ(lookups[2], "fsref /Library/Frameworks/DAE.framework");
        EXPECT_EQ(lookups[3], "create /Library/Frameworks/DAE.framework");
        UnloadDAEFramework();
    }
    EXPECT_EQ(LoadDAEFramework(), -9064) << "neither folder holds the engine";
    EXPECT_EQ(GetDAEAccess(), nullptr);
    CFRelease(host);
}

TEST_F(HostFrameworks, OtherFrameworksHaveNoFileFallback)
{
    CFBundleRef host = Platform::CoreFoundation::CreateBundle("/StandIn/Applications/Host.app", "com.hostmaker.host");
    Platform::CoreFoundation::SetMainBundle(host);
    // Placed where the engine would have been found, so the single identifier lookup in the log
    // proves that the path is not tried for DSI.
    CStandInDSI besideHost("", "/StandIn/Applications/DSI.framework");
    EXPECT_EQ(LoadDSIFramework(), -9065);
    EXPECT_EQ(GetDSIAccess(), nullptr);
    EXPECT_EQ(Platform::CoreFoundation::TakeLookups(),
        std::vector<std::string>{"identifier " ORVAK_DSI_IDENTIFIER});
    // The DSI initialiser passes the load error on, while the DSP manager's returns a pointer and
    // can only answer null.
    EXPECT_EQ(InitializeDSIFramework(), -9065);
    EXPECT_EQ(InitializeDSPManagerFramework(), nullptr);
    CFRelease(host);
}

TEST_F(HostFrameworks, TheStreamManagerLoadsByItsFileName)
{
    // A length-prefixed string: 0x25 is 37, which must match the length of the identifier. Keeping
    // the escape in a literal of its own stops it from swallowing hex digits at the start of the
    // identifier.
    static const unsigned char kIdentifier[] = "\x25" ORVAK_STREAMMANAGER_IDENTIFIER;
    class CStreamManagerAccess final : public UHostLibAccess
    {
    public:
        CStreamManagerAccess()
            : UHostLibAccess(1, kIdentifier)
        {
        }
        // No index has a name here. Load succeeds all the same, so unresolved functions do not
        // make it fail.
        int32_t GetFunctionName(int32_t, ConstStringPtr*) override { return -1; }
    };
    CFBundleRef host = Platform::CoreFoundation::CreateBundle("/StandIn/Applications/Host.app", "com.hostmaker.host");
    Platform::CoreFoundation::SetMainBundle(host);
    CFBundleRef streams = Platform::CoreFoundation::CreateBundle(
        "/StandIn/Applications/HostStreamManager.framework", ORVAK_STREAMMANAGER_IDENTIFIER);
    Platform::CoreFoundation::SetBundleFunctions(streams, {});
    {
        CStreamManagerAccess access;
        EXPECT_EQ(access.Load(), 0);
        EXPECT_EQ(access.GetBundle(), streams);
        const auto lookups = Platform::CoreFoundation::TakeLookups();
        ASSERT_FALSE(lookups.empty());
        // The search order is the reverse of the engine's: the file beside the host comes first,
        // and as it is found the identifier is not looked up.
        EXPECT_EQ(lookups[0], "fsref /StandIn/Applications/HostStreamManager.framework");
        EXPECT_FALSE(HasLookup(lookups, "identifier " ORVAK_STREAMMANAGER_IDENTIFIER));
    }
    // The access object unloaded the bundle when its scope ended, which is why the bundles are
    // released only after this.
    EXPECT_EQ(Platform::CoreFoundation::CountBundleLoads(streams), 0);
    CFRelease(streams);
    CFRelease(host);
}

TEST_F(HostFrameworks, WrappersReportAMissingFrameworkOrFunction)
{
    // First round, with nothing loaded. The connection status is 4 here and 14 once the framework
    // is loaded without the function, so callers can tell the two apart.
    EXPECT_EQ(FicNewServer(), -2812);
    EXPECT_EQ(FicGestalt(kShareHardware, nullptr), -2812);
    EXPECT_EQ(SGetXWord(nullptr, 0, nullptr), -2812);
    EXPECT_EQ(FicIsAlive(), 1);
    EXPECT_EQ(FicPrepareForConnectionsStatus(nullptr), 4);
    EXPECT_EQ(FicPersonalityDoIdle(), nullptr);

    CStandInDAE dae;
    // The names are removed before the load because loading is what fills the function table.
    dae.Remove("FicIsAlive");
    dae.Remove("FicPrepareForConnectionsStatus");
    dae.Remove("FicSDSFreeName");
    ASSERT_EQ(LoadDAEFramework(), 0);
    EXPECT_EQ(FicSDSFreeName(1, nullptr), -2802);
    EXPECT_EQ(FicIsAlive(), 1);
    EXPECT_EQ(FicPrepareForConnectionsStatus(nullptr), 14);
    // The wrappers answered by themselves; no call reached the engine.
    EXPECT_EQ(dae.GetCalls().size(), 0u);
}

TEST_F(HostFrameworks, WrappersNarrowOrKeepTheResultAsTheFunctionSays)
{
    CStandInDAE dae;
    ASSERT_EQ(LoadDAEFramework(), 0);
    struct SCase
    {
        const char* name;
        intptr_t answer;
        int32_t (*call)();
        int32_t expected;
    };
    // The first four functions keep all 32 bits. The last three keep the low 16 bits with their
    // sign: 0x12345 becomes 0x2345, 0x18000 becomes 0x8000 and so -32768, and 0xffff becomes -1.
    const SCase cases[] = {
        {"FicNewServer", 0x12345, [] { return FicNewServer(); }, 0x12345},
        {"FicNewObject", -0x54321, [] { return FicNewObject(1, 2); }, -0x54321},
        {"FicFindStandardType", 0x7fff0001, [] { return FicFindStandardType(1, 56); }, 0x7fff0001},
        {"FicCreateCriticalSection", 0x10000, [] { return FicCreateCriticalSection(); }, 0x10000},
        {"FicDelete", 0x12345, [] { return FicDelete(1); }, 0x2345},
        {"FicSDSFreeName", 0x18000, [] { return FicSDSFreeName(1, nullptr); }, -32768},
        {"FicEnterCriticalSection", 0xffff, [] { return FicEnterCriticalSection(1); }, -1},
    };
    for (const SCase& c : cases)
    {
        dae.SetHandler(c.name, [answer = c.answer](const SFrameworkCall&) { return answer; });
        EXPECT_EQ(c.call(), c.expected) << c.name;
    }
    // 0x100 has a low byte of 0, so a non-zero answer still reads as not alive. The status below
    // is cut in the same way, from 0x1234 to 0x34.
    dae.SetAnswer("FicIsAlive", 0x100);
    EXPECT_EQ(FicIsAlive(), 0) << "only the low byte counts";
    dae.SetAnswer("FicPrepareForConnectionsStatus", 0x1234);
    EXPECT_EQ(FicPrepareForConnectionsStatus(nullptr), 0x34);
    int idle = 0;
    // A real address shows that the pointer comes back in full width.
    dae.SetAnswer("FicPersonalityDoIdle", reinterpret_cast<intptr_t>(&idle));
    EXPECT_EQ(FicPersonalityDoIdle(), &idle);
}

TEST_F(HostFrameworks, TheEngineStandInCountsHandlesAndNestsSections)
{
    CStandInDAE dae;
    // Initialising loads the framework and then calls FicMain. There is no DSP interface in this
    // test, and that does not stop it.
    ASSERT_EQ(InitializeDAEFramework(), 0);
    EXPECT_EQ(dae.CountCalls("FicMain"), 1u);
    const int32_t server = FicNewServer();
    const int32_t type = FicFindStandardType(server, 57);
    EXPECT_NE(type, 0);
    const int32_t object = FicNewObject(server, type);
    // The server and the object count as live handles; the standard type found in between does
    // not.
    EXPECT_EQ(dae.CountLiveHandles(), 2);
    EXPECT_EQ(FicDelete(object), 0);
    // A handle can be deleted once; the second attempt fails and leaves the count alone.
    EXPECT_EQ(FicDelete(object), -1);
    EXPECT_EQ(FicDelete(server), 0);
    EXPECT_EQ(dae.CountLiveHandles(), 0);

    const int32_t section = FicCreateCriticalSection();
    EXPECT_EQ(FicEnterCriticalSection(section), 0);
    EXPECT_EQ(FicEnterCriticalSection(section), 0);
    // Entering twice gives depth 2, so two leaves balance it and the third one fails.
    EXPECT_EQ(dae.GetSectionDepth(section), 2);
    EXPECT_EQ(FicLeaveCriticalSection(section), 0);
    EXPECT_EQ(FicLeaveCriticalSection(section), 0);
    EXPECT_EQ(FicLeaveCriticalSection(section), -1) << "left more often than entered";
    EXPECT_EQ(FicDeleteCriticalSection(section), 0);
    EXPECT_EQ(dae.CountLiveHandles(), 0);
}

TEST_F(HostFrameworks, AStandInRecordingOnlyNamedCallsStillAnswersTheOthers)
{
    CStandInDAE dae;
    ASSERT_EQ(InitializeDAEFramework(), 0);
    // Drops the FicMain call made by the initialisation, which would otherwise head the list.
    dae.ClearCalls();
    dae.RecordOnly({"FicNewObject"});
    const int32_t server = FicNewServer();
    const int32_t object = FicNewObject(server, FicFindStandardType(server, 57));
    EXPECT_EQ(dae.CountLiveHandles(), 2) << "unrecorded calls do their work all the same";
    EXPECT_EQ(Names(dae.GetCalls()), std::vector<std::string>{"FicNewObject"});
    dae.RecordAll();
    EXPECT_EQ(FicDelete(object), 0);
    // Recording starts again from this point: the server and type calls made under the filter are
    // not added later.
    EXPECT_EQ(Names(dae.GetCalls()), (std::vector<std::string>{"FicNewObject", "FicDelete"}));
}

TEST_F(HostFrameworks, InitialisingTheEngineInitialisesTheDSPInterfaceFirst)
{
    CStandInDSI dsi;
    dsi.SetAnswer("InitSADriver", -5);
    CStandInDAE dae;
    dae.SetAnswer("FicMain", 0x10003);
    // The result is that of FicMain in full width, 0x10003 and not 3. The DSP interface was
    // initialised on the way, though the test did not ask for it.
    EXPECT_EQ(InitializeDAEFramework(), 0x10003) << "the DSP interface's failure is not looked at";
    EXPECT_EQ(dsi.CountCalls("InitSADriver"), 1u);
    // Asked directly, the DSP interface does report the -5 of its driver.
    EXPECT_EQ(InitializeDSIFramework(), -5);
}

TEST_F(HostFrameworks, CombinedDSPCallsWithoutTheFrameworkAnswerNotLoaded)
{
    int32_t read[2] = {};
    const int32_t words[2] = {1, 2};
    // The null DSP record does not matter here, because the absence of the framework already
    // decides the answer.
    EXPECT_EQ(DsiDoHostCommandOnEmptyHostPort(nullptr, 5, kTimeout), -2812);
    EXPECT_EQ(DsiDoHostCommandWithDataList(nullptr, 5, 1, 2, read, 2, words), -2812);
    EXPECT_EQ(HostPortSendCommand(nullptr, 5), -2812);
}

// Takes the two combined functions out of the framework, so the library has to build them from
// single calls. The tests derived from this check the order of those calls.
class CombinedDSPCalls : public HostFrameworks
{
protected:
    void SetUp() override
    {
        // The base has to run first: it unloads the frameworks, which would undo the load below.
        HostFrameworks::SetUp();
        dsi.Remove("DsiDoHostCommandOnEmptyHostPort");
        dsi.Remove("DsiDoHostCommandWithDataList");
        ASSERT_EQ(LoadDSIFramework(), 0);
        dsp = dsi.AddDSP(dsi.AddCard(25));
    }

    CStandInDSI dsi;
    SDSPRecord* dsp = nullptr;
};

TEST_F(CombinedDSPCalls, AnEmptyPortIsAwaitedBeforeTheCommand)
{
    EXPECT_EQ(DsiDoHostCommandOnEmptyHostPort(dsp, 0x12345, 99), 0);
    ASSERT_EQ(Names(dsi.GetCalls()), (std::vector<std::string>{"DsiWaitHostBit", "DsiDoHostCommand"}));
    // The wait is for bit number 2, with the caller's timeout of 99 used for both calls.
    EXPECT_EQ(dsi.GetCalls()[0].words, (std::vector<intptr_t>{reinterpret_cast<intptr_t>(dsp), 2, 1, 99}));
    // The command is cut to its low 16 bits: 0x12345 goes out as 0x2345.
    EXPECT_EQ(dsi.GetCalls()[1].words, (std::vector<intptr_t>{reinterpret_cast<intptr_t>(dsp), 0x2345, 99}));

    dsi.ClearCalls();
    dsi.SetAnswer("DsiWaitHostBit", -3);
    // When the wait fails its code is returned and the command is not sent.
    EXPECT_EQ(DsiDoHostCommandOnEmptyHostPort(dsp, 7, 99), -3);
    EXPECT_EQ(Names(dsi.GetCalls()), std::vector<std::string>{"DsiWaitHostBit"});
}

TEST_F(CombinedDSPCalls, WordsGoBeforeOrAfterTheCommandAndReadsStopAtTheFirstFailure)
{
    const int32_t words[2] = {10, 11};
    int32_t read[3] = {-9, -9, -9};
    dsi.SetPortReads({42});
    // With the third argument at 1, both words go out before the command. Three reads are asked
    // for but the port holds one value: the first read gives 42, the second fails and ends the
    // call, and the third is not tried, so read[2] keeps its -9.
    EXPECT_EQ(DsiDoHostCommandWithDataList(dsp, 6, 1, 3, read, 2, words), -1);
    EXPECT_EQ(Names(dsi.GetCalls()), (std::vector<std::string>{"DsiSendLo24of32", "DsiSendLo24of32", "DsiWaitHostBit",
                                         "DsiDoHostCommand", "DsiGetLo24ofS32", "DsiGetLo24ofS32"}));
    EXPECT_EQ(dsi.GetCalls()[0].words[1], 10);
    EXPECT_EQ(dsi.GetCalls()[1].words[1], 11);
    // This function takes no timeout from its caller, so the library's own long one is used.
    EXPECT_EQ(dsi.GetCalls()[1].words[2], kTimeout);
    EXPECT_EQ(read[0], 42);
    EXPECT_EQ(read[2], -9);

    dsi.ClearCalls();
    dsi.SetPortReads({1});
    // With the third argument at 0 the command goes first, the words follow it and the read still
    // comes last.
    EXPECT_EQ(DsiDoHostCommandWithDataList(dsp, 6, 0, 1, read, 2, words), 0);
    EXPECT_EQ(Names(dsi.GetCalls()), (std::vector<std::string>{"DsiWaitHostBit", "DsiDoHostCommand", "DsiSendLo24of32",
                                         "DsiSendLo24of32", "DsiGetLo24ofS32"}));

    dsi.ClearCalls();
    dsi.SetAnswer("DsiSendLo24of32", -4);
    // The first send fails, so neither the second word nor the wait nor the command follows.
    EXPECT_EQ(DsiDoHostCommandWithDataList(dsp, 6, 1, 1, read, 2, words), -4);
    EXPECT_EQ(Names(dsi.GetCalls()), std::vector<std::string>{"DsiSendLo24of32"}) << "a failed send ends the call";
}

TEST_F(HostFrameworks, TheFrameworksOwnCombinedCallsAreUsedWhenPresent)
{
    CStandInDSI dsi;
    ASSERT_EQ(LoadDSIFramework(), 0);
    dsi.SetAnswer("DsiDoHostCommandOnEmptyHostPort", 0x10002);
    // With the functions present, the wrapper makes one call and hands the null record on
    // unchecked. The answer 0x10002 is narrowed to 16 bits, which leaves 2.
    EXPECT_EQ(HostPortSendCommand(nullptr, 3), 2);
    EXPECT_EQ(HostPortSendCommandWithData(nullptr, 3, 1, 0, nullptr, 0, nullptr), 0);
    EXPECT_EQ(Names(dsi.GetCalls()),
        (std::vector<std::string>{"DsiDoHostCommandOnEmptyHostPort", "DsiDoHostCommandWithDataList"}));
}

TEST_F(HostFrameworks, HostServicesAreAskedForOnceAndOnlyWithACallback)
{
    EXPECT_EQ(CProcessGroupInterface::GetHostCallback(), nullptr);
    int object = 0;
    // Without a callback the operation answers 0. That outcome is not remembered: once a callback
    // is set below, the services are asked for with no reset in between.
    EXPECT_EQ(HostServicesObjectOperation1(&object, 1), 0);

    CHostCallbackRecorder host;
    // Takes the callback off even when an assertion leaves the test early. Being declared after
    // the recorder, it is destroyed first, so the callback does not outlast the object it reports
    // to.
    struct SCallbackScope
    {
        SCallbackScope() { group.SetHostCallback(&CHostCallbackRecorder::Callback); }
        ~SCallbackScope() { group.SetHostCallback(nullptr); }
        struct CGroup : CProcessGroupInterface
        {
            int32_t GetProcessTypeIDs(int32_t, uint32_t*, uint32_t*, uint32_t*) override { return 0; }
        } group;
    } scope;
    host.GetHostServices().SetAnswer(5);
    int record = 0;
    EXPECT_EQ(HostServicesObjectOperation1(&object, 1), 5);
    EXPECT_EQ(HostServicesObjectOperation2(&object), 5);
    EXPECT_EQ(HostServicesObjectOperation3(&object, &record), 5);
    EXPECT_EQ(host.GetRequests().size(), 1u) << "request 18 is sent once";
    // A reference, so the last check of the test also sees operations that were added later.
    const auto& operations = host.GetHostServices().GetOperations();
    ASSERT_EQ(operations.size(), 3u);
    EXPECT_EQ(operations[0].number, 1);
    EXPECT_EQ(operations[0].argument, 1u);
    EXPECT_EQ(operations[2].argument, reinterpret_cast<uintptr_t>(&record));

    // Forgetting the services makes the next operation ask the host again, and this time the
    // request is refused.
    ResetHostServices();
    host.SetAnswer(kPIHostRequestServices, -1);
    EXPECT_EQ(HostServicesObjectOperation1(&object, 0), 0);
    EXPECT_EQ(HostServicesObjectOperation2(&object), 0);
    // One request from before the reset and one after it: the second operation did not ask again.
    // The refused services also received no further operations.
    EXPECT_EQ(host.GetRequests().size(), 2u) << "a failed request is never repeated";
    EXPECT_EQ(operations.size(), 3u);
}

TEST_F(HostFrameworks, TheDSPManagerInterfaceIsHeldUntilUnloadAndRetriedAfterAFailure)
{
    // No framework is present yet, so there is no interface. This does not block the attempts
    // below.
    EXPECT_EQ(GetDSPManagerInterface(), nullptr);
    CStandInDSPManager manager;
    manager.SetQueryResult(-5);
    EXPECT_EQ(GetDSPManagerInterface(), nullptr);
    EXPECT_EQ(manager.CountReferences(), 0) << "the manager is released after a failed request";
    manager.SetQueryResult(0);
    IDSPManager* first = GetDSPManagerInterface();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetDSPManagerInterface(), first);
    // One call for the failed query and one for the successful one; the repeated get was answered
    // from the held pointer.
    EXPECT_EQ(manager.CountCalls("GetDSPManager"), 2u);
    EXPECT_EQ(manager.CountReferences(), 1) << "the library holds the interface";

    int process = 0;
    SDSPRecord* dsp = nullptr;
    // Calls through the interface land in the same log as the framework's own function, so one
    // list shows the whole sequence.
    first->RegisterProcess(&process);
    first->AcquireDSP(&process, &dsp);
    first->ReturnDSP(dsp);
    EXPECT_EQ(Names(manager.GetCalls()),
        (std::vector<std::string>{"GetDSPManager", "GetDSPManager", "RegisterProcess", "AcquireDSP", "ReturnDSP"}));

    // Unloading gives back the reference the library held.
    UnloadDSPManagerFramework();
    EXPECT_EQ(manager.CountReferences(), 0);
}

TEST_F(HostFrameworks, CardRecordsAreReadFromMemoryWithoutDSIAccess)
{
    CStandInDSI dsi;
    ASSERT_EQ(LoadDSIFramework(), 0);
    // Types 25, 26, 28, 29 and 31 share one driver type. Types 7 and 30 have none: they give -1 as
    // the value, while the call itself still succeeds.
    const std::pair<int16_t, int32_t> driverTypes[] = {{10, 1072}, {18, 60960}, {20, 61056}, {21, 61072},
        {25, 61120}, {26, 61120}, {28, 61120}, {29, 61120}, {31, 61120}, {7, -1}, {30, -1}};
    for (const auto& [cardType, driverType] : driverTypes)
    {
        SDSICard card{};
        card.type = cardType;
        SDSPRecord dsp{};
        dsp.card = &card;
        int32_t answer = 0;
        EXPECT_EQ(DSPGetDriverType(&dsp, &answer), 0);
        EXPECT_EQ(answer, driverType) << cardType;
        int16_t type = 0;
        EXPECT_EQ(DSPGetCardType(&dsp, &type), 0);
        EXPECT_EQ(type, cardType);
    }

    struct SPresto
    {
        int16_t type;
        int16_t revision;
        bool presto;
    };
    // Types 28 and 31 are tested on both sides of their limit: revision 2 passes and 3 does not
    // for type 28, 3 passes and 4 does not for type 31. Type 26 passes even at revision 9, and
    // type 25 fails at 0.
    const SPresto prestos[] = {{26, 9, true}, {28, 2, true}, {28, 3, false}, {31, 3, true}, {31, 4, false},
        {25, 0, false}};
    for (const SPresto& p : prestos)
    {
        SDSICard card{};
        card.type = p.type;
        SDSPRecord dsp{};
        dsp.card = &card;
        dsp.revision = p.revision;
        // Starts non-zero, so a call that forgot to write its answer would fail the cases that
        // expect false.
        uint8_t answer = 2;
        EXPECT_EQ(DSPIsPresto(&dsp, &answer), 0);
        EXPECT_EQ(answer != 0, p.presto) << p.type << " revision " << p.revision;
    }
    EXPECT_TRUE(dsi.GetCalls().empty()) << "nothing is asked of the framework";

    uint8_t answer = 0;
    // A null DSP and a DSP without a card give the same error, so both are checked before the card
    // is read.
    EXPECT_EQ(DSPIsPresto(nullptr, &answer), -7053);
    SDSPRecord cardless{};
    int32_t driverType = 0;
    EXPECT_EQ(DSPGetDriverType(&cardless, &driverType), -7053);
}

TEST_F(HostFrameworks, RecordAccessGoesThroughTheFrameworkWithDSIAccess)
{
    CStandInDSI dsi;
    ASSERT_EQ(LoadDSIFramework(), 0);
    SetDSIAccessChosen(true);
    dsi.SetAnswer("DsiDSPToDriverType", 0x10009);
    int32_t driverType = 0;
    // The null record goes straight to the framework, which decides the result; 0x10009 is
    // narrowed to 9.
    EXPECT_EQ(DSPGetDriverType(nullptr, &driverType), 9);
    SDSICard card{};
    card.menuWord = 44;
    // With DSI access the menu word is 0, although the record holds 44. No framework function is
    // called for it, as the log at the end shows.
    EXPECT_EQ(CardGetMenuWord(&card), 0);
    SetDSIAccessChosen(false);
    EXPECT_EQ(CardGetMenuWord(&card), 44);
    EXPECT_EQ(Names(dsi.GetCalls()), std::vector<std::string>{"DsiDSPToDriverType"});
}

TEST_F(HostFrameworks, TDM2CardsAreFoundByTypeOrByTheFramework)
{
    // Asking for type 29 also accepts 25, 26, 28, 30 and 31. Type 21 is the counter-example and is
    // not accepted.
    for (const int16_t type : {25, 26, 28, 30, 31, 21})
    {
        CStandInDSI dsi;
        // The card of type 10 comes first, so the query has to look beyond the first card.
        dsi.AddCard(10);
        dsi.AddCard(type);
        EXPECT_EQ(IsCardTypePresent(29), type != 21) << type;
        EXPECT_TRUE(IsCardTypePresent(10));
        EXPECT_FALSE(IsCardTypePresent(18));
        UnloadDSIFramework();
    }
    CStandInDSI dsi;
    SDSICard* card = dsi.AddCard(21);
    // Type 21 is not in the accepted list, so this card is found only when the framework is asked.
    // Without DSI access the type alone decides.
    dsi.SetTDM2(card, true);
    SetDSIAccessChosen(true);
    EXPECT_TRUE(IsCardTypePresent(29));
    SetDSIAccessChosen(false);
    EXPECT_FALSE(IsCardTypePresent(29));
}

TEST_F(HostFrameworks, TheCardQueryThrowsWhenTheDSPInterfaceFails)
{
    try
    {
        (void)IsCardTypePresent(18);
        // Reached only when the query returns normally. Its bool result has no room for an error,
        // so the load failure has to arrive as an exception carrying the code.
        ADD_FAILURE() << "no DSP interface";
    }
    catch (const CDAEError& error)
    {
        EXPECT_EQ(error.GetCode(), -9065);
    }
}

TEST_F(HostFrameworks, DSIAccessIsChosenOnlyWithoutAType18CardAndWithAShell)
{
    struct SCase
    {
        int16_t cardType;
        bool withDSP;
        int32_t shellAnswer;
        bool chosen;
    };
    // The first case meets every condition. Each of the others breaks one: a card of type 18, a
    // card without a DSP, and a shell request that fails.
    const SCase cases[] = {
        {25, true, 0, true}, {18, true, 0, false}, {25, false, 0, false}, {25, true, -2, false}};
    for (const SCase& c : cases)
    {
        // The choice outlives a round, so it is cleared for each case to start from the same
        // state.
        SetDSIAccessChosen(false);
        CStandInDSI dsi;
        SDSICard* card = dsi.AddCard(c.cardType);
        if (c.withDSP)
            dsi.AddDSP(card);
        if (c.shellAnswer != 0)
        {
            dsi.SetHandler("DsiGetDSPShell", nullptr);
            dsi.SetAnswer("DsiGetDSPShell", c.shellAnswer);
        }
        ASSERT_EQ(InitializeDSIFramework(), 0);
        ChooseDSPAccess();
        EXPECT_EQ(IsDSIAccessChosen(), c.chosen) << c.cardType << " " << c.withDSP << " " << c.shellAnswer;
        UnloadDSIFramework();
    }
}

TEST_F(HostFrameworks, HostBitMasksMapToBitNumbers)
{
    CStandInDSI dsi;
    ASSERT_EQ(LoadDSIFramework(), 0);
    // The order is irregular: masks 1, 2 and 4 run down from bit 2 to 0, while 8, 16 and 32 run up
    // from 7 to 9. A plain shift count would not do.
    const std::pair<int32_t, intptr_t> masks[] = {{1, 2}, {2, 1}, {4, 0}, {8, 7}, {16, 8}, {32, 9}};
    for (const auto& [mask, bit] : masks)
    {
        dsi.ClearCalls();
        EXPECT_EQ(HostPortWaitForBit(nullptr, mask), 0);
        ASSERT_EQ(dsi.CountCalls("DsiWaitHostBit"), 1u);
        // The null port is passed through and recorded as 0, and the wait uses the library's own
        // timeout.
        EXPECT_EQ(dsi.GetCalls()[0].words, (std::vector<intptr_t>{0, bit, 1, kTimeout})) << mask;
    }
    dsi.ClearCalls();
    // Masks with no bit, two bits, an unlisted bit or all bits are refused with -1 before the
    // framework is called.
    for (const int32_t mask : {0, 3, 64, -1})
        EXPECT_EQ(HostPortWaitForBit(nullptr, mask), -1) << mask;
    EXPECT_TRUE(dsi.GetCalls().empty());
}

TEST_F(HostFrameworks, TheHostInterfaceIsCachedOnlyOnceTheEngineAnswers)
{
    EXPECT_EQ(GetHostInterface(), nullptr);
    CStandInDAE dae;
    ASSERT_EQ(LoadDAEFramework(), 0);
    // The engine is loaded but answers the selector with an error, so there is no pointer to keep.
    dae.SetGestalt(kHostInterface, -3, 0);
    EXPECT_EQ(GetHostInterface(), nullptr);
    EXPECT_EQ(GetHostInterface(), nullptr);
    EXPECT_EQ(dae.CountCalls("FicGestalt"), 2u) << "a failure is asked again";
    dae.SetGestalt(kHostInterface, 0, reinterpret_cast<PIPointerWord>(dae.GetHostInterface()));
    EXPECT_EQ(GetHostInterface(), dae.GetHostInterface());
    EXPECT_EQ(GetHostInterface(), dae.GetHostInterface());
    // The third call brought the pointer; the second get after it was served from the cache.
    EXPECT_EQ(dae.CountCalls("FicGestalt"), 3u);
}

TEST_F(HostFrameworks, AnEngineSharingItsHardwareTurnsRequest10Into17)
{
    CStandInDAE dae;
    ASSERT_EQ(LoadDAEFramework(), 0);
    CHostCallbackRecorder host;
    struct CGroup : CProcessGroupInterface
    {
        int32_t GetProcessTypeIDs(int32_t, uint32_t*, uint32_t*, uint32_t*) override { return 0; }
    } group;
    group.SetHostCallback(&CHostCallbackRecorder::Callback);
    PIPointerWord dsp = 0;
    PIPointerWord value = 0;
    // The engine is asked anew for each request: the same group sends code 10 while the answer is
    // 0 and code 17 as soon as it is 1.
    for (const PIPointerWord shares : {PIPointerWord{0}, PIPointerWord{1}})
    {
        dae.SetGestalt(kShareHardware, 0, shares);
        EXPECT_EQ(group.HostCallbackRequest10(&dsp, &value, 1, 2, 3, 4), 0);
    }
    // Taken off before the group and the recorder go out of scope.
    group.SetHostCallback(nullptr);
    ASSERT_EQ(host.GetRequests().size(), 2u);
    EXPECT_EQ(host.GetRequests()[0].code, kPIHostRequest10);
    EXPECT_EQ(host.GetRequests()[1].code, kPIHostRequest17);
    // Index 1 is the second request, the one sent in the shared-hardware form.
    const auto record = host.Decode<SPIRequest10Record>(1);
    EXPECT_EQ(record.a, 1) << "the four words travel with the shared-hardware form";
    EXPECT_EQ(record.d, 4);
}
} // namespace

namespace
{
TEST_F(HostFrameworks, TheEngineStandInNamesAndPassesTokens)
{
    CStandInDAE dae;
    ASSERT_EQ(LoadDAEFramework(), 0);
    int32_t root = 0;
    ASSERT_EQ(FicSDSGetNameId(0, "", &root), 0);
    EXPECT_EQ(root, CStandInDAE::kRootNameId);
    char instance[] = "Instance";
    char gain[] = "Gain";
    char mix[] = "Mix";
    int32_t instanceId = 0;
    int32_t gainId = 0;
    int32_t mixId = 0;
    // Builds a small tree: Instance under the root, then Gain and Mix under Instance, three names
    // in all.
    ASSERT_EQ(FicSDSReserveName(root, instance, &instanceId), 0);
    ASSERT_EQ(FicSDSReserveName(instanceId, gain, &gainId), 0);
    ASSERT_EQ(FicSDSReserveName(instanceId, mix, &mixId), 0);
    EXPECT_EQ(dae.GetNames().size(), 3u);
    EXPECT_NE(gainId, mixId);
    EXPECT_EQ(FicSDSFreeName(instanceId, gain), 0);
    EXPECT_EQ(FicSDSFreeName(instanceId, gain), -1);
    EXPECT_EQ(FicSDSFreeName(instanceId, nullptr), 0) << "a null name frees every name under the parent";
    // Gain was freed by name and Mix by the null name. Instance remains, as freeing the names
    // under a parent leaves the parent itself.
    EXPECT_EQ(dae.GetNames().size(), 1u);

    SEngineToken token{};
    token.nameId = static_cast<uint32_t>(mixId);
    token.payload.value = 1234;
    EXPECT_EQ(FicSDSDispatchToken(&token), 0);
    token.payload.value = 0;
    ASSERT_EQ(dae.GetDispatchedTokens().size(), 1u);
    // The token's words are packed: read them by value.
    const int32_t dispatchedValue = dae.GetDispatchedTokens()[0].payload.value;
    EXPECT_EQ(dispatchedValue, 1234) << "the stand-in keeps a copy";

    int taskValue = 0;
    // The address travels with the token as its task value and has to come back unchanged.
    dae.QueueToken(dae.GetDispatchedTokens()[0], &taskValue);
    SEngineToken* received = nullptr;
    void* receivedTask = nullptr;
    ASSERT_EQ(FicSDSGetTokenAndTaskVal(1, &received, &receivedTask), 0);
    ASSERT_NE(received, nullptr);
    const uint32_t receivedName = received->nameId;
    EXPECT_EQ(receivedName, static_cast<uint32_t>(mixId));
    EXPECT_EQ(receivedTask, &taskValue);
    // An empty queue is not an error: the result is still 0, so a caller must look at the token
    // pointer to know whether it got one.
    EXPECT_EQ(FicSDSGetTokenAndTaskVal(1, &received, &receivedTask), 0);
    EXPECT_EQ(received, nullptr) << "the queue is empty";
}
} // namespace
