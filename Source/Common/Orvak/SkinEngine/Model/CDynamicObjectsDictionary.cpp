/*
 * Keeps objects in a map sorted by identifier and tells listeners, if there are any, as entries
 * are added or taken out. Adding notifies once the entry is in the table; DetachObject and
 * RemoveObject both go through TakeOut, which notifies while the entry is still there, and they
 * differ in what becomes of the object afterwards. The ownership stored beside each object decides
 * whether destroying its entry deletes it too. Messages go through a bounded log, whose count
 * Clear and SetMessageLog restart.
 */
#include "Orvak/SkinEngine/Model/CDynamicObjectsDictionary.h"

#include "Orvak/Containers/TStdConstValueIterator.h"
#include "Orvak/Containers/TStdIterator.h"
#include "Orvak/Core/CCharString.h"
#include "Orvak/Core/IMessageLog.h"
#include "Orvak/Runtime/IDynamicObject.h"

#include <cstring>
#include <string>
#include <tuple>
#include <utility>

namespace Orvak::SkinEngine
{
namespace
{
// AddObject files a null identifier under the empty text, as strlen and strcmp need a real string.
const char* TextOf(const char* id)
{
    return id != nullptr ? id : "";
}

// The entries' identifiers, as the identifiers' iterator hands them out.
struct SEntryIdentifier
{
    template <class E>
    static const char* GetValue(const E& entry)
    {
        return entry.first.GetString();
    }
};
} // namespace

CDynamicObjectsDictionary::CIdentifier::CIdentifier(const char* text)
{
    // The count includes the terminator: "abc" takes 4 chars, and the copy needs no separate step
    // to end it.
    const size_t length = std::strlen(text) + 1;
    m_text = std::make_unique<char[]>(length);
    std::memcpy(m_text.get(), text, length);
}

Runtime::IDynamicObject& CDynamicObjectsDictionary::CDicoConverter::Convert(const CTable::value_type& entry)
{
    return *entry.second.GetObject();
}

const Runtime::IDynamicObject& CDynamicObjectsDictionary::CDicoConstConverter::Convert(const CTable::value_type& entry)
{
    return *entry.second.GetObject();
}

CDynamicObjectsDictionary::CHeld::~CHeld()
{
    // Any ownership other than 1 leaves the object alive; TakeOut relies on this when it sets 0.
    if (m_ownership == 1)
        delete m_object;
}

bool CDynamicObjectsDictionary::SIdentifierOrder::operator()(const CIdentifier& a, const CIdentifier& b) const
{
    // The three overloads must order alike, or lookups by plain text would miss entries placed by
    // identifier. Uppercase sorts before lowercase in ASCII: "B" comes before "a".
    return std::strcmp(a.GetString(), b.GetString()) < 0;
}

bool CDynamicObjectsDictionary::SIdentifierOrder::operator()(const CIdentifier& a, const char* b) const
{
    return std::strcmp(a.GetString(), b) < 0;
}

bool CDynamicObjectsDictionary::SIdentifierOrder::operator()(const char* a, const CIdentifier& b) const
{
    return std::strcmp(a, b.GetString()) < 0;
}

CDynamicObjectsDictionary::CDynamicObjectsDictionary(Core::IMessageLog* log) : m_log(log)
{
}

CDynamicObjectsDictionary::~CDynamicObjectsDictionary()
{
    Clear();
}

void CDynamicObjectsDictionary::CBoundedLog::Log(int kind, const char* text, unsigned level)
{
    if (m_passed > kMaxMessages)
        return;
    // With a limit of 1000, counts 0 to 999 let messages through. The next call finds 1000, writes
    // the warning instead and leaves 1001, which closes the log until Restart.
    if (m_passed++ < kMaxMessages)
        m_target->Log(kind, text, level);
    else
        m_target->Log(Core::IMessageLog::kWarning,
                      ("Too many messages about the model's identifiers: past " + std::to_string(kMaxMessages) +
                       ", the rest are left out.")
                          .c_str(),
                      0);
}

CDynamicObjectsDictionary::SEvents& CDynamicObjectsDictionary::GetEvents()
{
    if (m_events == nullptr)
        m_events = std::make_unique<SEvents>();
    return *m_events;
}

Core::IMessageLog* CDynamicObjectsDictionary::GetMessageLog() const
{
    return m_log != nullptr ? &m_boundedLog : nullptr;
}

void CDynamicObjectsDictionary::Clear()
{
    m_boundedLog.Restart();
    // Emptied before the holders die, so that an object whose destructor looks into the dictionary
    // finds it consistent.
    CTable entries;
    entries.swap(m_table);
}

bool CDynamicObjectsDictionary::AddObject(const char* id, Runtime::IDynamicObject* object, int ownership)
{
    const char* text = TextOf(id);
    // The first entry not below the text serves twice: it is the duplicate if its text is equal,
    // and otherwise the hint for the insertion.
    auto position = m_table.lower_bound(text);
    if (position != m_table.end() && std::strcmp(position->first.GetString(), text) == 0)
    {
        // A closed log would drop the message, so its text is not even built.
        if (m_log != nullptr && !m_boundedLog.IsClosed())
        {
            Core::CCharString message("'");
            message.Append(TextOf(id), true);
            message.Append("' : this object identifier already exists, use another identifier.", true);
            m_boundedLog.Log(Core::IMessageLog::kError, message.GetString(), 0);
        }
        CHeld refused(object, ownership); // deletes the object when it was handed over
        return false;
    }
    // Builds key and holder in place, since a CHeld can be neither copied nor moved.
    position = m_table.emplace_hint(position, std::piecewise_construct, std::forward_as_tuple(text),
                                    std::forward_as_tuple(object, ownership));
    if (m_events != nullptr)
    {
        // Listeners get the table's own copy of the identifier, not the caller's pointer.
        Entry entry{position->first.GetString(), object};
        m_events->added.Notify(entry);
    }
    return true;
}

bool CDynamicObjectsDictionary::TakeOut(const char* id, Runtime::IDynamicObject*& object, int& ownership)
{
    if (id == nullptr)
        return false;
    auto position = m_table.find(id);
    if (position == m_table.end())
        return false;
    if (m_events != nullptr)
    {
        Entry entry{id, position->second.GetObject()};
        m_events->removed.Notify(entry);
        // A listener may have removed the entry itself.
        position = m_table.find(id);
        if (position == m_table.end())
            return false;
    }
    // Read before the erase, which destroys the holder.
    object = position->second.GetObject();
    ownership = position->second.GetOwnership();
    // Without this, erasing the entry would delete an owned object that is about to be handed
    // back.
    position->second.SetOwnership(0);
    m_table.erase(position);
    return true;
}

Runtime::IDynamicObject* CDynamicObjectsDictionary::DetachObject(const char* id, int* ownership)
{
    Runtime::IDynamicObject* object = nullptr;
    int held = 0;
    if (!TakeOut(id, object, held))
        return nullptr;
    // When nothing was taken out, the caller's variable keeps its value.
    if (ownership != nullptr)
        *ownership = held;
    return object;
}

void CDynamicObjectsDictionary::RemoveObject(const char* id)
{
    Runtime::IDynamicObject* object = nullptr;
    int ownership = 0;
    // The object goes last, when the dictionary owned it.
    if (TakeOut(id, object, ownership) && ownership == 1)
        delete object;
}

Runtime::IDynamicObject* CDynamicObjectsDictionary::FindObject(const char* id) const
{
    if (id == nullptr)
        return nullptr;
    const auto position = m_table.find(id);
    return position != m_table.end() ? position->second.GetObject() : nullptr;
}

Containers::IIterator<Runtime::IDynamicObject>* CDynamicObjectsDictionary::GetIterator()
{
    // The dictionary keeps no pointer to the iterator, so releasing it falls to the caller.
    return new Containers::TStdIterator<Runtime::IDynamicObject, CTable, CDicoConverter>(m_table);
}

Containers::IConstIterator<Runtime::IDynamicObject>* CDynamicObjectsDictionary::GetConstIterator() const
{
    return new Containers::TStdConstIterator<Runtime::IDynamicObject, CTable, CDicoConstConverter>(m_table);
}

Containers::IConstValueIterator<const char*>* CDynamicObjectsDictionary::GetIdsIterator() const
{
    return new Containers::TStdConstValueIterator<const char*, CTable, SEntryIdentifier>(m_table);
}

Core::IMessageLog* CDynamicObjectsDictionary::SetMessageLog(Core::IMessageLog* log)
{
    Core::IMessageLog* previous = m_log;
    // The bounded log refers to this member itself, so it writes to the new target at once.
    m_log = log;
    m_boundedLog.Restart();
    return previous;
}
} // namespace Orvak::SkinEngine
