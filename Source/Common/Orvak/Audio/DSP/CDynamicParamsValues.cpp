#include "Orvak/Audio/DSP/CDynamicParamsValues.h"

namespace Orvak::Audio::DSP
{
CDynamicParamsValues::CDynamicParamsValues(int count, const float* values)
{
    m_values.Resize(count, false);
    if (values != nullptr)
        Core::TMemoryCopier<float>::Copy(m_values.GetItems(), values, m_values.GetCount());
}

CDynamicParamsValues& CDynamicParamsValues::operator=(const CDynamicParamsValues& source)
{
    if (this != &source)
    {
        // With a step of 1, a shrinking resize reallocates exactly when the count falls more than one
        // value below the capacity.
        m_values.Resize(source.m_values.GetCount(), true);
        Core::TMemoryCopier<float>::Copy(m_values.GetItems(), source.m_values.GetItems(), m_values.GetCount());
    }
    return *this;
}

CDynamicParamsValues::~CDynamicParamsValues() = default;

int CDynamicParamsValues::GetCount() const
{
    return m_values.GetCount();
}

float CDynamicParamsValues::GetValue(int index) const
{
    return m_values[index];
}

void CDynamicParamsValues::SetValue(int index, float value)
{
    m_values[index] = value;
}

void CDynamicParamsValues::Resize(int count, bool allowShrink)
{
    m_values.Resize(count, allowShrink);
}
} // namespace Orvak::Audio::DSP
