#pragma once

#include <cstdint>

namespace Orvak::DataModel::GUIWidgets::PushableWidget
{
// How a pressable widget shows itself. The first four are the light widget's own states; pushed is
// added here and is also the index of each state's image.
enum EStateValue : int32_t
{
    eDisabled = 0,
    eNormal = 1,
    eFocused = 2,
    eMouseOver = 3,
    ePushed = 4,
};

// The number of states, and so of image slots per pressable widget.
inline constexpr int kStateCount = 5;
} // namespace Orvak::DataModel::GUIWidgets::PushableWidget
