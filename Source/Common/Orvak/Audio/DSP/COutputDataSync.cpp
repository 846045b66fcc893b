#include "Orvak/Audio/DSP/COutputDataSync.h"

#include <climits>

namespace Orvak::Audio::DSP
{
namespace
{
// int(sampleRate / refreshRate), truncated. A refresh rate of 0 gives 0; so does a quotient that is
// negative or not a number, which would otherwise make the conversion undefined. A quotient beyond
// the int range means "practically never" and stops at INT_MAX.
int PeriodOf(double sampleRate, double refreshRate)
{
    if (refreshRate == 0.0)
        return 0;
    const double period = sampleRate / refreshRate;
    if (!(period > 0.0))
        return 0;
    if (period >= static_cast<double>(INT_MAX))
        return INT_MAX;
    return static_cast<int>(period);
}
} // namespace

COutputDataSync::COutputDataSync() : m_counter(0), m_period(0), m_refreshRate(0.0), m_sampleRate(0.0)
{
}

COutputDataSync::~COutputDataSync() = default;

bool COutputDataSync::IsDue() const
{
    return m_counter.load(std::memory_order_relaxed) >= m_period.load(std::memory_order_relaxed);
}

void COutputDataSync::Reset()
{
    m_counter.store(0, std::memory_order_relaxed);
}

void COutputDataSync::SetRefreshRate(double rate)
{
    m_refreshRate.store(rate, std::memory_order_relaxed);
    m_period.store(PeriodOf(m_sampleRate.load(std::memory_order_relaxed), rate), std::memory_order_relaxed);
}

double COutputDataSync::GetRefreshRate() const
{
    return m_refreshRate.load(std::memory_order_relaxed);
}

void COutputDataSync::SetSampleRate(double rate)
{
    m_sampleRate.store(rate, std::memory_order_relaxed);
    const int period = PeriodOf(rate, m_refreshRate.load(std::memory_order_relaxed));
    m_period.store(period, std::memory_order_relaxed);
    m_counter.store(period, std::memory_order_relaxed);
}

void COutputDataSync::Advance(int frames)
{
    // Only the audio thread advances, so a plain read-modify-write suffices; the count stops at
    // INT_MAX instead of wrapping back below the period.
    const int counter = m_counter.load(std::memory_order_relaxed);
    const long long sum = static_cast<long long>(counter) + frames;
    m_counter.store(sum > INT_MAX ? INT_MAX : (sum < INT_MIN ? INT_MIN : static_cast<int>(sum)),
                    std::memory_order_relaxed);
}

int COutputDataSync::GetPeriod() const
{
    return m_period.load(std::memory_order_relaxed);
}
} // namespace Orvak::Audio::DSP
