#pragma once

#include "Orvak/Containers/ICount.h"
#include "Orvak/Core/IDisconnect.h"
#include "Orvak/Core/IEventProvider.h"

namespace Orvak::DataModel
{
// A model object made of items that are built from recorded skin content: its count is its value.
// Disconnect lets go of whatever the collection follows (the collections a for-each walks).
class IConstCollection : public virtual Containers::IConstCount, public virtual Core::IDisconnect
{
public:
    ~IConstCollection() override = default;
    // Fired with the new count before any item is created or removed.
    virtual Core::TIArgEventProvider<int>& GetCountChangingEventProvider() = 0;
    // Fired once the items match the new count.
    virtual Core::IEventProvider& GetCountChangedEventProvider() = 0;
};

// A collection whose count its users set, creating or removing items.
class ICollection : public virtual IConstCollection, public virtual Containers::ICount
{
public:
    ~ICollection() override = default;
};
} // namespace Orvak::DataModel
