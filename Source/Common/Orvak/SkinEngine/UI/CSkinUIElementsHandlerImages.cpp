// The elements handler's images: image attributes turned into pictures with their transparency and hit
// masks, the per-state images of image widgets, and the IMAGE and IMAGE_GROUP_BOX elements.

#include "Orvak/Containers/CNamedAttributes.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/CoreUtilities/CMemMessageLog.h"
#include "Orvak/DataModel/GUIWidgets/CGUIImageGroupBox.h"
#include "Orvak/DataModel/GUIWidgets/CImageGroupBoxGraphics.h"
#include "Orvak/DataModel/GUIWidgets/CPushableImageWidgetGraphics.h"
#include "Orvak/DataModel/GUIWidgets/PushableWidget.h"
#include "Orvak/GUI/CResourcesManager.h"
#include "Orvak/GUI/LightWidgets/CGraphicsLightWidget.h"
#include "Orvak/Graphics/CGraphicResourcesManager.h"
#include "Orvak/Graphics/CImageCatalog.h"
#include "Orvak/Graphics/CImageGraphics.h"
#include "Orvak/Graphics/CPictureBudget.h"
#include "Orvak/Graphics/ImageLoading.h"
#include "Orvak/SkinEngine/Parser/SkinFileAttributes.h"
#include "Orvak/SkinEngine/UI/CGUISkinData.h"
#include "Orvak/SkinEngine/UI/SkinUIStateImages.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>

namespace Orvak::SkinEngine
{
namespace
{
using Containers::CNamedAttributes;
using DataModel::GUIWidgets::CImageGroupBoxGraphics;
using DataModel::GUIWidgets::CPushableImageWidgetGraphics;

using CPath = std::unique_ptr<char[]>;

using SkinFileAttributes::kImage;
using SkinFileAttributes::kMaskParts;
using SkinFileAttributes::kMouseMaskParts;
// "width" and "height" when the element gives none: the size comes from the content.
constexpr int kNoSize = -1;

// The slot of each piece of a frame that SkinFileAttributes::kFramePieceParts names, in its order.
constexpr int kFramePieceSlots[] = {0, 4, 1, 5, 8, 6, 2, 7, 3};
// OnImageGroupBoxOpen walks both arrays with one index, so a different length would read past an
// end or skip a piece. The slots 0 to 8 each occur once; the third name, for example, goes to slot
// 1.
static_assert(std::size(kFramePieceSlots) == std::size(SkinFileAttributes::kFramePieceParts));

// Chooses the drawing form for targets whose plain form also accepts a hit mask. The mask may be
// null in both.
template <class Target>
void PutImage(Target& target, int slot, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* hitBitmap,
              bool transparent)
{
    if (transparent)
        target.SetAlphaImage(slot, image, hitBitmap, kStateImageAlpha);
    else
        target.SetImage(slot, image, hitBitmap);
}
} // namespace

// The overloads give the same call for every kind of graphics, so code that loads state images
// need not know how its target stores them.
void PutStateImage(Graphics::CImageCatalog& target, int slot, const Graphics::ISharedImage& image,
                   const Graphics::ISharedBitmap* hitBitmap, bool transparent)
{
    PutImage(target, slot, image, hitBitmap, transparent);
}

// The group box's graphics take a mask with opaque images too, so no blended drawing is needed to
// keep it.
void PutStateImage(CImageGroupBoxGraphics& target, int slot, const Graphics::ISharedImage& image,
                   const Graphics::ISharedBitmap* hitBitmap, bool transparent)
{
    PutImage(target, slot, image, hitBitmap, transparent);
}

void PutStateImage(CPushableImageWidgetGraphics& target, int slot, const Graphics::ISharedImage& image,
                   const Graphics::ISharedBitmap* hitBitmap, bool transparent)
{
    // The button's plain form takes no hit mask: an opaque image with a mouse mask of its own is drawn
    // blended at full opacity instead, which looks the same and keeps the mask.
    if (transparent || hitBitmap != nullptr)
        target.SetAlphaImage(slot, image, hitBitmap, kStateImageAlpha);
    else
        target.SetImage(slot, image);
}

// Loads the picture named by the attribute parts, then its hit mask. The return value tells
// whether the picture is transparent, not whether loading worked: callers must test the image for
// null. Both outputs are owned by the caller.
bool CSkinUIElementsHandler::LoadImageFromParts(const Attributes& attributes, std::initializer_list<const char*> parts,
                                                std::unique_ptr<Graphics::ISharedImage>& image,
                                                std::unique_ptr<Graphics::ISharedBitmap>& hitBitmap)
{
    // Cleared first, so that an early return leaves both outputs null rather than holding a
    // previous state's picture.
    image.reset();
    hitBitmap.reset();
    const int count = static_cast<int>(parts.size());
    const CPath path(m_parser->FindFilePathAttribute(attributes, parts.begin(), count));
    if (path == nullptr)
        return false;
    // Optional: when no mask is named, the null path is passed on and the picture is loaded by
    // itself.
    const CPath maskPath(m_parser->FindFilePathAttributeWithSuffixes(attributes, parts.begin(), count, kMaskParts,
                                                                     static_cast<int>(std::size(kMaskParts))));
    // The handler's own resources manager is used if it has one, otherwise the shared instance.
    Graphics::CGraphicResourcesManager& resources =
        (m_resourcesManager != nullptr ? *m_resourcesManager : GUI::CResourcesManager::GetInstance())
            .GetGraphicResourcesManager();
    Graphics::CPictureBudget& budget = m_skinData.GetPictureBudget();
    // The count is taken before loading and compared afterwards. This tells a picture refused by
    // the budget, which is reported, from one that failed for another reason, which is not
    // reported here.
    int refusals = budget.GetRefusalCount();
    bool transparent = false;
    image.reset(resources.GetImage(path.get(), maskPath.get(), &transparent, &budget));
    if (image == nullptr)
    {
        if (budget.GetRefusalCount() != refusals)
            ReportPictureLeftOut(path.get());
        return false;
    }
    // Looked up only once the picture is there. A mouse mask of its own comes first; without one,
    // a transparent picture gets a mask from its alpha, and an opaque picture gets none.
    const CPath mouseMaskPath(m_parser->FindFilePathAttributeWithSuffixes(
        attributes, parts.begin(), count, kMouseMaskParts, static_cast<int>(std::size(kMouseMaskParts))));
    // Counted again so that the check below concerns the hit mask alone.
    refusals = budget.GetRefusalCount();
    if (mouseMaskPath != nullptr)
        hitBitmap.reset(resources.GetBitmap(mouseMaskPath.get(), &budget));
    else if (transparent)
        hitBitmap.reset(resources.GetAlphaBitmap(path.get(), &budget));
    if (budget.GetRefusalCount() != refusals)
        ReportPictureLeftOut(mouseMaskPath != nullptr ? mouseMaskPath.get() : path.get());
    // A refused hit mask does not fail the picture: it is still returned, with a null mask.
    return transparent;
}

// Writes a warning naming the element, the picture and the limit that was passed. It relies on the
// budget's last refusal, so it must be called right after the refused load.
void CSkinUIElementsHandler::ReportPictureLeftOut(const char* path)
{
    Graphics::CPictureBudget& budget = m_skinData.GetPictureBudget();
    // The log is tested before NameLastRefusal is asked, so with no log the refusal is not marked
    // as named.
    CoreUtilities::CMemMessageLog* log = SkinReportLog();
    // Named once for the skin, however many widgets (or states of one widget) ask for it.
    if (log == nullptr || !budget.NameLastRefusal())
        return;
    // Two different limits can refuse a picture: the decoder's limit for a single picture, and the
    // total for all of a skin's pictures. The text quotes the one that applied.
    const std::string why =
        budget.GetLastRefusal() == Graphics::CPictureBudget::ERefusal::kPastDecoderLimit
            ? "one picture holds at most " + std::to_string(Graphics::kMaxDecodedImagePixels) + " pixels and " +
                  std::to_string(Graphics::kMaxDecodedImageSide) + " a side."
            : "a skin's pictures hold at most " + std::to_string(budget.GetLimit()) + " pixels together.";
    // The current element is the one being opened, which lets a skin's maker find the tag even
    // when several share a picture.
    const std::string message =
        std::string(m_parser->GetCurrentElementName()) + ": picture \"" + path + "\" left out: " + why;
    log->Log(Core::IMessageLog::kWarning, message.c_str(), 0);
}

// The case of a single part, where the attribute's name is the whole name.
bool CSkinUIElementsHandler::LoadNamedImage(const Attributes& attributes, const char* name,
                                            std::unique_ptr<Graphics::ISharedImage>& image,
                                            std::unique_ptr<Graphics::ISharedBitmap>& hitBitmap)
{
    return LoadImageFromParts(attributes, {name}, image, hitBitmap);
}

// Loads a picture for every state slot. A state without one is not an error, so the result is
// always true.
bool CSkinUIElementsHandler::LoadStateImages(CPushableImageWidgetGraphics& graphics, const Attributes& attributes)
{
    // The same index picks the attribute part and the slot, so the two arrays must stay in the
    // same order.
    for (size_t i = 0; i < std::size(kStateImageSlots); ++i)
        LoadStateImage(graphics, attributes, {kImage, SkinFileAttributes::kStateParts[i]}, kStateImageSlots[i]);
    // Has to follow the loop, since the size is taken from the images just loaded; button handlers
    // read it right afterwards.
    graphics.AdjustSizeToImages();
    return true;
}

// Fills single-image graphics and sets how they cover their area. It returns false when there is
// no picture, but the draw mode is set even then.
bool CSkinUIElementsHandler::LoadImageGraphics(Graphics::CImageGraphics& graphics, const Attributes& attributes,
                                               const char* name)
{
    std::unique_ptr<Graphics::ISharedImage> image;
    std::unique_ptr<Graphics::ISharedBitmap> hitBitmap;
    // True only together with an image, yet the image is tested as well because false also stands
    // for a failed load.
    const bool transparent = LoadNamedImage(attributes, name, image, hitBitmap);
    if (image != nullptr && transparent)
        graphics.SetAlphaImage(*image, hitBitmap.get(), kStateImageAlpha);
    else if (image != nullptr)
        graphics.SetImage(*image, hitBitmap.get());
    if (CNamedAttributes::ValueEquals(attributes, "repeat", "true"))
        graphics.SetDrawMode(Graphics::CImageGraphics::kRepeat);
    // Comes second, so "stretch" wins when both it and "repeat" are "true".
    if (CNamedAttributes::ValueEquals(attributes, "stretch", "true"))
        graphics.SetDrawMode(Graphics::CImageGraphics::kStretch);
    graphics.AdjustSizeToImage();
    return image != nullptr;
}

// Opens a plain picture. Sides left out come from the image, except that a repeated image lets the
// layout choose them.
bool CSkinUIElementsHandler::OnImageOpen(const Attributes& attributes)
{
    PushStyleState(attributes);
    auto* widget = new GUI::LightWidgets::CBitmapLightWidget;
    Graphics::CImageGraphics& graphics = widget->GetImageGraphics();
    // The result is ignored on purpose of layout: an element without a picture is still opened
    // with the size worked out below.
    LoadImageGraphics(graphics, attributes, kImage);
    const bool repeat = CNamedAttributes::ValueEquals(attributes, "repeat", "true");
    const Core::C2DSize imageSize = graphics.GetImageSize();
    const int width = ReadInteger(attributes, "width", kNoSize);
    const int height = ReadInteger(attributes, "height", kNoSize);
    // For an image of 64 by 32 with "width" 200 and no "height", the size is 200 by 32.
    const Core::C2DSize size(width != kNoSize ? width : imageSize.width, height != kNoSize ? height : imageSize.height);
    // A side is automatic only if it is not given and the image repeats, since tiles can fill any
    // length. Otherwise the size above holds.
    return OpenLightWidget(widget, attributes, false, size, width == kNoSize && repeat, height == kNoSize && repeat,
                           true);
}

// Opens a frame made of nine pieces. Its size never comes from the pictures: a side not given is
// left to the layout.
bool CSkinUIElementsHandler::OnImageGroupBoxOpen(const Attributes& attributes)
{
    PushStyleState(attributes);
    auto* box = new DataModel::GUIWidgets::CGUIImageGroupBox;
    for (size_t i = 0; i < std::size(kFramePieceSlots); ++i)
    {
        // Each piece may have its own picture and masks; the table turns the order of the names
        // into the slot order of the graphics.
        LoadStateImage(box->GetBoxGraphics(), attributes, {kImage, SkinFileAttributes::kFramePieceParts[i]},
                       kFramePieceSlots[i]);
    }
    const int width = ReadInteger(attributes, "width", kNoSize);
    const int height = ReadInteger(attributes, "height", kNoSize);
    // Sizes below 0 other than "none" count as 0 here too.
    const Core::C2DSize size(std::max(width, 0), std::max(height, 0));
    // The flags compare the values as read: a missing width and a width of -5 both give 0, but
    // only the missing one is automatic.
    const bool result = OpenLightWidget(box, attributes, false, size, width == kNoSize, height == kNoSize, true);
    // The graphics are sized here only when both sides are fixed, as an automatic side is still 0
    // in this size.
    if (width != kNoSize && height != kNoSize)
        box->GetBoxGraphics().SetSize(size);
    return result;
}

// Makes the two image elements known to the parser's dispatch; the commands keep a pointer to this
// handler.
void CSkinUIElementsHandler::RegisterImageElements()
{
    using Open = Core::TArgReturnCommand<CSkinUIElementsHandler, bool, const Attributes&>;
    RegisterElementOpen("IMAGE", new Open(this, &CSkinUIElementsHandler::OnImageOpen));
    RegisterElementOpen("IMAGE_GROUP_BOX", new Open(this, &CSkinUIElementsHandler::OnImageGroupBoxOpen));
}
} // namespace Orvak::SkinEngine
