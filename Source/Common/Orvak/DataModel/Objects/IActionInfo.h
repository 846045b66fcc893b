#pragma once

#include "Orvak/DataModel/IObjectInfo.h"

namespace Orvak::DataModel::Objects
{
// The picture of an action. The data model only holds it and hands it back, so it asks nothing of
// it but a virtual destructor; the drawing side, which builds on the data model, gives its drawable
// pictures this face and reaches their drawing interface by a cast.
class IActionIcon
{
public:
    virtual ~IActionIcon() = default;
};

// The description of an action: name, comment and an optional icon.
class IConstActionInfo : public virtual IConstObjectInfo
{
public:
    ~IConstActionInfo() override = default;
    // May be null.
    [[nodiscard]] virtual const IActionIcon* GetGraphics() const = 0;
};

class IActionInfo : public virtual IConstActionInfo, public virtual IObjectInfo
{
public:
    ~IActionInfo() override = default;
    // With owned 1 the description deletes the icon once replaced or destroyed; any other value
    // lends it, and it must then outlive the description. Notifies nothing.
    virtual void SetGraphics(const IActionIcon* icon, int owned) = 0;
};
} // namespace Orvak::DataModel::Objects
