/*
 * Mirrors points and rectangles between top-left and bottom-left origins within a reference
 * height, clamping at zero so that an empty height or rectangle never yields a negative extent.
 */
#include "Platform/AppKit/PixelRule.h"

#include <algorithm>

namespace Platform::AppKit
{
CGFloat FlipHeight(CGFloat height)
{
    return std::max(height - 1.0f, 0.0f);
}

NSPoint MirrorPoint(NSPoint point, CGFloat height)
{
    return NSPoint{point.x, FlipHeight(height) - point.y};
}

NSRect MirrorRect(NSRect rect, CGFloat height)
{
    // With height 600, a rectangle at y 10 and 20 high gives 599 - 10 - 19 = 570, where its bottom
    // row, pixel 29, lands.
    const CGFloat y = FlipHeight(height) - rect.origin.y - std::max(rect.size.height - 1.0f, 0.0f);
    return NSRect{{rect.origin.x, y}, rect.size};
}

NSPoint NativePointFromPixel(SPixelPoint point, int height)
{
    return MirrorPoint(NSMakePoint(static_cast<CGFloat>(point.x), static_cast<CGFloat>(point.y)),
                       static_cast<CGFloat>(height));
}

NSRect NativeRectFromPixel(SPixelRect rect, int height)
{
    return MirrorRect(NSMakeRect(static_cast<CGFloat>(rect.x), static_cast<CGFloat>(rect.y),
                                 static_cast<CGFloat>(rect.width), static_cast<CGFloat>(rect.height)),
                      static_cast<CGFloat>(height));
}
} // namespace Platform::AppKit
