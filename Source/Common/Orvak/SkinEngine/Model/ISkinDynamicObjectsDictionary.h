#pragma once

#include "Orvak/Core/IEventProvider.h"
#include "Orvak/Runtime/IDynamicObjectsDictionary.h"

namespace Orvak::Core
{
class IMessageLog;
}

namespace Orvak::SkinEngine
{
// A model's store of entries by identifier, with a message log for its duplicate-identifier errors and
// the lookups made on it, and events around every insertion and removal.
class ISkinDynamicObjectsDictionary : public virtual Runtime::IDynamicObjectsDictionary
{
public:
    // What the entry events carry. The identifier stays valid for the duration of the event only.
    struct Entry
    {
        const char* id;
        Runtime::IDynamicObject* object;
    };
    using EntryEvent = Core::TIArgEventProvider<Entry&>;

    ~ISkinDynamicObjectsDictionary() override = default;
    // Not owned; null for none. Returns the previous log.
    virtual Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) = 0;
    [[nodiscard]] virtual Core::IMessageLog* GetMessageLog() const = 0;
    // After an insertion.
    virtual EntryEvent& GetEntryAddedEventProvider() = 0;
    // Before a removal, while the entry can still be found.
    virtual EntryEvent& GetEntryRemovedEventProvider() = 0;
};
} // namespace Orvak::SkinEngine
