#include "Platform/Carbon/TextUtilities.h"

#include <cstdio>

void NumToString(long number, StringPtr text)
{
    if (text == nullptr)
        return;
    // A 32-bit number, as the platform's own takes: at most 11 characters.
    char digits[16];
    const int length = std::snprintf(digits, sizeof digits, "%ld", static_cast<long>(static_cast<int32_t>(number)));
    text[0] = static_cast<unsigned char>(length);
    for (int i = 0; i < length; ++i)
        text[i + 1] = static_cast<unsigned char>(digits[i]);
}
