/*
 * Turns parameter changes into linear ramps over a block. Vector 0 holds start values and vector 1
 * the step per frame; FillParamsVariations writes both, then trims the record to what the filter
 * needs. The caller keeps the current values and the ramp flag from block to block, since each
 * block's result depends on them.
 */
#include "Orvak/Audio/DSP/CDynamicParamsVariations.h"

#include "Orvak/Audio/DSP/CParamsValues.h"

namespace Orvak::Audio::DSP
{
namespace
{
// Negative zero counts as 0, while a NaN does not, so a vector holding one is kept.
bool IsAllZero(const CDynamicParamsValues& values)
{
    const int count = values.GetCount();
    for (int i = 0; i < count; ++i)
        if (values.GetValue(i) != 0.0f)
            return false;
    return true;
}

void EnsureValueCount(CDynamicParamsValues& values, int count)
{
    if (values.GetCount() < count)
        values.Resize(count, false);
}
} // namespace

CDynamicParamsVariations::CDynamicParamsVariations(int vectorCount, int valueCount)
{
    m_vectors.Resize(vectorCount, false);
    for (int v = 0; v < m_vectors.GetCount(); ++v)
        m_vectors[v].Resize(valueCount, false);
}

CDynamicParamsVariations::~CDynamicParamsVariations() = default;

int CDynamicParamsVariations::GetCount() const
{
    return m_vectors.GetCount();
}

const Containers::IConstValueVector<float>& CDynamicParamsVariations::GetValues(int index) const
{
    return m_vectors[index];
}

void TrimParamsVariations(CDynamicParamsVariations& variations)
{
    CDynamicParamsVariations::Vectors& vectors = variations.GetVectors();
    int count = vectors.GetCount();
    while (count > 1 && IsAllZero(vectors[count - 1]))
        --count;
    vectors.Resize(count, false);
}

void FillParamsVariations(CDynamicParamsVariations& variations, CParamsValues& currentValues,
                          const Containers::IConstValueVector<float>& hostValues, int frameCount, bool& rampFlag)
{
    CDynamicParamsVariations::Vectors& vectors = variations.GetVectors();
    const int hostCount = hostValues.GetCount();
    const int count = currentValues.GetCount() < hostCount ? currentValues.GetCount() : hostCount;

    // Both vectors are brought back before the references are taken, because resizing the outer
    // vector later could move them.
    vectors.Resize(2, false);
    CDynamicParamsValues& start = vectors[0];
    CDynamicParamsValues& step = vectors[1];
    EnsureValueCount(start, count);
    EnsureValueCount(step, count);

    for (int i = 0; i < count; ++i)
    {
        const float target = hostValues.GetValue(i);
        const float current = currentValues.GetValue(i);
        start.SetValue(i, target);
        step.SetValue(i, 0.0f);
        // Going from 0 to 1 over 4 frames gives start 0 and step 0.25, so the last frame reads
        // 0.75 and the next block starts at 1. With no frames, the current value is left alone and
        // the change ramps in a later block.
        if (target != current && frameCount != 0)
        {
            start.SetValue(i, current);
            currentValues.SetValue(i, target);
            const float difference = target - current;
            step.SetValue(i, static_cast<float>(static_cast<double>(difference) / frameCount));
        }
    }

    TrimParamsVariations(variations);
    if (vectors.GetCount() <= 1)
    {
        // After a ramp, the first steady block sends one vector with the values reached; later
        // steady blocks send none.
        vectors.Resize(rampFlag ? 1 : 0, false);
        rampFlag = false;
    }
    else
    {
        rampFlag = true;
    }
}
} // namespace Orvak::Audio::DSP
