#pragma once

#include <cstdint>

namespace Orvak::DataModel::GUIWidgets::InactiveWidget
{
// How a display widget shows itself: greyed out or live. Also the index of each state's image.
enum EStateValue : int32_t
{
    eInactive = 0,
    eActive = 1,
};

// The number of states, and so of image slots per display widget.
inline constexpr int kStateCount = 2;
} // namespace Orvak::DataModel::GUIWidgets::InactiveWidget
