#pragma once

#include "Orvak/DataModel/IObjectInfo.h"

namespace Orvak::DataModel::Objects
{
// The description of the product: its name, version and copyright, and as its comment the maker's
// web address. Every text may be null.
class IConstProductInfo : public virtual IConstObjectInfo
{
public:
    ~IConstProductInfo() override = default;
    [[nodiscard]] virtual const char* GetVersion() const = 0;
    [[nodiscard]] virtual const char* GetCopyright() const = 0;
};
} // namespace Orvak::DataModel::Objects
