#pragma once

#include <cfloat>
#include <cmath>

namespace Orvak::Audio::DSP::Algorithm
{
// State that decays toward zero is stored through this at every store: a float whose exponent bits
// are all zero (zero or denormal) becomes +0, so that decaying state never lingers in the slow
// denormal range and never keeps a negative zero. NaN and infinities pass unchanged.
//
// The exponent bits are all zero exactly when the magnitude is below the smallest normal float; the
// comparison form lets loops over many values vectorise.
inline float FlushDenormal(float value)
{
    return std::fabs(value) < FLT_MIN ? 0.0f : value;
}
} // namespace Orvak::Audio::DSP::Algorithm
