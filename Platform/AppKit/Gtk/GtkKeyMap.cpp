/*
 * Turns GDK keyvals and modifier states into the modifier bits and UTF-8 text that the native key
 * interface uses. The functions are stateless lookups that do not call one another. A key handler
 * asks first whether a keyval is a modifier, and only on a zero answer goes on to its text. That
 * text comes from the named-key table, then the function-key range, then GDK's own Unicode
 * conversion.
 */
#include "Platform/AppKit/Gtk/GtkKeyMap.h"

#include "Platform/AppKit/Constants.h"
#include "Platform/AppKit/Key.h"

#include <gdk/gdk.h>

namespace Platform::AppKit::GtkKeyMap
{
namespace
{
struct SKeyvalCharacter
{
    unsigned keyval;
    char32_t character;
};

// Main and keypad variants share a character, except that Return and keypad Enter stay distinct.
// BackSpace yields the delete character, while Delete yields a function-key code. Each keyval
// appears once, so the order of rows does not matter.
constexpr SKeyvalCharacter kNamedKeyvals[] = {
    {GDK_KEY_Return, NSCarriageReturnCharacter},
    {GDK_KEY_ISO_Enter, NSCarriageReturnCharacter},
    {GDK_KEY_KP_Enter, NSEnterCharacter},
    {GDK_KEY_Tab, NSTabCharacter},
    {GDK_KEY_KP_Tab, NSTabCharacter},
    {GDK_KEY_ISO_Left_Tab, NSBackTabCharacter},
    {GDK_KEY_Escape, NSEscapeCharacter},
    {GDK_KEY_BackSpace, NSDeleteCharacter},
    {GDK_KEY_Delete, NSDeleteFunctionKey},
    {GDK_KEY_KP_Delete, NSDeleteFunctionKey},
    {GDK_KEY_Insert, NSInsertFunctionKey},
    {GDK_KEY_KP_Insert, NSInsertFunctionKey},
    {GDK_KEY_Home, NSHomeFunctionKey},
    {GDK_KEY_KP_Home, NSHomeFunctionKey},
    {GDK_KEY_End, NSEndFunctionKey},
    {GDK_KEY_KP_End, NSEndFunctionKey},
    {GDK_KEY_Page_Up, NSPageUpFunctionKey},
    {GDK_KEY_KP_Page_Up, NSPageUpFunctionKey},
    {GDK_KEY_Page_Down, NSPageDownFunctionKey},
    {GDK_KEY_KP_Page_Down, NSPageDownFunctionKey},
    {GDK_KEY_Up, NSUpArrowFunctionKey},
    {GDK_KEY_KP_Up, NSUpArrowFunctionKey},
    {GDK_KEY_Down, NSDownArrowFunctionKey},
    {GDK_KEY_KP_Down, NSDownArrowFunctionKey},
    {GDK_KEY_Left, NSLeftArrowFunctionKey},
    {GDK_KEY_KP_Left, NSLeftArrowFunctionKey},
    {GDK_KEY_Right, NSRightArrowFunctionKey},
    {GDK_KEY_KP_Right, NSRightArrowFunctionKey},
    {GDK_KEY_Menu, NSMenuFunctionKey},
};
} // namespace

// Bits are tested independently, so they combine: Shift with Control gives 0x20000 | 0x40000 =
// 0x60000. State bits not tested here, such as held mouse buttons, are dropped.
unsigned ModifierFlags(unsigned gdkState)
{
    unsigned flags = 0;
    if ((gdkState & GDK_LOCK_MASK) != 0)
        flags |= NSAlphaShiftKeyMask;
    if ((gdkState & GDK_SHIFT_MASK) != 0)
        flags |= NSShiftKeyMask;
    if ((gdkState & GDK_CONTROL_MASK) != 0)
        flags |= NSControlKeyMask;
    if ((gdkState & GDK_MOD1_MASK) != 0)
        flags |= NSAlternateKeyMask;
    // The same physical key can be reported through several of these masks; however many are set,
    // the result is one Command bit.
    if ((gdkState & (GDK_SUPER_MASK | GDK_META_MASK | GDK_MOD4_MASK)) != 0)
        flags |= NSCommandKeyMask;
    return flags;
}

unsigned ModifierOfKeyval(unsigned keyval)
{
    switch (keyval)
    {
    case GDK_KEY_Shift_L:
    case GDK_KEY_Shift_R:
        return NSShiftKeyMask;
    case GDK_KEY_Control_L:
    case GDK_KEY_Control_R:
        return NSControlKeyMask;
    case GDK_KEY_Alt_L:
    case GDK_KEY_Alt_R:
        return NSAlternateKeyMask;
    case GDK_KEY_Super_L:
    case GDK_KEY_Super_R:
    case GDK_KEY_Meta_L:
    case GDK_KEY_Meta_R:
        return NSCommandKeyMask;
    case GDK_KEY_Caps_Lock:
        return NSAlphaShiftKeyMask;
    default:
        return 0;
    }
}

std::string KeyvalText(unsigned keyval)
{
    for (const SKeyvalCharacter& named : kNamedKeyvals)
    {
        if (named.keyval == keyval)
            return EncodeUTF8(named.character);
    }
    // Both ranges run consecutively, so the offset carries over: F5 is F1 + 4, giving U+F704 + 4 =
    // U+F708.
    if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F35)
        return EncodeUTF8(static_cast<char32_t>(NSF1FunctionKey + (keyval - GDK_KEY_F1)));
    // GDK returns 0 for a keyval without a character, which becomes an empty string rather than an
    // encoded NUL.
    const guint32 character = gdk_keyval_to_unicode(keyval);
    return character != 0 ? EncodeUTF8(static_cast<char32_t>(character)) : std::string();
}
} // namespace Platform::AppKit::GtkKeyMap
