#pragma once

#include "Orvak/DataModel/IObjectInfo.h"
#include "Orvak/DataModel/Objects/CParamInfo.h"

namespace Orvak::Math
{
class IFunction;
}

namespace Orvak::DataModel::Objects
{
// The description of a curve: one parameter description per axis and a default curve. The
// non-const axis getters hand out the axes for editing in place; the curve's listeners hear of it.
class IConstCurveInfo : public virtual IConstObjectInfo
{
public:
    ~IConstCurveInfo() override = default;
    [[nodiscard]] virtual const IConstParamInfo& GetXInfo() const = 0;
    virtual CParamInfo& GetXInfo() = 0;
    [[nodiscard]] virtual const IConstParamInfo& GetYInfo() const = 0;
    virtual CParamInfo& GetYInfo() = 0;
    // Owned by the description; valid until the description next changes.
    [[nodiscard]] virtual const Math::IFunction& GetDefaultFunction() const = 0;
};
} // namespace Orvak::DataModel::Objects
