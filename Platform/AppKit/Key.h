#pragma once

#include <string>

// A key as the back ends and the driver describe it: the text a key event carries, with and
// without modifiers, in UTF-8. Keys that type nothing carry the native interface's private-use
// characters (arrows U+F700…, F1 U+F704…, Page Up U+F72C, …).
namespace Platform::AppKit
{
struct SKey
{
    std::string characters;
    std::string charactersIgnoringModifiers;

    // A key by name: "Return", "Enter", "Tab", "Backtab", "Space", "Escape", "Backspace", "Delete",
    // "Insert", "Home", "End", "PageUp", "PageDown", "Up", "Down", "Left", "Right", "Menu", "F1" to
    // "F35". Misuse for an unknown name, which answers an empty key.
    [[nodiscard]] static SKey Named(const char* name);

    // A key typing one character (a code point), the same with and without modifiers.
    [[nodiscard]] static SKey Character(char32_t character);

    [[nodiscard]] bool IsEmpty() const { return characters.empty() && charactersIgnoringModifiers.empty(); }
};

// The UTF-8 form of a code point; empty for surrogates and values past U+10FFFF.
[[nodiscard]] std::string EncodeUTF8(char32_t character);
} // namespace Platform::AppKit
