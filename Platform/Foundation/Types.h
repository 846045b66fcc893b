#pragma once

#include "Platform/Runtime/TypeEncoding.h"

// The scalar types and geometry records of the native interfaces, with the type encodings that
// methods taking or answering the records are declared with. Geometry is in floats with a
// bottom-left origin, as the native layer expects.
using BOOL = signed char;
inline constexpr BOOL YES = 1;
inline constexpr BOOL NO = 0;
using NSInteger = int;
using NSUInteger = unsigned int;
using CGFloat = float;
using unichar = unsigned short;
using NSTimeInterval = double;

struct NSPoint
{
    CGFloat x;
    CGFloat y;
};

struct NSSize
{
    CGFloat width;
    CGFloat height;
};

struct NSRect
{
    NSPoint origin;
    NSSize size;
};

template <>
struct Platform::Runtime::TypeEncoding<NSPoint>
{
    static constexpr const char* value = "{_NSPoint=ff}";
};

template <>
struct Platform::Runtime::TypeEncoding<NSSize>
{
    static constexpr const char* value = "{_NSSize=ff}";
};

template <>
struct Platform::Runtime::TypeEncoding<NSRect>
{
    static constexpr const char* value = "{_NSRect={_NSPoint=ff}{_NSSize=ff}}";
};

inline constexpr NSRect NSZeroRect{{0.0f, 0.0f}, {0.0f, 0.0f}};

inline constexpr NSPoint NSMakePoint(CGFloat x, CGFloat y)
{
    return NSPoint{x, y};
}

inline constexpr NSSize NSMakeSize(CGFloat width, CGFloat height)
{
    return NSSize{width, height};
}

inline constexpr NSRect NSMakeRect(CGFloat x, CGFloat y, CGFloat width, CGFloat height)
{
    return NSRect{{x, y}, {width, height}};
}

// Half-open: the left and bottom edges are inside, the right and top edges are not.
inline constexpr bool NSPointInRect(NSPoint point, NSRect rect)
{
    return point.x >= rect.origin.x && point.y >= rect.origin.y && point.x < rect.origin.x + rect.size.width &&
           point.y < rect.origin.y + rect.size.height;
}

inline constexpr bool NSEqualRects(NSRect a, NSRect b)
{
    return a.origin.x == b.origin.x && a.origin.y == b.origin.y && a.size.width == b.size.width &&
           a.size.height == b.size.height;
}
