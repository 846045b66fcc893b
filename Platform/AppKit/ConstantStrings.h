#pragma once

#include "Platform/Runtime/Runtime.h"

// The named constant strings of the native interface: shared, never freed.
namespace Platform::AppKit
{
[[nodiscard]] Runtime::Object* NSCalibratedRGBColorSpace();
[[nodiscard]] Runtime::Object* NSDeviceRGBColorSpace();
[[nodiscard]] Runtime::Object* NSViewFrameDidChangeNotification();
[[nodiscard]] Runtime::Object* NSWindowDidResizeNotification();
[[nodiscard]] Runtime::Object* NSWindowWillCloseNotification();
} // namespace Platform::AppKit
