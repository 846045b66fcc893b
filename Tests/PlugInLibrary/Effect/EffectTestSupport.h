#pragma once

#include "PlugInLibrary/Effect/CEffectGroup.h"
#include "PlugInLibrary/Effect/CEffectProcessMIDI.h"
#include "PlugInLibrary/Effect/CEffectProcessRTAS.h"
#include "PlugInLibrary/Effect/CEffectType.h"
#include "PlugInLibrary/HostSide/CHostCallbackRecorder.h"
#include "Platform/HostInterface/StandInFrameworks.h"
#include "Platform/HostInterface/StandInNativeHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace EffectTest
{
constexpr uint32_t kManufacturer = 0x76656C6D; // 'velm'
constexpr uint32_t kProduct = 0x63353233;      // 'c523'
constexpr uint32_t kStereoType = 0;
constexpr uint32_t kMonoType = 1;

// A length-prefixed text as a string.
std::string PText(const unsigned char* text);

// How the next test effect is made.
struct SEffectSetup
{
    int controls = 2;         // discrete ones besides the master bypass
    // In place of those: one control per letter, 'c' continuous, 'd' discrete, 'n' of neither kind.
    std::string kinds;
    bool masterBypass = true; // control 1
    std::vector<char> meterTypes;
    enum class EAdaptor
    {
        Made,
        None,
        ThrowsLong,
    } adaptor = EAdaptor::Made;
    bool throwInRender = false;
    // Instances talk MIDI (CTestMIDIEffect): they open their MIDI client in InitEffect.
    bool midi = false;
};

// One call of Render: the first buffers of each table and the frames.
struct SRenderCall
{
    std::vector<float*> inputs;
    std::vector<float*> outputs;
    int32_t frames;
};

// An effect that records its blocks and reports meter values it is given.
class CTestEffect : public CEffectProcessRTAS
{
public:
    explicit CTestEffect(const SEffectSetup& setup);

    CPlugInView* CreateView() override;
    void Render(float** inputs, float** outputs, int32_t frames) override;
    void FillMeterValues(int32_t* values, uint8_t* clips) override;
    int32_t PrepareDelete() override;

    using CEffectProcess::AddChunk;
    using CEffectProcess::RestoreControlFromChunk;
    using CEffectProcess::AddInfoString;

    std::vector<SRenderCall> renders;
    std::vector<int32_t> meterSource;
    std::vector<uint8_t> clipSource;
    int fills = 0;
    // Instances told that they are about to go.
    static int prepared;

protected:
    void InitEffect() override;
    void GetCustomInfoString(char* text) override;
    CAdaptorPlugIn* NewAdaptorPlugIn(const SPIPlugInDescriptor& descriptor) override;

private:
    SEffectSetup m_setup;
};

// A test effect that talks MIDI, built as the product's process is: the MIDI effect first.
class CTestMIDIEffect final : public CEffectProcessMIDI, public CTestEffect
{
public:
    explicit CTestMIDIEffect(const SEffectSetup& setup);
    int32_t PrepareDelete() override;

    // What OpenMIDINodes answered in InitEffect.
    int32_t openAnswer = 0;

protected:
    void InitEffect() override;
};

// The group of the tests: a stereo type 0 and a mono type 1 of the same product.
class CTestEffectGroup final : public CEffectGroupMIDI
{
public:
    CTestEffectGroup();
    void CreateEffectTypes() override;

    CEffectTypeRTAS* stereo = nullptr;
    CEffectTypeRTAS* mono = nullptr;
    static SEffectSetup setup;
};

// The host side: the engine stand-ins, a bundle, the group initialised as the current group, and a
// tick clock that moves only when told.
class EffectFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Creates an instance of the type through the group; its number.
    int32_t Create(uint32_t type = kStereoType);
    CTestEffect& Effect(int32_t inst, uint32_t type = kStereoType);
    CTestMIDIEffect& MIDIEffect(int32_t inst, uint32_t type = kStereoType);
    // A heap chunk record of exactly `size` bytes, header stamped for this plug-in.
    static std::vector<uint8_t> ChunkRecord(int32_t size, uint32_t id);
    static SFicPlugInChunk* AsChunk(std::vector<uint8_t>& record);

    Platform::HostInterface::CStandInDAE dae;
    Platform::HostInterface::CStandInDSI dsi;
    Platform::HostInterface::CStandInDSPManager manager;
    PlugInTest::CHostCallbackRecorder host;
    Platform::HostInterface::CStandInHostInstance hostInstance;
    CTestEffectGroup* group = nullptr;

private:
    int32_t m_hostVersion = 0;
    std::string m_folder;
    CFBundleRef m_bundle = nullptr;
};
} // namespace EffectTest
