#pragma once

#include "Orvak/GUI/Mac/NativeClassBuilder.h"
#include "Platform/Foundation/Types.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Native views and windows of the stand-in platform for the native layer's tests.
namespace OrvakTest
{
using Orvak::GUI::NativeObject;

// A new plain view (+1); a flipped one is of the layer's flipped view class.
NativeObject* MakeNativeView(NSRect frame, bool flipped = false);
// Adds the view to the superview and gives up the caller's reference: the superview owns it.
NativeObject* AddNativeSubview(NativeObject* superview, NativeObject* view);
// A new window (+1), not ordered in; style 1 is titled (a 22-pixel title band), 0 borderless.
NativeObject* MakeNativeWindow(NSRect contentRect, unsigned style);
// The same, made key and ordered in front.
NativeObject* MakeKeyNativeWindow(NSRect contentRect, unsigned style);
NativeObject* ContentViewOf(NativeObject* window);
NSRect FrameOf(NativeObject* object);

// A new event (+1), at a point of the window's base coordinates.
NativeObject* MakeMouseEvent(unsigned type, NSPoint locationInWindow, unsigned modifiers = 0);
NativeObject* MakeKeyEvent(unsigned type, const std::string& characters, const std::string& ignoringModifiers,
                           unsigned modifiers = 0);

// Loads the application, resets the driver, and closes the windows a test leaves open.
class CNativeTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Releases at the end of the test.
    NativeObject* Keep(NativeObject* object);

private:
    std::vector<NativeObject*> m_kept;
};
} // namespace OrvakTest
