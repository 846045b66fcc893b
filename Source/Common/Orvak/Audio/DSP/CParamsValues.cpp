/*
 * Copies parameter values into an owned array whose length is fixed at construction, with both
 * copying constructors delegating to the first.
 */
#include "Orvak/Audio/DSP/CParamsValues.h"

namespace Orvak::Audio::DSP
{
CParamsValues::CParamsValues(int count, const float* values) : m_values(nullptr), m_count(count > 0 ? count : 0)
{
    if (m_count == 0)
        return;
    m_values = new float[m_count]();
    if (values != nullptr)
        for (int i = 0; i < m_count; ++i)
            m_values[i] = values[i];
}

CParamsValues::CParamsValues(const CParamsValues& source) : CParamsValues(source.m_count, source.m_values)
{
}

// Once the delegated constructor has finished, the destructor runs even if GetValue throws, so the
// array is freed.
CParamsValues::CParamsValues(const Containers::IConstValueVector<float>& source) : CParamsValues(source.GetCount())
{
    for (int i = 0; i < m_count; ++i)
        m_values[i] = source.GetValue(i);
}

CParamsValues::~CParamsValues()
{
    delete[] m_values;
    m_values = nullptr;
    m_count = 0;
}
} // namespace Orvak::Audio::DSP
