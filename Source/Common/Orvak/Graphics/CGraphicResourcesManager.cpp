#include "Orvak/Graphics/CGraphicResourcesManager.h"
#include "Orvak/Graphics/CBitmap.h"
#include "Orvak/Graphics/CSharedImage.h"
#include "Orvak/Graphics/IDrawSurface.h"
#include "Orvak/Graphics/ImageLoading.h"
#include "Orvak/Graphics/TDIBPixelAccess.h"

#include <vector>

namespace Orvak::Graphics
{
namespace
{
bool IsEmptyName(const char* name)
{
    return name == nullptr || *name == '\0';
}

// Bitmaps of 1 bit a pixel are made as 8-bit grey.
constexpr int kGreyRequest = 1;

// Drops the entries of a cache that only the cache holds.
template <class Map, class ShareCount>
void DropUnshared(Map& cache, ShareCount shareCount)
{
    std::vector<typename Map::key_type> dropped;
    for (const auto& [key, value] : cache)
    {
        if (shareCount(value) == 1)
            dropped.push_back(key);
    }
    for (const auto& key : dropped)
        cache.erase(key);
}
} // namespace

CGraphicResourcesManager::CGraphicResourcesManager() = default;

CGraphicResourcesManager::~CGraphicResourcesManager()
{
    Purge(true);
}

ISharedImage* CGraphicResourcesManager::Answer(const SImageEntry& entry, bool* transparent) const
{
    if (entry.image == nullptr)
        return nullptr;
    if (transparent != nullptr)
        *transparent = entry.transparent;
    return entry.image->Share();
}

ISharedImage* CGraphicResourcesManager::GetImage(const char* name, bool* transparent)
{
    if (transparent != nullptr)
        *transparent = false;
    if (IsEmptyName(name))
        return nullptr;
    const auto found = m_images.find(name);
    if (found != m_images.end())
        return Answer(found->second, transparent);

    SImageEntry entry;
    NativeImage native = LoadImageFile(name, &entry.transparent);
    if (native != nullptr)
        entry.image = std::make_unique<CSharedImage>(native);
    const auto stored = m_images.emplace(name, std::move(entry)).first;
    return Answer(stored->second, transparent);
}

ISharedImage* CGraphicResourcesManager::GetImage(const char* name, const char* alphaName, bool* transparent)
{
    if (IsEmptyName(alphaName))
        return GetImage(name, transparent);
    if (transparent != nullptr)
        *transparent = false;
    if (IsEmptyName(name))
        return nullptr;
    const std::string key = std::string(name) + "<+>" + alphaName;
    const auto found = m_images.find(key);
    if (found != m_images.end())
        return Answer(found->second, transparent);

    bool pictureTransparent = false;
    const std::unique_ptr<ISharedImage> picture(GetImage(name, &pictureTransparent));
    if (picture == nullptr)
    {
        m_images.emplace(key, SImageEntry());
        return nullptr;
    }
    const bool alphaKnown = m_images.count(alphaName) != 0;
    const std::unique_ptr<ISharedImage> alphaPicture(GetImage(alphaName, nullptr));
    if (alphaPicture == nullptr)
    {
        // Not remembered, neither here nor as a missing file found just now: the alpha picture is
        // looked for again next time.
        if (!alphaKnown)
            m_images.erase(alphaName);
        if (transparent != nullptr)
            *transparent = pictureTransparent;
        return picture->Share();
    }
    SImageEntry entry;
    entry.image.reset(CreateImageWithAlphaImage(*picture, *alphaPicture));
    entry.transparent = true;
    const auto stored = m_images.emplace(key, std::move(entry)).first;
    return Answer(stored->second, transparent);
}

ISharedBitmap* CGraphicResourcesManager::GetBitmap(const char* name)
{
    if (IsEmptyName(name))
        return nullptr;
    const auto found = m_bitmaps.find(name);
    if (found != m_bitmaps.end())
        return found->second->Share();
    const std::unique_ptr<ISharedImage> picture(GetImage(name, nullptr));
    if (picture == nullptr)
        return nullptr;
    auto grey = std::make_unique<CDIBBitmap>(picture->GetSize(), kGreyRequest);
    DrawImageIntoBitmap(*picture, *grey, Core::C2DPoint(0, 0));
    ISharedBitmap* answer = grey->Share();
    m_bitmaps.emplace(name, std::move(grey));
    return answer;
}

ISharedBitmap* CGraphicResourcesManager::GetAlphaBitmap(const char* name)
{
    if (IsEmptyName(name))
        return nullptr;
    const std::string key = std::string(name) + ":alpha";
    const auto found = m_bitmaps.find(key);
    if (found != m_bitmaps.end())
        return found->second->Share();
    bool transparent = false;
    const std::unique_ptr<ISharedImage> picture(GetImage(name, &transparent));
    if (picture == nullptr || !transparent)
        return nullptr;
    std::unique_ptr<ISharedBitmap> mask(CreateAlphaMask(*picture));
    ISharedBitmap* answer = mask->Share();
    m_bitmaps.emplace(key, std::move(mask));
    return answer;
}

void CGraphicResourcesManager::Purge(bool all)
{
    if (all)
    {
        m_bitmaps.clear();
        m_images.clear();
        return;
    }
    DropUnshared(m_bitmaps, [](const std::unique_ptr<ISharedBitmap>& bitmap) { return bitmap->GetShareCount(); });
    // A missing file's entry counts no share: it stays.
    DropUnshared(m_images, [](const SImageEntry& entry) { return entry.image != nullptr ? entry.image->GetShareCount() : 0; });
}

void DrawImageIntoBitmap(const IImage& image, const IBitmap& bitmap, const Core::C2DPoint& position)
{
    const std::unique_ptr<IDrawSurface> surface(bitmap.GetConstDrawSurface());
    if (surface != nullptr)
        surface->DrawImage(image, Core::C2DPoint(0, 0), position, image.GetSize());
}

ISharedBitmap* CreateAlphaMask(const IImage& image)
{
    const Core::C2DSize size = image.GetSize();
    // A new bitmap's memory is zeroed: the picture is drawn over transparent black.
    CDIBBitmap colour(size, 32);
    if (const std::unique_ptr<IDrawSurface> surface(colour.GetDrawSurface()); surface != nullptr)
        surface->DrawImage(image, Core::C2DPoint(0, 0), Core::C2DPoint(0, 0), size, 255);
    // The grey of each pixel is its alpha byte, written straight into the grey rows: an opaque grey
    // (A, A, A) drawn there would store A again, through a 32-bit scratch copy of the whole mask.
    auto* grey = new CDIBBitmap(size, kGreyRequest);
    const auto* in = static_cast<const uint8_t*>(colour.GetConstData());
    auto* out = static_cast<uint8_t*>(grey->GetData());
    if (in == nullptr || out == nullptr || grey->GetBitsPerPixel() != 8)
        return grey;
    const std::size_t inRow = GetDIBRowBytes(32, size.width);
    const std::size_t outRow = GetDIBRowBytes(8, size.width);
    for (int y = 0; y < size.height; ++y, in += inRow, out += outRow)
    {
        for (int x = 0; x < size.width; ++x)
            out[x] = in[4 * x + 3];
    }
    return grey;
}

ISharedImage* CreateImageWithAlphaImage(const IImage& image, const IImage& alphaImage)
{
    const Core::C2DSize size = image.GetSize();
    CDIBBitmap colour(size, 32);
    CDIBBitmap alpha(size, 32);
    DrawImageIntoBitmap(image, colour, Core::C2DPoint(0, 0));
    DrawImageIntoBitmap(alphaImage, alpha, Core::C2DPoint(0, 0));
    const std::unique_ptr<ISharedBitmap> combined(CombineColorWithMask(colour, alpha));
    // The image keeps the combined pixels after the bitmap object goes.
    IImage* result = combined->CreateImage();
    auto* shared = dynamic_cast<ISharedImage*>(result);
    if (shared == nullptr)
        delete result;
    return shared;
}

ISharedBitmap* CombineColorWithMask(const IBitmap& color, const IBitmap& mask)
{
    const Core::C2DSize size = color.GetSize();
    auto* result = new CDIBBitmap(size, 32);
    const auto* in = static_cast<const uint8_t*>(color.GetConstData());
    const auto* light = static_cast<const uint8_t*>(mask.GetConstData());
    auto* out = static_cast<uint8_t*>(result->GetData());
    // Both are read as 32-bit pixels of the colour's size: anything else is not read at all.
    const bool readable = in != nullptr && light != nullptr && out != nullptr && color.GetBitsPerPixel() == 32 &&
                          mask.GetBitsPerPixel() == 32 && mask.GetSize() == size;
    if (!readable)
        return result;
    const std::size_t count = std::size_t(size.width) * std::size_t(size.height);
    for (std::size_t i = 0; i < count; ++i, in += 4, light += 4, out += 4)
    {
        const int level = (light[0] + 2 * light[1] + light[2]) >> 2;
        for (int c = 0; c < 3; ++c)
            out[c] = static_cast<uint8_t>(in[c] * level / 255);
        out[3] = static_cast<uint8_t>(level);
    }
    return result;
}
} // namespace Orvak::Graphics
