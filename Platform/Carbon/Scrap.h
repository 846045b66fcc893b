#pragma once

#include "Platform/Carbon/MacTypes.h"

#include <string>

// The clipboard: one current scrap with at most a 'TEXT' flavour, which tests set.

struct OpaqueScrapRef;
typedef OpaqueScrapRef* ScrapRef;
typedef uint32_t ScrapFlavorType;

enum : OSStatus
{
    noTypeErr = -102,
};

OSStatus GetCurrentScrap(ScrapRef* scrap);
// noTypeErr when the scrap holds no such flavour.
OSStatus GetScrapFlavorSize(ScrapRef scrap, ScrapFlavorType type, Size* size);
// Copies at most *size bytes and sets *size to the bytes copied.
OSStatus GetScrapFlavorData(ScrapRef scrap, ScrapFlavorType type, Size* size, void* destination);

namespace Platform::Carbon
{
constexpr ScrapFlavorType kTextFlavour = 0x54455854; // 'TEXT'
void SetScrapText(const std::string& text);
void ClearScrap();
} // namespace Platform::Carbon
