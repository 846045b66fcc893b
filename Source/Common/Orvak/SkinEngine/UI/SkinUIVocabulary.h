/*
 * Holds the fixed texts of the skin language as C string constants, so that parsing code and log
 * calls share one spelling. Structural elements have a constant each, whereas widget elements form
 * one table that can be walked as a group. Being namespace-scope constants, they have internal
 * linkage: each source file that includes them gets its own, so compare the characters and not the
 * pointers.
 */
#pragma once

// The element names of the skin UI language outside the MODEL section, and the texts it logs.
namespace Orvak::SkinEngine::SkinUIVocabulary
{
// From here to kForEach the names are absent from kWidgetElements, so a walk over that table does
// not find them.
constexpr const char* kSkin = "SKIN";
constexpr const char* kLoadFont = "LOAD_FONT";
constexpr const char* kColumn = "COLUMN";
constexpr const char* kRow = "ROW";
constexpr const char* kCell = "CELL";
constexpr const char* kLayerStack = "LAYER_STACK";
constexpr const char* kTable = "TABLE";
constexpr const char* kTableRow = "TABLE_ROW";
constexpr const char* kParamTooltip = "PARAM_TOOLTIP";
// Also the ending of "PARAM_TOOLTIP", so the two are told apart only by comparing whole names.
constexpr const char* kTooltip = "TOOLTIP";
constexpr const char* kView3D = "VIEW_3D";
constexpr const char* kXYCurves3D = "XY_CURVES_3D";
constexpr const char* kColorSurface3D = "COLOR_SURFACE_3D";
// Begins like the widget element "GRID"; a prefix test would take one for the other.
constexpr const char* kGrid3D = "GRID_3D";
constexpr const char* kCollection = "COLLECTION";
constexpr const char* kForEach = "FOREACH";

// The widget elements, every one closed by popping its widget and its element state.
constexpr const char* kWidgetElements[] = {
    "IMAGE_GROUP_BOX",          "TEXT",
    "TEXT_FIELD",               "TEXT_EDIT_BOX",
    "IMAGE",                    "IMAGE_PARAM_BUTTON",
    "IMAGE_PARAM_TOGGLE_SWITCH", "INVISIBLE_PARAM_TOGGLE_SWITCH",
    "IMAGE_PARAM_SLIDER",       "IMAGE_PARAM_METER",
    "IMAGE_PARAM_LINEAR_METER", "IMAGE_PARAM_KNOB",
    "IMAGE_PARAM_MENU_BUTTON",  "INVISIBLE_PARAM_MENU_BUTTON",
    "XYZ_PARAM_SCRATCH_PAD",    "XYZ_IMAGE_PARAM_JOYSTICK",
    "XY_PARAM_PAD",             "XY_ZOOM_SELECT_PAD",
    "PARAM_TEXT",               "PARAM_TEXT_EDIT_BOX",
    "INVISIBLE_PARAM_BUTTON",   "PARAM_TEXT_CONTROL",
    "RULER",                    "COLOR_SCALE",
    "GRID",                     "CURVE_GRAPH",
    "XY_CURVES_GRAPH",          "CURVE_GRID",
    "CURVE_XSCALE",             "CURVE_YSCALE",
    "SURFACE_COLORMAP_2DPLOT",  "IMAGE_ACTION_BUTTON",
    "INVISIBLE_ACTION_BUTTON",
};

constexpr const char* kTrue = "true";
constexpr const char* kRefreshPriority = "refresh_priority";
constexpr const char* kNormal = "normal";
constexpr const char* kHigh = "high";
constexpr const char* kModelThread = "model_thread";

// The messages hold no placeholders and can be logged as they stand.
constexpr const char* kPreParsingTheModel = "Pre-Parsing the model...";
constexpr const char* kParsingTheSkin = "Parsing the skin...";
constexpr const char* kBuildingWidgets = "Building widgets...";
constexpr const char* kParsingFailed = "Fatal error: skin parsing failed";
} // namespace Orvak::SkinEngine::SkinUIVocabulary
