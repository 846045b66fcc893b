/*
 * Keeps one boolean; setting or clearing it again changes nothing, and no listener is told.
 */
#include "Orvak/Core/CDirty.h"

namespace Orvak::Core
{
CDirty::CDirty(bool dirty) : m_dirty(dirty) {}

CDirty::~CDirty() = default;

bool CDirty::IsDirty() const
{
    return m_dirty;
}

void CDirty::ClearDirty()
{
    m_dirty = false;
}

void CDirty::SetDirty()
{
    m_dirty = true;
}
} // namespace Orvak::Core
