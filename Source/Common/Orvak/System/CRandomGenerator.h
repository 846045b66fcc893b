#pragma once

namespace Orvak::System
{
// Random floats from the C library's process-wide generator, which every instance shares.
class CRandomGenerator
{
public:
    // Seeds the generator (Randomize).
    CRandomGenerator();

    // Seeds the generator from the processor time used so far, then from its own first draw, and
    // throws away 0 to 9 further draws.
    static void Randomize();
    // A value in [min, max), up to float rounding; min when both are equal.
    static float GetFloat(float min, float max);
};
} // namespace Orvak::System
