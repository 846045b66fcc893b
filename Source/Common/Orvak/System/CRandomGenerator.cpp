/*
 * Scales draws of rand() to a float range; seeding here restarts the sequence for all other users
 * of rand() in the process.
 */
#include "Orvak/System/CRandomGenerator.h"

#include <cstdlib>
#include <ctime>

static_assert(RAND_MAX == 2147483647, "GetFloat scales rand() by 2^-31");

namespace Orvak::System
{
CRandomGenerator::CRandomGenerator()
{
    Randomize();
}

void CRandomGenerator::Randomize()
{
    std::srand(static_cast<unsigned>(std::clock()));
    std::srand(static_cast<unsigned>(std::rand()));
    const int skipped = std::rand() % 10;
    for (int i = 0; i < skipped; ++i)
        std::rand();
}

float CRandomGenerator::GetFloat(float min, float max)
{
    // rand() spans 0 .. 2^31 - 1 on this platform.
    const float unit = 1.0f / 2147483648.0f;
    // A draw of 2^30 scales to 0.5, so GetFloat(2, 4) then returns 3.
    return min + (max - min) * unit * static_cast<float>(std::rand());
}
} // namespace Orvak::System
