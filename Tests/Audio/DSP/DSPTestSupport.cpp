/*
 * Supplies the channel buffers, the recording filter and the one-time engine start used by filter
 * tests. The filter's overrides append to a shared call log in the order the base class invokes
 * them, and a test reads it back as one string. Its block hook also notes what it was given and
 * writes a constant, so processed output can be told from cleared output.
 */
#include "DSPTestSupport.h"

#include "Orvak/Audio/DSP/AudioLoadTimeRows.h"
#include "Orvak/Audio/DSP/CProcessInfo.h"
#include "Orvak/Audio/DSP/IAudioStream.h"
#include "Orvak/DataModel/Objects/CProductInfo.h"
#include "Orvak/Math/MathLoadTimeRows.h"
#include "Orvak/Serialization/FoundationLoadTimeRows.h"
#include "Orvak/Runtime/ModuleStartup.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace Orvak::Audio::DSP;

namespace OrvakTest
{
void StartAudioEngine()
{
    // A function-local static is built on the first call only, even if threads race for it.
    static const Orvak::Runtime::CModuleStartup startup(
        {Orvak::Serialization::GetFoundationLoadTimeRows(), Orvak::Math::GetMathLoadTimeRows(), GetAudioLoadTimeRows()});
    // Checked on each call, so every test that needs the engine reports a failed start, not just
    // the first.
    EXPECT_TRUE(startup.IsComplete()) << "a row of the module was refused";
}

CChannels::CChannels(int count, int frames)
    : m_frames(frames), m_streams(new CAudioStream[count]), m_vector(count, m_streams, true)
{
    m_buffers.resize(static_cast<size_t>(count));
    for (int c = 0; c < count; ++c)
    {
        m_buffers[static_cast<size_t>(c)].assign(static_cast<size_t>(frames), 0.0f);
        // The stream points into the vector's storage. Channel() hands that vector out by
        // reference, so callers may change its samples but must not resize it.
        m_streams[c].SetBuffer(m_buffers[static_cast<size_t>(c)].data(), 0, frames, 1);
    }
}

void CChannels::Fill(float value)
{
    for (size_t c = 0; c < m_buffers.size(); ++c)
        Fill(static_cast<int>(c), value);
}

void CChannels::Fill(int channel, float value)
{
    for (float& sample : Channel(channel))
        sample = value;
}

CTestFilter::CTestFilter(int inputs, int outputs, int tailLength)
    : m_processInfo(std::make_unique<CProcessInfo>(inputs, outputs, nullptr, nullptr))
{
    SetTailLength(tailLength);
}

// IFilter is a virtual base, so this most derived class has to initialise it itself. The process
// info is duplicated because its unique_ptr cannot be copied. The log, the forced flag and the
// public counters are left out and start afresh in the copy.
CTestFilter::CTestFilter(const CTestFilter& source)
    : IFilter(), CBaseCoreDSPFilter(source), m_processInfo(std::make_unique<CProcessInfo>(*source.m_processInfo)),
      m_wet(source.m_wet)
{
}

CTestFilter::~CTestFilter() = default;

// The caller owns the returned filter.
IFilter* CTestFilter::Clone() const
{
    return new CTestFilter(*this);
}

const Orvak::DataModel::Objects::IConstProductInfo& CTestFilter::GetProductInfo() const
{
    // Static because a reference to it is returned and must stay valid after the call.
    static const Orvak::DataModel::Objects::CProductInfo product("Test Filter", "0.1", nullptr, nullptr);
    return product;
}

const IProcessInfo& CTestFilter::GetProcessInfo() const
{
    return *m_processInfo;
}

void CTestFilter::SetParams(const Orvak::Containers::IConstValueVector<float>& values)
{
    std::ostringstream call;
    // -1 marks a call without values. The stream's default format drops trailing zeros, so 0.25f
    // is logged as "SetParams(0.25)".
    call << "SetParams(" << (values.GetCount() > 0 ? values.GetValue(0) : -1.0f) << ")";
    Record(call.str());
}

std::string CTestFilter::Log() const
{
    std::string text;
    for (const std::string& call : m_log)
        text += (text.empty() ? "" : ",") + call;
    return text;
}

void CTestFilter::OnSkipBlock(int /*frameCount*/)
{
    Record("OnSkipBlock");
}

void CTestFilter::UpdateOutputParams()
{
    Record("UpdateOutputParams");
}

void CTestFilter::UpdateOutputCurves()
{
    Record("UpdateOutputCurves");
}

void CTestFilter::OnInitialize(bool& resetParams)
{
    Record("OnInitialize");
    // Without a forced value the caller's flag passes through unchanged; a forced one may be false
    // as well as true.
    if (m_forceReset)
        resetParams = *m_forceReset;
}

void CTestFilter::OnReset()
{
    Record("OnReset");
}

void CTestFilter::OnBlockProcessed(const CProcessBlock& /*block*/)
{
    Record("OnBlockProcessed");
}

// Dereferences both vectors unchecked, so it relies on the base class not running it for a block
// that lacks either.
void CTestFilter::ProcessBlock(Orvak::Containers::IVector<IAudioStream>* inputs,
                               Orvak::Containers::IVector<IAudioStream>* outputs, int frameCount,
                               IParamsVariations* /*variations*/)
{
    Record("ProcessBlock");
    ++blockCalls;
    processedFrames += frameCount;
    // Read through a const view: a silent stream returns null from the non-const GetSamples, but a
    // readable zero from the const one.
    const Orvak::Containers::IConstVector<IAudioStream>& readable = *inputs;
    lastFirstInput = readable.GetCount() > 0 ? readable.GetItem(0).GetSamples()[0] : -1.0f;
    for (int c = 0; c < outputs->GetCount(); ++c)
    {
        IAudioStream& stream = outputs->GetItem(c);
        float* samples = stream.GetSamples();
        // An output that cannot be written is passed over, not treated as an error.
        if (samples == nullptr)
            continue;
        for (int i = 0; i < frameCount; ++i)
            samples[i * stream.GetStride()] = m_wet;
    }
}

void CTestFilter::Record(const std::string& call)
{
    m_log.push_back(call);
}
} // namespace OrvakTest
