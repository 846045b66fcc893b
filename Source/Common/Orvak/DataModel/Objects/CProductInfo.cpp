/*
 * Holds four product texts given at construction and offers them through getters, with no setter
 * to change them. Copies are built from the source's getters and start with an event provider of
 * their own.
 */
#include "Orvak/DataModel/Objects/CProductInfo.h"

namespace Orvak::DataModel::Objects
{
CProductInfo::CProductInfo(const char* name, const char* version, const char* copyright, const char* comment)
    : m_name(name), m_version(version), m_copyright(copyright), m_comment(comment)
{
}

CProductInfo::CProductInfo(const IConstProductInfo& source)
    : CProductInfo(source.GetName(), source.GetVersion(), source.GetCopyright(), source.GetComment())
{
}

// The cast selects the interface constructor; without it this one would delegate to itself.
CProductInfo::CProductInfo(const CProductInfo& source)
    : CProductInfo(static_cast<const IConstProductInfo&>(source))
{
}

CProductInfo::~CProductInfo() = default;

const char* CProductInfo::GetName() const
{
    return m_name.Get();
}

const char* CProductInfo::GetComment() const
{
    return m_comment.Get();
}

Core::IEventProvider& CProductInfo::GetInfoChangedEventProvider()
{
    return m_infoChanged;
}

const char* CProductInfo::GetVersion() const
{
    return m_version.Get();
}

const char* CProductInfo::GetCopyright() const
{
    return m_copyright.Get();
}
} // namespace Orvak::DataModel::Objects
