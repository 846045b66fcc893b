/*
 * Holds one scrap for the whole process, with text as its only flavour. A scrap reference points
 * at that single object, so references obtained earlier see later changes.
 */
#include "Platform/Carbon/Scrap.h"

#include <algorithm>
#include <cstring>

struct OpaqueScrapRef
{
    // Kept apart from the text so that an empty text still counts as present, with size 0.
    bool hasText = false;
    std::string text;
};

namespace
{
OpaqueScrapRef g_scrap;
} // namespace

OSStatus GetCurrentScrap(ScrapRef* scrap)
{
    *scrap = &g_scrap;
    return noErr;
}

OSStatus GetScrapFlavorSize(ScrapRef scrap, ScrapFlavorType type, Size* size)
{
    if (scrap == nullptr || type != Platform::Carbon::kTextFlavour || !scrap->hasText)
        return noTypeErr;
    *size = static_cast<Size>(scrap->text.size());
    return noErr;
}

OSStatus GetScrapFlavorData(ScrapRef scrap, ScrapFlavorType type, Size* size, void* destination)
{
    if (scrap == nullptr || type != Platform::Carbon::kTextFlavour || !scrap->hasText)
        return noTypeErr;
    // The size comes in as room and goes out as bytes copied: 10 characters with room for 4 copy
    // 4. Negative room counts as 0, and no terminator is added.
    const Size copied = std::min<Size>(std::max<Size>(*size, 0), static_cast<Size>(scrap->text.size()));
    std::memcpy(destination, scrap->text.data(), static_cast<size_t>(copied));
    *size = copied;
    return noErr;
}

namespace Platform::Carbon
{
void SetScrapText(const std::string& text)
{
    g_scrap.hasText = true;
    g_scrap.text = text;
}

void ClearScrap()
{
    g_scrap = OpaqueScrapRef{};
}
} // namespace Platform::Carbon
