#pragma once

namespace Orvak::Core::Align
{
// Where an item sits across the space it is given. Layout code treats any other value as the
// default of the setting at hand (center for a child, left or top for a group's content).
enum EHAlign : int
{
    kLeft = 0,
    kHCenter = 1,
    kRight = 2,
};

enum EVAlign : int
{
    kTop = 0,
    kVCenter = 1,
    kBottom = 2,
};
} // namespace Orvak::Core::Align
