/*
 * Builds small effects, their process group and the fixture that effect tests run in. A test
 * changes the group's static setup and then calls Create; the factory function reads that setup
 * and the new effect keeps its own copy, which InitEffect turns into controls and meters. A change
 * made after Create therefore reaches later instances but not existing ones. The effects write
 * down what the library does to them, and the fixture hands them out by instance number. SetUp and
 * TearDown bracket each test because the current group, bundle, host callback and tick clock
 * outlive a single test.
 */
#include "PlugInLibrary/Effect/EffectTestSupport.h"

#include "PlugInLibrary/CAdaptorPlugIn.h"
#include "PlugInLibrary/CPlugInView.h"
#include "PlugInLibrary/CPluginControl.h"
#include "PlugInLibrary/DSPCardAccess.h"
#include "PlugInLibrary/HostFrameworks.h"
#include "PlugInLibrary/HostSide/FourCharCode.h"
#include "PlugInLibrary/LibraryState.h"
#include "Platform/Carbon/EventManager.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace EffectTest
{
SEffectSetup CTestEffectGroup::setup;

namespace
{
// The parts of a control the effect layer does not look at.
template <typename Base>
class TTestControl : public Base
{
public:
    using Base::Base;
    // Answers the public field below, which whoever makes the control fills in after construction.
    [[nodiscard]] uint32_t GetID() const override { return id; }
    [[nodiscard]] int32_t GetDefaultValue() const override { return 0; }
    [[nodiscard]] int32_t GetNumSteps() const override { return -1; }
    [[nodiscard]] int32_t GetValueFromString(const char*) const override { return 0; }
    [[nodiscard]] bool IsKeyValid(int32_t) const override { return true; }
    void GetName(char* out, int32_t, uint32_t) const override { out[0] = '\0'; }
    [[nodiscard]] int32_t GetAttribute1() const override { return 0; }
    [[nodiscard]] int32_t GetAttribute2() const override { return 0; }
    [[nodiscard]] uint8_t GetFlag() const override { return 0; }
    uint32_t id = 0;
};

// A continuous control of 0..1 that shows two decimals.
class CTestContinuousControl final : public TTestControl<CPluginControl_Continuous>
{
public:
    [[nodiscard]] bool IsContinuous() const override { return true; }
    void GetValueString(char* out, int32_t maxLength, int32_t value) const override
    {
        // snprintf counts the NUL in its size, so maxLength is the number of visible characters
        // and out needs room for maxLength + 1 bytes.
        std::snprintf(out, static_cast<size_t>(maxLength) + 1, "%.2f", ControlValueToContinuous(value));
    }
};

// Derives straight from the base control, so a cast to the continuous or the discrete class fails,
// while IsContinuous still answers false.
class CNeitherControl final : public TTestControl<CPluginControl>
{
public:
    [[nodiscard]] bool IsContinuous() const override { return false; }
    void GetValueString(char* out, int32_t, int32_t) const override { out[0] = '\0'; }
};
} // namespace
// Shared by all instances and not cleared by SetUp or TearDown, so a test has to zero it or note
// its value first.
int CTestEffect::prepared = 0;

// The first byte is the length: 3, 'a', 'b', 'c' gives "abc". No NUL is needed at the end.
std::string PText(const unsigned char* text)
{
    return std::string(reinterpret_cast<const char*>(text) + 1, text[0]);
}

CTestEffect::CTestEffect(const SEffectSetup& setup)
    : m_setup(setup)
{
}

// Adds the master bypass first, then either one control per letter of kinds or, when kinds is
// empty, the numbered discrete ones, and the meters last.
void CTestEffect::InitEffect()
{
    if (m_setup.masterBypass)
    {
        AddControl(std::make_unique<CPluginControl_OnOff>(PlugInTest::FourCharCode("bypa"), "Bypass\nByp", 0, 0,
            nullptr, nullptr));
        // Relies on the bypass being the first control added; the other controls then follow from
        // number 2.
        SetMasterBypassControl(1);
    }
    // A letter maps to a fixed ID, so "cc" gives two controls with the same ID. Letters other than
    // 'c' and 'd' all end in the last branch.
    for (char kind : m_setup.kinds)
    {
        std::unique_ptr<CPluginControl> control;
        if (kind == 'c')
        {
            auto continuous = std::make_unique<CTestContinuousControl>();
            continuous->id = PlugInTest::FourCharCode("con1");
            control = std::move(continuous);
        }
        else if (kind == 'd')
        {
            control = std::make_unique<CPluginControl_Discrete>(PlugInTest::FourCharCode("dis1"), "Steps", -10, 10, 0, 0);
        }
        else
        {
            auto neither = std::make_unique<CNeitherControl>();
            neither->id = PlugInTest::FourCharCode("nei1");
            control = std::move(neither);
        }
        AddControl(std::move(control));
    }
    // The test for empty kinds sits in the loop condition, so letters win over the count. With
    // controls = 2 this makes "Gain 1" and "Gain 2", whose IDs are one apart.
    for (int i = 0; m_setup.kinds.empty() && i < m_setup.controls; ++i)
    {
        const std::string name = "Gain " + std::to_string(i + 1);
        AddControl(std::make_unique<CPluginControl_Discrete>(PlugInTest::FourCharCode("gain") + static_cast<uint32_t>(i),
            name.c_str(), -10, 10, 0, 0));
    }
    for (char type : m_setup.meterTypes)
        GetMeterList().AddMeter("Meter", type, static_cast<char>(type + 1));
}

CPlugInView* CTestEffect::CreateView()
{
    return new CPlugInView;
}

void CTestEffect::Render(float** inputs, float** outputs, int32_t frames)
{
    // Both tables must have at least three entries. The buffer addresses are kept, not the
    // samples, and the call is recorded before the throw, so a throwing block is still counted.
    renders.push_back({{inputs[0], inputs[1], inputs[2]}, {outputs[0], outputs[1], outputs[2]}, frames});
    if (m_setup.throwInRender)
        throw 1;
}

void CTestEffect::FillMeterValues(int32_t* values, uint8_t* clips)
{
    ++fills;
    // Writes one entry per meterSource value, so the caller's arrays must hold that many. Clips
    // missing from clipSource read as 0: three values with one clip give two zeros.
    for (size_t i = 0; i < meterSource.size(); ++i)
    {
        values[i] = meterSource[i];
        clips[i] = i < clipSource.size() ? clipSource[i] : 0;
    }
}

int32_t CTestEffect::PrepareDelete()
{
    ++prepared;
    return 0;
}

void CTestEffect::GetCustomInfoString(char* text)
{
    // The text holds 255 characters and a NUL.
    if (std::strlen(text) < 255)
        std::strcat(text, "!");
}

CAdaptorPlugIn* CTestEffect::NewAdaptorPlugIn(const SPIPlugInDescriptor& descriptor)
{
    // The thrown value is a long, which a handler for int would not catch. Made leaves the switch
    // and uses the library's own adaptor.
    switch (m_setup.adaptor)
    {
        case SEffectSetup::EAdaptor::None: return nullptr;
        case SEffectSetup::EAdaptor::ThrowsLong: throw -7777L;
        case SEffectSetup::EAdaptor::Made: break;
    }
    return CEffectProcessRTAS::NewAdaptorPlugIn(descriptor);
}

CTestMIDIEffect::CTestMIDIEffect(const SEffectSetup& setup)
    : CTestEffect(setup)
{
}

// Overrides the versions from both bases. It counts here and goes on to the MIDI one, so each call
// adds one to the shared counter.
int32_t CTestMIDIEffect::PrepareDelete()
{
    ++prepared;
    return CEffectProcessMIDI::PrepareDelete();
}

void CTestMIDIEffect::InitEffect()
{
    // Controls and meters exist before the MIDI client is opened. The answer is stored and not
    // checked, so a test can look at a failure.
    CTestEffect::InitEffect();
    openAnswer = OpenMIDINodes();
}

CTestEffectGroup::CTestEffectGroup()
{
    SetManufacturerNameAndID("Velmora Audio\nVLR", kManufacturer);
    SetPlugInNameAndVersion("Velmora Test Effect\nTest Effect\nTstE", 1);
}

namespace
{
// Serves both effect types and ignores the one passed in; the class made depends on the setup at
// the moment of the call.
CProcess* MakeTestEffect(CEffectType*)
{
    if (CTestEffectGroup::setup.midi)
        return new CTestMIDIEffect(CTestEffectGroup::setup);
    return new CTestEffect(CTestEffectGroup::setup);
}
} // namespace

// The two types share product and factory and differ in type ID, name and channel formats. The
// members let tests reach them directly.
void CTestEffectGroup::CreateEffectTypes()
{
    stereo = new CEffectTypeRTAS(kStereoType, kProduct, 0);
    stereo->SetName("Test Effect Stereo\nTE S");
    stereo->SetProcessFactory(&MakeTestEffect);
    stereo->SetChannelFormats(1, 1, 0);
    AddEffectType(stereo);
    mono = new CEffectTypeRTAS(kMonoType, kProduct, 0);
    mono->SetName("Test Effect Mono\nTE M");
    mono->SetProcessFactory(&MakeTestEffect);
    mono->SetChannelFormats(0, 0, 0);
    AddEffectType(mono);
}

void EffectFixture::SetUp()
{
    // The version outlives the group, so it is noted here and written back in TearDown.
    m_hostVersion = CProcessGroupInterface::GetHostVersion();
    Platform::Carbon::UseTestTickClock(true, 100);
    ResetHostServices();
    CTestEffectGroup::setup = SEffectSetup{};
    // mkdtemp overwrites the X characters in place, so this has to be a writable array.
    char pattern[] = "/tmp/orvak-effect-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_folder = pattern;
    m_bundle = Platform::CoreFoundation::CreateBundle(m_folder, "");
    SetLibraryBundle(m_bundle);
    group = new CTestEffectGroup;
    SetCurrentProcessGroup(group);
    ASSERT_EQ(group->Initialize(), 0);
    // Installed after Initialize, so the recorder sees the requests of the test and not those of
    // the initialisation.
    group->SetHostCallback(&PlugInTest::CHostCallbackRecorder::Callback);
}

void EffectFixture::TearDown()
{
    // The callback goes first, while the group is still alive to take it off.
    group->SetHostCallback(nullptr);
    SetCurrentProcessGroup(nullptr);
    group->SetHostVersion(m_hostVersion);
    group->Release();
    ResetHostServices();
    UnloadDAEFramework();
    UnloadDSIFramework();
    UnloadDSPManagerFramework();
    ForgetHostInterface();
    // The library lets go of the bundle before the fixture's reference is released and the folder
    // deleted.
    SetLibraryBundle(nullptr);
    CFRelease(m_bundle);
    std::filesystem::remove_all(m_folder);
    Platform::Carbon::UseTestTickClock(false);
}

int32_t EffectFixture::Create(uint32_t type)
{
    int32_t inst = 0;
    EXPECT_EQ(group->CreateProcess(type, &inst), 0);
    return inst;
}

// The number must belong to a live instance of exactly this type. The cast also accepts a
// CTestMIDIEffect, which derives from CTestEffect.
CTestEffect& EffectFixture::Effect(int32_t inst, uint32_t type)
{
    return dynamic_cast<CTestEffect&>(*group->GetProcessType(type).FindProcess(inst));
}

CTestMIDIEffect& EffectFixture::MIDIEffect(int32_t inst, uint32_t type)
{
    // Throws std::bad_cast when the instance was created without midi in the setup.
    return dynamic_cast<CTestMIDIEffect&>(*group->GetProcessType(type).FindProcess(inst));
}

// The size must cover at least the header written here; the bytes after it start as zero. The
// record is stamped for the stereo type.
std::vector<uint8_t> EffectFixture::ChunkRecord(int32_t size, uint32_t id)
{
    std::vector<uint8_t> record(static_cast<size_t>(size));
    SFicPlugInChunk* chunk = AsChunk(record);
    chunk->totalSize = size;
    chunk->version = 1;
    chunk->manufacturerId = static_cast<int32_t>(kManufacturer);
    chunk->productId = static_cast<int32_t>(kProduct);
    chunk->plugInId = static_cast<int32_t>(kStereoType);
    chunk->chunkId = static_cast<int32_t>(id);
    return record;
}

SFicPlugInChunk* EffectFixture::AsChunk(std::vector<uint8_t>& record)
{
    // Points into the vector's own storage, so resizing or destroying the vector ends its use.
    return reinterpret_cast<SFicPlugInChunk*>(record.data());
}
} // namespace EffectTest
