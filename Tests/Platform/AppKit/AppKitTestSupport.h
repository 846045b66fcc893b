#pragma once

#include "Platform/Foundation/Types.h"
#include "Platform/Runtime/Runtime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// Views and windows whose overridable answers a test chooses and whose messages it reads back from
// one log, as "message label" lines.
namespace AppKitTest
{
using Platform::Runtime::Object;

enum EViewFlag : std::uintptr_t
{
    kFlipped = 1,
    kAcceptsFirstResponder = 2,
    kAcceptsFirstMouse = 4,
    kHitsNothing = 8,
    kRefusesResign = 16,
    kRefusesBecome = 32,
    kTakesKeyEquivalents = 64,
    // Input messages are logged, then passed on to the superclass (which passes them up).
    kPassesInput = 128,
    // drawRect: fills what it is asked to draw with the view's colour.
    kFills = 256,
    // drawRect: flips the context as a top-down widget does, then fills (0, 0, 10, 10).
    kFillsTopLeftAfterFlip = 512,
    // mouseDown: tracks the click in a loop of its own until the up, as a control does, logging
    // "tracked type x,y" for each event it takes.
    kTracksClicks = 1024,
    // drawRect: leaves the text matrix turned for top-down text, as a widget drawing top-down does
    // (the matrix is no part of the saved state); with kFills, then fills.
    kLeavesTopDownText = 2048,
    // isOpaque answers YES: the view vouches that it paints all it is asked to draw.
    kOpaque = 4096,
};

std::vector<std::string>& Log();

// The lines that start with the prefix.
std::vector<std::string> LinesStartingWith(const std::vector<std::string>& lines, const std::string& prefix);
// Lines of the log that start with the prefix.
std::vector<std::string> LogOf(const std::string& prefix);

// A new view (+1) of the test class; `rgb` is the fill colour 0xRRGGBB.
Object* MakeView(const char* label, NSRect frame, std::uintptr_t flags = 0, std::uint32_t rgb = 0);
void SetFlags(Object* view, std::uintptr_t flags);

// The location of a mouse event, in the view's coordinates, as "x,y".
std::string Where(Object* view, Object* event);

// A new window (+1) of the test class, whose key-window and key messages are logged.
Object* MakeWindow(const char* label, NSRect content, unsigned style);

// Draws through a GL context as a GL widget does (the context drawing into the view, made current):
// blue, with a red square over the middle half; then flushes it into the window.
void DrawBlueWithRedMiddle(Object* view, Object* context);

// Presses the left button at `down` and, while the control under it tracks the press, drags through
// `path` and releases at its last point (at `down` when it is empty).
void PressAndDrag(Object* window, NSPoint down, const std::vector<NSPoint>& path);

// Loads the application, resets the driver and the log, and closes every window a test leaves open.
class CAppKitTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
};
} // namespace AppKitTest
