// The elements handler's pre-parse: every element that binds to model objects declares the identifiers
// it names, so that the model and the plug-in create exactly the objects the skin will look for.

#include "Orvak/Containers/CNamedAttributes.h"
#include "Orvak/Core/CCharString.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/SkinEngine/Model/ISkinModelExposure.h"
#include "Orvak/SkinEngine/UI/CSkinUIElementsHandler.h"
#include "Orvak/SkinEngine/UI/SkinUIVocabulary.h"

#include <initializer_list>

namespace Orvak::SkinEngine
{
namespace
{
using Declare = bool (CSkinUIElementsHandler::*)(const Containers::IConstNamedAttributes&);

// Tells the model factory, before the skin is built, which identifiers its elements refer to. A
// table maps each element to a declaring method. RegisterPreParseElements binds the rows to the
// parser as start handlers, after the factory's own. When such an element starts, its method
// passes attribute names, with axis prefixes where needed, to the factory. VIEW_3D-style
// transforms instead add property names built from the element's id. Attributes read by an open
// handler must be declared here under the same names.
struct SDeclaration
{
    const char* element;
    Declare declare;
};

// In the order they are registered.
const SDeclaration kDeclarations[] = {
    {"TEXT", &CSkinUIElementsHandler::DeclareStringId},
    {"TEXT_FIELD", &CSkinUIElementsHandler::DeclareStringId},
    {"TEXT_EDIT_BOX", &CSkinUIElementsHandler::DeclareStringId},
    {"TOOLTIP", &CSkinUIElementsHandler::DeclareStringId},
    {"IMAGE_PARAM_BUTTON", &CSkinUIElementsHandler::DeclareParamId},
    {"IMAGE_PARAM_TOGGLE_SWITCH", &CSkinUIElementsHandler::DeclareParamId},
    {"INVISIBLE_PARAM_TOGGLE_SWITCH", &CSkinUIElementsHandler::DeclareParamId},
    {"IMAGE_PARAM_SLIDER", &CSkinUIElementsHandler::DeclareParamId},
    {"IMAGE_PARAM_METER", &CSkinUIElementsHandler::DeclareParamId},
    {"IMAGE_PARAM_LINEAR_METER", &CSkinUIElementsHandler::DeclareParamId},
    {"IMAGE_PARAM_KNOB", &CSkinUIElementsHandler::DeclareParamId},
    {"IMAGE_PARAM_MENU_BUTTON", &CSkinUIElementsHandler::DeclareParamId},
    {"INVISIBLE_PARAM_MENU_BUTTON", &CSkinUIElementsHandler::DeclareParamId},
    {"PARAM_TEXT", &CSkinUIElementsHandler::DeclareParamId},
    {"PARAM_TEXT_EDIT_BOX", &CSkinUIElementsHandler::DeclareParamId},
    {"INVISIBLE_PARAM_BUTTON", &CSkinUIElementsHandler::DeclareParamId},
    {"PARAM_TEXT_CONTROL", &CSkinUIElementsHandler::DeclareParamId},
    {"PARAM_TOOLTIP", &CSkinUIElementsHandler::DeclareParamId},
    {"XYZ_PARAM_SCRATCH_PAD", &CSkinUIElementsHandler::DeclareXYZParamIds},
    {"XYZ_IMAGE_PARAM_JOYSTICK", &CSkinUIElementsHandler::DeclareXYZParamIds},
    {"XY_PARAM_PAD", &CSkinUIElementsHandler::DeclareXYZParamIds},
    {"XY_ZOOM_SELECT_PAD", &CSkinUIElementsHandler::DeclareZoomPadParamIds},
    {"COLOR_SCALE", &CSkinUIElementsHandler::DeclareParamInfoId},
    {"RULER", &CSkinUIElementsHandler::DeclareParamInfoId},
    {"GRID", &CSkinUIElementsHandler::DeclareXYZParamInfoIds},
    {"GRID_3D", &CSkinUIElementsHandler::DeclareXYZParamInfoIds},
    {"CURVE_GRAPH", &CSkinUIElementsHandler::DeclareCurveId},
    {"XY_CURVES_GRAPH", &CSkinUIElementsHandler::DeclareXYCurveIds},
    {"CURVE_GRID", &CSkinUIElementsHandler::DeclareCurveId},
    {"CURVE_XSCALE", &CSkinUIElementsHandler::DeclareCurveId},
    {"CURVE_YSCALE", &CSkinUIElementsHandler::DeclareCurveId},
    {"SURFACE_COLORMAP_2DPLOT", &CSkinUIElementsHandler::DeclareSurfaceId},
    {"COLOR_SURFACE_3D", &CSkinUIElementsHandler::DeclareSurfaceId},
    {"IMAGE_ACTION_BUTTON", &CSkinUIElementsHandler::DeclareActionId},
    {"INVISIBLE_ACTION_BUTTON", &CSkinUIElementsHandler::DeclareActionId},
    {"XY_CURVES_3D", &CSkinUIElementsHandler::DeclareXYCurveIds},
    {SkinUIVocabulary::kView3D, &CSkinUIElementsHandler::DeclareView3DTransform},
};

// Each prefix in turn in front of the base name.
void DeclarePrefixed(CSkinModelFactory& factory, const Containers::IConstNamedAttributes& attributes,
                     std::initializer_list<const char*> prefixes, const char* name)
{
    // The factory is given the name of the attribute, not its value: prefixes "x_" and "y_" with
    // "curve_id" declare what is written in "x_curve_id" and "y_curve_id".
    for (const char* prefix : prefixes)
    {
        Core::CCharString full(prefix);
        full.Append(name, false);
        factory.DeclareObjectAttribute(attributes, full.GetString());
    }
}
} // namespace

// Registers what the pre-parse needs on the parser: first the factory's own handlers, then one
// start handler for each row of the table.
void CSkinUIElementsHandler::RegisterPreParseElements()
{
    m_modelFactory.RegisterPreParseHandlers();
    // Every row gets a new command bound to this handler. An element that gains a bindable
    // attribute needs a row here, or its identifier is not declared by this table.
    for (const SDeclaration& entry : kDeclarations)
        m_parser->RegisterElementStartHandler(
            entry.element, new Core::TArgReturnCommand<CSkinUIElementsHandler, bool, const Attributes&>(
                               this, entry.declare));
}

// Like the other declaring methods it returns true whatever the element contains, so declaring
// identifiers does not itself report a parse failure.
bool CSkinUIElementsHandler::DeclareStringId(const Attributes& attributes)
{
    m_modelFactory.DeclareObjectAttribute(attributes, "string_id");
    return true;
}

bool CSkinUIElementsHandler::DeclareParamId(const Attributes& attributes)
{
    m_modelFactory.DeclareObjectAttribute(attributes, "param_id");
    return true;
}

// Serves the three-axis pads and also XY_PARAM_PAD, whose open handler connects only x and y. The
// prefixes are the ones in the pads' kXYZPrefixes.
bool CSkinUIElementsHandler::DeclareXYZParamIds(const Attributes& attributes)
{
    DeclarePrefixed(m_modelFactory, attributes, {"x_", "y_", "z_"}, "param_id");
    return true;
}

// Keep these six prefixes in step with the axes table of OnXYZoomSelectPadOpen. A prefix added
// only there would connect a control to a parameter that was never declared here.
bool CSkinUIElementsHandler::DeclareZoomPadParamIds(const Attributes& attributes)
{
    DeclarePrefixed(m_modelFactory, attributes, {"x_", "y_", "x_zoom_", "y_zoom_", "x_offset_", "y_offset_"},
                    "param_id");
    return true;
}

// For elements that name their parameter in "param_info_id" instead of "param_id", such as the
// ruler and the color scale.
bool CSkinUIElementsHandler::DeclareParamInfoId(const Attributes& attributes)
{
    m_modelFactory.DeclareObjectAttribute(attributes, "param_info_id");
    return true;
}

// Grids can name a separate parameter info for each axis, so "x_param_info_id", "y_param_info_id"
// and "z_param_info_id" are declared in turn.
bool CSkinUIElementsHandler::DeclareXYZParamInfoIds(const Attributes& attributes)
{
    DeclarePrefixed(m_modelFactory, attributes, {"x_", "y_", "z_"}, "param_info_id");
    return true;
}

bool CSkinUIElementsHandler::DeclareCurveId(const Attributes& attributes)
{
    m_modelFactory.DeclareObjectAttribute(attributes, "curve_id");
    return true;
}

bool CSkinUIElementsHandler::DeclareSurfaceId(const Attributes& attributes)
{
    m_modelFactory.DeclareObjectAttribute(attributes, "surface_id");
    return true;
}

// A button may name its action in either attribute, so both are declared.
bool CSkinUIElementsHandler::DeclareActionId(const Attributes& attributes)
{
    m_modelFactory.DeclareObjectAttribute(attributes, "action_id");
    m_modelFactory.DeclareObjectAttribute(attributes, "action");
    return true;
}

// Shared by the flat and the 3D curve graphs, which name one curve identifier for x and one for y.
bool CSkinUIElementsHandler::DeclareXYCurveIds(const Attributes& attributes)
{
    DeclarePrefixed(m_modelFactory, attributes, {"x_", "y_"}, "curve_id");
    return true;
}

// A persistent viewpoint is saved with the skin's state: its six parameters must exist.
bool CSkinUIElementsHandler::DeclareView3DTransform(const Attributes& attributes)
{
    // The names are built from the id, so a view without one has nothing to declare. The viewpoint
    // must also be marked persistent with exactly "true"; a missing attribute declares nothing.
    const char* id = attributes.GetValue("id");
    if (id == nullptr || *id == '\0' ||
        !Containers::CNamedAttributes::ValueEquals(attributes, "persistent_viewpoint", "true"))
        return true;
    // Three translations and three rotations. A view with id "cam" adds "cam.transform.tx" through
    // "cam.transform.rz".
    for (const char* suffix : {".transform.tx", ".transform.ty", ".transform.tz", ".transform.rx", ".transform.ry",
                               ".transform.rz"})
    {
        Core::CCharString name(id);
        name.Append(suffix, false);
        // Added straight to the exposure because these are finished property names, not attributes
        // whose values the factory could look up.
        m_modelFactory.GetExposure().AddName(name.GetString());
    }
    return true;
}
} // namespace Orvak::SkinEngine
