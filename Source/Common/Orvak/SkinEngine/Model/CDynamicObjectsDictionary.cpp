#include "Orvak/SkinEngine/Model/CDynamicObjectsDictionary.h"

#include "Orvak/Containers/TStdConstValueIterator.h"
#include "Orvak/Containers/TStdIterator.h"
#include "Orvak/Containers/TStdPairFirstValueAccess.h"
#include "Orvak/Core/IMessageLog.h"
#include "Orvak/Runtime/IDynamicObject.h"

#include <memory>

namespace Orvak::SkinEngine
{
namespace
{
const char* TextOf(const char* id)
{
    return id != nullptr ? id : "";
}
} // namespace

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
    for (auto& entry : entries)
        delete entry.second;
}

bool CDynamicObjectsDictionary::AddObject(const char* id, Runtime::IDynamicObject* object, int ownership)
{
    auto holder = std::make_unique<CHolder>(object, ownership);
    const auto [position, inserted] = m_table.try_emplace(Core::CCharString(TextOf(id)), holder.get());
    if (!inserted)
    {
        if (m_log != nullptr)
        {
            Core::CCharString message("'");
            message.Append(TextOf(id), true);
            message.Append("' : this object identifier already exists, use another identifier.", true);
            m_log->Log(Core::IMessageLog::kError, message.GetString(), 0);
        }
        return false; // the holder deletes the object when it was handed over
    }
    holder.release();
    Entry entry{position->first.GetString(), object};
    m_entryAdded.Notify(entry);
    return true;
}

CDynamicObjectsDictionary::CHolder* CDynamicObjectsDictionary::TakeOut(const char* id)
{
    if (id == nullptr || m_table.find(Core::CCharString(id)) == m_table.end())
        return nullptr;
    Entry entry{id, m_table.find(Core::CCharString(id))->second->GetObject()};
    m_entryRemoved.Notify(entry);
    // A listener may have removed the entry itself.
    const auto position = m_table.find(Core::CCharString(id));
    if (position == m_table.end())
        return nullptr;
    CHolder* holder = position->second;
    m_table.erase(position);
    return holder;
}

Runtime::IDynamicObject* CDynamicObjectsDictionary::DetachObject(const char* id, int* ownership)
{
    std::unique_ptr<CHolder> holder(TakeOut(id));
    if (holder == nullptr)
        return nullptr;
    if (ownership != nullptr)
        *ownership = holder->GetOwnership();
    holder->SetOwnership(0);
    return holder->GetObject();
}

void CDynamicObjectsDictionary::RemoveObject(const char* id)
{
    delete TakeOut(id);
}

Runtime::IDynamicObject* CDynamicObjectsDictionary::FindObject(const char* id) const
{
    if (id == nullptr)
        return nullptr;
    const auto position = m_table.find(Core::CCharString(id));
    return position != m_table.end() ? position->second->GetObject() : nullptr;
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
