/*
 * Works on length-prefixed strings in buffers the caller owns, and picks a name variant for C
 * strings. Both appends clip through AppendPStringWithin, the number padding calling it once per
 * fill character and once for the digits. CopyBestFitName stands apart and shares nothing with the
 * rest.
 */
#include "PlugInLibrary/PascalStrings.h"

#include "Platform/Carbon/TextUtilities.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int32_t kMaxLength = 255;
// The text that pads numbers.
const unsigned char kFillText[] = {1, '0'};
} // namespace

void CopyPString63(const unsigned char* source, unsigned char* destination)
{
    const unsigned char length = std::min<unsigned char>(source[0], 63);
    destination[0] = length;
    std::memcpy(destination + 1, source + 1, length);
}

void CopyPString(const unsigned char* source, unsigned char* destination)
{
    // The extra byte is the length byte, so an empty source still copies one byte.
    std::memmove(destination, source, static_cast<size_t>(source[0]) + 1);
}

int32_t AppendPStringWithin(int32_t limit, const unsigned char* source, unsigned char* destination)
{
    const int32_t oldLength = destination[0];
    // With limit 31 and an old length of 28 there is room for 3; a limit of 300 counts as 255.
    const int32_t room = std::min(limit, kMaxLength) - oldLength;
    if (room <= 0)
        return oldLength;
    const int32_t count = std::min<int32_t>(room, source[0]);
    std::memmove(destination + 1 + oldLength, source + 1, static_cast<size_t>(count));
    destination[0] = static_cast<unsigned char>(oldLength + count);
    return oldLength;
}

bool EqualPStrings(const unsigned char* a, const unsigned char* b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

void AppendNumberPadded(int32_t number, unsigned char* destination, int32_t width)
{
    Str255 text;
    NumToString(number, text);
    // Number 57 at width 4 gets two fill characters; a full destination ends the loop early.
    for (int32_t padding = width - text[0]; padding > 0 && destination[0] < kMaxLength; --padding)
        AppendPStringWithin(kMaxLength, kFillText, destination);
    AppendPStringWithin(kMaxLength, text, destination);
}

void CopyBestFitName(char* out, const char* text, int32_t maxLength)
{
    const size_t limit = maxLength > 0 ? static_cast<size_t>(maxLength) : 0;
    if (text == nullptr)
    {
        out[0] = '\0';
        return;
    }
    const char* variant = text;
    size_t length = std::strcspn(variant, "\n");
    // For "Bypass\nByp" and limit 4, 6 is too long, so "Byp" is taken.
    while (length > limit && variant[length] == '\n')
    {
        variant += length + 1;
        length = std::strcspn(variant, "\n");
    }
    length = std::min(length, limit);
    std::memcpy(out, variant, length);
    out[length] = '\0';
}
