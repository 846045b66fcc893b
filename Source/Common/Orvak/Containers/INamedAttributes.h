#pragma once

#include "Orvak/Containers/IConstNamedAttributes.h"

namespace Orvak::Containers
{
class INamedAttributes : public virtual IConstNamedAttributes
{
public:
    ~INamedAttributes() override = default;
    // Sets the value of a name, adding the entry when the name is new. A null name does nothing; a
    // null value is the empty text.
    virtual void SetValue(const char* name, const char* value) = 0;
    // Removes the entry of that name, if any.
    virtual void RemoveValue(const char* name) = 0;
    virtual void Clear() = 0;
};
} // namespace Orvak::Containers
