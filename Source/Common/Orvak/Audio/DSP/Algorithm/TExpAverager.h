#pragma once

#include "Orvak/Audio/DSP/Algorithm/FlushDenormal.h"

namespace Orvak::Audio::DSP::Algorithm
{
// An exponential averager: value = (value - x)·coefficient + x at each sample. With the coefficient
// exp(-ln 10 / L) it moves 90 % of the way to a constant input in L samples (its length); with 0 it
// follows the input at once.
template <class T>
class TExpAverager
{
public:
    TExpAverager() = default;
    TExpAverager(const TExpAverager&) = default;
    TExpAverager& operator=(const TExpAverager&) = default;
    virtual ~TExpAverager() = default;

    // One sample; the stored value is flushed of denormals.
    void Update(T x) { value = FlushDenormal((value - x) * coefficient + x); }

    T coefficient = 0;
    // In samples.
    int length = 0;
    T value = 0;
};
} // namespace Orvak::Audio::DSP::Algorithm
