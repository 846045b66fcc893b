#include "PlugInLibraryBundle/TestProductGroup.h"

#include "PlugInLibrary/CPlugInView.h"
#include "PlugInLibrary/CProcess.h"
#include "PlugInLibrary/CProcessGroup.h"
#include "PlugInLibrary/CProcessType.h"
#include "PlugInLibrary/EngineConnection.h"
#include "PlugInLibrary/HostFrameworks.h"
#include "Platform/Carbon/ResourceManager.h"
#include "Platform/HostInterface/StandInFrameworks.h"

#include <cstring>
#include <memory>
#include <string>

namespace PlugInTest
{
namespace
{
// Packs the first character into the highest byte, so "ster" gives 0x73746572. The array of five
// admits only four characters and their terminator, and the uint8_t casts keep a negative char
// from spreading its sign over the other bytes.
constexpr uint32_t FourChars(const char (&c)[5])
{
    return uint32_t{uint8_t(c[0])} << 24 | uint32_t{uint8_t(c[1])} << 16 | uint32_t{uint8_t(c[2])} << 8 | uint8_t(c[3]);
}

// Writes a length byte and then the text without a terminator: "Stereo" becomes 6 and six letters,
// seven bytes in all. The buffer must hold one byte more than the text, and the text must fit a
// one-byte length.
void WriteLengthPrefixed(char* out, const std::string& text)
{
    out[0] = static_cast<char>(text.size());
    std::memcpy(out + 1, text.data(), text.size());
}

class CProductProcess final : public CProcess
{
public:
    CProductProcess(STestGroupScript& script, int16_t channels)
        : m_script(script)
        , m_channels(channels)
    {
        for (int i = 1; i <= 3; ++i)
        {
            // Adding i to the packed code changes its last character only, so the controls get
            // 'gai1' to 'gai3'; this holds while i stays a single digit.
            const std::string name = "Gain " + std::to_string(i);
            AddControl(std::make_unique<CPluginControl_Discrete>(FourChars("gai0") + static_cast<uint32_t>(i),
                name.c_str(), -10, 10, 0, 0));
        }
    }
    ~CProductProcess() override { ++m_script.processesDeleted; }
    // The comma expression stores the count first and then returns 0.
    int32_t GetNumInputs(int16_t* count) override { return *count = m_channels, 0; }
    int32_t GetNumOutputs(int16_t* count) override { return *count = m_channels, 0; }
    CPlugInView* CreateView() override { return new CPlugInView; }

private:
    STestGroupScript& m_script;
    int16_t m_channels;
};

class CProductType final : public CProcessType
{
public:
    CProductType(STestGroupScript& script, std::string name, uint32_t id, int32_t key, int16_t channels)
        : m_script(script)
        , m_name(std::move(name))
        , m_id(id)
        , m_channels(channels)
    {
        SetKey(key);
    }
    void Terminate() override
    {
        ++m_script.typesTerminated;
        CProcessType::Terminate();
    }
    int32_t GetNumInputChannels(int32_t, int16_t* count) override { return *count = m_channels, 0; }
    int32_t GetNumOutputChannels(int32_t, int16_t* count) override { return *count = m_channels, 0; }
    int32_t GetTypeID(uint32_t* id) override
    {
        *id = m_id;
        return 0;
    }
    int32_t GetProcessTypeName(int32_t, char* name) override
    {
        WriteLengthPrefixed(name, m_name);
        return 0;
    }
    // The lowest free number; the process gets its type, index and number, is initialised and takes
    // the type's settings, as the library's DSP types do it.
    int32_t InstantiateProcess(int32_t* inst) override
    {
        // A scripted answer ends the call before a process is made, so nothing is added and *inst
        // stays as it was.
        if (m_script.createAnswer != 0)
            return m_script.createAnswer;
        // Numbers start at 1 and gaps are filled: with 1 and 3 taken, the next process gets 2.
        int16_t number = 1;
        while (FindProcess(number) != nullptr)
            ++number;
        auto* process = new CProductProcess(m_script, m_channels);
        AddProcess(process);
        process->SetProcessType(this);
        int16_t index = 0;
        GetTypeIndex(&index);
        process->SetTypeIndex(index);
        process->SetInstanceID(number);
        try
        {
            process->Initialize();
        }
        catch (...)
        {
            // The process was added before Initialize, so a throw must take it out of the type
            // again; the exception then goes on to the caller with *inst unwritten.
            RemoveProcess(process);
            throw;
        }
        process->SetSampleRate(GetSampleRate());
        process->HostRequest125(GetHostRequest125Value());
        *inst = number;
        return 0;
    }

private:
    STestGroupScript& m_script;
    std::string m_name;
    uint32_t m_id;
    int16_t m_channels;
};

class CProductGroup final : public CProcessGroup
{
public:
    explicit CProductGroup(STestGroupScript& script)
        : m_script(script)
    {
        ++m_script.created;
    }
    ~CProductGroup() override { ++m_script.destroyed; }

    void CreateProcessTypes() override
    {
        AddProcessType(new CProductType(m_script, "Stereo", FourChars("ster"), 0, 2));
        AddProcessType(new CProductType(m_script, "Surround", FourChars("srnd"), 7, 2));
        AddProcessType(new CProductType(m_script, "Mono", FourChars("mono"), 0, 1));
    }
    int32_t GetProcessTypeIDs(int32_t type, uint32_t* manufacturer, uint32_t* product, uint32_t* id) override
    {
        *manufacturer = FourChars("Tstm");
        *product = FourChars("Grp1");
        // Manufacturer and product are the same for the whole group; only the last code depends on
        // the type.
        return GetProcessTypeByIndex(type).GetTypeID(id);
    }
    int32_t GetGroupTypeName(char* name, int32_t) override
    {
        WriteLengthPrefixed(name, "Test Product");
        return 0;
    }

private:
    STestGroupScript& m_script;
};

std::unique_ptr<Platform::HostInterface::CStandInDAE> g_engine;
std::unique_ptr<Platform::HostInterface::CStandInDSI> g_dspInterface;

// The entries are matched to SBundlePlatform by position. Swapping two of the same signature, such
// as the engine server and the engine object, would still compile.
const SBundlePlatform g_platform = {
    [] {
        g_engine = std::make_unique<Platform::HostInterface::CStandInDAE>();
        g_dspInterface = std::make_unique<Platform::HostInterface::CStandInDSI>();
        // The bundle keeps ownership: the pointer is good until the engine is destroyed or created
        // anew.
        return g_engine.get();
    },
    [] {
        // Released in the reverse order of their creation.
        g_dspInterface.reset();
        g_engine.reset();
    },
    [] { return Platform::Carbon::CountOpenResourceMaps(); },
    [] { return CurResFile(); },
    [] { return GetEngineServer(); },
    [] { return GetEngineObject(); },
    [] { return GetDAEAccess() != nullptr; },
};
} // namespace

CProcessGroup* NewTestProductGroup(STestGroupScript& script)
{
    return new CProductGroup(script);
}
} // namespace PlugInTest

// C linkage and default visibility keep the name plain and findable in the loaded bundle; the
// table is static, so the pointer holds while the bundle stays loaded.
extern "C" __attribute__((visibility("default"))) const PlugInTest::SBundlePlatform* PlugInTestBundle_Platform(void)
{
    return &PlugInTest::g_platform;
}
