#pragma once

#include "Platform/Carbon/QuickDraw.h"

#include <ostream>
#include <string>

// Readable failures for the toolbox's geometry and colour records, and their equality for tests only.
inline bool operator==(const Rect& a, const Rect& b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

inline bool operator==(const Point& a, const Point& b)
{
    return a.v == b.v && a.h == b.h;
}

inline bool operator==(const RGBColor& a, const RGBColor& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

inline std::ostream& operator<<(std::ostream& out, const Rect& r)
{
    return out << "(" << r.top << ", " << r.left << ", " << r.bottom << ", " << r.right << ")";
}

inline std::ostream& operator<<(std::ostream& out, const Point& p)
{
    return out << "(v " << p.v << ", h " << p.h << ")";
}

inline std::ostream& operator<<(std::ostream& out, const RGBColor& c)
{
    return out << std::hex << "(" << c.red << ", " << c.green << ", " << c.blue << ")" << std::dec;
}

namespace OrvakTest
{
// The characters of a length-prefixed text.
inline std::string PascalText(const unsigned char* text)
{
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}
} // namespace OrvakTest
