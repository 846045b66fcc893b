#pragma once

#include "Audio/Plugin/PluginTestFilter.h"
#include "OrvakExt/RTASPlugin/CRTASEffectProcess.h"
#include "OrvakExt/RTASPlugin/CRTASProcessGroup.h"
#include "PlugInLibrary/HostSide/CHostCallbackRecorder.h"
#include "PlugInLibrary/HostSide/CHostSession.h"
#include "Platform/HostInterface/StandInFrameworks.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace RTASTest
{
constexpr uint32_t kProduct = 0x63353233; // 'c523'
constexpr uint32_t kMainType = 0;

// What the host library was asked to do with a control.
struct SControlCall
{
    std::string what; // "set", "update", "touch", "release"
    int32_t control;
    int32_t value;
    bool operator==(const SControlCall& other) const
    {
        return what == other.what && control == other.control && value == other.value;
    }
};
std::ostream& operator<<(std::ostream& out, const SControlCall& call);

// A process that only records the control calls its adapters make.
class CRecordingProcess final : public CProcess
{
public:
    int32_t GetNumInputs(int16_t* count) override;
    int32_t GetNumOutputs(int16_t* count) override;
    int32_t SetControlValue(int32_t control, int32_t value) override;
    int32_t UpdateControlValue(int32_t control, int32_t value) override;
    int32_t TouchControl(int32_t control) override;
    int32_t ReleaseControl(int32_t control) override;

    std::vector<SControlCall> calls;
};

// An instance of the adapter over a test filter, reachable for the test's inspection.
class CTestInstance final : public OrvakExt::RTASPlugin::CRTASEffectProcess
{
public:
    // The editor, when given, is the instance's from now on.
    explicit CTestInstance(PluginTests::CPluginTestFilter* filter, Orvak::Audio::Plugin::IPluginGUI* gui = nullptr);

    using CRTASEffectProcess::ApplyMIDIControlChanges;
    using CRTASEffectProcess::SendOutputData;
    void PostMIDIControlChange(const uint8_t (&message)[3]) override;

    PluginTests::CPluginTestFilter& filter;
    std::vector<std::vector<uint8_t>> posted;
};

// How the next instance's filter is made: its counts, then any change the test makes to it.
struct SInstanceSetup
{
    // The product's analyser in place of the test filter (Create then answers no test instance).
    bool analyser = false;
    int inputs = 3;
    int outputs = 2;
    int curves = 0;
    int surfaces = 0;
    int strings = 0;
    std::function<void(PluginTests::CPluginTestFilter&)> configure;
    // Makes the instance's editor; none without.
    std::function<Orvak::Audio::Plugin::IPluginGUI*()> gui;
};

// The host side in this process: the engine stand-ins, a bundle folder and the product's group over
// test instances, initialised as the library's current group.
class HostFixture : public ::testing::Test
{
public:
    // The next instances' filters.
    static SInstanceSetup setup;

protected:
    void SetUp() override;
    void TearDown() override;
    // A new instance through the group.
    CTestInstance& Create();
    // A new instance over the product's analyser.
    OrvakExt::RTASPlugin::CRTASEffectProcess& CreateAnalyser();
    // A block of `frames` frames of the two host inputs through the render callback, on this thread;
    // the context asks for the MIDI buffer length given.
    void RenderBlock(CEffectProcessRTAS& instance, const float* left, const float* right, int32_t frames,
                     int32_t midiBufferLength = 0, float* const* outputs = nullptr);
    // A record of `size` bytes with the header the group and type stamp.
    static std::vector<uint8_t> ChunkRecord(int32_t size, uint32_t id);
    static SFicPlugInChunk* AsChunk(std::vector<uint8_t>& record);

    Platform::HostInterface::CStandInDAE dae;
    Platform::HostInterface::CStandInDSI dsi;
    Platform::HostInterface::CStandInDSPManager manager;
    PlugInTest::CHostCallbackRecorder host;
    OrvakExt::RTASPlugin::CRTASProcessGroup* group = nullptr;

private:
    std::unique_ptr<PlugInTest::CHostSession> m_session;
};
} // namespace RTASTest
