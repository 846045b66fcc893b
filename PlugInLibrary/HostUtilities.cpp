/*
 * Two small lookups: channels from a fixed table, and one key's state from the current key map.
 */
#include "PlugInLibrary/HostUtilities.h"

#include "PlugInLibrary/CDAEError.h"
#include "Platform/Carbon/EventManager.h"

int32_t GetStemFormatChannelCount(int32_t format)
{
    static constexpr int32_t kChannels[] = {1, 2, 3, 4, 4, 5, 6, 6, 7, 7, 8};
    if (format < 0 || format >= static_cast<int32_t>(sizeof kChannels / sizeof kChannels[0]))
        throw CDAEError(kDAEErrUnexpected);
    return kChannels[format];
}

bool IsOptionKeyDown()
{
    constexpr int kOptionKeyCode = 58;
    KeyMapByteArray keys;
    GetKeys(keys);
    // Key 58 is bit 2 of byte 7.
    return (keys[kOptionKeyCode / 8] >> (kOptionKeyCode % 8)) & 1;
}
