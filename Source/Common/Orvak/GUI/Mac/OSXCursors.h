#pragma once

#include "Orvak/Core/C2DPoint.h"
#include "Orvak/GUI/Mac/NativeClassBuilder.h"

// The platform's cursors by the framework's system cursor kinds, and the pointer position.
//   0 "normal" arrow, 1 "hand" pointing hand, 2 "cross" crosshair, 3 "wait" arrow, 4 "up" resize up,
//   5 "size" and 6 "size_h" resize left-right, 7 "size_v" resize up-down, 8 "size_up_left" and
//   9 "size_up_right" arrow, 10 "no" operation not allowed, 11 "working" arrow, 12 "Ibeam" I-beam,
//   13 "open_hand" open hand; any other kind the arrow. There is no busy cursor on this platform.
namespace Orvak::GUI
{
enum ESystemCursor : int
{
    eCursorNormal = 0,
    eCursorHand = 1,
    eCursorCross = 2,
    eCursorWait = 3,
    eCursorUp = 4,
    eCursorSize = 5,
    eCursorSizeHorizontal = 6,
    eCursorSizeVertical = 7,
    eCursorSizeUpLeft = 8,
    eCursorSizeUpRight = 9,
    eCursorNo = 10,
    eCursorWorking = 11,
    eCursorIBeam = 12,
    eCursorOpenHand = 13,
};

// The shared cursor of the kind (not retained).
[[nodiscard]] NativeObject* GetSystemCursor(int kind);
// The same, retained once for the caller.
[[nodiscard]] NativeObject* RetainSystemCursor(int kind);
[[nodiscard]] NativeObject* GetCurrentCursor();
// Shows the cursor, unless it already is the current one or is not a cursor.
void SetNativeCursor(NativeObject* cursor);

// The pointer in framework screen coordinates (top-left origin of the first screen).
[[nodiscard]] Core::C2DPoint GetMouseScreenPosition();
} // namespace Orvak::GUI
