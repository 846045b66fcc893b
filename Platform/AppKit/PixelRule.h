#pragma once

#include "Platform/AppKit/Backend/Backend.h"
#include "Platform/Foundation/Types.h"

// How integer pixels (top-left origin) map to native geometry (bottom-left origin) in a reference
// of height H (a screen, a window's content, a view): y mirrors around the flip height
// max(H − 1, 0), so that the last pixel row is native y 0, and a rectangle's native origin is its
// bottom row. Every conversion of the stand-in goes through here, so that integer positions keep
// their values through any chain of flipped and non-flipped references.
namespace Platform::AppKit
{
[[nodiscard]] CGFloat FlipHeight(CGFloat height);

// Pixel point (c, r) → native (c, F − r). The mirror is its own inverse.
[[nodiscard]] NSPoint MirrorPoint(NSPoint point, CGFloat height);

// Pixel rectangle (x, y, w, h) → native (x, F − y − max(h − 1, 0), w, h), and back.
[[nodiscard]] NSRect MirrorRect(NSRect rect, CGFloat height);

[[nodiscard]] NSPoint NativePointFromPixel(SPixelPoint point, int height);
[[nodiscard]] NSRect NativeRectFromPixel(SPixelRect rect, int height);
} // namespace Platform::AppKit
