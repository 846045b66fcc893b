#pragma once

#include "Orvak/Core/C2DPoint.h"
#include "Orvak/Core/C2DRectangle.h"
#include "Orvak/GUI/Mac/NativeClassBuilder.h"
#include "Orvak/Graphics/CRGBColor.h"
#include "Platform/Foundation/Types.h"

// Free functions that every native class of the layer shares: conversions between the framework's
// geometry (whole pixels, top-left origin, y down) and the platform's (floats, bottom-left origin,
// y up, except in flipped views), screens, message boxes, colours, text, class tests and the
// flipped view class. Native objects are untyped handles; a nil or wrong one makes an operation
// do nothing or answer empty.
//
// Conversions mirror y around the flip height of the reference, max(H - 1, 0) with H the height of
// its frame, read at every call: the last framework row is native row 0, and integer positions
// survive any chain of conversions. Positions are truncated towards zero, sizes rounded; a value
// that does not fit 32 bits (NaN included) becomes the most negative 32-bit integer.
namespace Orvak::GUI
{
// A native coordinate as a whole framework number: truncated towards zero, or INT_MIN when it
// does not fit.
[[nodiscard]] int TruncateNativeCoordinate(double value);
// A native extent as a whole framework number: rounded by adding 0.5 and truncating.
[[nodiscard]] int RoundNativeExtent(double value);

// The reference may be a screen, a window or a view; nil passes the numbers through.
[[nodiscard]] NSPoint ToNativePoint(NativeObject* reference, const Core::C2DPoint& point);
[[nodiscard]] Core::C2DPoint FromNativePoint(NativeObject* reference, const NSPoint& point);
[[nodiscard]] NSRect ToNativeRect(NativeObject* reference, const Core::C2DRectangle& rect);
// Against a reference of height H.
[[nodiscard]] Core::C2DRectangle FromNativeRect(float referenceHeight, const NSRect& rect);

// In a view's own coordinates: a nil or flipped view already has the framework's orientation, so
// only whole numbers are made.
[[nodiscard]] NSPoint ToNativeViewPoint(NativeObject* view, const Core::C2DPoint& point);
[[nodiscard]] Core::C2DPoint FromNativeViewPoint(NativeObject* view, const NSPoint& point);
[[nodiscard]] NSRect ToNativeViewRect(NativeObject* view, const Core::C2DRectangle& rect);
[[nodiscard]] Core::C2DRectangle FromNativeViewRect(NativeObject* view, const NSRect& rect);

// The screen whose bottom-left corner is the native screen origin; framework screen coordinates
// are taken against it.
[[nodiscard]] NativeObject* GetFirstScreen();
[[nodiscard]] NSRect GetFirstScreenFrame();

// Alert styles.
enum EMessageBoxStyle : int
{
    eMessageBoxWarning = 0,
    eMessageBoxInfo = 1,
    eMessageBoxError = 2,
};

// An application-modal alert with the platform's one default button: the title as its headline,
// the text below it (null gives an empty text). Returns when the user answered.
void ShowMessageBox(const char* text, const char* title, int style);
// The owner window is not used: the alert belongs to the application.
void ShowNativeErrorMessageBox(NativeObject* owner, const char* text, const char* title);
void ShowNativeWarningMessageBox(NativeObject* owner, const char* text, const char* title);
void ShowNativeInfoMessageBox(NativeObject* owner, const char* text, const char* title);

// A new string (the caller releases it) with the UTF-8 text; an empty one for null, and for text
// that is not UTF-8.
[[nodiscard]] NativeObject* NSStringFromUTF8(const char* text);

// A new colour (the caller releases it), opaque.
[[nodiscard]] NativeObject* NSColorFromRGB(const Graphics::CRGBColor& color);
// The colour's components times 255, truncated; black for a colour of neither RGB space.
[[nodiscard]] Graphics::CRGBColor RGBFromNSColor(NativeObject* color);
// 0 the text colour, 1 and 2 the text background colour; black for any other kind.
[[nodiscard]] Graphics::CRGBColor GetNativeSystemColor(int kind);

// The object when it is of that class or a subclass; else null.
[[nodiscard]] NativeObject* AsNSFont(NativeObject* object);
[[nodiscard]] NativeObject* AsNSEvent(NativeObject* object);
[[nodiscard]] NativeObject* AsNSCursor(NativeObject* object);
[[nodiscard]] NativeObject* AsNSWindow(NativeObject* object);
[[nodiscard]] NativeObject* AsNSView(NativeObject* object);

// A subclass of the view class whose views are flipped (top-left origin), built once per module
// under the name prefix + "OSXGUIUtils_Flipped_" + the superclass's name. Null for null.
[[nodiscard]] NativeClass* GetFlippedViewClass(NativeClass* superclass);

// Queries of key and mouse events (null or other objects answer the neutral values).
// The framework key code (IKeyEvent.h) of a key-down, key-up or flags-changed event; 15 otherwise.
[[nodiscard]] int GetNSEventKeyCode(NativeObject* event);
// The typed character when the event typed exactly one 16-bit unit; else -1.
[[nodiscard]] int GetNSEventCharacter(NativeObject* event);
// Whether Alt (0), Shift (1) or Control (2) is down; Command is never reported.
[[nodiscard]] bool IsNSEventModifierDown(NativeObject* event, int modifier);
} // namespace Orvak::GUI
