// The elements handler's curve graphs: a curve drawn as a line or bars, two curves plotted against each
// other, a grid on a curve's graduations, and the labels of a curve's x or y axis. Each opens on the
// model's placeholder curve until its binding connects the skin's.

#include "Orvak/Containers/CNamedAttributes.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/DataModel/GUIWidgets/CGUICurveGridViewer.h"
#include "Orvak/DataModel/GUIWidgets/CGUICurveViewer.h"
#include "Orvak/DataModel/GUIWidgets/CGUIXCurveRuler.h"
#include "Orvak/DataModel/GUIWidgets/CGUIYCurveRuler.h"
#include "Orvak/DataModel/GUIWidgets/CXYCurvesViewer.h"
#include "Orvak/DataModel/GUIWidgets/DrawingLimits.h"
#include "Orvak/GUI/LightWidgets/CLightWidget.h"
#include "Orvak/SkinEngine/UI/CGUISkinData.h"
#include "Orvak/SkinEngine/UI/CSkinUIElementsHandler.h"
#include "Orvak/SkinEngine/UI/SkinUIAttributeReading.h"
#include "Orvak/SkinEngine/UI/SkinUIPropertyExposure.h"
#include "Orvak/SkinEngine/UI/SkinUIPropertyInstances.h"

#include <algorithm>
#include <cmath>

namespace Orvak::DataModel
{
// Opens the skin elements that show curves: graphs, two curves against each other, grids and axis
// scales. Every handler pushes the style state, builds its viewer on the not-found curve, connects
// it and reads its viewer settings, then sets up the drawer and opens the widget through
// OpenCurveGraphWidget. Colours and fonts default to the handler's current text style, so the push
// has to come first. Graphs and grids with an "id" also expose some of the drawer's values to the
// model as parameters; the scales expose none. The wrappers instantiated first serve drawer values
// of type bool, int and float.
ORVAK_SKIN_UI_PROPERTY_WRAPPERS(GUIWidgets::CCurveGraphics, bool)
ORVAK_SKIN_UI_PROPERTY_WRAPPERS(GUIWidgets::CXYCurvesGraphics, bool)
ORVAK_SKIN_UI_PROPERTY_WRAPPERS(GUIWidgets::CXYCurvesGraphics, int)
template class TConstCaptureValueWrapper<GUIWidgets::CCurveGraphics, Objects::IConstParamInfo, Objects::CParamInfo,
                                         float, Core::CEventProvider>;
// An explicit instantiation: the wrapper's members for this drawer and float values are compiled
// in this translation unit.
template class TConstCaptureValueWrapper<GUIWidgets::CXYCurvesGraphics, Objects::IConstParamInfo, Objects::CParamInfo,
                                         float, Core::CEventProvider>;
// The grid needs only the float form, since OnCurveGridOpen exposes its extra pixels and no switch
// or count.
template class TConstCaptureValueWrapper<GUIWidgets::CGridGraphics, Objects::IConstParamInfo, Objects::CParamInfo,
                                         float, Core::CEventProvider>;
} // namespace Orvak::DataModel

namespace Orvak::SkinEngine
{
namespace
{
using Containers::CNamedAttributes;
using Containers::IConstNamedAttributes;
using namespace DataModel::GUIWidgets;

// Passed as the default for "width" and "height", and compared again later to tell a missing side
// from a given one.
constexpr int kGraphSizeNotGiven = -1;
// The type code that the exposed records below carry for a bool value; the next one is for an int.
constexpr int kGraphBooleanType = 0;
constexpr int kGraphIntegerType = 1;
// 2 to the power 31: more extra pixels than any zoom gives.
constexpr float kMaxExtraPixels = 2147483648.0f;
// Used when "sample_rate" is absent and also when it reads as not a number.
constexpr float kDefaultSampleRate = 1.0f;
constexpr int kDefaultPositionsCount = 1024;

// Treats an empty "id" like a missing one, so callers decide on exposing parameters with a single
// null test. The pointer comes straight from the attributes and is not to be freed.
const char* GraphElementId(const IConstNamedAttributes& attributes)
{
    const char* id = attributes.GetValue("id");
    return id != nullptr && *id != '\0' ? id : nullptr;
}

// Splits a packed colour whose red is in the lowest byte: 0x00336699 gives red 0x99, green 0x66
// and blue 0x33. The top byte is ignored.
CNamedAttributes::SColor Unpacked(uint32_t color)
{
    CNamedAttributes::SColor result;
    result.red = static_cast<uint8_t>(color & 0xFF);
    // The shift binds tighter than the &, so the byte is moved down before it is masked.
    result.green = static_cast<uint8_t>(color >> 8 & 0xFF);
    result.blue = static_cast<uint8_t>(color >> 16 & 0xFF);
    return result;
}

// Turns the attribute reader's colour into the drawing type. Callers pass the current text colour
// as the fallback, which lets a graph follow the surrounding text style.
Graphics::CRGBColor ReadColor(const IConstNamedAttributes& attributes, const char* name,
                              const CNamedAttributes::SColor& fallback)
{
    const CNamedAttributes::SColor color = CNamedAttributes::GetColorValue(attributes, name, fallback);
    return {color.red, color.green, color.blue};
}

// Smoothing is on by default; only "false" turns it off.
bool IsAntiAliased(const IConstNamedAttributes& attributes)
{
    return !CNamedAttributes::ValueEquals(attributes, "anti_alias", "false");
}

// "width" and "height" as given, -1 where not.
struct SGraphSize
{
    // Keeps negative values as read; OpenCurveGraphWidget raises them to 0.
    int width;
    int height;
};

// Leaves the sides unclamped so that the caller can still recognise -1 as not given.
SGraphSize ReadGraphSize(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes)
{
    return {handler.ReadInteger(attributes, "width", kGraphSizeNotGiven),
            handler.ReadInteger(attributes, "height", kGraphSizeNotGiven)};
}

// Works for any drawer that has IsAntiAlias and SetAntiAlias, and is shared by the single-curve
// and the two-curve graphs.
template <class Drawer>
bool ExposeAntiAlias(ISkinModel& model, const ISkinModelExposure& exposure, const char* id, Drawer& drawer)
{
    // The parameter is a switch running from 0 to 1 with the texts "Off;On". The name begins with
    // a dot because it is used together with the element's id.
    const SExposedParam record{".anti_alias", nullptr, kGraphBooleanType, 0.0f, 1.0f, "Off;On", nullptr};
    return ExposeWritableParam<Drawer, bool>(model, exposure, id, record, drawer, &Drawer::IsAntiAlias,
                                             &Drawer::SetAntiAlias);
}
// The drawer takes the given size, 0 where none is given, and the layout is told which were.
bool OpenCurveGraphWidget(CSkinUIElementsHandler& handler, GUI::CLightWidget* widget,
                          const IConstNamedAttributes& attributes)
{
    // Read once and used twice: clamped for the size, and as given for the automatic flags.
    const SGraphSize given = ReadGraphSize(handler, attributes);
    const Core::C2DSize size(std::max(given.width, 0), std::max(given.height, 0));
    // The drawer is sized before the widget is opened, with the same size that the opening
    // receives.
    widget->GetGraphics().SetSize(size);
    // With "width" 200 and no "height", the size is {200, 0} and only the height is left to the
    // layout. A height of -5 gives 0 too, but as a given size.
    return handler.OpenLightWidget(widget, attributes, false, size, given.width == kGraphSizeNotGiven,
                                   given.height == kGraphSizeNotGiven, true);
}

// The scales differ only in their ruler and in the names of their margin and alignment.
template <class Ruler>
bool OpenCurveScale(CSkinUIElementsHandler& handler, Ruler* ruler, const IConstNamedAttributes& attributes,
                    const char* margin, const char* alignment)
{
    // Connected before the viewer settings are read, as in the other curve handlers.
    handler.ConnectConstCurveById(ruler->GetCurveViewer(), attributes);
    const bool result = handler.ReadCurveViewerConfig(ruler->GetCurveViewer(), attributes, nullptr);
    // A reference into the ruler, so the settings below change the ruler's own drawer.
    CGUIRulerGraphics& drawer = ruler->GetRulerGraphics();
    (void)handler.GetModelFactory().ReadValueTextAttributes(drawer.GetTextViewer().GetFormatter(), attributes);
    // Colour and font come from the current style, so both callers push the style state before
    // calling this.
    drawer.SetTextColor(ReadColor(attributes, "color", Unpacked(handler.GetCurrentTextColor())));
    drawer.SetMargin(handler.ReadInteger(attributes, margin, 0));
    // Only "center" centres the text; any other value, or none, leaves it uncentred.
    drawer.SetCenteredText(CNamedAttributes::ValueEquals(attributes, alignment, "center"));
    drawer.SetFont(handler.GetCurrentFont());
    // A failure to read the value text attributes is dropped above; only the viewer settings and
    // the opening decide the result.
    return OpenCurveGraphWidget(handler, ruler, attributes) && result;
}
} // namespace

// Binds the five curve elements to this handler. The commands hold its pointer, so they must not
// be run after it is gone.
void CSkinUIElementsHandler::RegisterCurveGraphElements()
{
    using Open = Core::TArgReturnCommand<CSkinUIElementsHandler, bool, const Attributes&>;
    RegisterElementOpen("CURVE_GRAPH", new Open(this, &CSkinUIElementsHandler::OnCurveGraphOpen));
    RegisterElementOpen("XY_CURVES_GRAPH", new Open(this, &CSkinUIElementsHandler::OnXYCurvesGraphOpen));
    RegisterElementOpen("CURVE_GRID", new Open(this, &CSkinUIElementsHandler::OnCurveGridOpen));
    RegisterElementOpen("CURVE_XSCALE", new Open(this, &CSkinUIElementsHandler::OnCurveXScaleOpen));
    RegisterElementOpen("CURVE_YSCALE", new Open(this, &CSkinUIElementsHandler::OnCurveYScaleOpen));
}

// Opens one curve as a line or as bars. The drawer is fully set before its values are exposed, so
// the exposed parameters start from what the skin asked for.
bool CSkinUIElementsHandler::OnCurveGraphOpen(const Attributes& attributes)
{
    PushStyleState(attributes);
    auto* graph = new CGUICurveViewer(*m_skinData.GetModel().GetNotFoundCurve());
    ConnectConstCurveById(graph->GetCurveViewer(), attributes);
    bool result = ReadCurveViewerConfig(graph->GetCurveViewer(), attributes, nullptr);
    CCurveGraphics& drawer = graph->GetCurveGraphics();
    // The packed text colour is the default for the curve's own colour.
    const CNamedAttributes::SColor text = Unpacked(GetCurrentTextColor());
    drawer.SetColor(ReadColor(attributes, "color", text));
    drawer.SetPenStyle(ReadPenStyle(attributes, "pen_style"));
    // 1 draws bars and 0 a line; anything other than "bargraph" gives the line.
    drawer.SetBarGraph(CNamedAttributes::ValueEquals(attributes, "graph_style", "bargraph") ? 1 : 0);
    drawer.SetAntiAlias(IsAntiAliased(attributes));
    // Samples per pixel: past the drawing's own limit a skin only asks for work that shows nothing more.
    const float rate = CNamedAttributes::GetFloatValue(attributes, "sample_rate", kDefaultSampleRate);
    // The test for not a number is needed because std::min would return such a rate unchanged: its
    // comparison is false. An infinite rate is cut to the limit, while a rate below the limit
    // passes as it is.
    drawer.SetSampleRate(std::isnan(rate) ? kDefaultSampleRate
                                          : std::min(rate, static_cast<float>(kMaxSamplesPerPixel)));
    // Without an id there is no name to expose the values under, so the graph is opened with its
    // fixed settings only.
    if (const char* id = GraphElementId(attributes))
    {
        ISkinModel& model = m_skinData.GetModel();
        const ISkinModelExposure& exposure = m_modelFactory.GetExposure();
        // The extra pixels have getters and an event provider but no setter, so they are there to
        // be read and followed, unlike the writable smoothing switch below.
        result = ExposeExtraPixels(model, exposure, id, drawer, &CCurveGraphics::GetMaxXExtraPixels,
                                   &CCurveGraphics::GetMaxYExtraPixels, drawer.GetExtraPixelsEventProvider(), nullptr) &&
                 result;
        result = ExposeAntiAlias(model, exposure, id, drawer) && result;
    }
    // The opening runs even if an earlier step failed, so the graph still appears and the failure
    // is only reported.
    return OpenCurveGraphWidget(*this, graph, attributes) && result;
}

// Plots one curve against another. Both viewers go through the same steps as a single curve, kept
// apart by attribute prefixes.
bool CSkinUIElementsHandler::OnXYCurvesGraphOpen(const Attributes& attributes)
{
    PushStyleState(attributes);
    ISkinModel& model = m_skinData.GetModel();
    // Both axes start on the same not-found curve, so an axis that is not connected still has
    // something to read.
    auto* graph = new CXYCurvesViewer(*model.GetNotFoundCurve(), *model.GetNotFoundCurve());
    // The binding uses the prefixes "x_" and "y_", while the viewer settings below use "x_curve."
    // and "y_curve.".
    ConnectConstCurveById(graph->GetXCurveViewer(), attributes, "x_");
    ConnectConstCurveById(graph->GetYCurveViewer(), attributes, "y_");
    bool result = ReadCurveViewerConfig(graph->GetXCurveViewer(), attributes, "x_curve.");
    result = ReadCurveViewerConfig(graph->GetYCurveViewer(), attributes, "y_curve.") && result;
    CXYCurvesGraphics& drawer = graph->GetXYCurvesGraphics();
    drawer.SetColor(ReadColor(attributes, "color", Unpacked(GetCurrentTextColor())));
    drawer.SetPenStyle(ReadPenStyle(attributes, "pen_style"));
    // 1 joins the positions as a curve and 0 leaves dots, in the order of the texts "Dots;Curve"
    // exposed below. Dots are the default.
    drawer.SetGraphStyle(CNamedAttributes::ValueEquals(attributes, "graph_style", "curve") ? 1 : 0);
    drawer.SetAntiAlias(IsAntiAliased(attributes));
    // Positions past the drawing's limit are never read; fewer than 2 draw nothing, as asked.
    drawer.SetPositionsCount(std::min(
        CNamedAttributes::GetIntValue(attributes, "positions_count", kDefaultPositionsCount),
        CXYCurvesGraphics::kMaxPositionsCount));
    // Four groups of values are exposed for an id; each call stands left of the && so that one
    // failure does not skip the rest.
    if (const char* id = GraphElementId(attributes))
    {
        const ISkinModelExposure& exposure = m_modelFactory.GetExposure();
        result = ExposeExtraPixels(model, exposure, id, drawer, &CXYCurvesGraphics::GetXExtraPixels,
                                   &CXYCurvesGraphics::GetYExtraPixels, drawer.GetExtraPixelsChangedEventProvider(),
                                   nullptr) &&
                 result;
        result = ExposeAntiAlias(model, exposure, id, drawer) && result;
        // Carries the integer type code although it has only two values, because the drawer's
        // getter and setter work with int.
        const SExposedParam styleRecord{".graph_style", nullptr, kGraphIntegerType, 0.0f, 1.0f, "Dots;Curve", nullptr};
        result = ExposeWritableParam<CXYCurvesGraphics, int>(model, exposure, id, styleRecord, drawer,
                                                             &CXYCurvesGraphics::GetGraphStyle,
                                                             &CXYCurvesGraphics::SetGraphStyle) &&
                 result;
        // The range starts at 0, as a count too small to draw anything is accepted. There are no
        // value texts, so the count is shown as a number.
        const SExposedParam countRecord{".positions_count", nullptr, kGraphIntegerType, 0.0f, kMaxExtraPixels, nullptr,
                                        nullptr};
        result = ExposeWritableParam<CXYCurvesGraphics, int>(model, exposure, id, countRecord, drawer,
                                                             &CXYCurvesGraphics::GetPositionsCount,
                                                             &CXYCurvesGraphics::SetPositionsCount) &&
                 result;
    }
    return OpenCurveGraphWidget(*this, graph, attributes) && result;
}

// Opens a grid that follows a curve's graduations, which is why it is bound to a curve and reads
// viewer settings like a graph.
bool CSkinUIElementsHandler::OnCurveGridOpen(const Attributes& attributes)
{
    PushStyleState(attributes);
    auto* grid = new CGUICurveGridViewer(*m_skinData.GetModel().GetNotFoundCurve());
    ConnectConstCurveById(grid->GetCurveViewer(), attributes);
    bool result = ReadCurveViewerConfig(grid->GetCurveViewer(), attributes, nullptr);
    CGridGraphics& drawer = grid->GetGridGraphics();
    // Takes the packed text colour directly, unlike the graphs, which unpack it first.
    ReadGridStyle(drawer, attributes, GetCurrentTextColor());
    // The grid exposes only its extra pixels; its style stays as the attributes set it.
    if (const char* id = GraphElementId(attributes))
        result = ExposeExtraPixels(m_skinData.GetModel(), m_modelFactory.GetExposure(), id, drawer,
                                   &CGridGraphics::GetMaxXExtraPixels, &CGridGraphics::GetMaxYExtraPixels,
                                   drawer.GetExtraPixelsEventProvider(), nullptr) &&
                 result;
    return OpenCurveGraphWidget(*this, grid, attributes) && result;
}

// Only the ruler type and the attribute names are chosen here. For the x axis the text is offset
// by "h_margin" and centred through "text_h_align".
bool CSkinUIElementsHandler::OnCurveXScaleOpen(const Attributes& attributes)
{
    // Has to come before OpenCurveScale, which reads the current text colour and font.
    PushStyleState(attributes);
    return OpenCurveScale(*this, new CGUIXCurveRuler(*m_skinData.GetModel().GetNotFoundCurve()), attributes, "h_margin",
                          "text_h_align");
}

// The y axis counterpart: the margin and alignment are vertical, and the remaining attributes are
// the same as for the x scale.
bool CSkinUIElementsHandler::OnCurveYScaleOpen(const Attributes& attributes)
{
    PushStyleState(attributes);
    return OpenCurveScale(*this, new CGUIYCurveRuler(*m_skinData.GetModel().GetNotFoundCurve()), attributes, "v_margin",
                          "text_v_align");
}
} // namespace Orvak::SkinEngine
