/*
 * Builds the host side the adapter tests run against: a session opened over a process group, whose
 * instances come from a factory that reads the fixture's static setup. A test fills in that setup
 * before it creates an instance, since the counts, the configure step and the editor are read only
 * then. Instances are fetched back from the group by index, and audio blocks reach them through
 * the same render callback signature a host would use.
 */
#include "RTASPlugin/RTASTestSupport.h"

#include "Orvak/Audio/DSP/CProcessInfo.h"
#include "Orvak/DataModel/Objects/CProductInfo.h"
#include "PlugInLibrary/CAdaptorPlugIn.h"
#include "Platform/HostInterface/StandInNativeHost.h"
#include "PluginsFilters/CLumetraPro.h"
#include "PluginsFilters/LumetraProDescription.h"

#include <cstring>
#include <ostream>

namespace RTASTest
{
SInstanceSetup HostFixture::setup;

std::ostream& operator<<(std::ostream& out, const SControlCall& call)
{
    // A failed comparison in googletest prints through this, so a recorded call reads like "set(3,
    // 100)".
    return out << call.what << "(" << call.control << ", " << call.value << ")";
}

int32_t CRecordingProcess::GetNumInputs(int16_t* count)
{
    *count = 2;
    return 0;
}

int32_t CRecordingProcess::GetNumOutputs(int16_t* count)
{
    *count = 2;
    return 0;
}

int32_t CRecordingProcess::SetControlValue(int32_t control, int32_t value)
{
    // Recorded without calling the base class, so a set never causes an update of its own and the
    // list holds just what the adapters asked for, in order.
    calls.push_back({"set", control, value});
    return 0;
}

int32_t CRecordingProcess::UpdateControlValue(int32_t control, int32_t value)
{
    calls.push_back({"update", control, value});
    return 0;
}

int32_t CRecordingProcess::TouchControl(int32_t control)
{
    // A touch carries no value; 0 is stored, and an expected entry must hold 0 too because
    // equality compares all three fields.
    calls.push_back({"touch", control, 0});
    return 0;
}

int32_t CRecordingProcess::ReleaseControl(int32_t control)
{
    calls.push_back({"release", control, 0});
    return 0;
}


void CTestInstance::PostMIDIControlChange(const uint8_t (&message)[3])
{
    // The bytes are copied before the base class handles the message, so the log stays readable
    // after the caller's array is gone.
    posted.push_back({message[0], message[1], message[2]});
    CRTASEffectProcess::PostMIDIControlChange(message);
}

namespace
{
// Instances receive this by address, so it has to outlive them; static storage guarantees that.
const Orvak::DataModel::Objects::CProductInfo kTestProduct("Velmora's Test Analyser (Stereo)", "1.0", "", "");
const Orvak::Audio::DSP::CProcessInfo kStereo(2, 2, nullptr, nullptr);

} // namespace

CTestInstance::CTestInstance(PluginTests::CPluginTestFilter* made, Orvak::Audio::Plugin::IPluginGUI* gui)
    : CRTASEffectProcess(made, 50.0, gui, &kTestProduct), filter(*made)
{
}

namespace
{
// Passed to the group as a plain function pointer, it can capture nothing, which is why its
// choices come from the static setup.
CProcess* MakeInstance()
{
    // This branch returns first, so the counts, configure and gui settings have no effect on an
    // analyser.
    if (HostFixture::setup.analyser)
        return OrvakExt::RTASPlugin::CreateRTASEffectProcess(new PluginsFilters::CLumetraPro(), 50.0, nullptr,
                                                             &PluginsFilters::GetProductInfo());
    auto* filter = new PluginTests::CPluginTestFilter(HostFixture::setup.inputs, HostFixture::setup.outputs,
                                                   HostFixture::setup.curves, HostFixture::setup.surfaces,
                                                   HostFixture::setup.strings);
    // Runs before Initialize, so the filter is initialised with the test's changes already in
    // place.
    if (HostFixture::setup.configure)
        HostFixture::setup.configure(*filter);
    bool reset = true;
    filter->Initialize(44100.0, reset);
    return new CTestInstance(filter, HostFixture::setup.gui ? HostFixture::setup.gui() : nullptr);
}
} // namespace

void HostFixture::SetUp()
{
    m_session = std::make_unique<PlugInTest::CHostSession>();
    group = new OrvakExt::RTASPlugin::CRTASProcessGroup(kProduct, &MakeInstance, kTestProduct, kStereo, 1);
    ASSERT_EQ(m_session->Open(group), 0);
}

void HostFixture::TearDown()
{
    m_session.reset();
    // Static, so it would carry over into the next test; it is reset only after the session has
    // gone.
    setup = SInstanceSetup{};
}

CTestInstance& HostFixture::Create()
{
    int32_t inst = 0;
    EXPECT_EQ(group->CreateProcess(kMainType, &inst), 0);
    // Casting to a reference throws std::bad_cast if the instance is of another type, such as the
    // analyser's.
    return dynamic_cast<CTestInstance&>(*group->GetProcessType(kMainType).FindProcess(inst));
}

OrvakExt::RTASPlugin::CRTASEffectProcess& HostFixture::CreateAnalyser()
{
    setup.analyser = true;
    int32_t inst = 0;
    EXPECT_EQ(group->CreateProcess(kMainType, &inst), 0);
    // Cleared at once so that a later Create in the same test gets a test filter again.
    setup.analyser = false;
    return dynamic_cast<OrvakExt::RTASPlugin::CRTASEffectProcess&>(
        *group->GetProcessType(kMainType).FindProcess(inst));
}

void HostFixture::RenderBlock(CEffectProcessRTAS& instance, const float* left, const float* right, int32_t frames,
                              int32_t midiBufferLength, float* const* outputs)
{
    PIPointerWord values[CAdaptorPlugIn::kValueCount] = {};
    // The word loses the pointer's type, so the instance is converted to CProcess* first: that
    // base's address may differ from the derived object's.
    values[CAdaptorPlugIn::kProcess] = reinterpret_cast<PIPointerWord>(static_cast<CProcess*>(&instance));
    values[CAdaptorPlugIn::kMainInputCount] = 2;
    values[CAdaptorPlugIn::kOutputCount] = outputs != nullptr ? 2 : 0;
    values[CAdaptorPlugIn::kUsesHostFrames] = 1;
    // Inputs come first, then outputs. With outputs the block has 2 + 2 = 4 slots; without, the
    // output count is 0 and only the first 2 slots are announced.
    void* slots[4] = {const_cast<float*>(left), const_cast<float*>(right), outputs != nullptr ? outputs[0] : nullptr,
                      outputs != nullptr ? outputs[1] : nullptr};
    SPIWorkerBlock block{values, slots, outputs != nullptr ? 4 : 2};
    SPIRenderContext context{nullptr, 0, frames, midiBufferLength, 0};
    CEffectProcessRTAS::RenderCallback(&block, &context);
}

std::vector<uint8_t> HostFixture::ChunkRecord(int32_t size, uint32_t id)
{
    return PlugInTest::MakeChunkRecord(size, id,
                                       {OrvakExt::RTASPlugin::CRTASProcessGroup::kManufacturerID, kProduct, kMainType});
}

SFicPlugInChunk* HostFixture::AsChunk(std::vector<uint8_t>& record)
{
    return PlugInTest::AsChunk(record);
}
} // namespace RTASTest
