#pragma once

namespace Orvak::Containers
{
class IConstNamedAttributes;
}

namespace Orvak::SkinEngine
{
// Keyword attributes of model and skin elements, compared whole and case-sensitively.

// "boolean" 0, "integer" and "enumeration" 1, anything else or nothing 2 (continuous).
[[nodiscard]] int ReadParamType(const Containers::IConstNamedAttributes& attributes, const char* name);

// The response-curve code of links, connections and viewers: "log3" 0, "log2" 1, "log1" 2,
// "square_root" 4, "log" 5, "exp" 7, "square" 8, "exp1" 10, "exp2" 11, "exp3" 12; anything else, "linear"
// included, or nothing 6 (linear).
[[nodiscard]] int ReadResponseCurve(const Containers::IConstNamedAttributes& attributes, const char* name);
} // namespace Orvak::SkinEngine
