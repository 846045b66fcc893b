/*
 * Gives one spelling to each word of the language, so that code reading a model and code reporting
 * on it can share constants instead of repeating literals. Elements are upper case and attributes
 * lower case, so the same word can serve as both, as PARAM and the start of param_id do. The
 * values are plain character pointers: compare the text, not the address, since equal text from a
 * file lives elsewhere in memory. Changing a value changes which files are understood, while
 * renaming a constant does not.
 */
#pragma once

// The element names, attribute names and keyword values of the MODEL language.
namespace Orvak::SkinEngine::ModelVocabulary
{
// Elements
constexpr const char* kModel = "MODEL";
// Many element names begin with another one: PARAM opens PARAM_LINK, and CURVE opens CURVE_LINK.
// Only a comparison of the whole name tells them apart.
constexpr const char* kParamLink = "PARAM_LINK";
constexpr const char* kParamToStringLink = "PARAM_TO_STRING_LINK";
constexpr const char* kParamMultiLink = "PARAM_MULTI_LINK";
constexpr const char* kParamConnection = "PARAM_CONNECTION";
constexpr const char* kCurveLink = "CURVE_LINK";
constexpr const char* kCurveMultiLink = "CURVE_MULTI_LINK";
constexpr const char* kStringLink = "STRING_LINK";
constexpr const char* kStringMultiLink = "STRING_MULTI_LINK";
constexpr const char* kParamAnimatedLink = "PARAM_ANIMATED_LINK";
constexpr const char* kParam = "PARAM";
constexpr const char* kCurve = "CURVE";
constexpr const char* kString = "STRING";
constexpr const char* kFunctionInvokeAction = "FUNCTION_INVOKE_ACTION";
constexpr const char* kParamAnimator = "PARAM_ANIMATOR";
constexpr const char* kCurveFromParamOverTime = "CURVE_FROM_PARAM_OVER_TIME";
constexpr const char* kCurveValueParam = "CURVE_VALUE_PARAM";
constexpr const char* kSurfaceFromCurveOverTime = "SURFACE_FROM_CURVE_OVER_TIME";
constexpr const char* kSurfaceValueParam = "SURFACE_VALUE_PARAM";
constexpr const char* kFormulaParam = "FORMULA_PARAM";
constexpr const char* kFormulaCurve = "FORMULA_CURVE";
constexpr const char* kFormulaSurface = "FORMULA_SURFACE";
constexpr const char* kPersistentParams = "PERSISTENT_PARAMS";
constexpr const char* kPersistentObjects = "PERSISTENT_OBJECTS";
constexpr const char* kExposedObjects = "EXPOSED_OBJECTS";
constexpr const char* kCollection = "COLLECTION";
constexpr const char* kForEach = "FOREACH";

// Attributes
constexpr const char* kItemName = "item_name";
// "id" is also the start of "id1" and "id2" and the end of "param_id", so a match on part of a
// name would confuse them.
constexpr const char* kId = "id";
constexpr const char* kCollectionId = "collection_id";
constexpr const char* kFormula = "formula";
// Plural, like "param_ids"; the singular "param_id" is a separate attribute.
constexpr const char* kObjectIds = "object_ids";
constexpr const char* kParamIds = "param_ids";
constexpr const char* kCurveId = "curve_id";
constexpr const char* kXParamId = "x_param_id";
constexpr const char* kSurfaceId = "surface_id";
constexpr const char* kYParamId = "y_param_id";
constexpr const char* kParamId = "param_id";
constexpr const char* kPersistent = "persistent";
constexpr const char* kExposed = "exposed";
constexpr const char* kEnabled = "enabled";
// Distinct from the suffix "_refresh_time" below, which has no "_ms": an object "gain" gives
// "gain_refresh_time", not "gain_refresh_time_ms".
constexpr const char* kRefreshTimeMs = "refresh_time_ms";
constexpr const char* kReverse = "reverse";
constexpr const char* kName = "name";
constexpr const char* kComment = "comment";
constexpr const char* kType = "type";
// The bare "max", "min" and "default" carry no dot, unlike the suffixes ".max", ".min" and
// ".default" that identify a parameter's limit objects.
constexpr const char* kMax = "max";
constexpr const char* kMin = "min";
constexpr const char* kDefault = "default";
constexpr const char* kUnit = "unit";
constexpr const char* kEnumValues = "enum_values";
constexpr const char* kCount = "count";
constexpr const char* kDurationMs = "duration_ms";
constexpr const char* kPaused = "paused";
constexpr const char* kXVariable = "x_variable";
constexpr const char* kYVariable = "y_variable";
constexpr const char* kVariable = "variable";
constexpr const char* kResponseCurve = "response_curve";
constexpr const char* kMode = "mode";
constexpr const char* kConstraint = "constraint";
constexpr const char* kNormalized = "normalized";
constexpr const char* kTriggerMin = "trigger_min";
constexpr const char* kTriggerMax = "trigger_max";
constexpr const char* kTriggerCondition = "trigger_condition";
constexpr const char* kSeparator = "separator";
constexpr const char* kValueFormat = "value_format";
constexpr const char* kContent = "content";
constexpr const char* kValueSuffix = "value_suffix";
constexpr const char* kSignificantDigits = "significant_digits";
constexpr const char* kId1 = "id1";
constexpr const char* kId2 = "id2";
constexpr const char* kFrom = "from";
constexpr const char* kTo = "to";
constexpr const char* kMuxFunction = "mux_function";
constexpr const char* kFunction = "function";
constexpr const char* kArgUrl = "arg_url";
constexpr const char* kOnValueChangedScript = "on_value_changed_script";
// Separate words from "min" and "max"; neither is built from those constants, so a change to one
// spelling leaves the other as it was.
constexpr const char* kMinCount = "min_count";
constexpr const char* kMaxCount = "max_count";
// The per-object refresh period on the MODEL element: the object's id followed by this.
constexpr const char* kRefreshTimeSuffix = "_refresh_time";

// Keyword values
constexpr const char* kTrue = "true";
// Lower case, as are the other keywords here except "OpenUrl", whose capitals are part of the
// value.
constexpr const char* kFalse = "false";
constexpr const char* kDiff = "diff";
constexpr const char* kModify = "modify";
constexpr const char* kEnumeration = "enumeration";
constexpr const char* kOpenUrl = "OpenUrl";
// The model's own parameter telling whether the model is enabled.
constexpr const char* kAlive = "alive";
// The default item name of collections, and the default variables of formulas.
constexpr const char* kDefaultItemName = "item_id";
// The bare letter, not the axis prefix "x_" below.
constexpr const char* kDefaultXVariable = "x";
constexpr const char* kDefaultYVariable = "y";
// Axis prefixes of curve and surface descriptions.
constexpr const char* kXPrefix = "x_";
// The underscore belongs to the prefix, so it goes straight in front of a name: "y_" and "min"
// give "y_min".
constexpr const char* kYPrefix = "y_";
constexpr const char* kZPrefix = "z_";

// Why a formula object is refused, the same in the pre-parse and in the full pass.
constexpr const char* kInvalidParamFormula = "Cannot create param, invalid formula.";
// Differs from its neighbours only in the noun, so a reader of the log can tell which sort of
// formula object was refused.
constexpr const char* kInvalidCurveFormula = "Cannot create curve, invalid formula.";
constexpr const char* kInvalidSurfaceFormula = "Cannot create surface, invalid formula.";
} // namespace Orvak::SkinEngine::ModelVocabulary
