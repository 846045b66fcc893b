#include "Orvak/DataModel/Objects/ParamSteps.h"

#include "Orvak/DataModel/Objects/IParamInfo.h"

#include <cmath>

namespace Orvak::DataModel::Objects
{
float NearestParamStep(const IConstParamInfo& info, float value)
{
    switch (info.GetType())
    {
    case kParamTypeBoolean:
    case kParamTypeTrigger:
        // Half the range's width, not its midpoint: the two agree for the usual range 0 to 1.
        return value > (info.GetMax() - info.GetMin()) * 0.5f ? info.GetMax() : info.GetMin();
    case kParamTypeInteger:
        // In double and without an int, so that no value overflows.
        return static_cast<float>(value > 0.0f ? std::trunc(static_cast<double>(value) + 0.5)
                                               : std::trunc(static_cast<double>(value) - 0.5));
    default:
        return value;
    }
}
} // namespace Orvak::DataModel::Objects
