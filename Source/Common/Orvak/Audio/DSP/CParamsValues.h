#pragma once

#include "Orvak/Containers/IValueVector.h"

namespace Orvak::Audio::DSP
{
// A fixed-length vector of parameter values, sized at construction and never grown. Reads outside
// the range give 0 and writes outside it are ignored, so a short vector (a preset with fewer values
// than the filter has parameters) is safe to read at any index.
class CParamsValues : public Containers::IValueVector<float>
{
public:
    // `count` values copied from `values`, or all 0 without a source. A count of 0 or less holds no
    // array.
    explicit CParamsValues(int count, const float* values = nullptr);
    CParamsValues(const CParamsValues& source);
    // The source's GetCount values, read through its GetValue.
    explicit CParamsValues(const Containers::IConstValueVector<float>& source);
    CParamsValues& operator=(const CParamsValues&) = delete;
    ~CParamsValues() override;

    // Inline: the render road reads and writes every parameter on every block.
    [[nodiscard]] int GetCount() const override { return m_count; }
    [[nodiscard]] float GetValue(int index) const override { return Contains(index) ? m_values[index] : 0.0f; }
    void SetValue(int index, float value) override
    {
        if (Contains(index))
            m_values[index] = value;
    }

private:
    [[nodiscard]] bool Contains(int index) const { return m_values != nullptr && index >= 0 && index < m_count; }

    float* m_values;
    int m_count;
};
} // namespace Orvak::Audio::DSP
