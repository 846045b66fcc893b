// The elements handler's knobs, sliders and meters: parameters shown by film strips or by a bar and its
// thumb, the knob and the slider also moved by the user.

#include "Orvak/Containers/CNamedAttributes.h"
#include "Orvak/DataModel/GUIWidgets/CGUIImageParamKnob.h"
#include "Orvak/DataModel/GUIWidgets/CGUIImageParamLinearMeter.h"
#include "Orvak/DataModel/GUIWidgets/CGUIImageParamMeter.h"
#include "Orvak/DataModel/GUIWidgets/CSkinLinearParamSlider.h"
#include "Orvak/SkinEngine/UI/CGUISkinData.h"
#include "Orvak/SkinEngine/UI/CSkinUIElementsHandler.h"
#include "Orvak/SkinEngine/UI/SkinUIAttributeReading.h"
#include "Orvak/SkinEngine/UI/SkinUIStateImages.h"

#include <algorithm>
#include <iterator>

namespace Orvak::SkinEngine
{
namespace
{
using Containers::CNamedAttributes;
using namespace DataModel::GUIWidgets;

// Far more frames than any strip holds; a count past it only makes frames of no height.
constexpr int kMaxImagesCount = 1 << 16;
constexpr int kNoPixelRange = -1;
constexpr int kComputedSize = -1;

bool IsHorizontal(const Containers::IConstNamedAttributes& attributes, const char* name)
{
    return CNamedAttributes::ValueEquals(attributes, name, "horizontal");
}

using SkinFileAttributes::kImage;
using SkinFileAttributes::kStateParts;
using SkinFileAttributes::kThumbImage;

// The bar widgets have no pushed images; the meters only normal and disabled ones.
constexpr int kSliderStates = 4;
constexpr int kMeterStates = 2;

// The size a bar widget is given: the bar and its thumb at both ends, unless "width" or "height"
// replace a side. A side below 0 other than -1 becomes 0.
template <class Graphics>
void SizeLinearGraphics(CSkinUIElementsHandler& handler, Graphics& graphics,
                        const Containers::IConstNamedAttributes& attributes)
{
    graphics.GetBar().AdjustSizeToImages();
    graphics.GetThumb().AdjustSizeToImages();
    graphics.SetSize(graphics.GetFullSize());
    const int width = handler.ReadInteger(attributes, "width", kComputedSize);
    const int height = handler.ReadInteger(attributes, "height", kComputedSize);
    if (width == kComputedSize && height == kComputedSize)
        return;
    const Core::C2DSize current = graphics.GetSize();
    graphics.SetSize({width == kComputedSize ? current.width : std::max(width, 0),
                      height == kComputedSize ? current.height : std::max(height, 0)});
}

// Margins are lengths of the bar's pictures: none is below 0.
void ReadBarMargins(CSkinUIElementsHandler& handler, CMultiBitmapLinearDrawer& bar,
                    const Containers::IConstNamedAttributes& attributes)
{
    bar.SetMarginBefore(std::max(handler.ReadInteger(attributes, "margin_before", 0), 0));
    bar.SetMarginAfter(std::max(handler.ReadInteger(attributes, "margin_after", 0), 0));
}
} // namespace

void CSkinUIElementsHandler::ReadImagesCount(CFilmStripParamGraphics& graphics, const Attributes& attributes)
{
    // Frame sizes divide by the count: a count below 1 shows the whole strip as one frame and leaves
    // the positions as they are.
    const int count = CNamedAttributes::GetIntValue(attributes, "images_count", 2);
    graphics.SetKeepSteps(count < 1);
    graphics.SetImagesCount(std::clamp(count, 1, kMaxImagesCount));
    graphics.SetKeepSteps(false);
}

void PutStateImage(CFilmStripParamGraphics& target, int slot, const Graphics::ISharedImage& image,
                   const Graphics::ISharedBitmap* hitBitmap, bool transparent)
{
    // As for the buttons: a strip's plain form takes no hit mask, so an opaque strip with a mouse mask
    // is drawn blended at full opacity.
    if (transparent || hitBitmap != nullptr)
        target.SetStateAlphaImage(slot, image, hitBitmap, kStateImageAlpha);
    else
        target.SetStateImage(slot, image);
}

// A missing picture leaves its slot empty and is no failure. The normal state's empty suffix names the
// base attribute itself.
void CSkinUIElementsHandler::LoadFilmStripImages(CFilmStripParamGraphics& graphics, const Attributes& attributes,
                                                 int states)
{
    states = std::min(states, static_cast<int>(std::size(kStateParts)));
    for (int i = 0; i < states; ++i)
        (void)LoadStateImage(graphics, attributes, {kImage, kStateParts[i]}, kStateImageSlots[i]);
}

void CSkinUIElementsHandler::LoadBarImages(CMultiBitmapLinearDrawer& bar, Graphics::CImageCatalog& thumb,
                                           const Attributes& attributes, int states)
{
    states = std::min(states, static_cast<int>(std::size(kStateParts)));
    for (int i = 0; i < states; ++i)
        (void)LoadStateImage(bar.GetBackgroundImages(), attributes, {kImage, kStateParts[i]}, kStateImageSlots[i]);
    for (int i = 0; i < states; ++i)
    {
        (void)LoadStateImage(bar.GetSelectedImages(), attributes,
                             {kImage, SkinFileAttributes::kSelectedPart, kStateParts[i]}, kStateImageSlots[i]);
    }
    for (int i = 0; i < states; ++i)
        (void)LoadStateImage(thumb, attributes, {kThumbImage, kStateParts[i]}, kStateImageSlots[i]);
}

bool CSkinUIElementsHandler::OnImageParamKnobOpen(const Attributes& attributes)
{
    PushStyleState(attributes);
    auto* knob = new CGUIImageParamKnob(*m_skinData.GetModel().GetNotFoundParam());
    ConnectParamById(knob->GetControl(), attributes);
    CParamKnobGraphics& graphics = knob->GetKnobGraphics();
    ReadImagesCount(graphics, attributes);
    bool result = ReadParamControlAttributes(knob->GetControl(), attributes, nullptr);
    const int pixelRange = ReadPixelRange(attributes, "pixel_range", kNoPixelRange);
    if (pixelRange != kNoPixelRange)
        knob->SetPixelRange(pixelRange);
    knob->SetHorizontal(IsHorizontal(attributes, "orientation"));
    if (IsHorizontal(attributes, "image_orientation"))
        graphics.SetImageOrientation(0);
    LoadFilmStripImages(graphics, attributes, PushableWidget::kStateCount);
    graphics.UpdateSize();
    result = ExposePushedState(knob->GetState(), attributes) && result;
    return OpenLightWidget(knob, attributes, true, graphics.GetSize(), false, false, true) && result;
}

bool CSkinUIElementsHandler::OnImageParamSliderOpen(const Attributes& attributes)
{
    PushStyleState(attributes);
    auto* slider = new CSkinLinearParamSlider(*m_skinData.GetModel().GetNotFoundParam());
    ConnectParamById(slider->GetControl(), attributes);
    // -1 included: the parameter's own positions once it connects.
    slider->GetControl().SetStepsCount(CNamedAttributes::GetIntValue(attributes, "positions_count", -1));
    slider->SetHorizontal(IsHorizontal(attributes, "orientation"));
    const bool result = ReadParamControlAttributes(slider->GetControl(), attributes, nullptr);
    CSkinParamLinearSliderGraphics& graphics = slider->GetSliderGraphics();
    ReadBarMargins(*this, graphics.GetBar(), attributes);
    graphics.SetBarCenter({ReadInteger(attributes, "h_center", -1),
                           ReadInteger(attributes, "v_center", -1)});
    graphics.SetThumbCenter({ReadInteger(attributes, "thumb_h_center", -1),
                             ReadInteger(attributes, "thumb_v_center", -1)});
    LoadBarImages(graphics.GetBar(), graphics.GetThumb().GetCatalog(), attributes, kSliderStates);
    SizeLinearGraphics(*this, graphics, attributes);
    const int pixelRange = ReadPixelRange(attributes, "pixel_range", kNoPixelRange);
    if (pixelRange != kNoPixelRange)
        slider->SetPixelRange(pixelRange);
    return OpenLightWidget(slider, attributes, true, graphics.GetSize(), false, false, true) && result;
}

bool CSkinUIElementsHandler::OnImageParamMeterOpen(const Attributes& attributes)
{
    PushStyleState(attributes);
    auto* meter = new CGUIImageParamMeter(*m_skinData.GetModel().GetNotFoundParam());
    ConnectConstParamById(meter->GetViewer(), attributes);
    CGUIImageParamMeterGraphics& graphics = meter->GetMeterGraphics();
    ReadImagesCount(graphics, attributes);
    if (IsHorizontal(attributes, "image_orientation"))
        graphics.SetImageOrientation(0);
    const bool result = ReadParamViewerAttributes(meter->GetViewer(), attributes);
    LoadFilmStripImages(graphics, attributes, kMeterStates);
    graphics.UpdateSize();
    return OpenLightWidget(meter, attributes, false, graphics.GetSize(), false, false, true) && result;
}

bool CSkinUIElementsHandler::OnImageParamLinearMeterOpen(const Attributes& attributes)
{
    PushStyleState(attributes);
    auto* meter = new CGUIImageParamLinearMeter(*m_skinData.GetModel().GetNotFoundParam());
    ConnectConstParamById(meter->GetViewer(), attributes);
    CGUIImageParamLinearMeterGraphics& graphics = meter->GetMeterGraphics();
    graphics.GetBar().SetHorizontal(IsHorizontal(attributes, "orientation"));
    const bool result = ReadParamViewerAttributes(meter->GetViewer(), attributes);
    ReadBarMargins(*this, graphics.GetBar(), attributes);
    LoadBarImages(graphics.GetBar(), graphics.GetThumb().GetCatalog(), attributes, kMeterStates);
    SizeLinearGraphics(*this, graphics, attributes);
    return OpenLightWidget(meter, attributes, false, graphics.GetSize(), false, false, true) && result;
}
} // namespace Orvak::SkinEngine
