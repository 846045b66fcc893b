/*
 * Keeps drawing coordinates within a bounded distance of the drawer and derives a limit on
 * positions from a pixel count.
 */
#include "Orvak/DataModel/GUIWidgets/DrawingLimits.h"

#include <algorithm>
#include <cmath>

namespace Orvak::DataModel::GUIWidgets
{
float NearDrawer(float v, int size)
{
    if (std::isnan(v))
        return v;
    return std::clamp(v, -kFarOutside, static_cast<float>(size) + kFarOutside);
}

int NearestPixel(float v, int size)
{
    // NaN or a float beyond int's range has no defined conversion, so both are replaced first.
    const float near = std::isnan(v) ? -kFarOutside : NearDrawer(v, size);
    // Floor also rounds negatives to the nearest: -0.7 gives -1, where a bare cast would give 0.
    return static_cast<int>(std::floor(near + 0.5f));
}

float MaxPositions(int pixels)
{
    return static_cast<float>(std::max(pixels, 1)) * kMaxPositionsPerPixel + 1.0f;
}
} // namespace Orvak::DataModel::GUIWidgets
