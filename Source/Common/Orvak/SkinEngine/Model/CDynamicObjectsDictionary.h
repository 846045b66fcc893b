#pragma once

#include "Orvak/Core/IMessageLog.h"
#include "Orvak/Core/TArgEventProvider.h"
// Complete where an entry is deleted: deleting an incomplete object would skip its destructor.
#include "Orvak/Runtime/IDynamicObject.h"
#include "Orvak/SkinEngine/Model/ISkinDynamicObjectsDictionary.h"

#include <map>
#include <memory>

namespace Orvak::SkinEngine
{
// The dictionary of a skin model. Identifiers are exact, case-sensitive texts (null is the empty
// one), each stored as the dictionary's own copy. The iterators walk the entries in identifier order,
// all three in the same order. Duplicate identifiers are the one failure it reports, at error level,
// to its log when it has one. No lock: a model's dictionaries live on the model's thread.
//
// What it writes to its log, and what the lookups made on it write there through GetMessageLog, is
// bounded: a file whose collection items all repeat one identifier, or name one that does not exist,
// would otherwise log a message per item and object. Past kMaxMessages, until the dictionary is
// cleared or given another log, one warning says that the rest are left out.
class CDynamicObjectsDictionary : public virtual ISkinDynamicObjectsDictionary
{
public:
    static constexpr int kMaxMessages = 1000;

    // An identifier the table owns: its text and nothing else. A model file that asks for everything
    // makes some ten entries per parameter, in its items' models and in the model they belong to.
    class CIdentifier
    {
    public:
        explicit CIdentifier(const char* text);
        [[nodiscard]] const char* GetString() const { return m_text.get(); }

    private:
        std::unique_ptr<char[]> m_text;
    };
    // An entry's object, deleted with the holder when the dictionary owns it (ownership 1).
    class CHeld
    {
    public:
        CHeld(Runtime::IDynamicObject* object, int ownership) : m_object(object), m_ownership(ownership) {}
        CHeld(const CHeld&) = delete;
        CHeld& operator=(const CHeld&) = delete;
        ~CHeld();

        [[nodiscard]] Runtime::IDynamicObject* GetObject() const { return m_object; }
        [[nodiscard]] int GetOwnership() const { return m_ownership; }
        void SetOwnership(int ownership) { m_ownership = ownership; }

    private:
        Runtime::IDynamicObject* m_object;
        int m_ownership;
    };
    // Identifiers in byte order, looked up by their text as given: a lookup copies nothing.
    struct SIdentifierOrder
    {
        using is_transparent = void;
        bool operator()(const CIdentifier& a, const CIdentifier& b) const;
        bool operator()(const CIdentifier& a, const char* b) const;
        bool operator()(const char* a, const CIdentifier& b) const;
    };
    using CTable = std::map<CIdentifier, CHeld, SIdentifierOrder>;
    // The object iterators' way from a stored entry to its object, writable and read-only.
    struct CDicoConverter
    {
        static Runtime::IDynamicObject& Convert(const CTable::value_type& entry);
    };
    struct CDicoConstConverter
    {
        static const Runtime::IDynamicObject& Convert(const CTable::value_type& entry);
    };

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
    // The bounded way to the log; null without a log.
    [[nodiscard]] Core::IMessageLog* GetMessageLog() const override;
    EntryEvent& GetEntryAddedEventProvider() override { return GetEvents().added; }
    EntryEvent& GetEntryRemovedEventProvider() override { return GetEvents().removed; }

    [[nodiscard]] int GetCount() const { return static_cast<int>(m_table.size()); }

private:
    // Passes the first kMaxMessages messages on to the dictionary's log, then one warning, then nothing.
    class CBoundedLog final : public Core::IMessageLog
    {
    public:
        explicit CBoundedLog(Core::IMessageLog*& target) : m_target(target) {}
        void Log(int kind, const char* text, unsigned level) override;
        void Clear() override { m_target->Clear(); }
        void RemoveMessages(int kind) override { m_target->RemoveMessages(kind); }
        [[nodiscard]] int GetMessagesCount() const override { return m_target->GetMessagesCount(); }
        [[nodiscard]] int GetMessagesCount(int kind) const override { return m_target->GetMessagesCount(kind); }
        void Restart() { m_passed = 0; }
        // Whether a message now would be left out.
        [[nodiscard]] bool IsClosed() const { return m_passed > kMaxMessages; }

    private:
        Core::IMessageLog*& m_target;
        int m_passed = 0;
    };

    // Takes the entry out after telling the listeners, handing back its object and ownership without
    // deleting anything; false when there was none.
    bool TakeOut(const char* id, Runtime::IDynamicObject*& object, int& ownership);

    CTable m_table;
    Core::IMessageLog* m_log;
    mutable CBoundedLog m_boundedLog{m_log};
    // Made when first asked for: every item of a collection has a model and three dictionaries, whose
    // events nobody listens to.
    struct SEvents
    {
        Core::TArgEventProvider<Entry&> added;
        Core::TArgEventProvider<Entry&> removed;
    };
    SEvents& GetEvents();
    std::unique_ptr<SEvents> m_events;
};
} // namespace Orvak::SkinEngine
