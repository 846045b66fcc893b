/*
 * Keeps a running pixel total against a limit, adding a key's pixels the first time it is
 * admitted. Fits only answers, while Admit asks it and then records either the picture or the
 * refusal.
 */
#include "Orvak/Graphics/CPictureBudget.h"

namespace Orvak::Graphics
{
bool CPictureBudget::Fits(const std::string& key, int64_t pixels) const
{
    // Subtracting from the limit avoids overflowing a sum: with a limit of 100 and 60 held, 40
    // fits and 41 does not.
    return m_counted.count(key) != 0 || (pixels >= 0 && pixels <= m_limit - m_held);
}

bool CPictureBudget::Admit(const std::string& key, int64_t pixels)
{
    if (!Fits(key, pixels))
    {
        Refuse(key);
        return false;
    }
    if (m_counted.insert(key).second)
        m_held += pixels;
    return true;
}

void CPictureBudget::Refuse(const std::string& key, ERefusal reason)
{
    ++m_refusals;
    m_lastRefusal = reason;
    m_lastRefusedKey = key;
}

bool CPictureBudget::NameLastRefusal()
{
    return m_refusals > 0 && m_named.insert(m_lastRefusedKey).second;
}

void CPictureBudget::Clear()
{
    m_held = 0;
    m_refusals = 0;
    m_lastRefusal = ERefusal::kPastBudget;
    m_lastRefusedKey.clear();
    m_counted.clear();
    m_named.clear();
}
} // namespace Orvak::Graphics
