#pragma once

#include "Platform/Foundation/Types.h"
#include "Platform/Runtime/Runtime.h"

// What the native interface offers as class methods, as free functions grouped by class. Objects
// answered here are not owned by the caller: shared ones are never freed, the others are owned by
// the innermost autorelease pool. "+alloc" is CreateInstance(LookupClass(name)) and "+class" is
// LookupClass.
namespace Platform::AppKit
{
namespace NSCursorClass
{
[[nodiscard]] Runtime::Object* arrowCursor();
[[nodiscard]] Runtime::Object* pointingHandCursor();
[[nodiscard]] Runtime::Object* crosshairCursor();
[[nodiscard]] Runtime::Object* resizeUpCursor();
[[nodiscard]] Runtime::Object* resizeLeftRightCursor();
[[nodiscard]] Runtime::Object* resizeUpDownCursor();
[[nodiscard]] Runtime::Object* operationNotAllowedCursor();
[[nodiscard]] Runtime::Object* IBeamCursor();
[[nodiscard]] Runtime::Object* openHandCursor();
// The cursor last sent "set"; the arrow before any.
[[nodiscard]] Runtime::Object* currentCursor();
} // namespace NSCursorClass

namespace NSColorClass
{
// Components are clamped to 0…1.
[[nodiscard]] Runtime::Object* colorWithCalibratedRed(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha);
// Black and white, shared.
[[nodiscard]] Runtime::Object* textColor();
[[nodiscard]] Runtime::Object* textBackgroundColor();
} // namespace NSColorClass

namespace NSScreenClass
{
// An array of every screen, the first one first; shared.
[[nodiscard]] Runtime::Object* screens();
} // namespace NSScreenClass

namespace NSEventClass
{
// The pointer on the screen, in native coordinates (bottom-left origin of the first screen).
[[nodiscard]] NSPoint mouseLocation();
} // namespace NSEventClass

namespace NSWindowClass
{
// The title band is 22 pixels for titled windows, 16 for utility windows, none otherwise; the
// content is the frame without it, at the top.
[[nodiscard]] NSRect contentRectForFrameRect(NSRect frame, unsigned styleMask);
[[nodiscard]] NSRect frameRectForContentRect(NSRect content, unsigned styleMask);
} // namespace NSWindowClass

namespace NSGraphicsContextClass
{
// The context of the view being drawn by the display pass; nil outside a pass.
[[nodiscard]] Runtime::Object* currentContext();
} // namespace NSGraphicsContextClass

namespace NSOpenGLContextClass
{
// Leaves no OpenGL context current on this thread.
void clearCurrentContext();
// The context made current last; nil when none.
[[nodiscard]] Runtime::Object* currentContext();
} // namespace NSOpenGLContextClass

namespace NSMenuItemClass
{
// A separator line, owned by the innermost pool.
[[nodiscard]] Runtime::Object* separatorItem();
} // namespace NSMenuItemClass

namespace NSNumberClass
{
[[nodiscard]] Runtime::Object* numberWithInt(int value);
} // namespace NSNumberClass

// The window level of a level key: 13 (screen saver) → 1000, 5 (floating) → 3, 8 (modal panel) → 8;
// any other key → 0 (normal).
[[nodiscard]] int CGWindowLevelForKey(int key);
} // namespace Platform::AppKit
