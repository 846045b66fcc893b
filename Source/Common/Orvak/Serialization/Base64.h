#pragma once

namespace Orvak::Serialization
{
// Base64 of a data block, standard alphabet with '=' padding and no line breaks. The result is a new[]
// NUL-terminated text that the caller deletes; an empty block gives the empty text. Null only when the
// text would not fit in memory.
char* Base64Encode(const unsigned char* data, unsigned size);

// The block of a Base64 text, as a new[] buffer that the caller deletes, with its size. The empty text
// gives a non-null buffer of no bytes. Anything that is not well-formed Base64 (null, a length that is
// not a multiple of 4, a character outside the alphabet, padding that is not at the very end) gives
// null and leaves the size untouched: saved data must not come back silently altered.
void* Base64Decode(const char* text, int& size);
} // namespace Orvak::Serialization
