#pragma once

#include "Orvak/Containers/IValueVector.h"

namespace Orvak::Audio::DSP
{
// The input parameter values of one audio block, one value per input parameter in each vector:
// - no vector: nothing changed, nothing needs applying;
// - vector 0: each parameter's value at the first frame of the block;
// - vector 1, when present: each parameter's change per frame, so that parameter i at frame n is
//   vector 0 [i] + n * vector 1 [i] and reaches its new value at the first frame of the next block.
class IParamsVariations
{
public:
    virtual ~IParamsVariations() = default;
    // 0, 1 or 2.
    [[nodiscard]] virtual int GetCount() const = 0;
    // No range test: callers stay below GetCount.
    [[nodiscard]] virtual const Containers::IConstValueVector<float>& GetValues(int index) const = 0;
};
} // namespace Orvak::Audio::DSP
