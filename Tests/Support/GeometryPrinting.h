#pragma once

#include "Orvak/Core/C2DRectangle.h"

#include <ostream>

// Readable failures for the geometry value types, and rectangle equality for tests only: the
// system itself never compares rectangles as a whole.
namespace Orvak::Core
{
inline bool operator==(const C2DRectangle& a, const C2DRectangle& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

inline std::ostream& operator<<(std::ostream& out, const C2DRectangle& r)
{
    return out << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}

inline std::ostream& operator<<(std::ostream& out, const C2DPoint& p)
{
    return out << "(" << p.x << ", " << p.y << ")";
}

inline std::ostream& operator<<(std::ostream& out, const C2DSize& s)
{
    return out << "(" << s.width << " x " << s.height << ")";
}
} // namespace Orvak::Core
