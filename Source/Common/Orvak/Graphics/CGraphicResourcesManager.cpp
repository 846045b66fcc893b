#include "Orvak/Graphics/CGraphicResourcesManager.h"
#include "Orvak/Graphics/CBitmap.h"
#include "Orvak/Graphics/CPictureBudget.h"
#include "Orvak/Graphics/CSharedImage.h"
#include "Orvak/Graphics/IDrawSurface.h"
#include "Orvak/Graphics/ImageLoading.h"
#include "Orvak/Graphics/TDIBPixelAccess.h"

#include <cstdint>
#include <string>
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

int64_t PixelsOf(const Core::C2DSize& size)
{
    return int64_t{size.width} * size.height;
}

// The key of a file by its resolved path; no name holds a NUL, so it never equals a key that is a name
// as given.
std::string ResolvedKey(const std::string& resolved)
{
    return std::string(1, '\0') + resolved;
}

bool IsRefusedBy(CPictureBudget* budget, const std::string& key, int64_t pixels)
{
    if (budget == nullptr || budget->Admit(key, pixels))
        return false;
    return true;
}
} // namespace

CGraphicResourcesManager::CGraphicResourcesManager() = default;

CGraphicResourcesManager::~CGraphicResourcesManager()
{
    Purge(true);
}

std::string CGraphicResourcesManager::FileKey(const char* name)
{
    const auto known = m_fileKeys.find(name);
    if (known != m_fileKeys.end())
        return known->second;
    // A name remembered as missing stays missing until a full purge, as it always did.
    const auto missing = m_images.find(name);
    std::string resolved;
    std::string key =
        missing == m_images.end() && ResolveImageFilePath(name, resolved) ? ResolvedKey(resolved) : std::string(name);
    m_fileKeys.emplace(name, key);
    return key;
}

ISharedImage* CGraphicResourcesManager::Answer(const std::string& key, const SImageEntry& entry, bool* transparent,
                                               CPictureBudget* budget) const
{
    if (entry.image == nullptr || IsRefusedBy(budget, key, PixelsOf(entry.image->GetSize())))
        return nullptr;
    if (transparent != nullptr)
        *transparent = entry.transparent;
    return entry.image->Share();
}

ISharedImage* CGraphicResourcesManager::GetImage(const char* name, bool* transparent, CPictureBudget* budget)
{
    if (transparent != nullptr)
        *transparent = false;
    if (IsEmptyName(name))
        return nullptr;
    const std::string key = FileKey(name);
    const auto found = m_images.find(key);
    if (found != m_images.end())
        return Answer(key, found->second, transparent, budget);

    // A picture past the budget, or past what the decoders take, is not decoded at all when its header
    // tells its size. Not remembered either: each budget that asks for it hears why it is left out.
    bool pastDecoderLimit = false;
    const int64_t declared = PixelsOf(ReadImageFileSize(name, &pastDecoderLimit));
    if (pastDecoderLimit)
    {
        if (budget != nullptr)
            budget->Refuse(key, CPictureBudget::ERefusal::kPastDecoderLimit);
        return nullptr;
    }
    if (budget != nullptr && !budget->Fits(key, declared))
    {
        budget->Refuse(key);
        return nullptr;
    }
    SImageEntry entry;
    NativeImage native = LoadImageFile(name, &entry.transparent);
    if (native != nullptr)
    {
        entry.image = std::make_unique<CSharedImage>(native);
        // A header that said less than the picture holds: the picture goes again, unkept.
        if (budget != nullptr && !budget->Fits(key, PixelsOf(entry.image->GetSize())))
        {
            budget->Refuse(key);
            return nullptr;
        }
    }
    const auto stored = m_images.emplace(key, std::move(entry)).first;
    return Answer(key, stored->second, transparent, budget);
}

ISharedImage* CGraphicResourcesManager::GetImage(const char* name, const char* alphaName, bool* transparent,
                                                 CPictureBudget* budget)
{
    if (IsEmptyName(alphaName))
        return GetImage(name, transparent, budget);
    if (transparent != nullptr)
        *transparent = false;
    if (IsEmptyName(name))
        return nullptr;
    const std::string alphaKey = FileKey(alphaName);
    const std::string key = FileKey(name) + "<+>" + alphaKey;
    const auto found = m_images.find(key);
    if (found != m_images.end())
        return Answer(key, found->second, transparent, budget);

    const int refusals = budget != nullptr ? budget->GetRefusalCount() : 0;
    const auto leftOut = [budget, refusals] { return budget != nullptr && budget->GetRefusalCount() != refusals; };
    bool pictureTransparent = false;
    const std::unique_ptr<ISharedImage> picture(GetImage(name, &pictureTransparent, budget));
    if (picture == nullptr)
    {
        // Left out for the budget is no missing file: the entry would stand for every later budget.
        if (!leftOut())
            m_images.emplace(key, SImageEntry());
        return nullptr;
    }
    const bool alphaKnown = m_images.count(alphaKey) != 0;
    const std::unique_ptr<ISharedImage> alphaPicture(GetImage(alphaName, nullptr, budget));
    if (alphaPicture == nullptr)
    {
        // The picture without the transparency it asks for is no stand-in for it.
        if (leftOut())
            return nullptr;
        // Not remembered, neither here nor as a missing file found just now: the alpha picture is
        // looked for again next time.
        if (!alphaKnown)
            m_images.erase(alphaKey);
        if (transparent != nullptr)
            *transparent = pictureTransparent;
        return picture->Share();
    }
    if (budget != nullptr && !budget->Fits(key, PixelsOf(picture->GetSize())))
    {
        budget->Refuse(key);
        return nullptr;
    }
    SImageEntry entry;
    entry.image.reset(CreateImageWithAlphaImage(*picture, *alphaPicture));
    entry.transparent = true;
    const auto stored = m_images.emplace(key, std::move(entry)).first;
    return Answer(key, stored->second, transparent, budget);
}

ISharedBitmap* CGraphicResourcesManager::GetBitmap(const char* name, CPictureBudget* budget)
{
    if (IsEmptyName(name))
        return nullptr;
    const std::string key = FileKey(name);
    const auto found = m_bitmaps.find(key);
    if (found != m_bitmaps.end())
        return IsRefusedBy(budget, key, PixelsOf(found->second->GetSize())) ? nullptr : found->second->Share();
    const std::unique_ptr<ISharedImage> picture(GetImage(name, nullptr, budget));
    if (picture == nullptr)
        return nullptr;
    auto grey = std::make_unique<CDIBBitmap>(picture->GetSize(), kGreyRequest);
    DrawImageIntoBitmap(*picture, *grey, Core::C2DPoint(0, 0));
    ISharedBitmap* answer = grey->Share();
    m_bitmaps.emplace(key, std::move(grey));
    return answer;
}

ISharedBitmap* CGraphicResourcesManager::GetAlphaBitmap(const char* name, CPictureBudget* budget)
{
    if (IsEmptyName(name))
        return nullptr;
    const std::string pictureKey = FileKey(name);
    const std::string key = pictureKey + ":alpha";
    const auto found = m_bitmaps.find(key);
    if (found != m_bitmaps.end())
        return IsRefusedBy(budget, pictureKey, PixelsOf(found->second->GetSize())) ? nullptr : found->second->Share();
    bool transparent = false;
    const std::unique_ptr<ISharedImage> picture(GetImage(name, &transparent, budget));
    if (picture == nullptr || !transparent)
        return nullptr;
    std::unique_ptr<ISharedBitmap> mask(CreateAlphaMask(*picture));
    ISharedBitmap* answer = mask->Share();
    m_bitmaps.emplace(key, std::move(mask));
    return answer;
}

void CGraphicResourcesManager::Purge(bool all)
{
    // What a spelling leads to is looked at again after any purge: the file may have been replaced.
    m_fileKeys.clear();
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
