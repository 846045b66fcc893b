#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/CPlugInView.h"
#include "PlugInLibrary/CProcess.h"
#include "PlugInLibrary/CProcessGroup.h"
#include "PlugInLibrary/CProcessType.h"
#include "PlugInLibrary/LibraryState.h"
#include "Platform/Carbon/EventManager.h"
#include "Platform/Carbon/MemoryManager.h"
#include "Platform/Carbon/ResourceManager.h"
#include "PlugInLibrary/HostSide/FourCharCode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A process that counts what reaches it and can be told to fail its sample rate.
class CTypeTestProcess final : public CProcess
{
public:
    explicit CTypeTestProcess(std::vector<std::string>& log)
        : m_log(log)
    {
        AddControl(std::make_unique<CPluginControl_Discrete>(PlugInTest::FourCharCode("gain"), "Gain", -10, 10, 0, 0));
    }
    ~CTypeTestProcess() override { m_log.push_back("deleted " + std::to_string(GetInstanceID())); }
    int32_t GetNumInputs(int16_t* count) override { return *count = 2, 0; }
    int32_t GetNumOutputs(int16_t* count) override { return *count = 2, 0; }
    CPlugInView* CreateView() override { return new CPlugInView; }
    void Terminate() override
    {
        m_log.push_back("terminated " + std::to_string(GetInstanceID()));
        CProcess::Terminate();
    }
    int32_t SetSampleRate(int32_t rate) override
    {
        m_log.push_back("rate " + std::to_string(GetInstanceID()));
        CProcess::SetSampleRate(rate);
        return failRate;
    }
    int32_t GetACFUnknown(IACFUnknown** unknown) override
    {
        *unknown = owner;
        return 0;
    }

    int32_t failRate = 0;
    IACFUnknown* owner = nullptr;

private:
    std::vector<std::string>& m_log;
};

// An owner that releases its process when its last reference goes.
class CProcessOwner final : public IACFUnknown
{
public:
    int32_t QueryInterface(const SHostGUID&, void**) override { return -1; }
    uint32_t AddRef() override { return ++references; }
    uint32_t Release() override
    {
        if (--references == 0)
            delete process;
        return references;
    }
    uint32_t references = 2; // the owner's, and the one GetACFUnknown hands out
    CProcess* process = nullptr;
};

// A type whose tables, channel counts, id and properties the test sets, and which makes test
// processes with the lowest free instance number.
class CTestType final : public CProcessType
{
public:
    int32_t GetNumInputChannels(int32_t, int16_t* count) override { return *count = 2, channelAnswer; }
    int32_t GetNumOutputChannels(int32_t, int16_t* count) override { return *count = 2, channelAnswer; }
    int32_t GetTypeID(uint32_t* id) override
    {
        *id = typeID;
        return typeIDAnswer;
    }
    int32_t GetTypeProperty(int32_t key, int32_t* value) override
    {
        *value = properties.count(key) != 0 ? properties[key] : 0;
        return 0;
    }
    std::unique_ptr<int16_t[]> LoadPageTable(OSType type, int32_t* wordCount) override
    {
        loads.push_back(type);
        return CProcessType::LoadPageTable(type, wordCount);
    }
    int32_t InstantiateProcess(int32_t* inst) override
    {
        int16_t number = 1;
        while (FindProcess(number) != nullptr)
            ++number;
        auto* process = new CTypeTestProcess(log);
        AddProcess(process);
        process->SetProcessType(this);
        process->SetInstanceID(number);
        process->Initialize();
        *inst = number;
        return 0;
    }
    CTypeTestProcess& Process(int32_t inst) { return static_cast<CTypeTestProcess&>(*FindProcess(inst)); }

    int32_t channelAnswer = 0;
    uint32_t typeID = PlugInTest::FourCharCode("abcd");
    int32_t typeIDAnswer = 0;
    std::map<int32_t, int32_t> properties;
    std::vector<OSType> loads;
    std::vector<std::string> log;
};

// The plug-in's bundle, with a resource file the test fills, made the library's bundle.
class ProcessType : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/orvak-type-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
        m_bundle = Platform::CoreFoundation::CreateBundle(m_folder, "");
        SetLibraryBundle(m_bundle);
        m_handles = Platform::Carbon::CountLiveHandles();
        m_maps = Platform::Carbon::CountOpenResourceMaps();
    }
    void TearDown() override
    {
        Platform::Carbon::UseTestTickClock(false);
        SetLibraryBundle(nullptr);
        CFRelease(m_bundle);
        std::filesystem::remove_all(m_folder);
        EXPECT_EQ(Platform::Carbon::CountOpenResourceMaps(), m_maps) << "every use of the map is undone";
        EXPECT_EQ(Platform::Carbon::CountLiveHandles(), m_handles) << "every resource is disposed of";
    }
    void WriteResources(const std::vector<Platform::Carbon::SResource>& resources)
    {
        const std::string path = Platform::Carbon::GetBundleResourcePath(m_folder);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(Platform::Carbon::WriteResourceFile(path, resources));
    }
    static std::vector<uint8_t> Bytes(std::vector<int16_t> words)
    {
        std::vector<uint8_t> bytes(words.size() * 2);
        std::memcpy(bytes.data(), words.data(), bytes.size());
        return bytes;
    }

    // Before the type, which stamps its cache with the clock at its construction.
    struct STestClock
    {
        STestClock() { Platform::Carbon::UseTestTickClock(true, 1000); }
    } m_clock;
    CTestType type;

    // Each request one tick after the last, as the host's calls come.
    PageTableBlock Ask(const char (&code)[5]) { return AskType(PlugInTest::FourCharCode(code)); }
    PageTableBlock AskType(OSType code)
    {
        Platform::Carbon::AdvanceTicks(1);
        return type.GetPageTable(code);
    }

private:
    std::string m_folder;
    CFBundleRef m_bundle = nullptr;
    int m_handles = 0;
    int m_maps = 0;
};
} // namespace

TEST_F(ProcessType, ForwardsByInstanceNumberAndBroadcasts)
{
    int32_t first = 0, second = 0;
    ASSERT_EQ(type.CreateProcess(&first), 0);
    ASSERT_EQ(type.CreateProcess(&second), 0);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(type.GetNumProcesses(), 2);

    // No process has the number: -7126, the result untouched.
    for (int32_t inst : {0, -1, 3})
    {
        int16_t count = 99;
        EXPECT_EQ(type.GetNumControls(inst, &count), -7126) << inst;
        EXPECT_EQ(count, 99);
        EXPECT_EQ(type.FindProcess(inst), nullptr);
    }
    int16_t count = 0;
    EXPECT_EQ(type.GetNumControls(2, &count), 0);
    EXPECT_EQ(count, 1);

    // A failing process is answered, and still every process hears of the change, which is stored.
    type.Process(1).failRate = -77;
    type.log.clear();
    EXPECT_EQ(type.SetSampleRate(48000), -77);
    EXPECT_EQ(type.log, (std::vector<std::string>{"rate 1", "rate 2"}));
    EXPECT_EQ(type.GetSampleRate(), 48000);
    EXPECT_EQ(type.Process(2).GetSampleRate(), 48000);
    SFicTimeCodeInfo info{4, 99};
    EXPECT_EQ(type.SetTimeCodeInfo(&info), 0);
    EXPECT_EQ(type.Process(2).GetTimeCodeInfoValue(), 99);
    EXPECT_EQ(type.SetTypeIndex(3), 0);
    EXPECT_EQ(type.Process(1).GetTypeIndex(), 3);

    // Master bypass through the type's property 21.
    uint32_t control = 7;
    type.properties[21] = 0x4;
    EXPECT_EQ(type.GetMasterBypassControlIf(1, 0x3, &control), 0);
    EXPECT_EQ(control, 0u);
    EXPECT_EQ(type.GetMasterBypassControlIf(1, 0x4, &control), 0);
    EXPECT_EQ(control, 0u) << "the base process has no master bypass control";

    // Delete: unknown numbers change nothing; a known one is terminated and deleted.
    EXPECT_EQ(type.DeleteProcess(5), -7126);
    type.log.clear();
    EXPECT_EQ(type.DeleteProcess(1), 0);
    EXPECT_EQ(type.log, (std::vector<std::string>{"terminated 1", "deleted 1"}));
    int32_t again = 0;
    type.CreateProcess(&again);
    EXPECT_EQ(again, 1) << "the lowest free number";

    // Terminate ends every process and leaves an empty list.
    type.log.clear();
    type.Terminate();
    EXPECT_EQ(type.log, (std::vector<std::string>{"terminated 2", "deleted 2", "terminated 1", "deleted 1"}));
    EXPECT_EQ(type.GetNumProcesses(), 0);
    EXPECT_EQ(type.GetNumControls(1, &count), -7126);
    EXPECT_EQ(type.DeleteProcess(1), -7126);
}

TEST_F(ProcessType, AProcessWithAnOwnerIsReleasedThroughIt)
{
    int32_t inst = 0;
    type.CreateProcess(&inst);
    auto* owner = new CProcessOwner;
    owner->process = &type.Process(inst);
    type.Process(inst).owner = owner;
    type.log.clear();
    EXPECT_EQ(type.DeleteProcess(inst), 0);
    EXPECT_EQ(type.log, (std::vector<std::string>{"terminated 1", "deleted 1"}));
    delete owner; // its two references are gone
}

TEST_F(ProcessType, Defaults)
{
    SFicPlugInStemFormats formats{{1, 2, 3}};
    EXPECT_EQ(type.GetStemFormats(1, &formats), 0);
    EXPECT_EQ(formats.formats[0], -100);
    EXPECT_EQ(formats.formats[2], -100);
    type.properties[29] = 1;
    EXPECT_EQ(type.GetStemFormats(1, &formats), -7110);

    char text[8] = "x";
    int32_t word = 5;
    EXPECT_EQ(type.HostRequest166(1, nullptr, &word), -9013);
    EXPECT_EQ(type.HostRequest166(1, text, nullptr), -9013);
    EXPECT_EQ(type.HostRequest167(1, nullptr), -9013);
    EXPECT_EQ(type.HostRequest166(1, text, &word), 0);
    EXPECT_EQ(text[0], 0);
    EXPECT_EQ(word, 0);
    type.HostRequest133(1, 0, 0, &word);
    EXPECT_EQ(word, 1);

    char name[16] = {};
    type.GetProcessTypeName(1, name);
    EXPECT_EQ(std::string(name + 1, name[0]), "Unnamed");
    unsigned char tableName[8] = {};
    type.GetPageTableName(tableName);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(tableName + 1), tableName[0]), "abcd");
    type.typeIDAnswer = -1;
    type.GetPageTableName(tableName);
    EXPECT_EQ(tableName[0], 0);

    EXPECT_EQ(type.GetTypeInputChannels(), 2);
    type.channelAnswer = -7110;
    try
    {
        (void)type.GetTypeInputChannels();
        ADD_FAILURE() << "a failing count is thrown";
    }
    catch (const CDAEError& error)
    {
        EXPECT_EQ(error.GetCode(), -7110);
    }
}

TEST_F(ProcessType, PageTablesAreReadOnceAndTheLeastRecentlyUsedGoes)
{
    // Tables named after the type ID. A name that differs only in case is found by the named lookup
    // but is not taken: the search by index, from the last, finds the exact one.
    const std::vector<int16_t> table = {1, 20, 20, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    std::vector<uint8_t> odd = Bytes({5, 1, 5, 9, 8, 7, 6, 5});
    odd.push_back(0x7F); // an odd length: the copy still ends in a whole key of 0
    WriteResources({
        {PlugInTest::FourCharCode("PgTL"), 1, "ABCD", Bytes({2, 1, 2, 77, 78})},
        {PlugInTest::FourCharCode("PgTL"), 2, "abcd", Bytes(table)},
        {PlugInTest::FourCharCode("MkTL"), 1, "ABCD", Bytes({1, 1, 1, 5})},
        {PlugInTest::FourCharCode("PcTL"), 1, "abcd", odd},
        {PlugInTest::FourCharCode("FrTL"), 1, "abc", Bytes({1, 1, 1, 5})},
    });
    const int16_t current = CurResFile();

    PageTableBlock pages = Ask("PgTL");
    ASSERT_NE(pages.words, nullptr);
    EXPECT_EQ(GetPageTableNumPages(pages, 8), 3);
    EXPECT_EQ(GetPageTableWord(pages, 8, 2, 3), 20);
    EXPECT_EQ(CurResFile(), current) << "the resource file is restored";
    EXPECT_EQ(Ask("MkTL").words, nullptr) << "only a name that differs in case";
    EXPECT_EQ(Ask("FrTL").words, nullptr) << "a shorter name is another name";
    PageTableBlock oddTable = Ask("PcTL");
    ASSERT_EQ(oddTable.wordCount, 10);
    EXPECT_EQ(oddTable.words[8] & 0xFF, 0x7F);
    EXPECT_EQ(oddTable.words[9], 0);

    // Cached, found or missing: asked again, nothing is read.
    type.loads.clear();
    Ask("PgTL");
    Ask("MkTL");
    EXPECT_TRUE(type.loads.empty());

    // Ten types fill the cache; the eleventh evicts the least recently used one, PgTL.
    Ask("MkTL");
    Ask("PcTL");
    Ask("FrTL");
    for (uint32_t i = 0; i < 7; ++i)
        AskType(PlugInTest::FourCharCode("Tb00") + i);
    EXPECT_EQ(type.loads.size(), 7u);
    type.loads.clear();
    Ask("PgTL");
    EXPECT_EQ(type.loads, std::vector<OSType>{PlugInTest::FourCharCode("PgTL")}) << "evicted, so read again";
    type.loads.clear();
    Ask("FrTL");
    EXPECT_TRUE(type.loads.empty());
    Ask("MkTL");
    EXPECT_EQ(type.loads, std::vector<OSType>{PlugInTest::FourCharCode("MkTL")}) << "the oldest use went for PgTL";
}

TEST_F(ProcessType, ANewProcessFindsTheTablesPreloaded)
{
    WriteResources({{PlugInTest::FourCharCode("PgTL"), 1, "abcd", Bytes({1, 3, 3, 10, 20, 30})}});
    // Made and preloaded in one tick: every table still gets its own entry.
    int32_t inst = 0;
    ASSERT_EQ(type.CreateProcess(&inst), 0);
    EXPECT_EQ(type.loads.size(), 10u);
    EXPECT_EQ(type.GetNumPages(inst, PlugInTest::FourCharCode("PgTL"), 2), 2);
    EXPECT_EQ(type.GetPageTableEntry(inst, PlugInTest::FourCharCode("PgTL"), 2, 1, 0), 30);
    EXPECT_EQ(type.HasPageTable(inst, PlugInTest::FourCharCode("PgTL"), 1), 1);
    EXPECT_EQ(type.HasPageTable(inst, PlugInTest::FourCharCode("BkSF"), -1), 0);
    EXPECT_EQ(type.loads.size(), 10u);
    type.Terminate();
}
