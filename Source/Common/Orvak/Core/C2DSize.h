#pragma once

namespace Orvak::Core
{
// An integer extent in pixels. (0, 0) stands for "not measured yet" in drawers, cells and surfaces;
// the type itself keeps any value, negative ones included.
class C2DSize
{
public:
    constexpr C2DSize() = default;
    constexpr C2DSize(int width, int height) : width(width), height(height) {}

    constexpr bool operator==(const C2DSize& other) const
    {
        return width == other.width && height == other.height;
    }
    constexpr bool operator!=(const C2DSize& other) const { return !(*this == other); }

    int width = 0;
    int height = 0;
};
} // namespace Orvak::Core
