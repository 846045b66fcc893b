/*
 * Converts points and rectangles between the framework's top-down whole numbers and the platform's
 * bottom-up floats, and wraps small AppKit services: alerts, strings, colours, class tests,
 * flipped view classes and event queries. A conversion reads the flip height from the reference's
 * frame, mirrors y around it and makes whole numbers. The view variants hand over null for a view
 * that already runs top-down, which turns the mirroring off. Event queries test the object's class
 * first, then read its type, characters or modifier flags. Strings and colours are handed out with
 * a reference the caller must release.
 */
#include "Orvak/GUI/Mac/OSXGUIUtils.h"

#include "Orvak/Core/CCharString.h"
#include "Orvak/GUI/IKeyEvent.h"
#include "Orvak/GUI/IMouseEvent.h"
#include "Orvak/GUI/Mac/CAutoreleasePool.h"
#include "Orvak/GUI/Mac/NativeMessages.h"
#include "Platform/AppKit/ClassMethods.h"
#include "Platform/AppKit/Constants.h"
#include "Platform/AppKit/ConstantStrings.h"
#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/String.h"
#include "Platform/Runtime/MessageSend.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace Orvak::GUI
{
namespace Runtime = Platform::Runtime;
namespace AppKit = Platform::AppKit;

namespace
{
// The flip height of a reference: max(H - 1, 0) of its frame. A reference that has no frame
// passes numbers through, as nil does.
bool GetFlipHeight(NativeObject* reference, double& flip)
{
    // On false the flip value is left as it was, so callers must test the result before using it.
    if (reference == nullptr || !Runtime::RespondsToSelector(reference, NativeMessages::kFrame))
        return false;
    const NSRect frame = NativeMessages::Frame(reference);
    // A frame 600 high gives 599; the lower bound keeps an empty frame at 0 instead of -1.
    flip = std::max(static_cast<double>(frame.size.height) - 1.0, 0.0);
    return true;
}

// A view whose coordinates already run top-down (or no view at all).
bool HasFrameworkOrientation(NativeObject* view)
{
    // The class test also turns a window or screen into null, so such an object counts as top-down
    // here and its numbers pass through.
    view = AsNSView(view);
    return view == nullptr || NativeMessages::IsFlipped(view);
}

NativeObject* AsInstanceOf(NativeObject* object, const char* className)
{
    return NativeDynamicCast(object, Runtime::LookupClass(className));
}

// Becomes the isFlipped method of the classes built by GetFlippedViewClass, so it takes the
// receiver and the selector as every Objective-C method does.
signed char AnswerYes(NativeObject*, NativeSelector)
{
    return YES;
}

// A single 16-bit unit of a string of exactly that length; -1 otherwise.
int SingleUnit(NativeObject* string)
{
    static const NativeSelector length = NativeSelector::Register("length");
    static const NativeSelector characterAtIndex = NativeSelector::Register("characterAtIndex:");
    // The length is tested first because characterAtIndex: raises an exception past the end. A
    // character outside the 16-bit range takes two units and so gives -1.
    if (string == nullptr || Runtime::Send<NSUInteger>(string, length) != 1)
        return -1;
    return Runtime::Send<unichar>(string, characterAtIndex, NSUInteger{0});
}

unsigned EventType(NativeObject* event)
{
    static const NativeSelector type = NativeSelector::Register("type");
    return Runtime::Send<NSUInteger>(event, type);
}

int KeyCodeOfCharacter(int character)
{
    switch (character)
    {
    case AppKit::NSCarriageReturnCharacter:
        return eKeyReturn;
    case ' ':
        return eKeySpace;
    case AppKit::NSEscapeCharacter:
        return eKeyEscape;
    case AppKit::NSUpArrowFunctionKey:
        return eKeyUp;
    case AppKit::NSDownArrowFunctionKey:
        return eKeyDown;
    case AppKit::NSLeftArrowFunctionKey:
        return eKeyLeft;
    case AppKit::NSRightArrowFunctionKey:
        return eKeyRight;
    case AppKit::NSPageUpFunctionKey:
        return eKeyPageUp;
    case AppKit::NSPageDownFunctionKey:
        return eKeyPageDown;
    case AppKit::NSMenuFunctionKey:
        return eKeyAlt;
    default:
        break;
    }
    // The two ranges leave out 0xF73C to 0xF73E, which end as eKeyOther together with letters,
    // digits and the rest.
    if ((character >= 0xF736 && character <= 0xF73B) || (character >= 0xF73F && character <= 0xF747))
        return eKeyNone;
    return eKeyOther;
}

unsigned ModifierFlags(NativeObject* event)
{
    static const NativeSelector modifierFlags = NativeSelector::Register("modifierFlags");
    return Runtime::Send<NSUInteger>(event, modifierFlags);
}
} // namespace

// The bounds are open and one beyond the int range on the negative side because truncation goes
// towards zero: -2147483648.5 still fits, and so does 2147483647.9. The test is written as a
// negation so that NaN, for which both comparisons are false, also takes the fallback.
int TruncateNativeCoordinate(double value)
{
    // Out-of-range conversions are undefined, so the platform's answer for them is made by hand.
    if (!(value > -2147483649.0 && value < 2147483648.0))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// 99.5 becomes 100 and 99.4 becomes 99. This is rounding to nearest only for extents that are not
// negative, since the sum is truncated towards zero.
int RoundNativeExtent(double value)
{
    return TruncateNativeCoordinate(value + 0.5);
}

NSPoint ToNativePoint(NativeObject* reference, const Core::C2DPoint& point)
{
    double flip = 0.0;
    if (!GetFlipHeight(reference, flip))
        return NSMakePoint(static_cast<CGFloat>(point.x), static_cast<CGFloat>(point.y));
    // With a frame 600 high, y 10 becomes 599 - 10 = 589, and FromNativePoint turns 589 back into
    // 10. Truncating here keeps native positions whole even when the frame height has a fraction.
    return NSMakePoint(static_cast<CGFloat>(point.x), static_cast<CGFloat>(TruncateNativeCoordinate(flip - point.y)));
}

Core::C2DPoint FromNativePoint(NativeObject* reference, const NSPoint& point)
{
    double flip = 0.0;
    if (!GetFlipHeight(reference, flip))
        return {TruncateNativeCoordinate(point.x), TruncateNativeCoordinate(point.y)};
    // The subtraction comes before the truncation, so a fraction in the flip height or in the
    // point is dropped once, from the result.
    return {TruncateNativeCoordinate(point.x), TruncateNativeCoordinate(flip - point.y)};
}

NSRect ToNativeRect(NativeObject* reference, const Core::C2DRectangle& rect)
{
    double flip = 0.0;
    if (!GetFlipHeight(reference, flip))
        return NSMakeRect(static_cast<CGFloat>(rect.x), static_cast<CGFloat>(rect.y), static_cast<CGFloat>(rect.width),
                          static_cast<CGFloat>(rect.height));
    // A native rectangle starts at its bottom edge, so the mirrored top row is moved down by
    // height - 1 rows. With a frame 600 high, y 10 and height 20 give 589 - 19 = 570. An empty
    // rectangle moves by 0, not up by one.
    const double y = static_cast<double>(TruncateNativeCoordinate(flip - rect.y)) -
                     std::max(static_cast<double>(rect.height) - 1.0, 0.0);
    return NSMakeRect(static_cast<CGFloat>(rect.x), static_cast<CGFloat>(y), static_cast<CGFloat>(rect.width),
                      static_cast<CGFloat>(rect.height));
}

// The inverse of ToNativeRect, given the height directly: for a reference of 600, native y 570
// with height 20 gives 599 - 570 - 19 = 10. There is no pass-through here, as even a height of 0
// still mirrors y.
Core::C2DRectangle FromNativeRect(float referenceHeight, const NSRect& rect)
{
    const double flip = std::max(static_cast<double>(referenceHeight) - 1.0, 0.0);
    const double lastRow = std::max(static_cast<double>(rect.size.height) - 1.0, 0.0);
    return {TruncateNativeCoordinate(rect.origin.x), TruncateNativeCoordinate(flip - rect.origin.y - lastRow),
            RoundNativeExtent(rect.size.width), RoundNativeExtent(rect.size.height)};
}

NSPoint ToNativeViewPoint(NativeObject* view, const Core::C2DPoint& point)
{
    // A null reference makes GetFlipHeight fail, which is how the y value gets through without
    // mirroring.
    return ToNativePoint(HasFrameworkOrientation(view) ? nullptr : view, point);
}

Core::C2DPoint FromNativeViewPoint(NativeObject* view, const NSPoint& point)
{
    return FromNativePoint(HasFrameworkOrientation(view) ? nullptr : view, point);
}

NSRect ToNativeViewRect(NativeObject* view, const Core::C2DRectangle& rect)
{
    return ToNativeRect(HasFrameworkOrientation(view) ? nullptr : view, rect);
}

Core::C2DRectangle FromNativeViewRect(NativeObject* view, const NSRect& rect)
{
    // This case is handled here because FromNativeRect would mirror y whatever height it is given.
    if (HasFrameworkOrientation(view))
        return {TruncateNativeCoordinate(rect.origin.x), TruncateNativeCoordinate(rect.origin.y),
                RoundNativeExtent(rect.size.width), RoundNativeExtent(rect.size.height)};
    return FromNativeRect(NativeMessages::Frame(view).size.height, rect);
}

NativeObject* GetFirstScreen()
{
    // The first entry is needed, not the main screen: that one follows the window with keyboard
    // focus, and the origin of all conversions would move with it.
    return Platform::Foundation::ArrayObjectAt(AppKit::NSScreenClass::screens(), 0);
}

NSRect GetFirstScreenFrame()
{
    return NativeMessages::Frame(GetFirstScreen());
}

void ShowMessageBox(const char* text, const char* title, int style)
{
    static const NativeSelector setInformativeText = NativeSelector::Register("setInformativeText:");
    static const NativeSelector setMessageText = NativeSelector::Register("setMessageText:");
    static const NativeSelector setAlertStyle = NativeSelector::Register("setAlertStyle:");
    static const NativeSelector runModal = NativeSelector::Register("runModal");
    static const NativeSelector init = NativeSelector::Register("init");

    // Catches what AppKit autoreleases while the alert is built and shown. The alert and both
    // strings are owned here and released by hand.
    const CAutoreleasePool pool;
    NativeObject* alert = Runtime::Send<NativeObject*>(Runtime::CreateInstance(Runtime::LookupClass("NSAlert")), init);
    NativeObject* informative = NSStringFromUTF8(text);
    NativeObject* message = NSStringFromUTF8(title);
    Runtime::Send<void>(alert, setInformativeText, informative);
    Runtime::Send<void>(alert, setMessageText, message);
    // The alert holds its texts itself once they are set, so the references made above can go
    // before it is shown.
    Runtime::Release(informative);
    Runtime::Release(message);
    // The values of EMessageBoxStyle equal AppKit's alert styles, so the number is passed on
    // without a mapping; changing the enum would change the icon shown.
    Runtime::Send<void>(alert, setAlertStyle, static_cast<NSUInteger>(style));
    (void)Runtime::Send<NSInteger>(alert, runModal);
    // Only after runModal has returned, since the alert is in use until the user answers.
    Runtime::Release(alert);
}

void ShowNativeErrorMessageBox(NativeObject*, const char* text, const char* title)
{
    ShowMessageBox(text, title, eMessageBoxError);
}

void ShowNativeWarningMessageBox(NativeObject*, const char* text, const char* title)
{
    ShowMessageBox(text, title, eMessageBoxWarning);
}

void ShowNativeInfoMessageBox(NativeObject*, const char* text, const char* title)
{
    ShowMessageBox(text, title, eMessageBoxInfo);
}

NativeObject* NSStringFromUTF8(const char* text)
{
    // The string returned must be one the caller owns, because whatever is only autoreleased in
    // here goes with the pool.
    const CAutoreleasePool pool;
    NativeObject* string = Platform::Foundation::MakeString(text != nullptr ? text : "");
    // Text that is not UTF-8 cannot be shown; an empty string keeps callers' messages well-formed.
    return string != nullptr ? string : Platform::Foundation::MakeString("");
}

NativeObject* NSColorFromRGB(const Graphics::CRGBColor& color)
{
    // About 1/255, so a component of 255 becomes 1.0 and 128 becomes about 0.502.
    constexpr float kPerUnit = 0.003921569f;
    const CAutoreleasePool pool;
    // The colour arrives autoreleased; it is retained before the pool ends, otherwise the caller
    // would get a freed object.
    return Runtime::Retain(AppKit::NSColorClass::colorWithCalibratedRed(
        color.red * kPerUnit, color.green * kPerUnit, color.blue * kPerUnit, 1.0f));
}

Graphics::CRGBColor RGBFromNSColor(NativeObject* color)
{
    static const NativeSelector colorUsingColorSpaceName = NativeSelector::Register("colorUsingColorSpaceName:");
    static const NativeSelector redComponent = NativeSelector::Register("redComponent");
    static const NativeSelector greenComponent = NativeSelector::Register("greenComponent");
    static const NativeSelector blueComponent = NativeSelector::Register("blueComponent");

    const CAutoreleasePool pool;
    color = AsInstanceOf(color, "NSColor");
    // Asking a colour outside the RGB spaces for its red component raises an exception, so it is
    // converted first. The calibrated space comes first because NSColorFromRGB creates its colours
    // there. A pattern colour, for one, converts to neither and ends as the default colour.
    NativeObject* rgb = Runtime::Send<NativeObject*>(color, colorUsingColorSpaceName, AppKit::NSCalibratedRGBColorSpace());
    if (rgb == nullptr)
        rgb = Runtime::Send<NativeObject*>(color, colorUsingColorSpaceName, AppKit::NSDeviceRGBColorSpace());
    if (rgb == nullptr)
        return {};
    // Components are 0..1, so the products fit a byte; the clamp guards against anything else.
    const auto byteOf = [rgb](NativeSelector component) {
        // 0.5 gives 127.5 and so 127. A value that does not fit an int becomes INT_MIN and is
        // clamped to 0.
        const double value = static_cast<double>(Runtime::Send<CGFloat>(rgb, component)) * 255.0;
        return static_cast<uint8_t>(std::clamp(TruncateNativeCoordinate(value), 0, 255));
    };
    return {byteOf(redComponent), byteOf(greenComponent), byteOf(blueComponent)};
}

Graphics::CRGBColor GetNativeSystemColor(int kind)
{
    const CAutoreleasePool pool;
    // The system colours are named ones without RGB components of their own, so they go through
    // the conversion in RGBFromNSColor.
    switch (kind)
    {
    case 0:
        return RGBFromNSColor(AppKit::NSColorClass::textColor());
    case 1:
    case 2:
        return RGBFromNSColor(AppKit::NSColorClass::textBackgroundColor());
    default:
        return {};
    }
}

NativeObject* AsNSFont(NativeObject* object)
{
    return AsInstanceOf(object, "NSFont");
}

NativeObject* AsNSEvent(NativeObject* object)
{
    return AsInstanceOf(object, "NSEvent");
}

NativeObject* AsNSCursor(NativeObject* object)
{
    return AsInstanceOf(object, "NSCursor");
}

NativeObject* AsNSWindow(NativeObject* object)
{
    return AsInstanceOf(object, "NSWindow");
}

NativeObject* AsNSView(NativeObject* object)
{
    return AsInstanceOf(object, "NSView");
}

NativeClass* GetFlippedViewClass(NativeClass* superclass)
{
    if (superclass == nullptr)
        return nullptr;
    Core::CCharString stem("OSXGUIUtils_Flipped_");
    stem.Append(GetNativeClassName(superclass), false);
    // The name must come out the same for the same superclass, as the lookup below finds the class
    // of an earlier call by it.
    const std::unique_ptr<char[]> name(MakeUniqueClassName(stem.GetString()));
    if (NativeClass* existing = GetNativeClass(name.get()))
        return existing;
    NativeClass* cls = AllocateNativeClass(name.get(), GetNativeClassName(superclass));
    if (cls == nullptr)
        return nullptr;
    // Added between allocation and registration, so no view of the class can exist that still
    // answers the superclass's orientation.
    AddNativeMethod(cls, NativeMessages::kIsFlipped, &AnswerYes);
    RegisterNativeClass(cls);
    return cls;
}

int GetNSEventKeyCode(NativeObject* event)
{
    static const NativeSelector charactersIgnoringModifiers = NativeSelector::Register("charactersIgnoringModifiers");
    event = AsNSEvent(event);
    // The type decides what may be asked: AppKit raises an exception when an event that is not a
    // key-down or key-up is asked for its characters.
    switch (EventType(event))
    {
    case AppKit::NSKeyDown:
    case AppKit::NSKeyUp:
    {
        // The characters without modifiers are used so that a key keeps its code while Alt or
        // Control is held. An empty or longer string gives -1 and so eKeyNone.
        const int character = SingleUnit(Runtime::Send<NativeObject*>(event, charactersIgnoringModifiers));
        return character < 0 ? eKeyNone : KeyCodeOfCharacter(character);
    }
    case AppKit::NSFlagsChanged:
    {
        // Such an event carries no characters, only the flags after the change. Alt wins when
        // Shift is down too; Control or Command alone, or the release of the last modifier, gives
        // eKeyNone.
        const unsigned flags = ModifierFlags(event);
        if ((flags & AppKit::NSAlternateKeyMask) != 0)
            return eKeyAlt;
        if ((flags & AppKit::NSShiftKeyMask) != 0)
            return eKeyShift;
        return eKeyNone;
    }
    default:
        return eKeyNone;
    }
}

int GetNSEventCharacter(NativeObject* event)
{
    static const NativeSelector characters = NativeSelector::Register("characters");
    // Unlike the key code this reads the characters with modifiers applied, so Shift and the A key
    // give 'A'.
    return SingleUnit(Runtime::Send<NativeObject*>(AsNSEvent(event), characters));
}

bool IsNSEventModifierDown(NativeObject* event, int modifier)
{
    unsigned mask = 0;
    switch (modifier)
    {
    case eModifierAlt:
        mask = AppKit::NSAlternateKeyMask;
        break;
    case eModifierShift:
        mask = AppKit::NSShiftKeyMask;
        break;
    case eModifierControl:
        mask = AppKit::NSControlKeyMask;
        break;
    default:
        return false;
    }
    // Modifier flags exist on events of every type, so this serves mouse events as well as key
    // events.
    return (ModifierFlags(AsNSEvent(event)) & mask) != 0;
}
} // namespace Orvak::GUI
