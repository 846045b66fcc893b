#include "PluginsFilters/CLumetraPro.h"

#include "Orvak/Audio/DSP/IAudioStream.h"
#include "Orvak/Audio/DSP/IParamsVariations.h"
#include "Orvak/DataModel/Objects/IParamInfo.h"
#include "Orvak/Math/CConstantFunction.h"
#include "Orvak/Math/FunctionsLibrary.h"
#include "PluginsFilters/PanLaws.h"

#include <climits>
#include <cstddef>
#include <cmath>

namespace PluginsFilters
{
namespace
{
using Orvak::Audio::DSP::IAudioStream;
using Orvak::Containers::IConstValueVector;

// One unit in the last place below the float nearest to 1.2: "Precision" 100 gives 119 bins.
constexpr float kPrecisionToBins = 1.1999999284744263f;
constexpr float kMilliseconds = 0.001f;
constexpr double kMinPeakFall = 1e-05;
// The max curve falls by a single-precision subtraction at each curve update, and the rounding of
// many updates can leave a point a few samples' fall above 0 when the tail ends and analysis stops;
// a tail a thousandth longer than the fall lets every peak reach 0.
constexpr double kPeakFallTailMargin = 1.001;

struct SRowLimits
{
    float min[kLumetraProInputCount];
    float max[kLumetraProInputCount];
    float defaults[kLumetraProInputCount];
};

const SRowLimits& RowLimits()
{
    static const SRowLimits limits = [] {
        SRowLimits built{};
        const auto& rows = GetLumetraProInputParamsInfo();
        for (int i = 0; i < kLumetraProInputCount; ++i)
        {
            built.min[i] = rows.GetItem(i).GetMin();
            built.max[i] = rows.GetItem(i).GetMax();
            built.defaults[i] = rows.GetItem(i).GetDefault();
        }
        return built;
    }();
    return limits;
}

// A value the analyser can work with: within the row's range, NaN replaced by the row's default.
float LimitToRow(int row, float value)
{
    const SRowLimits& limits = RowLimits();
    if (value != value)
        return limits.defaults[row];
    if (value < limits.min[row])
        return limits.min[row];
    if (value > limits.max[row])
        return limits.max[row];
    return value;
}

// The truncation of a sample count, held within int.
int SaturatingInt(double value)
{
    if (!(value == value))
        return 0;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

// The rate every time constant is computed with: 0 when there is no usable one.
double UsableRate(double sampleRate)
{
    return std::isfinite(sampleRate) && sampleRate > 0.0 ? sampleRate : 0.0;
}

float MillisecondsToSamples(float milliseconds, double rate)
{
    return static_cast<float>(static_cast<double>(milliseconds * kMilliseconds) * rate);
}

// The pieces of the "Zones" curve, shared by every analyser.
const Orvak::Math::CConstantFunction& ConstantOne()
{
    static const Orvak::Math::CConstantFunction one(1.0f);
    return one;
}

const Orvak::Math::CConstantFunction& ConstantZero()
{
    static const Orvak::Math::CConstantFunction zero(0.0f);
    return zero;
}

// The pairs of `pairs.count` frames. NaN, infinities and energies beyond float would place a pair
// nowhere: it counts as silence. Chosen without a branch (x - x is 0 exactly for finite x), so that the
// loop vectorises.
template <bool kContiguous>
void FillPairs(CPositionHistogram::SPairs& pairs, const float* left, int leftStride, const float* right,
               int rightStride)
{
    for (int j = 0; j < pairs.count; ++j)
    {
        float l = kContiguous ? left[j] : left[static_cast<ptrdiff_t>(j) * leftStride];
        float r = kContiguous ? right[j] : right[static_cast<ptrdiff_t>(j) * rightStride];
        const float energy = l * l + r * r;
        const bool finite = energy - energy == 0.0f;
        l = finite ? l : 0.0f;
        r = finite ? r : 0.0f;
        pairs.left[j] = l;
        pairs.right[j] = r;
        pairs.leftEnergy[j] = l * l;
        pairs.rightEnergy[j] = r * r;
        pairs.energy[j] = pairs.leftEnergy[j] + pairs.rightEnergy[j];
        pairs.product[j] = l * r;
    }
}

// Reads channels whose stream holds no samples.
const float kSilentSample = 0.0f;
} // namespace

CLumetraPro::CLumetraPro()
    : m_curvesDirty(kLumetraProCurveCount),
      m_outputValues(kLumetraProOutputCount),
      m_resetAverageState(false),
      m_resetPeakState(false),
      m_paramsReceived(false)
{
    SetInputParamsInfo(GetLumetraProInputParamsInfo());
    SetOutputCurvesInfo(GetLumetraProCurvesInfo());
    SetOutputParamsInfo(GetLumetraProOutputParamsInfo());
    for (int i = 0; i < kLumetraProInputCount; ++i)
        m_params[i] = RowLimits().defaults[i];
    SetUpCurves();
}

CLumetraPro::CLumetraPro(const CLumetraPro& source)
    : IFilter(),
      CBaseCoreDSPFilter(source),
      m_product(source.m_product),
      m_leftPower(source.m_leftPower),
      m_rightPower(source.m_rightPower),
      m_curvesDirty(source.m_curvesDirty),
      m_outputValues(source.m_outputValues),
      m_resetAverageState(source.m_resetAverageState),
      m_resetPeakState(source.m_resetPeakState),
      m_paramsReceived(false)
{
    for (int i = 0; i < kLumetraProInputCount; ++i)
        m_params[i] = source.m_params[i];
    SetUpCurves();
}

CLumetraPro::~CLumetraPro() = default;

void CLumetraPro::SetUpCurves()
{
    m_zones.SetCount(3);
    m_zones.SetJunction(0, -1.0f);
    m_zones.SetJunction(1, 1.0f);
    m_zones.SetFunction(0, &ConstantOne());
    m_zones.SetFunction(1, &ConstantZero());
    m_zones.SetFunction(2, &ConstantOne());

    auto& pointers = m_curves.GetPointers();
    pointers.Resize(kLumetraProCurveCount, false);
    pointers[kCurveInstant] = &m_histogram.GetInstantCurve();
    pointers[kCurveMax] = &m_histogram.GetMaxCurve();
    pointers[kCurveAverage] = &m_histogram.GetAverageCurve();
    pointers[kCurveZones] = &m_zones;
}

Orvak::Audio::DSP::IFilter* CLumetraPro::Clone() const
{
    return new CLumetraPro(*this);
}

const Orvak::DataModel::Objects::IConstProductInfo& CLumetraPro::GetProductInfo() const
{
    return GetLumetraProProductInfo();
}

void CLumetraPro::SetParams(const IConstValueVector<float>& values)
{
    const int count = values.GetCount() < kLumetraProInputCount ? values.GetCount() : kLumetraProInputCount;
    for (int i = 0; i < count; ++i)
        m_params[i] = LimitToRow(i, values.GetValue(i));
    m_paramsReceived = true;
    ApplyParams();
}

void CLumetraPro::ApplyParams()
{
    const float* p = m_params;
    const double rate = UsableRate(GetSampleRate());

    const float releaseSamples = MillisecondsToSamples(p[kInputRelease], rate);
    const float attackSamples = MillisecondsToSamples(p[kInputAttack], rate);
    const int steps = static_cast<int>(p[kInputPrecision] * kPrecisionToBins);
    m_histogram.Configure((steps / 2) * 2 + 1, attackSamples, releaseSamples);

    m_histogram.SetGain(Orvak::Math::FunctionsLibrary::FromdB(p[kInputGain]));
    m_histogram.SetRelativeThreshold(static_cast<float>(static_cast<double>(p[kInputRelThreshold]) * 0.01));
    m_histogram.SetAbsoluteThreshold(p[kInputAbsThreshold]);
    // Without a rate the peaks hold.
    m_histogram.SetPeakFall(rate > 0.0 ? static_cast<float>(static_cast<double>(p[kInputPeakReset]) / rate) : 0.0f);

    const int length = SaturatingInt(releaseSamples);
    const float coefficient = CPositionHistogram::SmoothingCoefficient(releaseSamples);
    for (CAverager* averager : {&m_product, &m_leftPower, &m_rightPower})
    {
        averager->length = length;
        averager->coefficient = coefficient;
    }

    m_histogram.SetPanLaw(PanLaws::FromParameter(p[kInputPanLaw]));

    // Both the press and the release of a reset act.
    const bool resetPeak = p[kInputResetPeak] > 0.5f;
    if (resetPeak != m_resetPeakState)
    {
        m_resetPeakState = resetPeak;
        m_histogram.ResetPeak();
    }
    const bool resetAverage = p[kInputResetAverage] > 0.5f;
    if (resetAverage != m_resetAverageState)
    {
        m_resetAverageState = resetAverage;
        m_histogram.ResetAverage();
    }

    for (int k = 0; k < 3; ++k)
    {
        const int row = kInputPositionTransform + 3 * k;
        Orvak::Audio::DSP::Algorithm::CEnvelopeTransformFunction& transform = m_transforms[k];
        transform.SetReverse(p[row] > 0.5f);
        transform.SetAmount(p[row + 1] * 0.01f);
        transform.SetOffset(p[row + 2] * 0.01f);
    }
}

const Orvak::Audio::DSP::IProcessInfo& CLumetraPro::GetProcessInfo() const
{
    return GetLumetraProProcessInfo();
}

int CLumetraPro::GetTailLength() const
{
    const int averagers = SaturatingInt(static_cast<double>(static_cast<float>(m_product.length)) * 6.0);
    const int release = SaturatingInt(6.5 * static_cast<double>(m_histogram.GetReleaseSamples()));
    const double peakFall = m_histogram.GetPeakFall();
    const int peak = peakFall > kMinPeakFall ? SaturatingInt(1.0 / peakFall * kPeakFallTailMargin) : 0;
    int tail = averagers > release ? averagers : release;
    return tail > peak ? tail : peak;
}

Orvak::Containers::IValueVector<float>& CLumetraPro::GetOutputParams()
{
    return m_outputValues;
}

Orvak::Containers::IValueVector<const Orvak::Math::IFunction&>& CLumetraPro::GetOutputCurves()
{
    return m_curves;
}

Orvak::Containers::IVector<Orvak::Core::IDirty>& CLumetraPro::GetOutputCurvesDirty()
{
    return m_curvesDirty;
}

void CLumetraPro::UpdateOutputParams()
{
    m_histogram.UpdateStatistics();
    const float positions[3] = {m_histogram.GetPositionStatistic(), m_histogram.GetMinPosition(),
                                m_histogram.GetMaxPosition()};
    for (int k = 0; k < 3; ++k)
    {
        m_outputValues.SetValue(kOutputPosition + k, positions[k]);
        m_outputValues.SetValue(kOutputTransPosition + k, m_transforms[k].Evaluate(positions[k]));
    }
    m_outputValues.SetValue(kOutputCorrelation, GetCorrelation());
}

float CLumetraPro::GetCorrelation() const
{
    const float powers = std::sqrt(m_rightPower.value * m_leftPower.value);
    if (powers > 0.0f)
    {
        // The three averagers round apart: a fully (anti-)correlated signal can read a little beyond
        // one, most of all while they fill.
        const float correlation = m_product.value / powers;
        return correlation > 1.0f ? 1.0f : (correlation < -1.0f ? -1.0f : correlation);
    }
    // Both silent: fully correlated; one side decayed to nothing: no correlation.
    return m_rightPower.value == m_leftPower.value ? 1.0f : 0.0f;
}

void CLumetraPro::UpdateOutputCurves()
{
    if (!m_histogram.UpdateCurves())
        return;
    // The zones never change, yet their flag is raised with the others.
    for (int i = 0; i < m_curvesDirty.GetCount(); ++i)
        m_curvesDirty.GetElements()[i].SetDirty();
}

void CLumetraPro::OnInitialize(bool& resetParams)
{
    const auto& outputs = GetOutputParamsInfo();
    for (int k = 0; k < 3; ++k)
    {
        const auto& row = outputs.GetItem(kOutputTransPosition + k);
        m_transforms[k].SetMin(row.GetMin());
        m_transforms[k].SetMax(row.GetMax());
    }
    // A new rate without new parameters: the last ones again, so that every time constant in samples
    // follows the rate.
    if (!resetParams && m_paramsReceived)
        ApplyParams();
}

void CLumetraPro::OnReset()
{
    m_histogram.Reset();
    m_product.value = 0.0f;
    m_leftPower.value = 0.0f;
    m_rightPower.value = 0.0f;
}

void CLumetraPro::ProcessBlock(Orvak::Containers::IVector<IAudioStream>* inputs,
                               Orvak::Containers::IVector<IAudioStream>* /*outputs*/, int frameCount,
                               Orvak::Audio::DSP::IParamsVariations* variations)
{
    if (inputs == nullptr || inputs->GetCount() < 2)
        return;
    if (variations != nullptr && variations->GetCount() > 0)
        SetParams(variations->GetValues(0));

    const IAudioStream& left = inputs->GetItem(0);
    const IAudioStream& right = inputs->GetItem(1);
    int frames = frameCount > 0 ? frameCount : 0;
    const float* leftSamples = left.GetSamples();
    const float* rightSamples = right.GetSamples();
    int leftStride = left.GetStride();
    int rightStride = right.GetStride();
    // Never read past a stream: a channel without samples reads silence, and a stream shorter than
    // the block shortens it.
    if (leftSamples == nullptr)
    {
        leftSamples = &kSilentSample;
        leftStride = 0;
    }
    if (rightSamples == nullptr)
    {
        rightSamples = &kSilentSample;
        rightStride = 0;
    }
    if (leftStride != 0 && left.GetFrameCount() < frames)
        frames = left.GetFrameCount();
    if (rightStride != 0 && right.GetFrameCount() < frames)
        frames = right.GetFrameCount();
    AnalyseBlock(leftSamples, leftStride, rightSamples, rightStride, frames);
}

void CLumetraPro::AnalyseBlock(const float* left, int leftStride, const float* right, int rightStride, int frames)
{
    CPositionHistogram::SPairs pairs;
    while (frames > 0)
    {
        pairs.count = frames < CPositionHistogram::kMaxPairs ? frames : CPositionHistogram::kMaxPairs;
        frames -= pairs.count;
        // The usual streams, one buffer per channel, get a loop the compiler can vectorise.
        if (leftStride == 1 && rightStride == 1)
            FillPairs<true>(pairs, left, 1, right, 1);
        else
            FillPairs<false>(pairs, left, leftStride, right, rightStride);
        left += static_cast<ptrdiff_t>(pairs.count) * leftStride;
        right += static_cast<ptrdiff_t>(pairs.count) * rightStride;
        m_histogram.Analyse(pairs, m_product, m_leftPower, m_rightPower);
    }
}
} // namespace PluginsFilters
