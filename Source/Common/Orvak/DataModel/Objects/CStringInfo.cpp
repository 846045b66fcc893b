/*
 * Adds a default text to the named object description. Assignment takes over names and default
 * before it notifies once.
 */
#include "Orvak/DataModel/Objects/CStringInfo.h"

namespace Orvak::DataModel::Objects
{
CStringInfo::CStringInfo() : CObjectInfo("", "") {}

CStringInfo::CStringInfo(const CStringInfo& source)
    : IConstObjectInfo(), IObjectInfo(), IConstStringInfo(), CObjectInfo(source), m_default(source.m_default)
{
}

CStringInfo& CStringInfo::operator=(const CStringInfo& source)
{
    // The cast selects the interface overload, which does the work; without it this operator would
    // call itself.
    return *this = static_cast<const IConstStringInfo&>(source);
}

CStringInfo& CStringInfo::operator=(const IConstStringInfo& source)
{
    CopyNames(source);
    m_default = source.GetDefault();
    NotifyInfoChanged();
    return *this;
}

CStringInfo::~CStringInfo() = default;

const char* CStringInfo::GetDefault() const
{
    return m_default.GetString();
}

void CStringInfo::SetDefault(const char* text)
{
    // No comparison with the former text: setting the same default again still notifies.
    m_default = text;
    NotifyInfoChanged();
}
} // namespace Orvak::DataModel::Objects
