/*
 * Keeps one shared object per cursor shape and remembers which cursor was set last. A class method
 * creates its cursor on first use with the shape packed into an instance variable; sending it set
 * records it as current and passes its shape to the back end. The current shape is read back from
 * that same object, so no separate copy can drift from it.
 */
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Backend/Backend.h"
#include "Platform/AppKit/Classes.h"
#include "Platform/AppKit/ClassMethods.h"
#include "Platform/AppKit/Internal.h"

#include <cstdint>

namespace Platform::AppKit
{
namespace
{
using Runtime::Object;
using Runtime::Selector;

// The shape lives in the variable itself.
constexpr const char* kCursorIvar = "_NSCursor";

// Returned by reference so that set can write through it; null until the first set. It takes no
// reference, which suits the shared cursors because they are immortal.
Object*& CurrentCursorSlot()
{
    static Object* current = nullptr;
    return current;
}

ECursorShape ShapeOf(Object* cursor)
{
    return static_cast<ECursorShape>(reinterpret_cast<std::intptr_t>(Runtime::GetIvar(cursor, kCursorIvar)));
}

Object* SharedCursor(ECursorShape shape)
{
    Object* cursor = Runtime::MakeImmortal(Runtime::CreateInstance(AppKitClass("NSCursor")));
    // The pointer-sized value is the enum number, not an address, so it must never be dereferenced
    // or freed; ShapeOf reverses these casts.
    Runtime::SetIvar(cursor, kCursorIvar, reinterpret_cast<void*>(static_cast<std::intptr_t>(shape)));
    return cursor;
}

void CursorSet(Object* self, Selector)
{
    CurrentCursorSlot() = self;
    Backend().SetCursor(ShapeOf(self));
}
} // namespace

namespace Detail
{
void DefineCursorMethods()
{
    Define<&CursorSet>(Runtime::LookupClass("NSCursor"), "set");
}

ECursorShape CurrentCursorShape()
{
    return ShapeOf(NSCursorClass::currentCursor());
}
} // namespace Detail

// The function-local static runs SharedCursor once, so repeated calls return the same object.
#define APPKIT_SHARED_CURSOR(function, shape)                                                                    \
    Object* NSCursorClass::function()                                                                          \
    {                                                                                                          \
        static Object* const cursor = SharedCursor(ECursorShape::shape);                                       \
        return cursor;                                                                                         \
    }

APPKIT_SHARED_CURSOR(arrowCursor, Arrow)
APPKIT_SHARED_CURSOR(pointingHandCursor, PointingHand)
APPKIT_SHARED_CURSOR(crosshairCursor, Crosshair)
APPKIT_SHARED_CURSOR(resizeUpCursor, ResizeUp)
APPKIT_SHARED_CURSOR(resizeLeftRightCursor, ResizeLeftRight)
APPKIT_SHARED_CURSOR(resizeUpDownCursor, ResizeUpDown)
APPKIT_SHARED_CURSOR(operationNotAllowedCursor, OperationNotAllowed)
APPKIT_SHARED_CURSOR(IBeamCursor, IBeam)
APPKIT_SHARED_CURSOR(openHandCursor, OpenHand)
#undef APPKIT_SHARED_CURSOR

Object* NSCursorClass::currentCursor()
{
    Object* current = CurrentCursorSlot();
    // Before any set this answers the arrow without recording it or telling the back end.
    return current != nullptr ? current : arrowCursor();
}
} // namespace Platform::AppKit
