/*
 * Turns key names and code points into the UTF-8 text that a key event carries. A name is looked
 * up in a table first, then tried as a function key, and either way ends as one character that
 * SKey::Character encodes for both text fields. Unknown names are reported and give an empty key.
 */
#include "Platform/AppKit/Key.h"

#include "Platform/AppKit/Constants.h"
#include "Platform/Runtime/Runtime.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace Platform::AppKit
{
namespace
{
struct SNamedKey
{
    const char* name;
    char32_t character;
};

constexpr SNamedKey kNamedKeys[] = {
    {"Return", NSCarriageReturnCharacter},
    {"Enter", NSEnterCharacter},
    {"Tab", NSTabCharacter},
    {"Backtab", NSBackTabCharacter},
    {"Space", U' '},
    {"Escape", NSEscapeCharacter},
    {"Backspace", NSDeleteCharacter},
    {"Delete", NSDeleteFunctionKey},
    {"Insert", NSInsertFunctionKey},
    {"Home", NSHomeFunctionKey},
    {"End", NSEndFunctionKey},
    {"PageUp", NSPageUpFunctionKey},
    {"PageDown", NSPageDownFunctionKey},
    {"Up", NSUpArrowFunctionKey},
    {"Down", NSDownArrowFunctionKey},
    {"Left", NSLeftArrowFunctionKey},
    {"Right", NSRightArrowFunctionKey},
    {"Menu", NSMenuFunctionKey},
};

constexpr int kFunctionKeys = 35;

// "F1" … "F35" → 1 … 35; 0 for anything else.
int FunctionKeyNumber(const char* name)
{
    // The first digit is checked by hand because strtol would also take blanks, a sign or leading
    // zeros: "F+5" and "F05" answer 0. An empty name stops at the first test.
    if (name[0] != 'F' || name[1] < '1' || name[1] > '9')
        return 0;
    char* end = nullptr;
    const long number = std::strtol(name + 1, &end, 10);
    // Text after the number fails the first test, as in "F5x", and "F36" fails the last.
    return *end == '\0' && number >= 1 && number <= kFunctionKeys ? static_cast<int>(number) : 0;
}
} // namespace

std::string EncodeUTF8(char32_t c)
{
    std::string out;
    if (c < 0x80)
    {
        out += static_cast<char>(c);
    }
    else if (c < 0x800)
    {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        if (c >= 0xD800 && c <= 0xDFFF)
            return {};
        // U+F700 becomes EF 9C 80: the top four bits, then two groups of six.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else if (c <= 0x10FFFF)
    {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

SKey SKey::Character(char32_t character)
{
    const std::string text = EncodeUTF8(character);
    return SKey{text, text};
}

SKey SKey::Named(const char* name)
{
    if (name != nullptr)
    {
        for (const SNamedKey& key : kNamedKeys)
        {
            if (std::strcmp(key.name, name) == 0)
                return Character(key.character);
        }
        // The function-key characters are consecutive, so "F5" is four past F1: U+F708.
        if (const int number = FunctionKeyNumber(name))
            return Character(static_cast<char32_t>(NSF1FunctionKey + number - 1));
    }
    Runtime::ReportMisuse((std::string("no key is named ") + (name != nullptr ? name : "(null)")).c_str());
    return SKey{};
}
} // namespace Platform::AppKit
