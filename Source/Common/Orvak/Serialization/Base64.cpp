/*
 * Converts between bytes and Base64 text, three bytes to four characters at a time. Both
 * directions rest on kAlphabet: the encoder indexes it, and the decoder uses a reverse table built
 * from it on first use. Decoding goes over the text twice: the first pass checks every group and
 * adds up the exact output size, so the second can write without checks of its own.
 */
#include "Orvak/Serialization/Base64.h"

#include <climits>
#include <cstddef>
#include <cstring>
#include <new>

namespace Orvak::Serialization
{
namespace
{
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
constexpr unsigned char kPad = 64;
constexpr unsigned char kInvalid = 255;

// The value of each 7-bit character: 0..63 for the alphabet, 64 for '=', 255 for everything else.
struct SDecodeTable
{
    unsigned char values[128];

    SDecodeTable()
    {
        std::memset(values, kInvalid, sizeof values);
        // The bound is inclusive so that '=', which stands at index 64 of the alphabet, gets the
        // value kPad.
        for (unsigned char i = 0; i <= kPad; ++i)
            values[static_cast<unsigned char>(kAlphabet[i])] = i;
    }
};

const SDecodeTable& DecodeTable()
{
    static const SDecodeTable table;
    return table;
}

// Bytes of 128 and above lie outside the table and are never used as an index.
unsigned char ValueOf(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte < 128 ? DecodeTable().values[byte] : kInvalid;
}
} // namespace

char* Base64Encode(const unsigned char* data, unsigned size)
{
    if (data == nullptr)
        size = 0;
    // Rounds up to whole groups: 4 bytes make 2 groups, hence 8 characters and the NUL. An empty
    // block makes none, leaving just the NUL.
    const size_t groups = (static_cast<size_t>(size) + 2) / 3;
    char* text = new (std::nothrow) char[groups * 4 + 1];
    if (text == nullptr)
        return nullptr;

    char* out = text;
    size_t i = 0;
    for (; i + 3 <= size; i += 3)
    {
        // The bytes 77, 97, 110 split into the 6-bit values 19, 22, 5, 46, giving "TWFu".
        const unsigned bits = (unsigned(data[i]) << 16) | (unsigned(data[i + 1]) << 8) | data[i + 2];
        *out++ = kAlphabet[(bits >> 18) & 0x3F];
        *out++ = kAlphabet[(bits >> 12) & 0x3F];
        *out++ = kAlphabet[(bits >> 6) & 0x3F];
        *out++ = kAlphabet[bits & 0x3F];
    }
    const size_t rest = size - i;
    if (rest > 0)
    {
        // The absent bytes count as zero bits: a lone 77 gives 19 and 16, hence "TQ==".
        unsigned bits = unsigned(data[i]) << 16;
        if (rest == 2)
            bits |= unsigned(data[i + 1]) << 8;
        *out++ = kAlphabet[(bits >> 18) & 0x3F];
        *out++ = kAlphabet[(bits >> 12) & 0x3F];
        *out++ = rest == 2 ? kAlphabet[(bits >> 6) & 0x3F] : '=';
        *out++ = '=';
    }
    *out = '\0';
    return text;
}

void* Base64Decode(const char* text, int& size)
{
    if (text == nullptr)
        return nullptr;
    const size_t length = std::strlen(text);
    if (length % 4 != 0)
        return nullptr;
    // The size is returned as an int, so a text whose unpadded size would exceed that range is
    // refused.
    if (length / 4 * 3 > static_cast<size_t>(INT_MAX))
        return nullptr;

    // Validate the whole text before anything is allocated: only the last group may carry padding,
    // as "xx==" or "xxx=".
    size_t decodedSize = 0;
    for (size_t g = 0; g < length; g += 4)
    {
        const bool last = g + 4 == length;
        const unsigned char w = ValueOf(text[g]);
        const unsigned char x = ValueOf(text[g + 1]);
        const unsigned char y = ValueOf(text[g + 2]);
        const unsigned char z = ValueOf(text[g + 3]);
        // The first two characters must be real digits, since even a one-byte group needs both;
        // padding may stand only in the last two.
        if (w >= kPad || x >= kPad || y == kInvalid || z == kInvalid)
            return nullptr;
        if ((y == kPad || z == kPad) && !last)
            return nullptr;
        if (y == kPad && z != kPad)
            return nullptr;
        // "TWFu" adds 3 bytes, "TQ==" adds 1.
        decodedSize += 3 - (z == kPad ? 1 : 0) - (y == kPad ? 1 : 0);
    }

    // For the empty text this is a zero-length new[], which still yields a non-null pointer, so
    // null keeps meaning failure.
    unsigned char* block = new (std::nothrow) unsigned char[decodedSize];
    if (block == nullptr)
        return nullptr;
    unsigned char* out = block;
    for (size_t g = 0; g < length; g += 4)
    {
        const unsigned char w = ValueOf(text[g]);
        const unsigned char x = ValueOf(text[g + 1]);
        const unsigned char y = ValueOf(text[g + 2]);
        const unsigned char z = ValueOf(text[g + 3]);
        *out++ = static_cast<unsigned char>((w << 2) | ((x & 0x30) >> 4));
        if (y != kPad)
            *out++ = static_cast<unsigned char>((x << 4) | ((y & 0x3C) >> 2));
        if (z != kPad)
            *out++ = static_cast<unsigned char>((y << 6) | (z & 0x3F));
    }
    size = static_cast<int>(decodedSize);
    return block;
}
} // namespace Orvak::Serialization
