#pragma once

#include "Orvak/Audio/DSP/CDynamicParamsValues.h"
#include "Orvak/Audio/DSP/IParamsVariations.h"
#include "Orvak/Core/TDynamicVector.h"

namespace Orvak::Audio::DSP
{
class CParamsValues;

// The block parameter record as the host adapter keeps it: up to two value vectors that the owner
// resizes and writes directly through GetVectors. Shrinking the count keeps the storage and the
// values of the vectors beyond it, so the record allocates nothing once sized.
class CDynamicParamsVariations : public IParamsVariations
{
public:
    using Vectors = Core::TDynamicVector<CDynamicParamsValues, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>;

    // `vectorCount` vectors of `valueCount` values each.
    CDynamicParamsVariations(int vectorCount, int valueCount);
    CDynamicParamsVariations(const CDynamicParamsVariations&) = default;
    CDynamicParamsVariations& operator=(const CDynamicParamsVariations&) = default;
    ~CDynamicParamsVariations() override;

    [[nodiscard]] int GetCount() const override;
    [[nodiscard]] const Containers::IConstValueVector<float>& GetValues(int index) const override;

    [[nodiscard]] Vectors& GetVectors() { return m_vectors; }
    [[nodiscard]] const Vectors& GetVectors() const { return m_vectors; }

private:
    Vectors m_vectors;
};

// Removes the trailing vectors whose values are all 0 (a vector without values counts as all 0),
// never vector 0, without freeing storage.
void TrimParamsVariations(CDynamicParamsVariations& variations);

// Fills the record for a block of `frameCount` frames from the values the host side holds for each
// parameter (`hostValues`) and the values the filter last received (`currentValues`, updated here),
// for the first min(counts) parameters:
// - a parameter whose host value differs from its current value, in a block with frames, ramps from
//   its current value (vector 0) by (host - current) / frames per frame (vector 1);
// - the record then keeps 2 vectors when something ramps; otherwise 1 vector (the current values) in
//   the first block after a ramp or after construction (`rampFlag` set), and none after that.
// `rampFlag` starts true with the record. Allocates nothing once the record holds two vectors sized
// for the parameters.
void FillParamsVariations(CDynamicParamsVariations& variations, CParamsValues& currentValues,
                          const Containers::IConstValueVector<float>& hostValues, int frameCount, bool& rampFlag);
} // namespace Orvak::Audio::DSP
