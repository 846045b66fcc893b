#pragma once

namespace Orvak::DataModel
{
// Where each axis stands among those of a curve (x, y) or a surface (x, y, z): in their descriptions
// and in the viewers' configurations alike.
constexpr int kAxisX = 0;
constexpr int kAxisY = 1;
constexpr int kAxisZ = 2;
} // namespace Orvak::DataModel
