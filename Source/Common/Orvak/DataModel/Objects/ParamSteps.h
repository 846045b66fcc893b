#pragma once

namespace Orvak::DataModel::Objects
{
class IConstParamInfo;

// The step of a stepped parameter nearest a value, as its controls take it: a boolean or trigger
// parameter takes its max above half its range's width and its min otherwise, an integer one the
// nearest whole number (halves away from zero); a continuous one takes the value as it is. The
// result is not held within the range: that stays the value holder's business.
[[nodiscard]] float NearestParamStep(const IConstParamInfo& info, float value);
} // namespace Orvak::DataModel::Objects
