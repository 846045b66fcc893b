/*
 * Compares a press with the remembered previous one, then remembers the new press in its place, so
 * a chain of clicks is measured from press to press.
 */
#include "Platform/AppKit/ClickCounter.h"

#include <cstdlib>

namespace Platform::AppKit
{
int CClickCounter::Press(int button, SPixelPoint where, uint64_t nowNs)
{
    // The time order is tested before the unsigned subtraction, which would wrap for an earlier
    // time.
    const bool continues = m_count > 0 && button == m_button && nowNs >= m_time && nowNs - m_time <= m_intervalNs &&
                           std::abs(where.x - m_where.x) <= m_slop && std::abs(where.y - m_where.y) <= m_slop;
    m_count = continues ? m_count + 1 : 1;
    m_button = button;
    m_where = where;
    m_time = nowNs;
    return m_count;
}
} // namespace Platform::AppKit
