#pragma once

#include "Orvak/Containers/IValueVector.h"
#include "Orvak/Core/TDynamicVector.h"

namespace Orvak::Audio::DSP
{
// A resizable vector of parameter values without range tests: one value vector of the block
// parameter record, sized once by its owner and indexed below its count.
class CDynamicParamsValues : public Containers::IValueVector<float>
{
public:
    using ValueVector = Core::TDynamicVector<float, Core::CStepGrowthStrategy, Core::TMemoryCopier>;

    // `count` values, copied from `values` when given (0 otherwise).
    explicit CDynamicParamsValues(int count = 0, const float* values = nullptr);
    CDynamicParamsValues(const CDynamicParamsValues&) = default;
    // Takes the source's count, reallocating only when it exceeds the capacity or falls more than one
    // value below it, then copies the values in one block.
    CDynamicParamsValues& operator=(const CDynamicParamsValues& source);
    ~CDynamicParamsValues() override;

    [[nodiscard]] int GetCount() const override;
    // No range test.
    [[nodiscard]] float GetValue(int index) const override;
    void SetValue(int index, float value) override;

    // Sets the count; values within the capacity keep what they held.
    void Resize(int count, bool allowShrink);
    [[nodiscard]] int GetCapacity() const { return m_values.GetCapacity(); }

private:
    ValueVector m_values;
};
} // namespace Orvak::Audio::DSP
