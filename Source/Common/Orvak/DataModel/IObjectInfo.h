#pragma once

#include "Orvak/Core/IEventProvider.h"

namespace Orvak::DataModel
{
// The description every model object carries: a display name and a comment. Interfaces that add
// further fields inherit this one virtually, so that an object has a single name and comment
// however many descriptions it implements.
class IConstObjectInfo
{
public:
    // Parameter, curve, surface and product descriptions may answer null for their texts; object
    // descriptions (strings, actions, audio channels) answer "".
    [[nodiscard]] virtual const char* GetName() const = 0;
    [[nodiscard]] virtual const char* GetComment() const = 0;
    // Fired after any field of the description changed.
    virtual Core::IEventProvider& GetInfoChangedEventProvider() = 0;
    virtual ~IConstObjectInfo() = default;
};

class IObjectInfo : public virtual IConstObjectInfo
{
public:
    ~IObjectInfo() override = default;
    virtual void SetName(const char* name) = 0;
    virtual void SetComment(const char* comment) = 0;
};
} // namespace Orvak::DataModel
