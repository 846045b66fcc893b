#pragma once

#include "Orvak/Core/C2DPoint.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace Orvak::Graphics
{
class CPictureBudget;
class IBitmap;
class IImage;
class ISharedBitmap;
class ISharedImage;

// Loads each picture file once and hands out shares of it; makes and keeps the grey masks that
// pictures are hit-tested with, and pictures whose transparency comes from a second picture. A
// cached entry is itself one share, so a share count of 1 means nobody else uses it. A picture that
// failed to load is remembered as missing until a full purge.
//
// A picture is kept by the file it is (its path with links, "." and ".." resolved), not by the spelling
// of its path: a skin that names one file as "p.png", "./p.png" and through a link shares one decoded
// picture. A file that cannot be opened is kept by its name.
//
// Given a budget, a request takes from it the pixels of each picture it hands out (once per budget),
// and a picture that would pass it is left out: not decoded when its header tells its size, never
// kept, and the budget notes the refusal. Without one, nothing is bounded beyond each picture's own
// limits.
class CGraphicResourcesManager
{
public:
    CGraphicResourcesManager();
    CGraphicResourcesManager(const CGraphicResourcesManager&) = delete;
    CGraphicResourcesManager& operator=(const CGraphicResourcesManager&) = delete;
    // Purges everything.
    virtual ~CGraphicResourcesManager();

    // A new share of the picture in the file (owned by the caller), or null; the flag (may be null)
    // says whether it has transparency.
    [[nodiscard]] ISharedImage* GetImage(const char* name, bool* transparent, CPictureBudget* budget = nullptr);
    // The picture with its transparency taken from the brightness of a second picture; without an
    // alpha name the first form. A missing alpha picture gives the plain picture, and is looked for
    // again next time.
    [[nodiscard]] ISharedImage* GetImage(const char* name, const char* alphaName, bool* transparent,
                                         CPictureBudget* budget = nullptr);
    // A new share of an 8-bit grey copy of the picture, or null.
    [[nodiscard]] ISharedBitmap* GetBitmap(const char* name, CPictureBudget* budget = nullptr);
    // A new share of the picture's alpha as an 8-bit grey bitmap; null for a picture without
    // transparency (looked at again next time).
    [[nodiscard]] ISharedBitmap* GetAlphaBitmap(const char* name, CPictureBudget* budget = nullptr);
    // All: drops every entry. Otherwise drops the entries nobody else holds, keeping the record of
    // missing files.
    void Purge(bool all);

private:
    struct SImageEntry
    {
        std::unique_ptr<ISharedImage> image;
        bool transparent = false;
    };

    // The key of the file the name leads to.
    [[nodiscard]] std::string FileKey(const char* name);
    // The cached entry's answer, when the budget takes its picture.
    ISharedImage* Answer(const std::string& key, const SImageEntry& entry, bool* transparent,
                         CPictureBudget* budget) const;

    std::unordered_map<std::string, std::unique_ptr<ISharedBitmap>> m_bitmaps;
    std::unordered_map<std::string, SImageEntry> m_images;
    // The spellings asked for since the last purge and the keys of their files.
    std::unordered_map<std::string, std::string> m_fileKeys;
};

// Draws the whole image into the bitmap with its top-left corner at the position.
void DrawImageIntoBitmap(const IImage& image, const IBitmap& bitmap, const Core::C2DPoint& position);
// An 8-bit grey bitmap of the image's size whose grey is the image's alpha (owned by the caller).
[[nodiscard]] ISharedBitmap* CreateAlphaMask(const IImage& image);
// The image with the brightness of the alpha image as its transparency (owned by the caller).
[[nodiscard]] ISharedImage* CreateImageWithAlphaImage(const IImage& image, const IImage& alphaImage);
// A 32-bit bitmap of the colour bitmap's size: each colour pixel premultiplied by the brightness of
// the mask pixel, which becomes its alpha. Both are read as 32-bit pixels (owned by the caller).
[[nodiscard]] ISharedBitmap* CombineColorWithMask(const IBitmap& color, const IBitmap& mask);
} // namespace Orvak::Graphics
