/*
 * Makes each name a constant string whose text is the name itself; since code such as the colour
 * space check compares that text, a changed spelling here would change what matches.
 */
#include "Platform/AppKit/ConstantStrings.h"

#include "Platform/Foundation/String.h"

namespace Platform::AppKit
{
Runtime::Object* NSCalibratedRGBColorSpace()
{
    return Foundation::ConstantString("NSCalibratedRGBColorSpace");
}

Runtime::Object* NSDeviceRGBColorSpace()
{
    return Foundation::ConstantString("NSDeviceRGBColorSpace");
}

Runtime::Object* NSViewFrameDidChangeNotification()
{
    return Foundation::ConstantString("NSViewFrameDidChangeNotification");
}

Runtime::Object* NSWindowDidResizeNotification()
{
    return Foundation::ConstantString("NSWindowDidResizeNotification");
}

Runtime::Object* NSWindowWillCloseNotification()
{
    return Foundation::ConstantString("NSWindowWillCloseNotification");
}
} // namespace Platform::AppKit
