#pragma once

#include "Platform/Carbon/QuickDraw.h"

#include <string>
#include <vector>

// Native controls of a window: a push button (definition 0), check box (1) or radio button (2), made
// from arguments or from a 'CNTL' resource. They draw nothing; what happens to them is kept for tests.
//
// A 'CNTL' resource, our own layout in host byte order: bounds (top, left, bottom, right: four 16-bit
// words), value, visible, maximum, minimum, definition (16-bit each), reference constant (32-bit), then
// the title as a length-prefixed string; 23 bytes at least.

struct OpaqueControlRef;
typedef OpaqueControlRef* ControlRef;

[[nodiscard]] ControlRef NewControl(WindowRef window, const Rect* bounds, ConstStr255Param title, Boolean visible,
                                    int16_t value, int16_t minimum, int16_t maximum, int16_t definition, long refCon);
// From the current resource file; null without the resource or for one cut short.
[[nodiscard]] ControlRef GetNewControl(int16_t id, WindowRef window);
void DisposeControl(ControlRef control);
void ShowControl(ControlRef control);
void Draw1Control(ControlRef control);
// Follows the scripted mouse while the button is down, hilited while inside; the part clicked (1) when
// released inside, else 0. The action procedure is not called.
int16_t TrackControl(ControlRef control, Point start, void* action);
// Moves the control's top-left to (h, v).
void MoveControl(ControlRef control, int16_t h, int16_t v);
Rect* GetControlBounds(ControlRef control, Rect* bounds);

namespace Platform::Carbon
{
constexpr ResType kControlType = 0x434E544C; // 'CNTL'

struct SControlState
{
    std::string title;
    Rect bounds{};
    int16_t value = 0;
    int16_t minimum = 0;
    int16_t maximum = 0;
    int16_t definition = 0;
    long refCon = 0;
    bool visible = false;
    int draws = 0;
    std::vector<bool> hilites; // each change of the press while tracked
};
[[nodiscard]] SControlState GetControlState(ControlRef control);
[[nodiscard]] int CountLiveControls();
} // namespace Platform::Carbon
