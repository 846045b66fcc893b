/*
 * Keeps a colour's four components in the object's state variable and answers the getters from
 * there. Components are clamped once, when the colour is made, and no method here changes them
 * later, which lets the text and background colours be shared. Colours made on request are
 * autoreleased; the shared ones are made on first use and never freed.
 */
#include "Platform/AppKit/Classes.h"
#include "Platform/AppKit/ClassMethods.h"
#include "Platform/AppKit/ConstantStrings.h"
#include "Platform/AppKit/Internal.h"
#include "Platform/Foundation/String.h"
#include "Platform/Runtime/Autorelease.h"

#include <algorithm>

namespace Platform::AppKit
{
namespace
{
using Runtime::Object;
using Runtime::Selector;

constexpr const char* kColorIvar = "_NSColor";

struct SColor
{
    CGFloat red = 0.0f;
    CGFloat green = 0.0f;
    CGFloat blue = 0.0f;
    CGFloat alpha = 1.0f;
};

// Goes through AppKitClass, so making a colour registers the classes if nothing has done so yet.
Runtime::Class* ColorClass()
{
    static Runtime::Class* const cls = AppKitClass("NSColor");
    return cls;
}

CGFloat Clamped(CGFloat value)
{
    // NaN becomes 0, so that every colour reads back as a number.
    return value >= 0.0f ? std::min(value, 1.0f) : 0.0f;
}

// The result still belongs to the caller, which either autoreleases it or makes it immortal.
Object* MakeColor(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha)
{
    Object* color = Runtime::CreateInstance(ColorClass());
    if (SColor* state = Foundation::StateOf<SColor>(color, kColorIvar))
        *state = SColor{Clamped(red), Clamped(green), Clamped(blue), Clamped(alpha)};
    return color;
}

// An object without colour state reads as opaque black, so the getters need no null check.
const SColor& ColorOf(Object* self)
{
    static const SColor black;
    const SColor* state = Foundation::StateOf<SColor>(self, kColorIvar);
    return state != nullptr ? *state : black;
}

// Names are compared by their text, not by pointer. A match answers the receiver itself without an
// extra reference; any other name answers nil.
Object* ColorUsingColorSpaceName(Object* self, Selector, Object* name)
{
    // Every colour here is RGB already.
    const bool rgb = Foundation::StringEquals(name, Foundation::StringUTF8(NSCalibratedRGBColorSpace())) ||
                     Foundation::StringEquals(name, Foundation::StringUTF8(NSDeviceRGBColorSpace()));
    return rgb ? self : nullptr;
}

CGFloat ColorRed(Object* self, Selector)
{
    return ColorOf(self).red;
}

CGFloat ColorGreen(Object* self, Selector)
{
    return ColorOf(self).green;
}

CGFloat ColorBlue(Object* self, Selector)
{
    return ColorOf(self).blue;
}

CGFloat ColorAlpha(Object* self, Selector)
{
    return ColorOf(self).alpha;
}

// The state goes first, because the object must not be used once the superclass's dealloc has run.
void ColorDealloc(Object* self, Selector)
{
    Foundation::DeleteState<SColor>(self, kColorIvar);
    Foundation::DeallocFromSuperclass(self, ColorClass());
}
} // namespace

namespace Detail
{
void DefineColorMethods()
{
    // ColorClass is avoided here: it would start the registration that this function is part of.
    Runtime::Class* cls = Runtime::LookupClass("NSColor");
    Define<&ColorUsingColorSpaceName>(cls, "colorUsingColorSpaceName:");
    Define<&ColorRed>(cls, "redComponent");
    Define<&ColorGreen>(cls, "greenComponent");
    Define<&ColorBlue>(cls, "blueComponent");
    Define<&ColorAlpha>(cls, "alphaComponent");
    Define<&ColorDealloc>(cls, "dealloc");
}
} // namespace Detail

Object* NSColorClass::colorWithCalibratedRed(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha)
{
    return Runtime::Autorelease(MakeColor(red, green, blue, alpha));
}

Object* NSColorClass::textColor()
{
    static Object* const color = Runtime::MakeImmortal(MakeColor(0.0f, 0.0f, 0.0f, 1.0f));
    return color;
}

Object* NSColorClass::textBackgroundColor()
{
    static Object* const color = Runtime::MakeImmortal(MakeColor(1.0f, 1.0f, 1.0f, 1.0f));
    return color;
}
} // namespace Platform::AppKit
