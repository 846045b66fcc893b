/*
 * Reduces the values of several source parameters to one number and writes it to the targets.
 * Synchronize walks the sources through a small iterator that reads them in place, hands it to the
 * chosen reducer, then clamps, mirrors and distributes the result. The reducers share two loops,
 * one that keeps a running winner and one that tests neighbouring pairs. Reducer, mode and
 * reversal setters rewrite the targets through Resynchronize, whereas the trigger setters only
 * affect later writes.
 */
#include "Orvak/DataModel/Objects/CMultipleCaptureParamLink.h"

#include "Orvak/DataModel/CLinkWrite.h"
#include "Orvak/Math/FunctionsLibrary.h"

#include <vector>

namespace Orvak::DataModel::Objects
{
namespace
{
using CValues = Containers::IConstIterator<Core::TIConstValue<float>>;
using CItems = std::vector<CMultipleCaptureParamLink::CItem>;

// A source's value as a reducer sees it: as it stands, or normalised over the source's range.
class CSourceValue : public virtual Core::TIConstValue<float>
{
public:
    // Has no source yet: SetSource must come before the value or the event provider is asked for.
    explicit CSourceValue(bool normalized) : m_source(nullptr), m_normalized(normalized) {}

    void SetSource(CaptureParamSource* source) { m_source = source; }

    Core::IEventProvider& GetValueChangedEventProvider() override { return m_source->GetValueChangedEventProvider(); }

    [[nodiscard]] float GetValue() const override
    {
        const float value = m_source->GetValue();
        if (!m_normalized)
            return value;
        const IConstParamInfo& info = m_source->GetInfo();
        return Math::FunctionsLibrary::Normalize(value, info.GetMin(), info.GetMax());
    }

private:
    CaptureParamSource* m_source;
    bool m_normalized;
};

// The sources' values in the order they were added, without copying them.
class CSourceValues : public CValues
{
public:
    // Starts at the end, not at the first source, so a reducer has to call MoveToFirst before
    // GetItem. The list is held by reference and must outlive the walk.
    CSourceValues(const CItems& items, bool normalized)
        : m_items(items), m_index(items.size()), m_current(normalized)
    {
    }

    [[nodiscard]] bool IsAtEnd() const override { return m_index >= m_items.size(); }
    void MoveToEnd() override { m_index = m_items.size(); }
    void MoveToFirst() override { Move(0); }
    void MoveToNext() override { Move(m_index + 1); }
    // The same object is returned at every position and merely pointed at another source, so a
    // reducer must read the value before moving on rather than keep the reference.
    [[nodiscard]] const Core::TIConstValue<float>& GetItem() const override { return m_current; }

private:
    void Move(std::size_t index)
    {
        m_index = index;
        // Past the end there is no entry to read, so the current item keeps its last source.
        if (!IsAtEnd())
            m_current.SetSource(m_items[m_index].source);
    }

    const CItems& m_items;
    std::size_t m_index;
    CSourceValue m_current;
};

// The running result r over the values, replaced by each next value v when replace(r, v) holds;
// 0 over no value.
float Fold(CValues& values, bool (*replace)(float r, float v))
{
    values.MoveToFirst();
    if (values.IsAtEnd())
        return 0.0f;
    float result = values.GetItem().GetValue();
    for (values.MoveToNext(); !values.IsAtEnd(); values.MoveToNext())
    {
        // A value is read once per step, so the one compared is also the one kept.
        const float value = values.GetItem().GetValue();
        if (replace(result, value))
            result = value;
    }
    return result;
}

// 1 when holds(value, next value) for every consecutive pair, else 0; stops at the first failure.
float Ordered(CValues& values, bool (*holds)(float a, float b))
{
    values.MoveToFirst();
    // No pair exists to break the order, so an empty walk passes, as a single value does below.
    if (values.IsAtEnd())
        return 1.0f;
    float previous = values.GetItem().GetValue();
    for (values.MoveToNext(); !values.IsAtEnd(); values.MoveToNext())
    {
        const float value = values.GetItem().GetValue();
        if (!holds(previous, value))
            return 0.0f;
        previous = value;
    }
    return 1.0f;
}
} // namespace

float MuxMax(CValues& values)
{
    // Negating the comparison lets equal values and NaN replace the result; a NaN already held
    // gives way to the next value in turn.
    return Fold(values, [](float r, float v) { return !(r > v); });
}

float MuxMin(CValues& values)
{
    return Fold(values, [](float r, float v) { return !(r < v); });
}

float MuxMean(CValues& values)
{
    float sum = 0.0f;
    int count = 0;
    for (values.MoveToFirst(); !values.IsAtEnd(); values.MoveToNext())
    {
        sum += values.GetItem().GetValue();
        ++count;
    }
    return count > 0 ? sum / static_cast<float>(count) : 0.0f;
}

float MuxMinusMax(CValues& values)
{
    // The sign is applied after the reduction: 2 and 5 give -5, not the larger of -2 and -5.
    return -MuxMax(values);
}

float MuxMinusMin(CValues& values)
{
    return -MuxMin(values);
}

float MuxMinusMean(CValues& values)
{
    return -MuxMean(values);
}

float MuxIncreasing(CValues& values)
{
    return Ordered(values, [](float a, float b) { return a < b; });
}

float MuxNonDecreasing(CValues& values)
{
    // Equal neighbours pass here but not in MuxIncreasing: 1, 3, 3 gives 1 here and 0 there. A NaN
    // in a pair fails each of these order tests.
    return Ordered(values, [](float a, float b) { return a <= b; });
}

float MuxDecreasing(CValues& values)
{
    return Ordered(values, [](float a, float b) { return a > b; });
}

float MuxNonIncreasing(CValues& values)
{
    return Ordered(values, [](float a, float b) { return a >= b; });
}

float MuxEqual(CValues& values)
{
    return Ordered(values, [](float a, float b) { return a == b; });
}

CMultipleCaptureParamLink::CMultipleCaptureParamLink()
    : m_reversed(false),
      m_reducer(&MuxMax),
      m_normalized(false),
      m_triggerMin(0.0f),
      m_triggerMax(0.0f),
      m_useTriggerMin(false),
      m_useTriggerMax(false)
{
}

CMultipleCaptureParamLink::~CMultipleCaptureParamLink() = default;

void CMultipleCaptureParamLink::SetMuxFunction(MuxFunction reducer)
{
    // Unlike the two setters below, this one rewrites even when the value is unchanged.
    m_reducer = reducer;
    Resynchronize();
}

void CMultipleCaptureParamLink::SetNormalized(bool normalized)
{
    if (normalized == m_normalized)
        return;
    m_normalized = normalized;
    Resynchronize();
}

void CMultipleCaptureParamLink::SetReversed(bool reversed)
{
    if (reversed == m_reversed)
        return;
    m_reversed = reversed;
    // Rewriting the targets runs their listeners, which may destroy this link; the watch is a
    // local, so it can still be asked before the member event is touched.
    const Core::CLifeline::CWatch link(m_lifeline);
    Resynchronize();
    if (link.IsAlive())
        m_reversedChanged.Notify();
}

bool CMultipleCaptureParamLink::IsReversed() const
{
    return m_reversed;
}

Core::IEventProvider& CMultipleCaptureParamLink::GetReversedChangedEventProvider()
{
    return m_reversedChanged;
}

void CMultipleCaptureParamLink::SetTriggerMin(float min)
{
    m_triggerMin = min;
}

void CMultipleCaptureParamLink::SetTriggerMax(float max)
{
    m_triggerMax = max;
}

void CMultipleCaptureParamLink::SetUseTriggerMin(bool use)
{
    m_useTriggerMin = use;
}

void CMultipleCaptureParamLink::SetUseTriggerMax(bool use)
{
    m_useTriggerMax = use;
}

bool CMultipleCaptureParamLink::IsTriggered(const CaptureParamSource* object) const
{
    if (object == nullptr)
        return true;
    float value = object->GetValue();
    // In normalised mode the bounds are compared with the normalised value, so they have to be
    // given on the 0 to 1 scale, not in the parameter's units.
    if (m_normalized)
    {
        const IConstParamInfo& info = object->GetInfo();
        value = Math::FunctionsLibrary::Normalize(value, info.GetMin(), info.GetMax());
    }
    // Both bounds are inclusive: with 2 and 4 in use, 2 and 4 are inside and 4.5 is outside. The
    // negated test also puts NaN outside the lower bound.
    if (m_useTriggerMin && !(value >= m_triggerMin))
        return false;
    return !(m_useTriggerMax && value > m_triggerMax);
}

void CMultipleCaptureParamLink::Synchronize(CaptureParamSource* changed)
{
    if (changed != nullptr && !IsTriggered(changed))
        return;
    // Without a source the targets keep their values instead of receiving the reducer's answer for
    // an empty walk.
    if (m_sources.empty() || m_reducer == nullptr)
        return;
    CSourceValues values(m_sources, m_normalized);
    float combined = m_reducer(values);
    if (m_normalized)
    {
        // Written as negated comparisons so that NaN is caught too and becomes 1. Clamping
        // precedes the reversal: 1.2 becomes 1 and, reversed, 0.
        if (!(combined <= 1.0f))
            combined = 1.0f;
        if (!(combined >= 0.0f))
            combined = 0.0f;
    }
    // Without normalisation the mirror still turns around 1, so a combined 5 becomes -4.
    if (m_reversed)
        combined = 1.0f - combined;

    const bool triggerInUse = m_useTriggerMin || m_useTriggerMax;
    // The cast yields the address of the complete object, which is the same whichever base the
    // link is reached through. The local lives until all the writes below are done.
    const CLinkWrite write(dynamic_cast<const void*>(this), IsInItem());
    // The combined value is captured by copy, so a listener that alters a source during the loop
    // does not change what this pass writes to later targets.
    ForEachTarget([this, changed, combined, triggerInUse](CaptureParamTarget& target) {
        if (IsSame(&target, changed))
            return;
        // With bounds 2 to 4, a set-up write leaves a target at 3 alone and writes one at 7. The
        // check for a bound in use matters: with none, IsTriggered holds for every target and
        // nothing would be written.
        if (changed == nullptr && triggerInUse && IsTriggered(&target))
            return;
        if (m_normalized)
        {
            const IConstParamInfo& info = target.GetInfo();
            target.SetValue(Math::FunctionsLibrary::Denormalize(combined, info.GetMin(), info.GetMax()));
        }
        else
        {
            target.SetValue(combined);
        }
    });
}
} // namespace Orvak::DataModel::Objects
