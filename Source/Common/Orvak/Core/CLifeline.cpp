/*
 * Chains the watches through their own links, so that the destroyed lifeline can clear the pointer
 * IsAlive tests.
 */
#include "Orvak/Core/CLifeline.h"

namespace Orvak::Core
{
CLifeline::~CLifeline()
{
    for (CWatch* watch = m_latest; watch != nullptr; watch = watch->m_earlier)
        watch->m_lifeline = nullptr;
}

CLifeline::CWatch::CWatch(CLifeline& lifeline) : m_lifeline(&lifeline), m_earlier(lifeline.m_latest)
{
    if (m_earlier != nullptr)
        m_earlier->m_later = this;
    lifeline.m_latest = this;
}

CLifeline::CWatch::~CWatch()
{
    // Once the lifeline is gone, neighbouring watches leave without unlinking, so these links may
    // dangle and must not be followed.
    if (m_lifeline == nullptr)
        return;
    if (m_earlier != nullptr)
        m_earlier->m_later = m_later;
    if (m_later != nullptr)
        m_later->m_earlier = m_earlier;
    else
        m_lifeline->m_latest = m_earlier;
}
} // namespace Orvak::Core
