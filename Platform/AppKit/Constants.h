#pragma once

// The native interface's numbers, with its names: event types, modifier bits, key characters,
// window styles and orderings, control kinds, answers and tracking options.
namespace Platform::AppKit
{
enum : unsigned
{
    NSLeftMouseDown = 1,
    NSLeftMouseUp = 2,
    NSRightMouseDown = 3,
    NSRightMouseUp = 4,
    NSMouseMoved = 5,
    NSLeftMouseDragged = 6,
    NSRightMouseDragged = 7,
    NSMouseEntered = 8,
    NSMouseExited = 9,
    NSKeyDown = 10,
    NSKeyUp = 11,
    NSFlagsChanged = 12,
    NSScrollWheel = 22,
    NSOtherMouseDown = 25,
    NSOtherMouseUp = 26,
    NSOtherMouseDragged = 27,
};

// Modifier bits; the low 16 bits stay zero.
enum : unsigned
{
    NSAlphaShiftKeyMask = 0x10000,
    NSShiftKeyMask = 0x20000,
    NSControlKeyMask = 0x40000,
    NSAlternateKeyMask = 0x80000,
    NSCommandKeyMask = 0x100000,
    NSDeviceIndependentModifierFlagsMask = 0xFFFF0000,
};

// Characters of the keys that type none of their own (16-bit units).
enum : unsigned short
{
    NSEnterCharacter = 0x03,
    NSTabCharacter = 0x09,
    NSCarriageReturnCharacter = 0x0D,
    NSBackTabCharacter = 0x19,
    NSEscapeCharacter = 0x1B,
    NSDeleteCharacter = 0x7F,
    NSUpArrowFunctionKey = 0xF700,
    NSDownArrowFunctionKey = 0xF701,
    NSLeftArrowFunctionKey = 0xF702,
    NSRightArrowFunctionKey = 0xF703,
    NSF1FunctionKey = 0xF704,
    NSInsertFunctionKey = 0xF727,
    NSDeleteFunctionKey = 0xF728,
    NSHomeFunctionKey = 0xF729,
    NSEndFunctionKey = 0xF72B,
    NSPageUpFunctionKey = 0xF72C,
    NSPageDownFunctionKey = 0xF72D,
    NSMenuFunctionKey = 0xF735,
};

// Window style masks, backing and ordering.
enum : unsigned
{
    NSBorderlessWindowMask = 0,
    NSTitledWindowMask = 1,
    NSClosableWindowMask = 2,
    NSMiniaturizableWindowMask = 4,
    NSResizableWindowMask = 8,
    NSUtilityWindowMask = 16,
    NSBackingStoreBuffered = 2,
};

enum : int
{
    NSWindowBelow = -1,
    NSWindowOut = 0,
    NSWindowAbove = 1,
};

enum : int
{
    NSWindowCloseButton = 0,
    NSWindowMiniaturizeButton = 1,
    NSWindowZoomButton = 2,
};

enum : int
{
    NSNormalWindowLevel = 0,
    NSFloatingWindowLevel = 3,
    NSModalPanelWindowLevel = 8,
    NSScreenSaverWindowLevel = 1000,
};

// Keys of CGWindowLevelForKey.
enum : int
{
    kCGFloatingWindowLevelKey = 5,
    kCGModalPanelWindowLevelKey = 8,
    kCGScreenSaverWindowLevelKey = 13,
};

// Pixel format attribute words; a list ends with 0.
enum : unsigned
{
    NSOpenGLPFADoubleBuffer = 5,
    NSOpenGLPFADepthSize = 12,
    NSOpenGLPFASampleBuffers = 55,
    NSOpenGLPFASamples = 56,
    NSOpenGLPFANoRecovery = 72,
    NSOpenGLPFAAccelerated = 73,
};

// Controls.
enum : unsigned
{
    NSMomentaryLightButton = 0,
    NSPushOnPushOffButton = 1,
    NSSwitchButton = 3,
    NSRoundedBezelStyle = 1,
};

enum : int
{
    NSOffState = 0,
    NSOnState = 1,
    NSMixedState = -1,
};

// Answers.
enum : unsigned
{
    NSWarningAlertStyle = 0,
    NSInformationalAlertStyle = 1,
    NSCriticalAlertStyle = 2,
};

enum : int
{
    NSAlertFirstButtonReturn = 1000,
    NSOKButton = 1,
    NSCancelButton = 0,
    NSRunStoppedResponse = -1000,
    NSRunAbortedResponse = -1001,
};

// The index of what a collection does not hold (the largest int, as the native interface's
// 32-bit integer answers it).
enum : int
{
    NSNotFound = 0x7FFFFFFF,
};

// Tracking-area options.
enum : unsigned
{
    NSTrackingMouseEnteredAndExited = 0x01,
    NSTrackingMouseMoved = 0x02,
    NSTrackingCursorUpdate = 0x04,
    NSTrackingActiveInActiveApp = 0x40,
    NSTrackingInVisibleRect = 0x200,
    NSTrackingEnabledDuringMouseDrag = 0x400,
};
} // namespace Platform::AppKit
