/*
 * Carries a value from one parameter's range to another's through a function, either directly or
 * by way of 0..1.
 */
#include "Orvak/DataModel/Objects/ParamMapping.h"

#include "Orvak/DataModel/Objects/IParamInfo.h"
#include "Orvak/Math/FunctionsLibrary.h"
#include "Orvak/Math/IFunction.h"

namespace Orvak::DataModel::Objects
{
float MapParamValue(const Math::IFunction& function, const IConstParamInfo& source, const IConstParamInfo& target,
                    bool normalized, bool reversed, float value)
{
    if (!normalized)
    {
        // The result is not clamped. Reversed in a target range of 20 to 100, y = 30 gives 20 +
        // 100 - 30 = 90.
        const float y = function.Evaluate(value);
        return reversed ? target.GetMin() + target.GetMax() - y : y;
    }
    float y = function.Evaluate(Math::FunctionsLibrary::Normalize(value, source.GetMin(), source.GetMax()));
    if (reversed)
        y = 1.0f - y;
    if (y > 1.0f)
        y = 1.0f;
    // Negated because NaN fails every comparison.
    if (!(y >= 0.0f))
        y = 0.0f;
    return Math::FunctionsLibrary::Denormalize(y, target.GetMin(), target.GetMax());
}
} // namespace Orvak::DataModel::Objects
