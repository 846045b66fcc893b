/*
 * Converts a parameter's value to a position on a widget, where 0 to 1 is the visible span, and
 * back. ValueToPosition applies the linear or log scale, the inverse response, the reversal, the
 * steps and the zoom; PositionToValue undoes them in the opposite order and then rounds for the
 * parameter's type. Both rely on cached factors: OnInfoChanged derives those of the range from the
 * description, and the two zoom setters those of the zoom. Setters store their state before they
 * fire, so listeners can convert at once.
 */
#include "Orvak/DataModel/Controls/CParamViewerConfig.h"

#include "Orvak/Audio/DSP/Algorithm/CEnvelopeTransformFunction.h"
#include "Orvak/Math/FunctionsLibrary.h"
#include "Orvak/Math/TFunction.h"

#include <climits>
#include <cmath>

namespace Orvak::DataModel::Controls
{
using Objects::IConstParamInfo;

namespace
{
constexpr int kLinearResponseCurve = 6;

const Math::IFunction* Identity()
{
    return Math::TFunction<&Math::FunctionsLibrary::Identity>::GetInstance();
}

// Truncates toward zero as a conversion to int does, without its undefined behaviour: values beyond
// int's range saturate and NaN gives 0. Huge ranges and zooms come from skins and model files.
int TruncateToInt(double x)
{
    if (std::isnan(x))
        return 0;
    if (x >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (x <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(x);
}

// The index of the nearest of n evenly spaced positions over [0, 1]; halves go up. Kept in double
// so that a position far outside [0, 1] or NaN passes through instead of overflowing an int.
float NearestStep(float x, int n)
{
    return static_cast<float>(std::trunc(static_cast<double>(static_cast<float>(n - 1) * x) + 0.5));
}

// The nearest of n evenly spaced positions over [0, 1] (n > 1).
float Quantize(float x, int n)
{
    // With n = 5, x = 0.6 gives 4 · 0.6 = 2.4, index 2 and position 0.5. A count of 1 would divide
    // by zero, so callers handle it themselves.
    return NearestStep(x, n) / static_cast<float>(n - 1);
}
} // namespace

CParamViewerConfig::CParamViewerConfig(IConstParamInfo& info)
    : m_stepsCount(-1),
      m_reversed(false),
      m_logScale(false),
      m_info(nullptr),
      m_response(Identity()),
      m_inverseResponse(Identity()),
      m_zoom(1.0f),
      m_zoomOffset(0.0f),
      m_min(0.0f),
      m_max(0.0f),
      m_inverseRange(0.0f),
      m_inverseLogRatio(0.0f),
      m_ratio(0.0f),
      m_zoomShift(0.0f),
      m_inverseZoom(1.0f),
      m_infoListener(this, &CParamViewerConfig::OnInfoChanged),
      m_zoomPositions(true)
{
    Audio::DSP::Algorithm::CEnvelopeTransformFunction::GetTransferFunctions(kLinearResponseCurve, m_response,
                                                                           m_inverseResponse);
    // The count is still -1 here, which makes OnInfoChanged adopt the natural one: an integer from
    // 0 to 10 starts with 11 steps.
    SetParamInfo(info);
}

CParamViewerConfig::~CParamViewerConfig()
{
    // The listener is a member, so it must come off the description before it is destroyed.
    m_info->GetInfoChangedEventProvider().RemoveListener(m_infoListener);
}

void CParamViewerConfig::SetReversed(bool reversed)
{
    if (reversed == m_reversed)
        return;
    m_reversed = reversed;
    m_reversedChanged.Notify();
    m_configChanged.Notify();
}

bool CParamViewerConfig::IsReversed() const
{
    return m_reversed;
}

Core::IEventProvider& CParamViewerConfig::GetReversedChangedEventProvider()
{
    return m_reversedChanged;
}

const IConstParamInfo& CParamViewerConfig::GetParamInfo() const
{
    return *m_info;
}

IConstParamInfo& CParamViewerConfig::GetParamInfo()
{
    return *m_info;
}

void CParamViewerConfig::SetResponseCurve(int code)
{
    Audio::DSP::Algorithm::CEnvelopeTransformFunction::GetTransferFunctions(code, m_response, m_inverseResponse);
    m_configChanged.Notify();
}

// The functions are not owned and must outlive their use here. They should be inverses of each
// other, or a position will not lead back to the value it came from. Null stands for the identity,
// so the conversions need no check.
void CParamViewerConfig::SetResponseFunctions(const Math::IFunction* response, const Math::IFunction* inverse)
{
    m_response = response != nullptr ? response : Identity();
    m_inverseResponse = inverse != nullptr ? inverse : Identity();
    m_configChanged.Notify();
}

void CParamViewerConfig::SetLogScale(bool logScale)
{
    if (logScale == m_logScale)
        return;
    m_logScale = logScale;
    m_configChanged.Notify();
}

void CParamViewerConfig::SetZoom(float zoom)
{
    if (zoom == m_zoom)
        return;
    // Written so that NaN, too, becomes 1.
    m_zoom = zoom >= 1.0f ? zoom : 1.0f;
    // The offset chooses which part of the range is visible: 0 its start, 1 its end. Zoom 4 with
    // offset 0.5 gives a shift of 1.5, so 0.375 maps to 0, 0.5 stays at 0.5 and 0.625 maps to 1.
    m_zoomShift = (m_zoom - 1.0f) * m_zoomOffset;
    // The zoom is at least 1 by now, so this cannot divide by zero.
    m_inverseZoom = 1.0f / m_zoom;
    m_zoomChanged.Notify();
    m_configChanged.Notify();
}

float CParamViewerConfig::GetZoom() const
{
    return m_zoom;
}

void CParamViewerConfig::SetZoomOffset(float offset)
{
    if (offset == m_zoomOffset)
        return;
    m_zoomOffset = offset;
    // Same product as in SetZoom; both setters must keep it current, as the conversions read only
    // the shift.
    m_zoomShift = offset * (m_zoom - 1.0f);
    m_zoomOffsetChanged.Notify();
    m_configChanged.Notify();
}

float CParamViewerConfig::GetZoomOffset() const
{
    return m_zoomOffset;
}

void CParamViewerConfig::SetZoomPositions(bool zoomPositions)
{
    if (zoomPositions == m_zoomPositions)
        return;
    m_zoomPositions = zoomPositions;
    m_configChanged.Notify();
}

bool CParamViewerConfig::IsZoomPositions() const
{
    return m_zoomPositions;
}

void CParamViewerConfig::SetStepsCount(int count)
{
    // Compared after limiting, so a request that changes nothing is silent: a boolean with 2 steps
    // asked for 10 stays at 2 and fires no event.
    const int before = m_stepsCount;
    LimitStepsCount(count);
    if (m_stepsCount != before)
        m_configChanged.Notify();
}

int CParamViewerConfig::GetStepsCount() const
{
    // A continuous count stays continuous whatever the zoom.
    if (m_zoomPositions || m_stepsCount < 0)
        return m_stepsCount;
    // Here the steps are spread over the visible span, so the whole range needs more of them: 11
    // steps at zoom 2 become 10 · 2 + 1 = 21.
    return TruncateToInt(static_cast<double>(static_cast<float>(m_stepsCount - 1) * m_zoom) + 1.0);
}

float CParamViewerConfig::GetVisibleStepsCount() const
{
    if (m_stepsCount < 0)
        return -1.0f;
    // At zoom 2 with 11 steps, zoomed positions leave 10 · 0.5 + 1 = 6 in view, and unzoomed ones
    // 20 · 0.5 + 1 = 11. GetStepsCount is virtual, so the fine positions of CParamControl count
    // here and in both conversions.
    return static_cast<float>(GetStepsCount() - 1) * m_inverseZoom + 1.0f;
}

void CParamViewerConfig::ResetStepsCount()
{
    SetStepsCount(GetNaturalStepsCount());
}

float CParamViewerConfig::GetDefaultPosition(bool clamp) const
{
    return ValueToPosition(m_info->GetDefault(), clamp);
}

float CParamViewerConfig::GetRangeStartPosition(bool clamp) const
{
    // Reversal puts max at the low end, so the ends are swapped to keep the start there.
    return ValueToPosition(m_reversed ? m_info->GetMax() : m_info->GetMin(), clamp);
}

float CParamViewerConfig::GetRangeEndPosition(bool clamp) const
{
    return ValueToPosition(m_reversed ? m_info->GetMin() : m_info->GetMax(), clamp);
}

float CParamViewerConfig::ValueToPosition(float value, bool clamp) const
{
    // Take an integer from 0 to 10 with 11 steps, a linear response, zoom 2 and offset 0.5. Value
    // 3 scales to 0.3, is already on a step and ends at 0.3 · 2 - 0.5 = 0.1. Value 2 ends at -0.1,
    // outside the visible span, which clamping turns into 0.
    const float x = ValueToScale(value);
    float y = m_inverseResponse->Evaluate(x);
    if (m_reversed)
        y = 1.0f - y;
    // Snapped before the zoom, because the steps divide the whole range and not the visible part.
    if (m_stepsCount != -1)
    {
        const int n = GetStepsCount();
        y = n > 1 ? Quantize(y, n) : NearestStep(y, n);
    }
    y = y * m_zoom - m_zoomShift;
    if (clamp)
    {
        if (y > 1.0f)
            y = 1.0f;
        // Negated so that NaN, too, becomes 0.
        if (!(y >= 0.0f))
            y = 0.0f;
    }
    return y;
}

float CParamViewerConfig::PositionToValue(float position) const
{
    // Takes the zoom off first: with zoom 2 and shift 0.5, position 0.1 gives (0.1 + 0.5) · 0.5 =
    // 0.3. The position is not clamped.
    float x = (position + m_zoomShift) * m_inverseZoom;
    const int n = GetStepsCount();
    // A continuous count of -1 matches neither branch and leaves x unsnapped.
    if (n > 1)
        x = Quantize(x, n);
    else if (n == 1)
        x = 0.0f;
    const float y = m_reversed ? m_response->Evaluate(1.0f - x) : m_response->Evaluate(x);
    return ValueOfType(ScaleToValue(y));
}

Core::IEventProvider& CParamViewerConfig::GetConfigChangedEventProvider()
{
    return m_configChanged;
}

Core::IEventProvider& CParamViewerConfig::GetZoomChangedEventProvider()
{
    return m_zoomChanged;
}

Core::IEventProvider& CParamViewerConfig::GetZoomOffsetChangedEventProvider()
{
    return m_zoomOffsetChanged;
}

Core::IEventProvider& CParamViewerConfig::GetParamInfoChangedEventProvider()
{
    return m_paramInfoChanged;
}

// Leaves m_stepsCount at -1 for continuous or at 1 and above, never 0. An integer, boolean or
// trigger gets at most its natural count, and that count for a negative request. No event is
// fired; that is up to the caller.
void CParamViewerConfig::LimitStepsCount(int count)
{
    if (m_info->GetType() != Objects::kParamTypeContinuous)
    {
        const int natural = GetNaturalStepsCount();
        if (count > natural || count < 0)
            count = natural;
    }
    m_stepsCount = count;
    if (m_stepsCount == 0)
        m_stepsCount = 1;
    else if (m_stepsCount < 0)
        m_stepsCount = -1;
}

void CParamViewerConfig::SetParamInfo(IConstParamInfo& info)
{
    if (m_info != nullptr)
        m_info->GetInfoChangedEventProvider().RemoveListener(m_infoListener);
    m_info = &info;
    m_info->GetInfoChangedEventProvider().AddListener(m_infoListener);
    // Refreshes the cached factors and fires config-changed before the event below, whose
    // listeners can then convert with the new range.
    OnInfoChanged();
    m_paramInfoChanged.Notify();
}

int CParamViewerConfig::GetNaturalStepsCount() const
{
    switch (m_info->GetType())
    {
    case Objects::kParamTypeBoolean:
    case Objects::kParamTypeTrigger:
        return 2;
    case Objects::kParamTypeInteger:
        // Both ends count: -2 to 2 gives (2 + 1) + 2 = 5 values.
        return TruncateToInt((m_info->GetMax() + 1.0f) - m_info->GetMin());
    default:
        return -1;
    }
}

void CParamViewerConfig::OnInfoChanged()
{
    const int natural = GetNaturalStepsCount();
    int count = m_stepsCount;
    // A coarser count set earlier survives, and a count beyond the new range shrinks: 11 steps
    // become 5 when an integer's range narrows to 0 to 4.
    if (count == -1 || (natural != -1 && natural < count))
        count = natural;
    LimitStepsCount(count);

    m_min = m_info->GetMin();
    m_max = m_info->GetMax();
    // An empty range gets factor 0, so finite values on the linear scale map to 0 instead of being
    // divided by zero.
    m_inverseRange = m_max != m_min ? 1.0f / (m_max - m_min) : 0.0f;
    m_inverseLogRatio = 0.0f;
    // With min 0 a log scale has no ratio; 1 makes every position map to min (0) rather than to
    // whatever an earlier range left behind.
    m_ratio = 1.0f;
    if (m_min != 0.0f)
    {
        m_ratio = m_max / m_min;
        // A ratio of 1 has logarithm 0, so the factor stays 0.
        if (m_ratio != 1.0f)
            m_inverseLogRatio = 1.0f / logf(m_ratio);
    }
    m_configChanged.Notify();
}

float CParamViewerConfig::ValueToScale(float value) const
{
    if (!m_logScale)
        return (value - m_min) * m_inverseRange;
    // Division by a min of 0 is avoided; every value then sits at the start of the scale.
    if (m_min == 0.0f)
        return 0.0f;
    return logf(value / m_min) * m_inverseLogRatio;
}

float CParamViewerConfig::ScaleToValue(float x) const
{
    // The inverse of the logarithm in ValueToScale: for 20 to 20000 the ratio is 1000, and x = 0.5
    // gives about 31.6 · 20 = 632.
    if (m_logScale)
        return powf(m_ratio, x) * m_min;
    return m_min + (m_max - m_min) * x;
}

float CParamViewerConfig::ValueOfType(float value) const
{
    // Rounding is needed even after snapping, as a reduced count can land between whole numbers: 5
    // steps over 0 to 10 put the second at 2.5, which an integer parameter receives as 3.
    switch (m_info->GetType())
    {
    case Objects::kParamTypeContinuous:
        return value;
    case Objects::kParamTypeBoolean:
    case Objects::kParamTypeTrigger:
        // Half the range's width, not its midpoint: the two agree for the usual range 0 to 1.
        return value > (m_max - m_min) * 0.5f ? m_max : m_min;
    default:
    {
        // Halves away from zero; in double and without an int, so that no value overflows. A value
        // that rounds to zero from below is 0, as a whole number is, never -0 (which a saved state
        // would show as "-0").
        const double rounded = value > 0.0f ? std::trunc(static_cast<double>(value) + 0.5)
                                            : std::trunc(static_cast<double>(value) - 0.5);
        return static_cast<float>(rounded == 0.0 ? 0.0 : rounded);
    }
    }
}
} // namespace Orvak::DataModel::Controls
