#include "Orvak/SkinEngine/Model/CDynamicObjectsDictionary.h"

#include "Orvak/Containers/TStdConstValueIterator.h"
#include "Orvak/Containers/TStdIterator.h"
#include "Orvak/Containers/TStdPairFirstValueAccess.h"
#include "Orvak/Core/IMessageLog.h"
#include "Orvak/Runtime/IDynamicObject.h"

#include <cstring>
#include <tuple>
#include <utility>

namespace Orvak::SkinEngine
{
namespace
{
const char* TextOf(const char* id)
{
    return id != nullptr ? id : "";
}
} // namespace

bool CDynamicObjectsDictionary::SIdentifierOrder::operator()(const Core::CCharString& a, const char* b) const
{
    return std::strcmp(a.GetString(), b) < 0;
}

bool CDynamicObjectsDictionary::SIdentifierOrder::operator()(const char* a, const Core::CCharString& b) const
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

void CDynamicObjectsDictionary::Clear()
{
    // Emptied before the holders die, so that an object whose destructor looks into the dictionary
    // finds it consistent.
    CTable entries;
    entries.swap(m_table);
}

bool CDynamicObjectsDictionary::AddObject(const char* id, Runtime::IDynamicObject* object, int ownership)
{
    const char* text = TextOf(id);
    auto position = m_table.lower_bound(text);
    if (position != m_table.end() && std::strcmp(position->first.GetString(), text) == 0)
    {
        if (m_log != nullptr)
        {
            Core::CCharString message("'");
            message.Append(TextOf(id), true);
            message.Append("' : this object identifier already exists, use another identifier.", true);
            m_log->Log(Core::IMessageLog::kError, message.GetString(), 0);
        }
        CHolder refused(object, ownership); // deletes the object when it was handed over
        return false;
    }
    position = m_table.emplace_hint(position, std::piecewise_construct, std::forward_as_tuple(text),
                                    std::forward_as_tuple(object, ownership));
    Entry entry{position->first.GetString(), object};
    m_entryAdded.Notify(entry);
    return true;
}

bool CDynamicObjectsDictionary::TakeOut(const char* id, CHolder& holder)
{
    if (id == nullptr)
        return false;
    const auto found = m_table.find(id);
    if (found == m_table.end())
        return false;
    Entry entry{id, found->second.GetObject()};
    m_entryRemoved.Notify(entry);
    // A listener may have removed the entry itself.
    const auto position = m_table.find(id);
    if (position == m_table.end())
        return false;
    holder = std::move(position->second);
    m_table.erase(position);
    return true;
}

Runtime::IDynamicObject* CDynamicObjectsDictionary::DetachObject(const char* id, int* ownership)
{
    CHolder holder;
    if (!TakeOut(id, holder))
        return nullptr;
    if (ownership != nullptr)
        *ownership = holder.GetOwnership();
    holder.SetOwnership(0);
    return holder.GetObject();
}

void CDynamicObjectsDictionary::RemoveObject(const char* id)
{
    // The holder goes last, with the object when it owns it.
    CHolder holder;
    TakeOut(id, holder);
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
    return new Containers::TStdIterator<Runtime::IDynamicObject, CTable, CDicoConverter>(m_table);
}

Containers::IConstIterator<Runtime::IDynamicObject>* CDynamicObjectsDictionary::GetConstIterator() const
{
    return new Containers::TStdConstIterator<Runtime::IDynamicObject, CTable, CDicoConstConverter>(m_table);
}

Containers::IConstValueIterator<const char*>* CDynamicObjectsDictionary::GetIdsIterator() const
{
    return new Containers::TStdConstValueIterator<const char*, CTable,
                                                  Containers::TStdPairFirstValueAccess<const char*>>(m_table);
}

Core::IMessageLog* CDynamicObjectsDictionary::SetMessageLog(Core::IMessageLog* log)
{
    Core::IMessageLog* previous = m_log;
    m_log = log;
    return previous;
}
} // namespace Orvak::SkinEngine
