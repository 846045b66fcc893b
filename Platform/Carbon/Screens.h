#pragma once

#include "Platform/Carbon/MacTypes.h"

#include <vector>

// The screens: one graphics device per screen, each with its rectangle in global coordinates, and the
// desktop (GetGrayRgn, Regions.h) made of all of them. One 1024 by 768 screen at the origin unless a
// test sets others. Device handles stay valid for the life of the process; a device beyond the screens
// set last is simply no longer in the list.

struct GDevice
{
    Rect gdRect; // the screen's rectangle in global coordinates
};
typedef GDevice* GDPtr;
typedef GDPtr* GDHandle;

// The first device of the list; null without screens.
[[nodiscard]] GDHandle GetDeviceList();
// The device after this one; null after the last.
[[nodiscard]] GDHandle GetNextDevice(GDHandle device);
// The screen that holds the menu bar: the first of the list.
[[nodiscard]] GDHandle GetMainDevice();

namespace Platform::Carbon
{
// The screens, main screen first; empty rectangles are left out.
void SetScreens(const std::vector<Rect>& screens);
// One screen with these bounds.
void SetDesktopBounds(const Rect& bounds);
[[nodiscard]] std::vector<Rect> GetScreens();
} // namespace Platform::Carbon
