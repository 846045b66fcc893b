#pragma once

// The names of the kinds of model objects, as they appear in the wrong-type messages of the typed
// lookups ("<id>: Unknown <kind> identifier (wrong object type).").
namespace Orvak::SkinEngine::ModelObjectKinds
{
constexpr const char* kParameterInfo = "parameter info";
constexpr const char* kParameter = "parameter";
constexpr const char* kCurve = "curve";
constexpr const char* kSurface = "surface";
constexpr const char* kString = "string";
constexpr const char* kCollection = "collection";
constexpr const char* kConstParameter = "read only parameter";
constexpr const char* kConstCurve = "read only curve";
constexpr const char* kConstSurface = "read only surface";
constexpr const char* kConstString = "read only string";
constexpr const char* kConstCollection = "read only collection";
constexpr const char* kAction = "action";
} // namespace Orvak::SkinEngine::ModelObjectKinds
