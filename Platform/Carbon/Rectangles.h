#pragma once

#include "Platform/Carbon/MacTypes.h"

// Rectangle arithmetic in the toolbox's integer plane: a rectangle holds the points with top <= v < bottom
// and left <= h < right, so one whose bottom is not below its top or whose right is not beyond its left
// is empty. Sums wrap to 16 bits as the platform's do.

void SetRect(Rect* rect, int16_t left, int16_t top, int16_t right, int16_t bottom);
void OffsetRect(Rect* rect, int16_t dh, int16_t dv);
// Moves the left and right edges in by dh and the top and bottom in by dv (outwards for negatives).
void InsetRect(Rect* rect, int16_t dh, int16_t dv);
// The common part; false and an all-zero rectangle when they do not meet. The destination may be
// either source.
Boolean SectRect(const Rect* a, const Rect* b, Rect* result);
// The smallest rectangle holding both; the destination may be either source.
void UnionRect(const Rect* a, const Rect* b, Rect* result);
[[nodiscard]] Boolean PtInRect(Point point, const Rect* rect);
[[nodiscard]] Boolean EmptyRect(const Rect* rect);
[[nodiscard]] Boolean EqualRect(const Rect* a, const Rect* b);
