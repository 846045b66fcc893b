#pragma once

#include "Orvak/DataModel/IObjectInfo.h"

namespace Orvak::DataModel::Objects
{
// The description of a string object: name, comment and a default text.
class IConstStringInfo : public virtual IConstObjectInfo
{
public:
    ~IConstStringInfo() override = default;
    // Never null; "" when there is none.
    [[nodiscard]] virtual const char* GetDefault() const = 0;
};
} // namespace Orvak::DataModel::Objects
