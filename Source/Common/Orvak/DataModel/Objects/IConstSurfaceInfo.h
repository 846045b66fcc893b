#pragma once

#include "Orvak/DataModel/IObjectInfo.h"
#include "Orvak/DataModel/Objects/CParamInfo.h"

namespace Orvak::DataModel::Objects
{
// The description of a surface: one parameter description for each of x, y and the value z. The
// non-const axis getters hand out the axes for editing in place; the surface's listeners hear of it.
class IConstSurfaceInfo : public virtual IConstObjectInfo
{
public:
    ~IConstSurfaceInfo() override = default;
    [[nodiscard]] virtual const IConstParamInfo& GetXInfo() const = 0;
    virtual CParamInfo& GetXInfo() = 0;
    [[nodiscard]] virtual const IConstParamInfo& GetYInfo() const = 0;
    virtual CParamInfo& GetYInfo() = 0;
    [[nodiscard]] virtual const IConstParamInfo& GetZInfo() const = 0;
    virtual CParamInfo& GetZInfo() = 0;
};
} // namespace Orvak::DataModel::Objects
