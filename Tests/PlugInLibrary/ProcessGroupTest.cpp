#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/CPlugInView.h"
#include "PlugInLibrary/CProcess.h"
#include "PlugInLibrary/CProcessGroup.h"
#include "PlugInLibrary/CProcessType.h"
#include "PlugInLibrary/DSPCardAccess.h"
#include "PlugInLibrary/EngineConnection.h"
#include "PlugInLibrary/HostFrameworks.h"
#include "PlugInLibrary/LibraryState.h"
#include "Platform/Carbon/ResourceManager.h"
#include "Platform/HostInterface/StandInFrameworks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Platform::HostInterface::CStandInDAE;
using Platform::HostInterface::CStandInDSI;

constexpr uint32_t kUnnamedType = 0x3F3F3F3F; // '????'
// The type IDs, by which the host names the types.
constexpr uint32_t kTypeA = 0x74797041; // 'typA'
constexpr uint32_t kTypeC = 0x74797043; // 'typC'

class CGroupTestProcess final : public CProcess
{
public:
    int32_t GetNumInputs(int16_t* count) override { return *count = 2, 0; }
    int32_t GetNumOutputs(int16_t* count) override { return *count = 2, 0; }
    CPlugInView* CreateView() override { return new CPlugInView; }
};

// A type with a name for the test, its key and flag, channel counts, and a scripted creation.
class CGroupTestType final : public CProcessType
{
public:
    CGroupTestType(std::string name, int32_t key, int16_t flag, int16_t channels)
        : name(std::move(name))
        , m_channels(channels)
    {
        SetKey(key);
        SetEnabledFlag(flag);
    }
    int32_t GetNumInputChannels(int32_t, int16_t* count) override { return *count = m_channels, 0; }
    int32_t GetNumOutputChannels(int32_t, int16_t* count) override { return *count = m_channels, 0; }
    int32_t GetTypeID(uint32_t* id) override
    {
        *id = 0x74797000 | static_cast<uint8_t>(name[0]);
        return 0;
    }
    int32_t GetTypeProperty(int32_t key, int32_t* value) override
    {
        *value = key * 10;
        return 0;
    }
    int32_t SetTypeIndex(int16_t index) override
    {
        ++indexed;
        return CProcessType::SetTypeIndex(index);
    }
    int32_t SetSampleRate(int32_t rate) override
    {
        rates.push_back(rate);
        CProcessType::SetSampleRate(rate);
        return rateAnswer;
    }
    int32_t InstantiateProcess(int32_t* inst) override
    {
        if (createAnswer != 0)
            return createAnswer;
        auto* process = new CGroupTestProcess;
        AddProcess(process);
        process->SetProcessType(this);
        process->SetInstanceID(static_cast<int16_t>(GetNumProcesses()));
        process->Initialize();
        *inst = GetNumProcesses();
        return 0;
    }
    [[nodiscard]] int16_t Index()
    {
        int16_t index = 0;
        GetTypeIndex(&index);
        return index;
    }

    std::string name;
    int indexed = 0;
    std::vector<int32_t> rates;
    int32_t rateAnswer = 0;
    int32_t createAnswer = 0;

private:
    int16_t m_channels;
};

// Types A (key 0), B (key 7, not enabled) and C (key 0, one channel).
class CTestGroup final : public CProcessGroup
{
public:
    void CreateProcessTypes() override
    {
        AddProcessType(a = new CGroupTestType("A", 0, 0, 2));
        AddProcessType(b = new CGroupTestType("B", 7, 0, 2));
        AddProcessType(c = new CGroupTestType("C", 0, 0, 1));
    }
    int32_t GetProcessTypeIDs(int32_t, uint32_t*, uint32_t*, uint32_t*) override { return 0; }
    int32_t GetGroupTypeName(char* name, int32_t) override
    {
        std::memcpy(name, "\x05Group", 6);
        return 0;
    }
    CProcessType* FindProcessType(uint32_t reference) override
    {
        ++lookups;
        return CProcessGroup::FindProcessType(reference);
    }
    std::string Order()
    {
        std::string order;
        for (int32_t index = 1; index <= 3; ++index)
            order += static_cast<CGroupTestType&>(GetProcessTypeByIndex(index)).name;
        return order;
    }

    CGroupTestType* a = nullptr;
    CGroupTestType* b = nullptr;
    CGroupTestType* c = nullptr;
    int lookups = 0;
};

// The engine stand-ins, and the plug-in's bundle (without resources) made the library's bundle.
class ProcessGroup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Reset();
        char pattern[] = "/tmp/orvak-group-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
        m_bundle = Platform::CoreFoundation::CreateBundle(m_folder, "");
        SetLibraryBundle(m_bundle);
        m_maps = Platform::Carbon::CountOpenResourceMaps();
        m_file = CurResFile();
    }
    void TearDown() override
    {
        group.reset();
        EXPECT_EQ(dae.CountLiveHandles(), 0) << "no engine handle outlives the group";
        EXPECT_EQ(Platform::Carbon::CountOpenResourceMaps(), m_maps);
        EXPECT_EQ(CurResFile(), m_file);
        SetLibraryBundle(nullptr);
        CFRelease(m_bundle);
        std::filesystem::remove_all(m_folder);
        Reset();
    }
    static void Reset()
    {
        UnloadDAEFramework();
        UnloadDSIFramework();
        UnloadDSPManagerFramework();
        SetDSIAccessChosen(false);
        ForgetHostInterface();
    }
    CTestGroup& Start()
    {
        group = std::make_unique<CTestGroup>();
        EXPECT_EQ(group->Initialize(), 0);
        return *group;
    }
    [[nodiscard]] int OpenMaps() const { return Platform::Carbon::CountOpenResourceMaps() - m_maps; }

    CStandInDAE dae;
    CStandInDSI dsi;
    std::unique_ptr<CTestGroup> group;

private:
    std::string m_folder;
    CFBundleRef m_bundle = nullptr;
    int m_maps = 0;
    int16_t m_file = 0;
};
} // namespace

TEST_F(ProcessGroup, UsableTypesComeFirstAndEnablingKeepsTheOrder)
{
    CTestGroup& g = Start();
    EXPECT_EQ(g.Order(), "ACB");
    EXPECT_EQ(g.a->Index(), 1);
    EXPECT_EQ(g.c->Index(), 2);
    EXPECT_EQ(g.b->Index(), 3);
    EXPECT_EQ(g.b->GetGroup(), &g);
    int16_t count = 0;
    g.GetNumProcessTypes(&count);
    EXPECT_EQ(count, 2);

    const int indexedBefore = g.a->indexed;
    EXPECT_EQ(g.EnableProcessTypes(99), 0);
    EXPECT_EQ(g.a->indexed, indexedBefore) << "nothing changed, nothing renumbered";
    EXPECT_EQ(g.EnableProcessTypes(7), 0);
    g.GetNumProcessTypes(&count);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(g.Order(), "ACB");

    EXPECT_THROW(g.AddProcessType(nullptr), AddProcessTypeEx);
}

TEST_F(ProcessGroup, ATypeNeedsTheGroupsList)
{
    CTestGroup uninitialised;
    CGroupTestType loose("D", 0, 0, 2);
    EXPECT_THROW(uninitialised.AddProcessType(&loose), AddProcessTypeEx);
}

TEST_F(ProcessGroup, TheBundlesMapOpensWithTheFirstUseAndClosesWithTheLast)
{
    const int16_t host = CurResFile();
    const int16_t first = CProcessGroupUseResourceFile();
    const int16_t bundleFile = CurResFile();
    EXPECT_EQ(first, host);
    EXPECT_NE(bundleFile, host);
    EXPECT_EQ(OpenMaps(), 1);
    const int16_t second = CProcessGroupUseResourceFile();
    EXPECT_EQ(second, bundleFile);
    EXPECT_EQ(OpenMaps(), 1) << "opened once";
    CProcessGroupRestoreResourceFile(second);
    EXPECT_EQ(CurResFile(), bundleFile);
    EXPECT_EQ(OpenMaps(), 1);
    CProcessGroupRestoreResourceFile(first);
    EXPECT_EQ(CurResFile(), host);
    EXPECT_EQ(OpenMaps(), 0) << "closed at the last restore";

    // A restore without a use closes nothing again, and still makes the file current.
    UseResFile(0);
    CProcessGroupRestoreResourceFile(host);
    EXPECT_EQ(CurResFile(), host);
    EXPECT_EQ(OpenMaps(), 0);

    // Without a bundle, or with a map that does not open: -7400.
    Platform::Carbon::FailNextResourceMapOpens(1);
    EXPECT_THROW(CProcessGroupUseResourceFile(), CDAEError);
    CFBundleRef bundle = CProcessGroupGetBundleRef();
    SetLibraryBundle(nullptr);
    try
    {
        CProcessGroupUseResourceFile();
        ADD_FAILURE();
    }
    catch (const CDAEError& error)
    {
        EXPECT_EQ(error.GetCode(), -7400);
    }
    SetLibraryBundle(bundle);
    EXPECT_EQ(OpenMaps(), 0);
}

TEST_F(ProcessGroup, TheCriticalSectionComesFromTheEngine)
{
    CTestGroup& g = Start();
    EXPECT_EQ(g.EnterCriticalSection(), 1);
    EXPECT_EQ(g.EnterCriticalSection(), 2);
    EXPECT_EQ(g.LeaveCriticalSection(), 1);
    EXPECT_EQ(g.LeaveCriticalSection(), 0);

    dae.SetHostInterfaceAnswers(1, 0);
    EXPECT_EQ(g.TryEnterCriticalSection(), 0);
    dae.SetHostInterfaceAnswers(1, 1);
    EXPECT_EQ(g.TryEnterCriticalSection(), 1);
    EXPECT_EQ(g.GetCriticalSectionDepth(), 1);
    EXPECT_EQ(g.LeaveCriticalSection(), 0);
    EXPECT_EQ(dae.GetHostInterfaceSections().size(), 2u);

    g.DeleteCriticalSection();
    dae.SetHostInterfaceAnswers(0, 1);
    EXPECT_EQ(g.CreateCriticalSection(), -7060) << "the host cannot serve";
    dae.SetHostInterfaceAnswers(1, 1);
    dae.SetAnswer("FicCreateCriticalSection", 0);
    dae.SetHandler("FicCreateCriticalSection", nullptr);
    EXPECT_EQ(g.CreateCriticalSection(), -7075) << "the engine gave no section";
    EXPECT_EQ(g.TryEnterCriticalSection(), 0);
}

TEST_F(ProcessGroup, BroadcastsStoreFirstAndReachEveryType)
{
    CTestGroup& g = Start();
    g.a->rateAnswer = -5;
    g.c->rateAnswer = -6;
    EXPECT_EQ(g.SetSampleRate(88200), -5);
    EXPECT_EQ(g.GetSampleRate(), 88200);
    for (CGroupTestType* type : {g.a, g.b, g.c})
        EXPECT_EQ(type->rates, std::vector<int32_t>{88200}) << type->name;
    SFicTimeCodeInfo info{7, 1234};
    EXPECT_EQ(g.SetTimeCodeInfo(&info), 0);
    EXPECT_EQ(g.GetTimeCodeInfoValue(), 1234);
}

TEST_F(ProcessGroup, NamesAndLookups)
{
    CTestGroup& g = Start();
    char name[32] = {};
    g.lookups = 0;
    EXPECT_EQ(g.GetProcessTypeName(kUnnamedType, 1, name), 0);
    EXPECT_EQ(std::string(name + 1, name[0]), "Group");
    EXPECT_EQ(g.lookups, 0) << "the type code of question marks needs no type lookup";

    // The stereo type's own answer fails; format 2 of a 2-in, 2-out type is named by the group.
    uint8_t format[32] = {};
    EXPECT_EQ(g.GetStemFormatName(kTypeA, 1, 2, format), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(format + 1), format[0]), "stereo mode");
    EXPECT_EQ(g.GetStemFormatName(kTypeA, 1, 1, format), -7000);
    EXPECT_EQ(g.GetStemFormatName(kTypeC, 1, 2, format), -7000) << "C has one channel";

    int32_t word = 0;
    EXPECT_EQ(g.HostRequest93(9, 1, &word), -7125);
    EXPECT_EQ(g.HostRequest93(kTypeC, 5, &word), 0) << "a type property, by its key";
    EXPECT_EQ(word, 50);
    try
    {
        int16_t count = 0;
        g.GetNumControls(9, 1, &count);
        ADD_FAILURE();
    }
    catch (const CDAEError& error)
    {
        EXPECT_EQ(error.GetCode(), -7125);
    }
    EXPECT_THROW((void)g.GetProcessTypeByIndex(4), CDAEError);
}

TEST_F(ProcessGroup, ServicesAndTheMapFollowTheInstances)
{
    CTestGroup& g = Start();
    EXPECT_EQ(GetEngineServer(), 0);
    const int16_t host = CurResFile();

    // The engine fails to start: its answer, and nothing else changes.
    dae.SetAnswer("FicMain", -5);
    int32_t inst = 0;
    EXPECT_EQ(g.CreateProcess(kTypeA, &inst), -5);
    EXPECT_EQ(GetEngineServer(), 0);
    EXPECT_EQ(OpenMaps(), 0);
    dae.SetAnswer("FicMain", 0);

    // The first creation fails: services closed, the map as before.
    g.a->createAnswer = -7777;
    EXPECT_EQ(g.CreateProcess(kTypeA, &inst), -7777);
    EXPECT_EQ(GetEngineServer(), 0);
    EXPECT_EQ(GetEngineObject(), 0);
    EXPECT_EQ(OpenMaps(), 0);
    EXPECT_EQ(g.GetInstanceCount(), 0);
    g.a->createAnswer = 0;

    const int16_t counter = GetProcessInstanceCounter();
    ASSERT_EQ(g.CreateProcess(kTypeA, &inst), 0);
    EXPECT_EQ(inst, 1);
    EXPECT_NE(GetEngineServer(), 0);
    EXPECT_NE(GetEngineObject(), 0);
    EXPECT_EQ(OpenMaps(), 1) << "open while instances live";
    EXPECT_EQ(CurResFile(), host) << "the host's file stays current";
    EXPECT_EQ(GetProcessInstanceCounter(), counter + 1);
    int32_t second = 0;
    ASSERT_EQ(g.CreateProcess(kTypeC, &second), 0);
    EXPECT_EQ(g.GetInstanceCount(), 2);

    // A failed delete is no delete: the count and the services stay.
    EXPECT_EQ(g.DeleteProcess(kTypeA, 9), -7126);
    EXPECT_EQ(g.GetInstanceCount(), 2);
    EXPECT_EQ(g.DeleteProcess(kTypeA, inst), 0);
    EXPECT_NE(GetEngineServer(), 0);
    EXPECT_EQ(g.DeleteProcess(kTypeC, second), 0);
    EXPECT_EQ(g.GetInstanceCount(), 0);
    EXPECT_EQ(GetEngineServer(), 0);
    EXPECT_EQ(OpenMaps(), 0);
    EXPECT_EQ(g.DeleteProcess(kTypeC, second), -7126);
    EXPECT_EQ(g.GetInstanceCount(), 0);
    EXPECT_EQ(GetProcessInstanceCounter(), counter + 2) << "never counted down";
}

TEST_F(ProcessGroup, Request36AnswersTheClientValues)
{
    CTestGroup& g = Start();
    int32_t inst = 0;
    ASSERT_EQ(g.CreateProcess(kTypeA, &inst), 0);
    CProcess* process = g.a->FindProcess(inst);
    process->SetClientValue1(11);
    process->SetClientValue2(22);
    PIPointerWord result = -1, request = -1;
    EXPECT_EQ(g.HostRequest36(&result, &request, kTypeA, inst, 0), 0);
    EXPECT_EQ(result, 11);
    EXPECT_EQ(request, 22);
    result = request = -1;
    EXPECT_EQ(g.HostRequest37(&result, &request, kTypeA, 5, 0), -7126);
    EXPECT_EQ(result, 0) << "cleared before the process was asked";
    // The DSP query is only a DSP process's to answer: a plain one leaves the word.
    request = 0x47892354;
    EXPECT_EQ(g.HostRequest36(&result, &request, kTypeA, inst, 0), 0);
    EXPECT_EQ(request, 0x47892354);
    EXPECT_EQ(g.DeleteProcess(kTypeA, inst), 0);
}
