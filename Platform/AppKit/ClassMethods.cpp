/*
 * Boxes an int as a Foundation number and maps window level keys to levels with a switch; neither
 * function keeps state, and a key without a case falls back to the normal level.
 */
#include "Platform/AppKit/ClassMethods.h"

#include "Platform/AppKit/Constants.h"
#include "Platform/Foundation/Number.h"

namespace Platform::AppKit
{
Runtime::Object* NSNumberClass::numberWithInt(int value)
{
    return Foundation::NumberWithInt(value);
}

int CGWindowLevelForKey(int key)
{
    switch (key)
    {
    case kCGScreenSaverWindowLevelKey:
        return NSScreenSaverWindowLevel;
    case kCGFloatingWindowLevelKey:
        return NSFloatingWindowLevel;
    case kCGModalPanelWindowLevelKey:
        return NSModalPanelWindowLevel;
    default:
        return NSNormalWindowLevel;
    }
}
} // namespace Platform::AppKit
