/*
 * Adds an icon to the name and comment kept by the base, with an ownership flag that settles who
 * deletes it.
 */
#include "Orvak/DataModel/Objects/CActionInfo.h"

namespace Orvak::DataModel::Objects
{
CActionInfo::CActionInfo(const char* name, const char* comment, const IActionIcon* icon, int owned)
    : CObjectInfo(name, comment), m_icon(icon, owned)
{
}

CActionInfo::~CActionInfo() = default;

const IActionIcon* CActionInfo::GetGraphics() const
{
    return m_icon.GetObject();
}

void CActionInfo::SetGraphics(const IActionIcon* icon, int owned)
{
    m_icon.Replace(icon, owned);
}
} // namespace Orvak::DataModel::Objects
