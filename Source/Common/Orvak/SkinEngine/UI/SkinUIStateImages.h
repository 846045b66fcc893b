#pragma once

#include "Orvak/DataModel/GUIWidgets/PushableWidget.h"
#include "Orvak/Graphics/IBitmap.h"
#include "Orvak/Graphics/IImage.h"
#include "Orvak/SkinEngine/Parser/SkinFileAttributes.h"
#include "Orvak/SkinEngine/UI/CSkinUIElementsHandler.h"

#include <cstdint>
#include <iterator>
#include <memory>

namespace Orvak::Graphics
{
class CImageCatalog;
}

namespace Orvak::DataModel::GUIWidgets
{
class CFilmStripParamGraphics;
class CImageGroupBoxGraphics;
class CPushableImageWidgetGraphics;
} // namespace Orvak::DataModel::GUIWidgets

// How the drawers that show one image per slot take a loaded image: a picture with transparency is
// drawn blended at full opacity, any other as it is; each keeps its own shares.
namespace Orvak::SkinEngine
{
// Images drawn blended at full opacity show only their own transparency.
constexpr uint8_t kStateImageAlpha = 255;

// The slot of each state that SkinFileAttributes::kStateParts names, in its order.
constexpr int kStateImageSlots[] = {
    DataModel::GUIWidgets::PushableWidget::eNormal,    DataModel::GUIWidgets::PushableWidget::eDisabled,
    DataModel::GUIWidgets::PushableWidget::eMouseOver, DataModel::GUIWidgets::PushableWidget::eFocused,
    DataModel::GUIWidgets::PushableWidget::ePushed,
};
static_assert(std::size(kStateImageSlots) == std::size(SkinFileAttributes::kStateParts) &&
              std::size(kStateImageSlots) == DataModel::GUIWidgets::PushableWidget::kStateCount);

void PutStateImage(Graphics::CImageCatalog& target, int slot, const Graphics::ISharedImage& image,
                   const Graphics::ISharedBitmap* hitBitmap, bool transparent);
void PutStateImage(DataModel::GUIWidgets::CImageGroupBoxGraphics& target, int slot,
                   const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* hitBitmap, bool transparent);
void PutStateImage(DataModel::GUIWidgets::CPushableImageWidgetGraphics& target, int slot,
                   const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* hitBitmap, bool transparent);
// The strips of knobs, buttons and meters (CSkinUIElementsHandlerKnobs.cpp).
void PutStateImage(DataModel::GUIWidgets::CFilmStripParamGraphics& target, int slot,
                   const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* hitBitmap, bool transparent);

template <class Target>
bool CSkinUIElementsHandler::LoadStateImage(Target& target, const Attributes& attributes,
                                            std::initializer_list<const char*> parts, int slot)
{
    std::unique_ptr<Graphics::ISharedImage> image;
    std::unique_ptr<Graphics::ISharedBitmap> hitBitmap;
    const bool transparent = LoadImageFromParts(attributes, parts, image, hitBitmap);
    if (image == nullptr)
        return false;
    PutStateImage(target, slot, *image, hitBitmap.get(), transparent);
    return true;
}
} // namespace Orvak::SkinEngine
