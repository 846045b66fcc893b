#pragma once

#include <string>

// How GDK's keys and modifier states read as the native interface's characters and modifier bits.
namespace Platform::AppKit::GtkKeyMap
{
// The modifier bits of a GDK modifier state: Shift 0x20000, Control 0x40000, Mod1 (Alt) 0x80000,
// Super or Meta 0x100000, Lock 0x10000.
[[nodiscard]] unsigned ModifierFlags(unsigned gdkState);

// The bit a modifier key changes; 0 for a key that is no modifier.
[[nodiscard]] unsigned ModifierOfKeyval(unsigned keyval);

// The text a keyval types: the native characters of named keys (Return 0x0D, arrows U+F700…, F1
// U+F704…, Page Up U+F72C, …), else its Unicode character; empty when it types nothing.
[[nodiscard]] std::string KeyvalText(unsigned keyval);
} // namespace Platform::AppKit::GtkKeyMap
