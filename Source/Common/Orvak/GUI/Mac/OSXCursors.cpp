/*
 * Maps the framework's cursor kinds to the platform's cursors, reads and sets the current cursor,
 * and gives the mouse position in framework screen coordinates.
 */
#include "Orvak/GUI/Mac/OSXCursors.h"

#include "Orvak/GUI/Mac/OSXGUIUtils.h"
#include "Platform/AppKit/ClassMethods.h"
#include "Platform/Runtime/MessageSend.h"

namespace Orvak::GUI
{
namespace Runtime = Platform::Runtime;
namespace NSCursorClass = Platform::AppKit::NSCursorClass;

NativeObject* GetSystemCursor(int kind)
{
    switch (kind)
    {
    case eCursorHand:
        return NSCursorClass::pointingHandCursor();
    case eCursorCross:
        return NSCursorClass::crosshairCursor();
    case eCursorUp:
        return NSCursorClass::resizeUpCursor();
    case eCursorSize:
    // The plain size kind has no cursor of its own here and shares the horizontal one.
    case eCursorSizeHorizontal:
        return NSCursorClass::resizeLeftRightCursor();
    case eCursorSizeVertical:
        return NSCursorClass::resizeUpDownCursor();
    case eCursorNo:
        return NSCursorClass::operationNotAllowedCursor();
    case eCursorIBeam:
        return NSCursorClass::IBeamCursor();
    case eCursorOpenHand:
        return NSCursorClass::openHandCursor();
    default:
        return NSCursorClass::arrowCursor();
    }
}

// Takes a reference that the caller must release; GetSystemCursor by itself takes none.
NativeObject* RetainSystemCursor(int kind)
{
    return Runtime::Retain(GetSystemCursor(kind));
}

NativeObject* GetCurrentCursor()
{
    return NSCursorClass::currentCursor();
}

void SetNativeCursor(NativeObject* cursor)
{
    static const NativeSelector set = NativeSelector::Register("set");
    cursor = AsNSCursor(cursor);
    // Nothing is sent when AsNSCursor answers null or when the cursor is already the current one.
    if (cursor != nullptr && cursor != NSCursorClass::currentCursor())
        Runtime::Send<void>(cursor, set);
}

Core::C2DPoint GetMouseScreenPosition()
{
    // mouseLocation counts y upwards from the bottom of the screen, so the point is converted with
    // the help of the first screen.
    return FromNativePoint(GetFirstScreen(), Platform::AppKit::NSEventClass::mouseLocation());
}
} // namespace Orvak::GUI
