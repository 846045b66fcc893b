// The elements handler's colour map of a surface, and the colour scales, rulers and grids that follow the
// description of a parameter.

#include "Orvak/Containers/CNamedAttributes.h"
#include "Orvak/CoreUtilities/CMemMessageLog.h"
#include "Orvak/DataModel/GUIWidgets/CGUIColorScaleViewer.h"
#include "Orvak/DataModel/GUIWidgets/CGUIGrid.h"
#include "Orvak/DataModel/GUIWidgets/CGUIRuler.h"
#include "Orvak/DataModel/GUIWidgets/CGUISurfaceColorMap.h"
#include "Orvak/DataModel/TCaptureValueWrapperImpl.h"
#include "Orvak/SkinEngine/UI/CGUISkinData.h"
#include "Orvak/SkinEngine/UI/CSkinUIElementsHandler.h"
#include "Orvak/SkinEngine/UI/SkinUIAttributeReading.h"

#include <algorithm>
#include <cmath>

namespace Orvak::DataModel
{
// Opens the elements that draw a surface's colour map, a colour scale, a ruler or a grid. Each
// handler pushes the element's style, creates its widget on the model's not-found surface or
// parameter, and then connects it by the ids in the attributes. Colours, layout and size go to the
// widget's graphics before OpenLightWidget receives the widget. Failures in reading are gathered
// in a result that is combined after that call, so the widget is still opened when an attribute
// could not be read.
template class TConstCaptureValueWrapper<GUIWidgets::CGUISurfaceColorMapDrawer, Objects::IConstParamInfo,
                                         Objects::CParamInfo, float, Core::CEventProvider>;
} // namespace Orvak::DataModel

namespace Orvak::SkinEngine
{
namespace
{
using Containers::CNamedAttributes;
using Containers::IConstNamedAttributes;
using namespace DataModel::GUIWidgets;

// Marks an absent "width" or "height" of a ruler. A skin that writes -1 gets the same treatment as
// one that writes nothing.
constexpr int kMapSizeNotGiven = -1;
// Far more samples a pixel than a map shows: the sample bitmap stays within what the graphics layer
// allocates whatever the skin asks for.
constexpr float kMaxSampleRate = 16.0f;

Graphics::CRGBColor ReadMapColor(const IConstNamedAttributes& attributes, const char* name,
                              const Graphics::CRGBColor& defaultColor)
{
    // The default is converted to the reader's colour type and the answer back again, so callers
    // deal in CRGBColor alone.
    const CNamedAttributes::SColor color = CNamedAttributes::GetColorValue(
        attributes, name, CNamedAttributes::SColor{defaultColor.red, defaultColor.green, defaultColor.blue});
    return {color.red, color.green, color.blue};
}

Graphics::CRGBColor StyleColor(uint32_t color)
{
    // Red is the lowest byte of a style colour: 0x332211 gives red 0x11, green 0x22 and blue 0x33.
    return {static_cast<uint8_t>(color & 0xFF), static_cast<uint8_t>(color >> 8 & 0xFF),
            static_cast<uint8_t>(color >> 16 & 0xFF)};
}

bool IsVerticalScale(const IConstNamedAttributes& attributes)
{
    // Any value but "vertical", or none, leaves the graphics in the direction they start with.
    return CNamedAttributes::ValueEquals(attributes, "orientation", "vertical");
}

// The extra pixels of a drawer with an "id", shown with two decimals.
template <class Drawer>
bool ExposeMapExtraPixels(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes, Drawer& drawer,
                          float (Drawer::*getX)() const, float (Drawer::*getY)() const, Core::IEventProvider& changed)
{
    const char* id = attributes.GetValue("id");
    // The id is what the values are exposed under, so without one there is nothing to do, and that
    // counts as success.
    if (id == nullptr || *id == '\0')
        return true;
    // The getters come in as member pointers because the map's drawer and the grid's graphics name
    // theirs differently. The event provider passed along is the one that reports changes of these
    // values.
    return ExposeExtraPixels(handler.GetSkinData().GetModel(), handler.GetModelFactory().GetExposure(), id, drawer,
                             getX, getY, changed, "%.2f");
}
} // namespace

bool CSkinUIElementsHandler::OnSurfaceColormap2DPlotOpen(const Attributes& attributes)
{
    PushStyleState(attributes);
    // The not-found surface gives the map something valid to refer to before the connection by id
    // is tried.
    auto* map = new CGUISurfaceColorMap(*m_skinData.GetModel().GetNotFoundSurface());
    ConnectConstSurfaceById(map->GetSurfaceViewer(), attributes);
    bool result = ReadXYZParamViewerConfigs(map->GetSurfaceViewer(), attributes, nullptr);
    CGUISurfaceColorMapDrawer& drawer = map->GetDrawer();
    // Fixed colours: the text colour plays no part in a map.
    drawer.SetLowColor(ReadMapColor(attributes, "low_color", {0, 0, 0}));
    drawer.SetHighColor(ReadMapColor(attributes, "high_color", {255, 255, 255}));
    // Smoothing is on unless the skin says "false"; an absent or different value keeps it on.
    drawer.SetAntiAlias(!CNamedAttributes::ValueEquals(attributes, "anti_alias", "false"));
    const float sampleRate = CNamedAttributes::GetFloatValue(attributes, "sample_rate", 1.0f);
    // NaN is tested first because std::clamp would let it through, every comparison with it being
    // false. Otherwise 40 becomes 16 and -2 becomes 0.
    drawer.SetSampleRate(std::isnan(sampleRate) ? 1.0f : std::clamp(sampleRate, 0.0f, kMaxSampleRate));
    const SElementSize size = ReadElementSize(*this, attributes);
    // The call stands left of the && so that the extra pixels are exposed even when the
    // configuration above failed to read.
    result = ExposeMapExtraPixels(*this, attributes, drawer, &CGUISurfaceColorMapDrawer::GetXExtraPixels,
                               &CGUISurfaceColorMapDrawer::GetYExtraPixels,
                               drawer.GetExtraPixelsChangedEventProvider()) &&
             result;
    drawer.SetSize(size.size);
    return OpenLightWidget(map, attributes, false, size.size, size.autoWidth, size.autoHeight, true) && result;
}

bool CSkinUIElementsHandler::OnColorScaleOpen(const Attributes& attributes)
{
    PushStyleState(attributes);
    // A scale needs only the description of a parameter, not its value, so it starts from the
    // not-found parameter's info.
    auto* scale = new CGUIColorScaleViewer(m_skinData.GetModel().GetNotFoundParam()->GetInfo());
    ConnectParamInfoById(scale->GetConfig(), attributes);
    const bool result = ReadParamViewerConfig(scale->GetConfig(), attributes, nullptr);
    CColorScaleGraphics& graphics = scale->GetColorScaleGraphics();
    graphics.SetLowColor(ReadMapColor(attributes, "low_color", {0, 0, 0}));
    graphics.SetHighColor(ReadMapColor(attributes, "high_color", {255, 255, 255}));
    if (IsVerticalScale(attributes))
        graphics.SetVertical(1);
    const SElementSize size = ReadElementSize(*this, attributes);
    graphics.SetSize(size.size);
    return OpenLightWidget(scale, attributes, false, size.size, size.autoWidth, size.autoHeight, true) && result;
}

bool CSkinUIElementsHandler::OnRulerOpen(const Attributes& attributes)
{
    PushStyleState(attributes);
    auto* ruler = new CGUIRuler(m_skinData.GetModel().GetNotFoundParam()->GetInfo());
    ConnectParamInfoById(ruler->GetConfig(), attributes);
    const bool result = ReadParamViewerConfig(ruler->GetConfig(), attributes, nullptr);
    CGUIRulerGraphics& graphics = ruler->GetRulerGraphics();
    (void)m_modelFactory.ReadValueTextAttributes(graphics.GetTextViewer().GetFormatter(), attributes);
    // Here the style's text colour is the default, unlike the fixed defaults of maps and scales.
    // It already includes this element's own "text_color", since the style was pushed first.
    graphics.SetTextColor(ReadMapColor(attributes, "color", StyleColor(GetCurrentTextColor())));
    // Only the margin and the alignment across the ruler's own direction are read.
    const int margin = ReadInteger(attributes, "margin", 0);
    const bool vertical = IsVerticalScale(attributes);
    if (vertical)
        graphics.SetVertical(1);
    // The margin for the ruler's direction wins over the general one: a vertical ruler with
    // "margin" 4 and "v_margin" 10 uses 10, and an "h_margin" on it is ignored.
    graphics.SetMargin(ReadInteger(attributes, vertical ? "v_margin" : "h_margin", margin));
    graphics.SetCenteredText(
        CNamedAttributes::ValueEquals(attributes, vertical ? "text_v_align" : "text_h_align", "center"));
    // The font has to be set before the height is fitted to the text, or the fit would be made for
    // another font.
    graphics.SetFont(GetCurrentFont());
    graphics.FitHeightToText();
    // The height of the labels unless "height" replaces it.
    Core::C2DSize size = graphics.GetSize();
    const int width = ReadInteger(attributes, "width", kMapSizeNotGiven);
    const int height = ReadInteger(attributes, "height", kMapSizeNotGiven);
    // Other negative sizes are raised to 0, so -5 gives an empty width while -1 means not given.
    if (width != kMapSizeNotGiven)
        size.width = std::max(width, 0);
    if (height != kMapSizeNotGiven)
        size.height = std::max(height, 0);
    graphics.SetSize(size);
    // Only the width may be automatic. The height is settled by now, from the labels or from the
    // skin.
    return OpenLightWidget(ruler, attributes, false, size, width == kMapSizeNotGiven, false, true) && result;
}

bool CSkinUIElementsHandler::OnGridOpen(const Attributes& attributes)
{
    PushStyleState(attributes);
    auto& info = m_skinData.GetModel().GetNotFoundParam()->GetInfo();
    // Both axes start from the same not-found info and are connected separately below.
    auto* grid = new CGUIGrid(info, info);
    CGridGraphics& graphics = grid->GetGridGraphics();
    // The readings of the axes do not decide the element's outcome.
    const bool hasX = attributes.GetValue("x_param_info_id") != nullptr;
    const bool hasY = attributes.GetValue("y_param_info_id") != nullptr;
    if (hasX)
    {
        // The prefix goes before the attribute names, so this axis is connected through
        // "x_param_info_id" and the other through "y_param_info_id".
        ConnectParamInfoById(grid->GetXConfig(), attributes, "x_");
        (void)ReadParamViewerConfig(grid->GetXConfig(), attributes, "x_");
    }
    else
        graphics.SetXLinesEnabled(false);
    if (hasY)
    {
        ConnectParamInfoById(grid->GetYConfig(), attributes, "y_");
        (void)ReadParamViewerConfig(grid->GetYConfig(), attributes, "y_");
    }
    else
        graphics.SetYLinesEnabled(false);
    // A grid with neither axis is only warned about; it is still sized and opened with both sets
    // of lines off.
    if (!hasX && !hasY && m_log != nullptr)
    {
        Core::CCharString message(m_parser->GetCurrentElementName());
        message.Append(", not connected to any parameter information (x or y)", true);
        m_log->Log(Core::IMessageLog::kWarning, message.GetString(), 0);
    }
    ReadGridStyle(graphics, attributes, GetCurrentTextColor());
    const SElementSize size = ReadElementSize(*this, attributes);
    // Of the readings here, only this one can make the element fail.
    const bool result = ExposeMapExtraPixels(*this, attributes, graphics, &CGridGraphics::GetMaxXExtraPixels,
                                          &CGridGraphics::GetMaxYExtraPixels, graphics.GetExtraPixelsEventProvider());
    graphics.SetSize(size.size);
    return OpenLightWidget(grid, attributes, false, size.size, size.autoWidth, size.autoHeight, true) && result;
}
} // namespace Orvak::SkinEngine
