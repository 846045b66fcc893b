/*
 * Copies one string out of a string list by stepping over the length-prefixed strings before it,
 * checking each step against the size of the resource.
 */
#include "Platform/Carbon/ResourceStrings.h"
#include "Platform/Carbon/MemoryManager.h"
#include "Platform/Carbon/ResourceManager.h"

#include <cstring>

void GetIndString(Str255 text, int16_t listID, int16_t index)
{
    // Emptied first, so every early return leaves an empty text.
    text[0] = 0;
    Handle list = Get1Resource(Platform::Carbon::kStringListType, listID);
    if (list == nullptr || index < 1)
        return;
    const auto* bytes = reinterpret_cast<const uint8_t*>(*list);
    const Size size = GetHandleSize(list);
    if (size < 2)
        return;
    int16_t count = 0;
    std::memcpy(&count, bytes, sizeof count);
    if (index > count)
        return;
    Size offset = 2;
    for (int16_t i = 1; i < index; ++i)
    {
        if (offset >= size)
            return;
        // Steps over a length byte and its characters: after a first string of 2 characters, the
        // second starts at 2 + 1 + 2 = 5.
        offset += 1 + bytes[offset];
    }
    if (offset >= size || offset + 1 + bytes[offset] > size)
        return;
    std::memcpy(text, bytes + offset, 1u + bytes[offset]);
}
