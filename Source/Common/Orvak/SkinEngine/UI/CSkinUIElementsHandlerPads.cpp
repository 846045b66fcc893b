// The elements handler's pads: widgets that edit two or three parameters at once, one per axis, from the
// pointer, a dragged selection, a thumb or the mouse travel.

#include "Orvak/Containers/CNamedAttributes.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/CoreUtilities/CMemMessageLog.h"
#include "Orvak/DataModel/GUIWidgets/CGUIImageParamJoystick.h"
#include "Orvak/DataModel/GUIWidgets/CGUIParamMouseCoordinates.h"
#include "Orvak/DataModel/GUIWidgets/CGUIXYZoomSelector.h"
#include "Orvak/DataModel/GUIWidgets/CParamScratchPad.h"
#include "Orvak/DataModel/TCaptureValueWrapperImpl.h"
#include "Orvak/SkinEngine/UI/CGUISkinData.h"
#include "Orvak/SkinEngine/UI/CSkinUIElementsHandler.h"
#include "Orvak/SkinEngine/UI/SkinUIAttributeReading.h"
#include "Orvak/SkinEngine/UI/SkinUIPropertyExposure.h"
#include "Orvak/SkinEngine/UI/SkinUIStateImages.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>

namespace Orvak::DataModel
{
// Builds the skin's pad widgets from their XML attributes and registers the open handlers of the
// text, tooltip, plot and pad elements. Each pad handler starts its controls on the model's
// not-found parameter, then connects the axes whose prefixed param_id attribute is present. It
// next has ReadParamControlAttributes configure and expose the controls, connected or not, so the
// connections must come first. Size and graphics follow, and OpenLightWidget takes the finished
// widget last. Failures are gathered in a result flag without cutting the setup short.
template class TCaptureValueWrapper<GUIWidgets::CParamScratchPad, Objects::IConstParamInfo, Objects::CParamInfo, int,
                                    int, Core::CEventProvider>;
} // namespace Orvak::DataModel

namespace Orvak::SkinEngine
{
namespace
{
using Containers::CNamedAttributes;
using Containers::IConstNamedAttributes;
using namespace DataModel::GUIWidgets;

// Passed to ReadPixelRange as the fallback value. When it comes back, the scratch pad keeps the
// pixel range it already has.
constexpr int kPadSizeNotGiven = -1;
// Indexed together with the controls arrays of the joystick and the scratch pad, so the order must
// stay x, y, z. Both handlers also test for axis 2 to recognise z.
constexpr const char* kXYZPrefixes[] = {"x_", "y_", "z_"};

// Prefix and name are joined before the lookup: "x_" and "param_id" look up "x_param_id". Only a
// null result counts as absent, so an attribute that yields an empty string still counts as
// present.
bool HasAttribute(const IConstNamedAttributes& attributes, const char* prefix, const char* name)
{
    return attributes.GetValue((std::string(prefix) + name).c_str()) != nullptr;
}

bool HasParamId(const IConstNamedAttributes& attributes, const char* prefix)
{
    return HasAttribute(attributes, prefix, "param_id");
}

// A warning after the name of the element being parsed.
void LogAfterElementName(CSkinUIElementsHandler& handler, const char* text)
{
    // The message log is optional. Without one the warning is dropped and parsing goes on as
    // before.
    CoreUtilities::CMemMessageLog* log = handler.GetMessageLog();
    if (log == nullptr)
        return;
    Core::CCharString message(handler.GetParser().GetCurrentElementName());
    message.Append(text, true);
    log->Log(Core::IMessageLog::kWarning, message.GetString(), 0);
}
} // namespace


void CSkinUIElementsHandler::RegisterPlotAndPadElements()
{
    using Open = bool (CSkinUIElementsHandler::*)(const Attributes&);
    // All the handlers share one signature, so a row needs only the element's name and a member
    // pointer. A new element is added as one more row.
    struct SOpen
    {
        const char* element;
        Open open;
    };
    static const SOpen opens[] = {
        {"TEXT_EDIT_BOX", &CSkinUIElementsHandler::OnTextEditBoxOpen},
        {"PARAM_TEXT_EDIT_BOX", &CSkinUIElementsHandler::OnParamTextEditBoxOpen},
        {"TOOLTIP", &CSkinUIElementsHandler::OnTooltipOpen},
        {"PARAM_TOOLTIP", &CSkinUIElementsHandler::OnParamTooltipOpen},
        {"SURFACE_COLORMAP_2DPLOT", &CSkinUIElementsHandler::OnSurfaceColormap2DPlotOpen},
        {"COLOR_SCALE", &CSkinUIElementsHandler::OnColorScaleOpen},
        {"RULER", &CSkinUIElementsHandler::OnRulerOpen},
        {"GRID", &CSkinUIElementsHandler::OnGridOpen},
        {"XY_PARAM_PAD", &CSkinUIElementsHandler::OnXYParamPadOpen},
        {"XY_ZOOM_SELECT_PAD", &CSkinUIElementsHandler::OnXYZoomSelectPadOpen},
        {"XYZ_IMAGE_PARAM_JOYSTICK", &CSkinUIElementsHandler::OnXYZImageParamJoystickOpen},
        {"XYZ_PARAM_SCRATCH_PAD", &CSkinUIElementsHandler::OnXYZParamScratchPadOpen},
    };
    // Each row gets its own command object, which binds the row's member function to this handler.
    for (const SOpen& entry : opens)
        RegisterElementOpen(entry.element,
                            new Core::TArgReturnCommand<CSkinUIElementsHandler, bool, const Attributes&>(this, entry.open));
}

// Builds a pad with one parameter per axis. A pad with only x or only y is accepted silently, and
// the warning is logged only when neither axis names a parameter.
bool CSkinUIElementsHandler::OnXYParamPadOpen(const Attributes& attributes)
{
    PushStyleState(attributes);
    // The controls take parameter references, so an axis without a param_id still needs a valid
    // object to refer to. The not-found parameter fills that place until ConnectParamById replaces
    // it.
    auto& notFound = *m_skinData.GetModel().GetNotFoundParam();
    auto* pad = new CGUIParamMouseCoordinates(notFound, notFound);
    const bool hasX = HasParamId(attributes, "x_");
    const bool hasY = HasParamId(attributes, "y_");
    if (hasX)
        ConnectParamById(pad->GetXControl(), attributes, "x_");
    if (hasY)
        ConnectParamById(pad->GetYControl(), attributes, "y_");
    if (!hasX && !hasY)
        LogAfterElementName(*this, ", not connected to any parameter (x or y)");
    bool result = ReadParamControlAttributes(pad->GetXControl(), attributes, "x_");
    // The call stands to the left of && so that the y axis is still read when x has failed. With
    // the operands swapped, a failure on x would leave y without its mapping, its exposed value
    // and its undo capture.
    result = ReadParamControlAttributes(pad->GetYControl(), attributes, "y_") && result;
    const SElementSize size = ReadElementSize(*this, attributes);
    pad->GetGraphics().SetSize(size.size);
    return OpenLightWidget(pad, attributes, true, size.size, size.autoWidth, size.autoHeight, true) && result;
}

// Builds a pad with six controls: position, zoom and offset for x and for y. The prefixes must
// match those in DeclareZoomPadParamIds, which declares the same parameters during the pre-parse.
bool CSkinUIElementsHandler::OnXYZoomSelectPadOpen(const Attributes& attributes)
{
    PushStyleState(attributes);
    auto& notFound = *m_skinData.GetModel().GetNotFoundParam();
    auto* pad = new CGUIXYZoomSelector(notFound, notFound, notFound, notFound, notFound, notFound);
    struct SAxis
    {
        const char* prefix;
        DataModel::Controls::CParamControl& control;
    };
    // One table drives both the connecting and the reading loop, so a control cannot get its
    // parameter from one prefix and its mapping from another. Prefixes that overlap do not clash:
    // the x control's own zoom is "x_zoom", while the x zoom control's parameter is
    // "x_zoom_param_id".
    const SAxis axes[] = {
        {"x_", pad->GetXControl()},          {"y_", pad->GetYControl()},
        {"x_zoom_", pad->GetXZoomControl()}, {"y_zoom_", pad->GetYZoomControl()},
        {"x_offset_", pad->GetXOffsetControl()}, {"y_offset_", pad->GetYOffsetControl()},
    };
    for (const SAxis& axis : axes)
        if (HasParamId(attributes, axis.prefix))
            ConnectParamById(axis.control, attributes, axis.prefix);
    // The selector is white, 255, 255, 255, when the element gives no color.
    const CNamedAttributes::SColor color =
        CNamedAttributes::GetColorValue(attributes, "color", CNamedAttributes::SColor{255, 255, 255});
    pad->GetSelectorGraphics().SetColor(Graphics::CRGBColor(color.red, color.green, color.blue));
    bool result = true;
    // A second pass, after all connections: reading the attributes also describes each exposed
    // position with the value the control has at that moment.
    for (const SAxis& axis : axes)
        result = ReadParamControlAttributes(axis.control, attributes, axis.prefix) && result;
    const SElementSize size = ReadElementSize(*this, attributes);
    pad->GetGraphics().SetSize(size.size);
    return OpenLightWidget(pad, attributes, true, size.size, size.autoWidth, size.autoHeight, true) && result;
}

// Builds a three-axis joystick with a picture for each thumb state. Unlike the other pads, it
// disables the axes that have no parameter and exposes its pushed state.
bool CSkinUIElementsHandler::OnXYZImageParamJoystickOpen(const Attributes& attributes)
{
    PushStyleState(attributes);
    auto& notFound = *m_skinData.GetModel().GetNotFoundParam();
    auto* joystick = new CGUIImageParamJoystick(notFound, notFound, notFound);
    DataModel::Controls::CParamControl* controls[] = {&joystick->GetXControl(), &joystick->GetYControl(),
                                                      &joystick->GetZControl()};
    bool result = true;
    bool connected = false;
    for (int axis = 0; axis < 3; ++axis)
    {
        const char* prefix = kXYZPrefixes[axis];
        if (HasParamId(attributes, prefix))
        {
            connected = true;
            ConnectParamById(*controls[axis], attributes, prefix);
            // The enabled attribute is read only for a connected axis. The continue below then
            // skips the code that disables the axis.
            result = m_modelFactory.ReadEnabledAttribute(*controls[axis], attributes, prefix) && result;
            continue;
        }
        // Without its parameter an axis does not move, and without z no fine-edit dialog opens.
        if (axis == 2)
            joystick->SetFineEditEnabled(false);
        controls[axis]->SetEnabled(false);
    }
    if (!connected)
        LogAfterElementName(*this, ", not connected to any parameter (x, y or z)");
    // Disabled axes are read too, so their mapping properties and values can still be exposed
    // under the element's id.
    for (int axis = 0; axis < 3; ++axis)
        result = ReadParamControlAttributes(*controls[axis], attributes, kXYZPrefixes[axis]) && result;
    CImageJoystickGraphics& graphics = joystick->GetThumbGraphics();
    // A missing thumb picture leaves its slot empty.
    for (size_t i = 0; i < std::size(kStateImageSlots); ++i)
    {
        std::unique_ptr<Graphics::ISharedImage> picture;
        std::unique_ptr<Graphics::ISharedBitmap> hitBitmap;
        const bool transparent = LoadImageFromParts(
            attributes, {SkinFileAttributes::kThumbImage, SkinFileAttributes::kStateParts[i]}, picture, hitBitmap);
        if (picture == nullptr)
            continue;
        // A picture with a hit bitmap takes the alpha path even when it is not transparent,
        // because the opaque call passes no hit bitmap.
        if (transparent || hitBitmap != nullptr)
            graphics.SetThumbAlphaImage(kStateImageSlots[i], *picture, hitBitmap.get(), kStateImageAlpha);
        else
            graphics.SetThumbImage(kStateImageSlots[i], *picture, nullptr);
    }
    // The current margin is the fallback, so a skin that leaves out h_margin or v_margin keeps the
    // default of the graphics.
    graphics.SetMarginX(ReadInteger(attributes, "h_margin", graphics.GetMarginX()));
    graphics.SetMarginY(ReadInteger(attributes, "v_margin", graphics.GetMarginY()));
    const SElementSize size = ReadElementSize(*this, attributes);
    result = ExposePushedState(joystick->GetState(), attributes) && result;
    graphics.SetSize(size.size);
    return OpenLightWidget(joystick, attributes, true, size.size, size.autoWidth, size.autoHeight, true) && result;
}

// Builds a three-axis pad whose axes also have a pixel range, which a skin can set by attribute or
// drive as a property. A missing z parameter turns off fine editing, but unlike the joystick no
// axis is disabled here.
bool CSkinUIElementsHandler::OnXYZParamScratchPadOpen(const Attributes& attributes)
{
    PushStyleState(attributes);
    auto& notFound = *m_skinData.GetModel().GetNotFoundParam();
    auto* pad = new CParamScratchPad(notFound, notFound, notFound);
    DataModel::Controls::CParamControl* controls[] = {&pad->GetXControl(), &pad->GetYControl(), &pad->GetZControl()};
    bool connected = false;
    for (int axis = 0; axis < 3; ++axis)
        if (HasParamId(attributes, kXYZPrefixes[axis]))
        {
            connected = true;
            ConnectParamById(*controls[axis], attributes, kXYZPrefixes[axis]);
        }
        else if (axis == 2)
            pad->SetFineEditEnabled(false);
    if (!connected)
        LogAfterElementName(*this, ", not connected to any parameter (x, y or z)");
    bool result = true;
    for (int axis = 0; axis < 3; ++axis)
        result = ReadParamControlAttributes(*controls[axis], attributes, kXYZPrefixes[axis]) && result;

    using Wrapper = TModelPropertyWrapper<CParamScratchPad, int>;
    struct SPixelRange
    {
        const char* suffix;
        Wrapper::Getter get;
        Wrapper::Setter set;
    };
    // The suffix serves twice: as the attribute's name, and after a dot as the end of the
    // property's name. For id "pad" the first row reads "x_pixel_range" and exposes
    // "pad.x_pixel_range".
    static const SPixelRange ranges[] = {
        {"x_pixel_range", &CParamScratchPad::GetXPixelRange, &CParamScratchPad::SetXPixelRange},
        {"y_pixel_range", &CParamScratchPad::GetYPixelRange, &CParamScratchPad::SetYPixelRange},
        {"z_pixel_range", &CParamScratchPad::GetZPixelRange, &CParamScratchPad::SetZPixelRange},
    };
    const char* id = attributes.GetValue("id");
    for (const SPixelRange& range : ranges)
    {
        const int pixels = ReadPixelRange(attributes, range.suffix, kPadSizeNotGiven);
        if (pixels != kPadSizeNotGiven)
            (pad->*range.set)(pixels);
        // Without an id there is no name to expose the range under, but the attribute above has
        // already been applied.
        if (id == nullptr || *id == '\0')
            continue;
        // Kept in a local because the record below stores only the pointer to its characters,
        // which must stay valid through the expose call.
        const std::string suffix = std::string(".") + range.suffix;
        // The upper bound is 2 to the power 31, the float nearest to the largest 32-bit int,
        // 2147483647, which a float cannot hold exactly.
        const SExposedParam record{suffix.c_str(), nullptr, 1, 0.0f, 2147483648.0f, nullptr, nullptr};
        result = ExposeWritableParam<CParamScratchPad, int>(m_skinData.GetModel(), m_modelFactory.GetExposure(), id,
                                                            record, *pad, range.get, range.set) &&
                 result;
    }
    const SElementSize size = ReadElementSize(*this, attributes);
    pad->GetGraphics().SetSize(size.size);
    return OpenLightWidget(pad, attributes, true, size.size, size.autoWidth, size.autoHeight, true) && result;
}
} // namespace Orvak::SkinEngine
