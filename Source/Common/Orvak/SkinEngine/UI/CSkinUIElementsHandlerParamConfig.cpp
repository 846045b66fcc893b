// The elements handler's parameter mappings: the attributes with which every element that shows or edits
// a parameter maps its values to positions, and the properties of mappings, controls, meters and pushable
// widgets that skins may ask for by the element's id.

#include "Orvak/Containers/CNamedAttributes.h"
#include "Orvak/Core/CCharString.h"
#include "Orvak/DataModel/Controls/CParamViewer.h"
#include "Orvak/DataModel/Controls/ICurveViewer.h"
#include "Orvak/DataModel/Controls/ISurfaceViewer.h"
#include "Orvak/DataModel/GUIWidgets/CPushableWidgetState.h"
#include "Orvak/SkinEngine/Model/ModelKeywords.h"
#include "Orvak/SkinEngine/UI/CGUISkinData.h"
#include "Orvak/SkinEngine/UI/CSkinUIElementsHandler.h"
#include "Orvak/SkinEngine/UI/SkinUIPropertyExposure.h"
#include "Orvak/SkinEngine/UI/SkinUIPropertyInstances.h"

namespace Orvak::DataModel
{
// Reads the value mapping of parameter viewers and controls from prefixed attributes, and exposes
// the properties skins ask for. ReadParamViewerConfig is the base: the surface and curve readers
// call it once per axis with a longer prefix, and the viewer and control readers add the exposed
// value. Attributes are applied before anything is exposed, so the model first sees the configured
// state. Exposure hangs on the element's id and on the names gathered in the model factory's
// exposure. A property nobody asked for is no failure.
ORVAK_SKIN_UI_PROPERTY_WRAPPERS(Controls::IParamViewerConfig, int)
ORVAK_SKIN_UI_PROPERTY_WRAPPERS(Controls::IParamViewerConfig, float)
ORVAK_SKIN_UI_PROPERTY_WRAPPERS(Controls::ICurveViewer, bool)
ORVAK_SKIN_UI_PROPERTY_WRAPPERS(Controls::CParamControl, float)
ORVAK_SKIN_UI_PROPERTY_WRAPPERS(GUIWidgets::CPushableWidgetState, bool)
template class TConstCaptureValueWrapper<Controls::IParamViewer, Objects::IConstParamInfo, Objects::CParamInfo, float,
                                         Core::CEventProvider>;
} // namespace Orvak::DataModel

namespace Orvak::SkinEngine
{
namespace
{
using Containers::CNamedAttributes;
using DataModel::Controls::CParamControl;
using DataModel::Controls::IParamViewer;
using DataModel::Controls::IParamViewerConfig;
using DataModel::GUIWidgets::CPushableWidgetState;

constexpr int kBooleanType = 0;
constexpr int kIntegerType = 1;
constexpr int kContinuousType = 2;
// Stands for an absent positions_count, so writing -1 in a skin has the same effect as leaving the
// attribute out.
constexpr int kNoStepsCount = -1;
// Upper end of the range described for an exposed zoom when the element gives no max_zoom.
constexpr float kDefaultMaxZoom = 10.0f;
constexpr int kDefaultFineRatio = 10;

// The prefix, possibly null, followed by the name.
Core::CCharString MappingName(const char* prefix, const char* name)
{
    // A null prefix becomes an empty string, so the same readers serve elements with a single
    // parameter: null and "zoom" give "zoom", while "x_" and "zoom" give "x_zoom".
    Core::CCharString text(prefix != nullptr ? prefix : "");
    text.Append(name, true);
    return text;
}

// What follows the id in the name of a mapping's property: ".", the prefix and the name.
Core::CCharString MappingSuffix(const char* prefix, const char* name)
{
    // With prefix "x_" and name "zoom" the result is ".x_zoom", which for an element with id "pad"
    // names the property "pad.x_zoom".
    Core::CCharString text(".");
    text.Append(MappingName(prefix, name).GetString(), true);
    return text;
}

// An empty id is treated like a missing one, so callers need only a null test and no property gets
// a name that starts with the dot.
const char* MappingElementId(const Containers::IConstNamedAttributes& attributes)
{
    const char* id = attributes.GetValue("id");
    return id != nullptr && *id != '\0' ? id : nullptr;
}

using CControlValueWrapper = TModelPropertyWrapper<CParamControl, float>;
using CViewerValueWrapper = TConstModelPropertyWrapper<IParamViewer, float>;
using CPushedWrapper = TModelPropertyWrapper<CPushableWidgetState, bool>;
using CConstParamWrapper = ISkinModel::TConstWrapper<float, ISkinModel::ParamInfo>;
} // namespace

// Applies one mapping's attributes to the config, then exposes its positions count, zoom and
// offset when the element has an id. The prefix selects the axis, and null means the attributes
// have no prefix.
bool CSkinUIElementsHandler::ReadParamViewerConfig(IParamViewerConfig& config, const Attributes& attributes,
                                                   const char* prefix)
{
    // The temporary name lives until the end of the full expression, so its GetString pointer is
    // valid for the lookup. Storing that pointer for a later statement would leave it dangling.
    const int steps =
        CNamedAttributes::GetIntValue(attributes, MappingName(prefix, "positions_count").GetString(), kNoStepsCount);
    if (steps != kNoStepsCount)
        config.SetStepsCount(steps);
    // From here on the settings are written even when the attribute is absent, so the config ends
    // up with the defaults given here and not with what it held before. Only the steps count is
    // left alone.
    config.SetResponseCurve(ReadResponseCurve(attributes, MappingName(prefix, "response_curve").GetString()));
    bool result = m_modelFactory.ReadReverseAttribute(config, attributes, prefix);
    config.SetZoom(CNamedAttributes::GetFloatValue(attributes, MappingName(prefix, "zoom").GetString(), 1.0f));
    config.SetZoomOffset(CNamedAttributes::GetFloatValue(attributes, MappingName(prefix, "offset").GetString(), 0.0f));
    // The two flags default in opposite ways. Zooming of positions stays on unless the attribute
    // says "false", while the log scale below stays off unless the attribute says "log".
    config.SetZoomPositions(
        !CNamedAttributes::ValueEquals(attributes, MappingName(prefix, "zoom_positions").GetString(), "false"));
    config.SetLogScale(CNamedAttributes::ValueEquals(attributes, MappingName(prefix, "scale").GetString(), "log"));

    // An element without an id is fully configured by now and merely has no names under which to
    // expose its properties.
    const char* id = MappingElementId(attributes);
    if (id == nullptr)
        return result;
    ISkinModel& model = m_skinData.GetModel();
    const ISkinModelExposure& exposure = m_modelFactory.GetExposure();
    // The positions count is described over 0 to 1 whatever the count: what the model shows of it is
    // its value, and links that want the range of a count read it from the parameter they drive.
    const Core::CCharString stepsSuffix = MappingSuffix(prefix, "positions_count");
    // The record holds a pointer into stepsSuffix, which is why the suffix is a named local and
    // not a temporary. The zoom and offset records below depend on their suffixes in the same way.
    const SExposedParam stepsRecord{stepsSuffix.GetString(), nullptr, kIntegerType, 0.0f, 1.0f, nullptr, nullptr};
    result = ExposeWritableParam<IParamViewerConfig, int>(model, exposure, id, stepsRecord, config,
                                                          &IParamViewerConfig::GetStepsCount,
                                                          &IParamViewerConfig::SetStepsCount) &&
             result;

    // Read only to describe the exposed zoom, whose range runs from 1 to this value, or from 1 to
    // 10 when the attribute is absent.
    const float maxZoom =
        CNamedAttributes::GetFloatValue(attributes, MappingName(prefix, "max_zoom").GetString(), kDefaultMaxZoom);
    const Core::CCharString zoomSuffix = MappingSuffix(prefix, "zoom");
    const SExposedParam zoomRecord{zoomSuffix.GetString(), nullptr, kContinuousType, 1.0f, maxZoom, nullptr, nullptr};
    // Zoom and offset pass their change events along, so the model can follow changes that did not
    // come through the property. The positions count above passes none.
    result = ExposeWritableParam<IParamViewerConfig, float>(model, exposure, id, zoomRecord, config,
                                                            &IParamViewerConfig::GetZoom, &IParamViewerConfig::SetZoom,
                                                            &config.GetZoomChangedEventProvider()) &&
             result;

    const Core::CCharString offsetSuffix = MappingSuffix(prefix, "offset");
    const SExposedParam offsetRecord{offsetSuffix.GetString(), nullptr, kContinuousType, 0.0f, 1.0f, nullptr, nullptr};
    result = ExposeWritableParam<IParamViewerConfig, float>(
                 model, exposure, id, offsetRecord, config, &IParamViewerConfig::GetZoomOffset,
                 &IParamViewerConfig::SetZoomOffset, &config.GetZoomOffsetChangedEventProvider()) &&
             result;
    return result;
}

// Puts the axis after the caller's prefix: "a_" gives "a_x_zoom" for the x zoom, and a null prefix
// gives "x_zoom". All three axes are read even when an earlier one fails.
bool CSkinUIElementsHandler::ReadXYZParamViewerConfigs(DataModel::Controls::ISurfaceViewer& viewer,
                                                       const Attributes& attributes, const char* prefix)
{
    bool result = ReadParamViewerConfig(viewer.GetXConfig(), attributes, MappingName(prefix, "x_").GetString());
    result = ReadParamViewerConfig(viewer.GetYConfig(), attributes, MappingName(prefix, "y_").GetString()) && result;
    return ReadParamViewerConfig(viewer.GetZConfig(), attributes, MappingName(prefix, "z_").GetString()) && result;
}

// Reads the x and y mappings like the surface version, then the orientation. The display flag is
// true for vertical, and any other value or a missing attribute means horizontal.
bool CSkinUIElementsHandler::ReadCurveViewerConfig(DataModel::Controls::ICurveViewer& viewer,
                                                   const Attributes& attributes, const char* prefix)
{
    using DataModel::Controls::ICurveViewer;
    bool result = ReadParamViewerConfig(viewer.GetXConfig(), attributes, MappingName(prefix, "x_").GetString());
    result = ReadParamViewerConfig(viewer.GetYConfig(), attributes, MappingName(prefix, "y_").GetString()) && result;
    // One orientation for the whole viewer, whatever the prefix of its axes.
    viewer.SetDisplayFlag(CNamedAttributes::ValueEquals(attributes, "orientation", "vertical"));
    const char* id = MappingElementId(attributes);
    if (id == nullptr)
        return result;
    // The exposed name carries the prefix although the attribute does not: with prefix "a_" the
    // property is ".a_orientation", while the skin still writes "orientation".
    const Core::CCharString suffix = MappingSuffix(prefix, "orientation");
    // The two labels follow the flag's values: 0, false, is "horizontal" and 1, true, is
    // "vertical".
    const SExposedParam record{suffix.GetString(), nullptr, kBooleanType, 0.0f, 1.0f, "horizontal;vertical", nullptr};
    return ExposeWritableParam<ICurveViewer, bool>(m_skinData.GetModel(), m_modelFactory.GetExposure(), id, record,
                                                   viewer, &ICurveViewer::GetDisplayFlag,
                                                   &ICurveViewer::SetDisplayFlag) &&
           result;
}

// For elements that only show a parameter: the mapping without a prefix, plus the position as a
// read-only value.
bool CSkinUIElementsHandler::ReadParamViewerAttributes(IParamViewer& viewer, const Attributes& attributes)
{
    bool result = ReadParamViewerConfig(viewer, attributes, nullptr);
    Core::CCharString name;
    // Also fills in the full property name, which the description and AddParam below use. A mask
    // of 0 means there is nothing to expose, so no wrapper is created.
    const int mask = GetExposureMask(m_modelFactory.GetExposure(), MappingElementId(attributes), ".value", name);
    if (mask == 0)
        return result;
    auto* wrapper = new CViewerValueWrapper(&viewer, &IParamViewer::GetPosition,
                                            &viewer.GetPositionChangedEventProvider(),
                                            &viewer.GetCaptureEventProvider(), &viewer.GetReleaseEventProvider());
    const SExposedParam record{".value", nullptr, kContinuousType, 0.0f, 1.0f, nullptr, nullptr};
    // The info is set before AddParam, so the model receives a parameter that already has its
    // name, range and current position.
    wrapper->GetOwnedInfo().SetInfo(DescribeExposedParam(record, name.GetString(), viewer.GetPosition()));
    return m_skinData.GetModel().AddParam(name.GetString(), static_cast<CConstParamWrapper*>(wrapper), mask, true) &&
           result;
}

// For elements that edit a parameter: the mapping, the fine ratio, the exposed value and the undo
// capture. Pads call it once per axis, with that axis's prefix.
bool CSkinUIElementsHandler::ReadParamControlAttributes(CParamControl& control, const Attributes& attributes,
                                                        const char* prefix)
{
    bool result = ReadParamViewerConfig(control, attributes, prefix);
    // Without the attribute the ratio is set to 10, whatever the control held before.
    control.SetFineRatio(CNamedAttributes::GetIntValue(attributes, MappingName(prefix, "fine_ratio").GetString(),
                                                       kDefaultFineRatio));
    result = ExposeParamControlValue(control, attributes, prefix) && result;
    // Every gesture on the control counts for the skin's undo steps, named or not.
    m_skinData.AddCapture(&control);
    return result;
}

// Exposes the control's position for reading and writing. The name carries the axis, so the x axis
// of a pad with id "pad" is "pad.x_value", and a control without a prefix is "pad.value".
bool CSkinUIElementsHandler::ExposeParamControlValue(CParamControl& control, const Attributes& attributes,
                                                     const char* prefix)
{
    Core::CCharString name;
    const int mask = GetExposureMask(m_modelFactory.GetExposure(), MappingElementId(attributes),
                                     MappingSuffix(prefix, "value").GetString(), name);
    // A value that is not asked for counts as success, because the caller combines this result
    // with its own.
    if (mask == 0)
        return true;
    // Capture and Release are bound along with the setter, so a gesture made through the property
    // can be bracketed on the control just like one made with the mouse.
    auto* wrapper = new CControlValueWrapper(&control, &CParamControl::GetPosition, &CParamControl::SetPosition,
                                             &CParamControl::Capture, &CParamControl::Release,
                                             &control.GetPositionChangedEventProvider(),
                                             &control.GetCaptureEventProvider(), &control.GetReleaseEventProvider());
    // Described as an integer over 0 to 1, as skins have always seen it; the position itself still passes
    // as a float both ways.
    const SExposedParam record{"", nullptr, kIntegerType, 0.0f, 1.0f, nullptr, nullptr};
    wrapper->GetOwnedInfo().SetInfo(DescribeExposedParam(record, name.GetString(), control.GetPosition()));
    return m_skinData.GetModel().AddParam(name.GetString(), wrapper, mask, true);
}

// Exposes whether a pushable widget is held down, under the element's id and ".pushed". The
// joystick calls it once its axes and pictures are set up.
bool CSkinUIElementsHandler::ExposePushedState(CPushableWidgetState& state, const Attributes& attributes)
{
    Core::CCharString name;
    const int mask = GetExposureMask(m_modelFactory.GetExposure(), MappingElementId(attributes), ".pushed", name);
    if (mask == 0)
        return true;
    // The null arguments stand for the capture and release calls and their events: a pushed flag
    // has no gestures, only a value that changes.
    auto* wrapper = new CPushedWrapper(&state, &CPushableWidgetState::IsPushed, &CPushableWidgetState::SetPushed,
                                       nullptr, nullptr, &state.GetValueChangedEventProvider(), nullptr, nullptr);
    // The default is the state shown (0 to 4), not the flag; the model reads the flag.
    const SExposedParam record{".pushed", "Pushed", kBooleanType, 0.0f, 2.0f, "up;down", nullptr};
    wrapper->GetOwnedInfo().SetInfo(
        DescribeExposedParam(record, name.GetString(), static_cast<float>(state.GetValue())));
    // The cast passes the wrapper as a const parameter, so it is added in the same way as a
    // viewer's position and not like a control's value.
    return m_skinData.GetModel().AddParam(name.GetString(), static_cast<CConstParamWrapper*>(wrapper), mask, true);
}
} // namespace Orvak::SkinEngine
