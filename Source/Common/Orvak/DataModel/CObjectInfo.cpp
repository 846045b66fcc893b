/*
 * Stores a name and a comment and fires one shared event after either is set. Setters store first
 * and notify last, so listeners read the new texts.
 */
#include "Orvak/DataModel/CObjectInfo.h"

namespace Orvak::DataModel
{
CObjectInfo::CObjectInfo(const char* name, const char* comment) : m_name(name), m_comment(comment)
{
}

// The event provider is left out of the initialisers and so starts out fresh.
CObjectInfo::CObjectInfo(const CObjectInfo& source)
    : IConstObjectInfo(), IObjectInfo(), m_name(source.m_name), m_comment(source.m_comment)
{
}

CObjectInfo::~CObjectInfo() = default;

const char* CObjectInfo::GetName() const
{
    return m_name.GetString();
}

const char* CObjectInfo::GetComment() const
{
    return m_comment.GetString();
}

Core::IEventProvider& CObjectInfo::GetInfoChangedEventProvider()
{
    return m_infoChanged;
}

void CObjectInfo::SetName(const char* name)
{
    m_name = name;
    NotifyInfoChanged();
}

void CObjectInfo::SetComment(const char* comment)
{
    m_comment = comment;
    NotifyInfoChanged();
}

void CObjectInfo::SetInfo(const IConstObjectInfo& source)
{
    CopyNames(source);
    NotifyInfoChanged();
}

void CObjectInfo::CopyNames(const IConstObjectInfo& source)
{
    // Read through the interface, so the source can be any implementation, not just this class.
    m_name = source.GetName();
    m_comment = source.GetComment();
}

CObjectInfo& CObjectInfo::operator=(const CObjectInfo& source)
{
    // SetInfo is virtual, so a derived class that overrides it also takes part in this assignment.
    SetInfo(source);
    return *this;
}

void CObjectInfo::NotifyInfoChanged()
{
    m_infoChanged.Notify();
}
} // namespace Orvak::DataModel
