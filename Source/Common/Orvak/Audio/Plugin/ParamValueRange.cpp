/*
 * Limits a value to the range of a parameter's description.
 */
#include "Orvak/Audio/Plugin/ParamValueRange.h"

#include "Orvak/DataModel/Objects/IParamInfo.h"

#include <algorithm>
#include <cmath>

namespace Orvak::Audio::Plugin
{
float ClampToParamRange(const DataModel::Objects::IConstParamInfo& info, float value)
{
    if (std::isnan(value))
        return value;
    // std::clamp needs low <= high: a range given as 10 to -10 becomes -10 to 10.
    const float low = std::min(info.GetMin(), info.GetMax());
    const float high = std::max(info.GetMin(), info.GetMax());
    return std::clamp(value, low, high);
}
} // namespace Orvak::Audio::Plugin
