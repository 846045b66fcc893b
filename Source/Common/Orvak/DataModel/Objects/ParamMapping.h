#pragma once

namespace Orvak::Math
{
class IFunction;
}

namespace Orvak::DataModel::Objects
{
class IConstParamInfo;

// The value a parameter link or connection gives its target for a source value. Plain: the function
// of the value, mirrored within the target's range when reversed. Normalized: the function of the
// value normalized in the source's range, turned to 1 - y when reversed, held within 0..1 (NaN as
// 0) and denormalized into the target's range.
[[nodiscard]] float MapParamValue(const Math::IFunction& function, const IConstParamInfo& source,
                                  const IConstParamInfo& target, bool normalized, bool reversed, float value);
} // namespace Orvak::DataModel::Objects
