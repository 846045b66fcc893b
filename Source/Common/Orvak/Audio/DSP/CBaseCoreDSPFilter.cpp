/*
 * Runs the block cycle of a DSP filter and holds its descriptions, leaving the signal work to
 * hooks that a derived filter overrides. Initialize comes first: it stores the sample rate, then
 * brings parameters, processing state and outputs into line. After that a block goes to Process,
 * or to ProcessSilence when its input is silent; both reach the filter through ProcessBlock and
 * then OnBlockProcessed. They share the silence count, which Process sets to zero and
 * ProcessSilence raises; once it reaches the tail length, silent blocks skip ProcessBlock.
 */
#include "Orvak/Audio/DSP/CBaseCoreDSPFilter.h"

#include "Orvak/Audio/DSP/AudioStreamOperations.h"
#include "Orvak/Audio/DSP/CEmptyStreams.h"
#include "Orvak/Audio/DSP/CLegacyPreset.h"
#include "Orvak/Audio/DSP/CParamsValues.h"
#include "Orvak/Audio/DSP/CProcessBlock.h"
#include "Orvak/Audio/DSP/IParamsVariations.h"
#include "Orvak/Audio/DSP/IProcessInfo.h"
#include "Orvak/Containers/TCollection.h"
#include "Orvak/Containers/TPointersValueVector.h"
#include "Orvak/Containers/TValueVector.h"
#include "Orvak/Core/CCharString.h"
#include "Orvak/Core/CDirty.h"
#include "Orvak/Math/IBinaryFunction.h"
#include "Orvak/Math/IFunction.h"

#include <limits>

namespace Orvak::Audio::DSP
{
namespace
{
using DataModel::Objects::IConstCurveInfo;
using DataModel::Objects::IConstParamInfo;
using DataModel::Objects::IConstStringInfo;
using DataModel::Objects::IConstSurfaceInfo;

using CDirtyFlags = Containers::TCollection<Core::CDirty, Core::IDirty>;

// The outputs of a filter that has none of a kind: shared by every filter that keeps the base's
// answer, built on first use and never written (every vector is empty).
CDirtyFlags& EmptyDirtyFlags()
{
    static CDirtyFlags flags(0);
    return flags;
}

// Makes the target match the source in count and content. Each element is assigned through the
// description interface, so the source may hold another concrete type, and the target keeps its
// own copies rather than references to the source.
template <class TCollection, class TSource>
void InstallDescriptions(TCollection& target, const TSource& source)
{
    const int count = source.GetCount();
    target.GetElements().Resize(count, true);
    for (int i = 0; i < count; ++i)
        target.GetElements()[i] = source.GetItem(i);
}
} // namespace

CBaseCoreDSPFilter::CBaseCoreDSPFilter() : m_sampleRate(0.0), m_tailLength(0), m_latency(0), m_silenceCounter(0)
{
}

// IFilter is a virtual base, so the most derived class constructs it; the copy takes over only the
// members listed here.
CBaseCoreDSPFilter::CBaseCoreDSPFilter(const CBaseCoreDSPFilter& source)
    : IFilter(),
      m_sampleRate(source.m_sampleRate),
      m_tailLength(source.m_tailLength),
      m_latency(source.m_latency),
      m_inputParamsInfo(source.m_inputParamsInfo),
      m_outputParamsInfo(source.m_outputParamsInfo),
      m_outputStringsInfo(source.m_outputStringsInfo),
      m_outputCurvesInfo(source.m_outputCurvesInfo),
      m_outputSurfacesInfo(source.m_outputSurfacesInfo),
      m_silenceCounter(source.m_silenceCounter)
{
}

CBaseCoreDSPFilter::~CBaseCoreDSPFilter() = default;

void CBaseCoreDSPFilter::Initialize(double sampleRate, bool& resetParams)
{
    m_sampleRate = sampleRate;
    OnInitialize(resetParams);
    if (resetParams)
    {
        // The count is read after OnInitialize because that hook may install the descriptions
        // whose defaults are applied here.
        const int count = m_inputParamsInfo.GetCount();
        CParamsValues defaults(count);
        for (int i = 0; i < count; ++i)
            defaults.SetValue(i, m_inputParamsInfo.GetItem(i).GetDefault());
        SetParams(defaults);
    }
    // The reset follows SetParams so that OnReset can rely on the parameters being in place, and
    // the outputs come last so that they reflect both. A filter initialized again gets its full
    // tail back.
    m_silenceCounter = 0;
    OnReset();
    UpdateOutputs();
}

void CBaseCoreDSPFilter::Reserved()
{
}

const Containers::IConstVector<IConstParamInfo>& CBaseCoreDSPFilter::GetInputParamsInfo() const
{
    return m_inputParamsInfo;
}

Containers::IVector<IConstParamInfo>& CBaseCoreDSPFilter::GetInputParamsInfo()
{
    return m_inputParamsInfo;
}

void CBaseCoreDSPFilter::SetParams(const Containers::IConstValueVector<float>& /*values*/)
{
}

int CBaseCoreDSPFilter::GetTailLength() const
{
    return m_tailLength;
}

int CBaseCoreDSPFilter::GetLatency() const
{
    return m_latency;
}

void CBaseCoreDSPFilter::Process(const CProcessBlock& block)
{
    // Any call here ends the run of silence, even one without inputs or outputs, so the next
    // silent block starts a full tail.
    m_silenceCounter = 0;
    if (block.inputs != nullptr && block.outputs != nullptr)
        ProcessBlock(block.inputs, block.outputs, block.frameCount, block.variations);
    OnBlockProcessed(block);
}

bool CBaseCoreDSPFilter::ProcessSilence(const CProcessBlock& block)
{
    if (block.outputs == nullptr)
        return false;

    // A negative frame count from a confused caller must not wind the count back.
    const int64_t frames = block.frameCount > 0 ? block.frameCount : 0;
    // The test looks at the count before this block, so the tail is rounded up to whole blocks.
    // With a tail of 1000 and blocks of 512 frames, the count goes 0, 512, 1024: two blocks are
    // processed and the third is skipped. A tail of 0 skips the first silent block.
    if (m_silenceCounter < static_cast<int64_t>(GetTailLength()))
    {
        // Counted before the filter runs, so GetSilenceCounter already includes this block when
        // called from ProcessBlock or OnBlockProcessed.
        m_silenceCounter += frames;
        // One stream is made for each input the filter describes, whatever inputs the block
        // brought. The streams live on the stack, so no hook may keep a pointer to them after it
        // returns.
        CEmptyStreams silentInputs(GetProcessInfo().GetInputsInfo().GetCount(), block.frameCount);
        ProcessBlock(&silentInputs, block.outputs, block.frameCount, block.variations);
        // The caller's block is const and may have null inputs, so OnBlockProcessed gets a copy
        // that names the silent inputs the filter really saw.
        CProcessBlock processed = block;
        processed.inputs = &silentInputs;
        OnBlockProcessed(processed);
        return true;
    }

    // Parameter changes still reach a skipped filter, so that it resumes with them.
    if (block.variations != nullptr && block.variations->GetCount() >= 1)
        SetParams(block.variations->GetValues(0));
    // Only value vector 0 was applied above: no samples are computed here, so a per-frame step has
    // nothing to act on.
    OnSkipBlock(block.frameCount);
    // The filter writes nothing on this path, so without the clear the outputs would keep whatever
    // the buffers held before.
    ClearStreams(*block.outputs);
    // The count stops rising near the top of its range. An overflow to a negative value would pass
    // the tail test again and restart the filter in the middle of silence.
    if (m_silenceCounter < std::numeric_limits<int64_t>::max() - frames)
        m_silenceCounter += frames;
    return false;
}

IOutputDataSync* CBaseCoreDSPFilter::GetOutputDataSync()
{
    return nullptr;
}

void CBaseCoreDSPFilter::UpdateOutputs()
{
    // Surfaces and strings have no hook here; a filter that has them must refresh them by
    // overriding UpdateOutputs or from another hook.
    UpdateOutputParams();
    UpdateOutputCurves();
}

const Containers::IConstVector<IConstParamInfo>& CBaseCoreDSPFilter::GetOutputParamsInfo() const
{
    return m_outputParamsInfo;
}

Containers::IVector<IConstParamInfo>& CBaseCoreDSPFilter::GetOutputParamsInfo()
{
    return m_outputParamsInfo;
}

Containers::IValueVector<float>& CBaseCoreDSPFilter::GetOutputParams()
{
    // This one object serves every filter that does not override the method, so it must stay
    // empty.
    static CParamsValues empty(0);
    return empty;
}

const Containers::IConstVector<IConstStringInfo>& CBaseCoreDSPFilter::GetOutputStringsInfo() const
{
    return m_outputStringsInfo;
}

Containers::IVector<IConstStringInfo>& CBaseCoreDSPFilter::GetOutputStringsInfo()
{
    return m_outputStringsInfo;
}

Containers::IValueVector<const char*>& CBaseCoreDSPFilter::GetOutputStrings()
{
    static Containers::TValueVector<const char*, Core::CCharString> empty;
    return empty;
}

const Containers::IConstVector<IConstCurveInfo>& CBaseCoreDSPFilter::GetOutputCurvesInfo() const
{
    return m_outputCurvesInfo;
}

Containers::IVector<IConstCurveInfo>& CBaseCoreDSPFilter::GetOutputCurvesInfo()
{
    return m_outputCurvesInfo;
}

Containers::IValueVector<const Math::IFunction&>& CBaseCoreDSPFilter::GetOutputCurves()
{
    static Containers::TPointersValueVector<Math::IFunction> empty;
    return empty;
}

Containers::IVector<Core::IDirty>& CBaseCoreDSPFilter::GetOutputCurvesDirty()
{
    // Curves and surfaces return the same empty collection, which works only because it has no
    // flag to set.
    return EmptyDirtyFlags();
}

const Containers::IConstVector<IConstSurfaceInfo>& CBaseCoreDSPFilter::GetOutputSurfacesInfo() const
{
    return m_outputSurfacesInfo;
}

Containers::IVector<IConstSurfaceInfo>& CBaseCoreDSPFilter::GetOutputSurfacesInfo()
{
    return m_outputSurfacesInfo;
}

Containers::IValueVector<const Math::IBinaryFunction&>& CBaseCoreDSPFilter::GetOutputSurfaces()
{
    static Containers::TPointersValueVector<Math::IBinaryFunction> empty;
    return empty;
}

Containers::IVector<Core::IDirty>& CBaseCoreDSPFilter::GetOutputSurfacesDirty()
{
    return EmptyDirtyFlags();
}

ILegacyPresets& CBaseCoreDSPFilter::GetLegacyPresets()
{
    static CLegacyPresets empty(0, nullptr);
    return empty;
}

void CBaseCoreDSPFilter::OnSkipBlock(int /*frameCount*/)
{
}

void CBaseCoreDSPFilter::UpdateOutputParams()
{
}

void CBaseCoreDSPFilter::UpdateOutputCurves()
{
}

void CBaseCoreDSPFilter::OnInitialize(bool& /*resetParams*/)
{
}

void CBaseCoreDSPFilter::OnReset()
{
}

void CBaseCoreDSPFilter::OnBlockProcessed(const CProcessBlock& /*block*/)
{
}

void CBaseCoreDSPFilter::ProcessBlock(Containers::IVector<IAudioStream>* /*inputs*/,
                                      Containers::IVector<IAudioStream>* /*outputs*/, int /*frameCount*/,
                                      IParamsVariations* /*variations*/)
{
}

void CBaseCoreDSPFilter::SetInputParamsInfo(const Containers::IConstVector<IConstParamInfo>& source)
{
    // The old descriptions are overwritten, so a derived filter that changes their number must
    // also resize the value vectors it returns for them.
    InstallDescriptions(m_inputParamsInfo, source);
}

void CBaseCoreDSPFilter::SetOutputParamsInfo(const Containers::IConstVector<IConstParamInfo>& source)
{
    InstallDescriptions(m_outputParamsInfo, source);
}

void CBaseCoreDSPFilter::SetOutputCurvesInfo(const Containers::IConstVector<IConstCurveInfo>& source)
{
    InstallDescriptions(m_outputCurvesInfo, source);
}
} // namespace Orvak::Audio::DSP
