#pragma once

#include "Orvak/Containers/TIdentityConverter.h"
#include "Orvak/Core/CCharString.h"
#include "Orvak/Core/TArgEventProvider.h"
#include "Orvak/Core/TOwnership.h"
// Complete where a holder is destroyed: deleting an incomplete object would skip its destructor.
#include "Orvak/Runtime/IDynamicObject.h"
#include "Orvak/SkinEngine/Model/ISkinDynamicObjectsDictionary.h"

#include <map>

namespace Orvak::SkinEngine
{
// The dictionary of a skin model. Identifiers are exact, case-sensitive texts (null is the empty
// one), each stored as the dictionary's own copy. The iterators walk the entries in identifier order,
// all three in the same order. Duplicate identifiers are the one failure it reports, at error level,
// to its log when it has one. No lock: a model's dictionaries live on the model's thread.
class CDynamicObjectsDictionary : public virtual ISkinDynamicObjectsDictionary
{
public:
    using CHolder = Core::TOwnership<Runtime::IDynamicObject>;
    // Identifiers in byte order, looked up by their text as given: a lookup copies nothing.
    struct SIdentifierOrder
    {
        using is_transparent = void;
        bool operator()(const Core::CCharString& a, const Core::CCharString& b) const { return a < b; }
        bool operator()(const Core::CCharString& a, const char* b) const;
        bool operator()(const char* a, const Core::CCharString& b) const;
    };
    using CTable = std::map<Core::CCharString, CHolder, SIdentifierOrder>;
    using CDicoConverter = Containers::THeldObjectConverter<Runtime::IDynamicObject>;
    using CDicoConstConverter = Containers::THeldObjectConverter<const Runtime::IDynamicObject>;

    explicit CDynamicObjectsDictionary(Core::IMessageLog* log = nullptr);
    CDynamicObjectsDictionary(const CDynamicObjectsDictionary&) = delete;
    CDynamicObjectsDictionary& operator=(const CDynamicObjectsDictionary&) = delete;
    // Clears: owned objects die with it, listeners get no notice.
    ~CDynamicObjectsDictionary() override;

    // Fires no event.
    void Clear() override;
    bool AddObject(const char* id, Runtime::IDynamicObject* object, int ownership) override;
    Runtime::IDynamicObject* DetachObject(const char* id, int* ownership) override;
    void RemoveObject(const char* id) override;
    [[nodiscard]] Runtime::IDynamicObject* FindObject(const char* id) const override;
    [[nodiscard]] Containers::IIterator<Runtime::IDynamicObject>* GetIterator() override;
    [[nodiscard]] Containers::IConstIterator<Runtime::IDynamicObject>* GetConstIterator() const override;
    [[nodiscard]] Containers::IConstValueIterator<const char*>* GetIdsIterator() const override;

    Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) override;
    [[nodiscard]] Core::IMessageLog* GetMessageLog() const override { return m_log; }
    EntryEvent& GetEntryAddedEventProvider() override { return m_entryAdded; }
    EntryEvent& GetEntryRemovedEventProvider() override { return m_entryRemoved; }

    [[nodiscard]] int GetCount() const { return static_cast<int>(m_table.size()); }

private:
    // Takes the entry out after telling the listeners and moves its holder into the caller's; false when
    // there was none.
    bool TakeOut(const char* id, CHolder& holder);

    CTable m_table;
    Core::IMessageLog* m_log;
    Core::TArgEventProvider<Entry&> m_entryAdded;
    Core::TArgEventProvider<Entry&> m_entryRemoved;
};
} // namespace Orvak::SkinEngine
