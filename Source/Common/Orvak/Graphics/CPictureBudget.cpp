#include "Orvak/Graphics/CPictureBudget.h"

namespace Orvak::Graphics
{
bool CPictureBudget::Fits(const std::string& key, int64_t pixels) const
{
    return m_counted.count(key) != 0 || (pixels >= 0 && pixels <= m_limit - m_held);
}

bool CPictureBudget::Admit(const std::string& key, int64_t pixels)
{
    if (!Fits(key, pixels))
    {
        Refuse();
        return false;
    }
    if (m_counted.insert(key).second)
        m_held += pixels;
    return true;
}

void CPictureBudget::Clear()
{
    m_held = 0;
    m_refusals = 0;
    m_counted.clear();
}
} // namespace Orvak::Graphics
