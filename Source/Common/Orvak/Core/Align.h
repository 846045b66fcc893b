#pragma once

namespace Orvak::Core::Align
{
// Where an item sits across the space it is given. Layout code treats any other value as the
// first one of its list unless it says otherwise.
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
