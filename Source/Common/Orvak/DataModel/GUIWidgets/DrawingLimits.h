#pragma once

namespace Orvak::DataModel::GUIWidgets
{
// The bounds on what one drawing of a graph widget may cost, whatever counts, rates, zooms and
// sizes a skin or the user gives: beyond them the picture would not change, only the time and the
// memory would grow.

// Curve points per pixel of the curve's length, and in all.
inline constexpr int kMaxSamplesPerPixel = 16;
inline constexpr int kMaxCurvePoints = 1 << 22;
// Grid lines, ruler labels and colour-scale colours per pixel of the axis.
inline constexpr int kMaxPositionsPerPixel = 4;
// How far beyond the drawer a coordinate may lie: farther ones are brought back to it, which keeps
// the visible part of a steep segment where it was and every coordinate within what pixels can hold.
inline constexpr float kFarOutside = 65536.0f;

// floor(v + 0.5), with v first brought within kFarOutside of [0, size]; NaN counts as far before 0.
[[nodiscard]] int NearestPixel(float v, int size);
// The coordinate brought within kFarOutside of [0, size]; NaN stays NaN.
[[nodiscard]] float NearDrawer(float v, int size);
// The largest count of positions an axis of this many pixels is drawn with (at least 2).
[[nodiscard]] float MaxPositions(int pixels);
} // namespace Orvak::DataModel::GUIWidgets
