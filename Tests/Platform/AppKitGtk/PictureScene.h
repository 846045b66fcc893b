#pragma once

#include "Platform/Runtime/Runtime.h"

#include <string>

// One window of every kind of drawing the stand-in does (fills, a check box, a text field with text,
// a push button's title under a parent that drew top-down text, an OpenGL view), drawn the same by
// either back end: the Gtk tests compare the real X window
// with what a Headless run of this scene draws.
namespace GtkTest
{
constexpr int kPictureWidth = 300;
constexpr int kPictureHeight = 200;

// The scene's window (+1), ordered front, content 300 × 200.
Platform::Runtime::Object* BuildPictureWindow();

// Headless: builds the scene, draws it and writes the window's content as PNG; the exit status.
int WriteHeadlessPicture(const std::string& path);
} // namespace GtkTest
