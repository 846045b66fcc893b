/*
 * Keeps the times of a ring of recorded points and finds the points around a moment, while the
 * owner keeps the values under the same slot numbers. Resize gives the ring its slots, Advance
 * stores a time and returns the slot for its value, and Locate returns the slots to read with the
 * times that Interpolate needs. The size must be a power of two, so that index & m_mask wraps, for
 * negative indexes too. The times of the points in use must strictly increase, as the search and
 * the interpolation depend on it.
 */
#include "Orvak/Math/CSweptTimeRing.h"

#include "Orvak/Serialization/IReadDataStream.h"
#include "Orvak/Serialization/IWriteDataStream.h"
#include "Orvak/Serialization/TVectorSerializer.h"

#include <cmath>

namespace Orvak::Math
{
namespace
{
constexpr const char* kTimesKey = "times";
constexpr const char* kTimePrefix = "time";
constexpr const char* kCurrentIndexKey = "currentIndex";
constexpr const char* kMaskKey = "mask";
constexpr const char* kPointsCountKey = "pointsCount";
constexpr const char* kDurationKey = "duration";
constexpr const char* kPointsPerSecondKey = "pointsPerSecond";

bool IsPowerOfTwo(int n)
{
    return n > 0 && (n & (n - 1)) == 0;
}
} // namespace

float CSweptTimeRing::CPosition::Interpolate(float p, float next) const
{
    // The divisor is positive because neighbouring times increase. With p = 10, next = 20, times
    // 1.0 and 1.5 and a wanted time of 1.3, the result is 16.
    return p + (next - p) * (time - slotTime) / (nextTime - slotTime);
}

int CSweptTimeRing::RingSize(int requested)
{
    if (requested <= 0)
        return 1;
    if (requested >= kMaxSize)
        return kMaxSize;
    // A request of 1 goes on to the loop, which doubles until the size exceeds the request: 1
    // gives 2 and 5 gives 8, while 8 is returned here unchanged.
    if (requested >= 2 && IsPowerOfTwo(requested))
        return requested;
    int size = 1;
    while (size <= requested)
        size <<= 1;
    return size;
}

CSweptTimeRing::CSweptTimeRing()
    : m_currentIndex(-1), m_mask(0), m_pointsCount(0), m_duration(0.0f), m_pointsPerSecond(0.0f)
{
}

void CSweptTimeRing::Resize(int size)
{
    // A fresh array, so that every slot starts at 0 whatever the old ring held.
    m_times.Resize(0, true);
    m_times.Resize(size, true);
    m_mask = size - 1;
    m_currentIndex = -1;
    m_pointsCount = 0;
}

void CSweptTimeRing::Empty()
{
    // Only the times go; the indexes stay, which is why Locate tests the size as well as the
    // count.
    m_times.Resize(0, true);
}

bool CSweptTimeRing::CopyInPlace(const CSweptTimeRing& source)
{
    const int size = source.m_times.GetCount();
    // Tested first, so a refusal leaves this ring unchanged.
    if (size > m_times.GetCapacity())
        return false;
    m_times.Resize(size, false);
    for (int i = 0; i < size; ++i)
        m_times[i] = source.m_times[i];
    m_currentIndex = source.m_currentIndex;
    m_mask = source.m_mask;
    m_pointsCount = source.m_pointsCount;
    m_duration = source.m_duration;
    m_pointsPerSecond = source.m_pointsPerSecond;
    return true;
}

void CSweptTimeRing::Invalidate()
{
    Empty();
    m_mask = 0;
    m_currentIndex = 0;
    m_pointsCount = 0;
}

int CSweptTimeRing::Advance(float time)
{
    const int size = GetSize();
    // NaN is refused here because the first point has no earlier time to be compared with.
    if (size == 0 || std::isnan(time))
        return -1;
    if (m_currentIndex != -1 && !(time > m_times[m_currentIndex & m_mask]))
        return -1;
    m_currentIndex = (m_currentIndex + 1) & m_mask;
    m_pointsCount = m_pointsCount < size ? m_pointsCount + 1 : size;
    m_times[m_currentIndex] = time;
    if (m_pointsCount > 1)
    {
        // With four slots in use and the newest at 0, this is (0 + 1 - 4) & 3 = 1, the slot to be
        // overwritten next.
        const float oldest = m_times[(m_currentIndex + 1 - m_pointsCount) & m_mask];
        m_pointsPerSecond = static_cast<float>(m_pointsCount - 1) / (time - oldest);
    }
    return m_currentIndex;
}

CSweptTimeRing::CPosition CSweptTimeRing::Locate(float x) const
{
    CPosition position;
    if (m_pointsCount == 0 || GetSize() == 0)
        return position;
    const int newest = m_currentIndex;
    if (x >= 0.0f)
    {
        position.kind = CPosition::kNewest;
        position.slot = newest & m_mask;
        return position;
    }
    if (m_pointsCount == 1)
        return position;

    // One before the oldest point; a search that ends here found no point earlier than the moment.
    // It can be negative, so k is masked wherever it selects a slot.
    const int first = newest - m_pointsCount;
    const float wanted = x + m_times[newest & m_mask];

    // Where the rate puts the moment, kept among the points: the rate is only a guess and may be
    // anything after a damaged stream or points that came in a burst.
    const double offset = std::trunc(static_cast<double>(x) * static_cast<double>(m_pointsPerSecond) + 0.5);
    const double lowest = static_cast<double>(first + 1 - newest);
    int k = newest - 1;
    // NaN fails this comparison and starts at the oldest point, so the conversion to int below
    // sees only offsets within the ring.
    if (!(offset >= lowest))
        k = first + 1;
    else if (offset < -1.0)
        k = newest + static_cast<int>(offset);

    // The guess is corrected upwards, then downwards, until k is the last point before the moment.
    // With times 1.0, 1.5 and 2.0 and x = -0.7, wanted is 1.3 and k moves from 1 to 0. A moment
    // equal to a point's time takes the gap that ends there.
    while (k < newest - 1 && wanted > m_times[k & m_mask])
        ++k;
    while (k > first && !(wanted > m_times[k & m_mask]))
        --k;
    if (k == first)
        return position;

    position.kind = CPosition::kBetween;
    position.slot = k & m_mask;
    position.nextSlot = (k + 1) & m_mask;
    position.time = wanted;
    position.slotTime = m_times[position.slot];
    position.nextTime = m_times[position.nextSlot];
    return position;
}

bool CSweptTimeRing::WriteTimes(Serialization::IWriteDataStream& stream) const
{
    return stream.WriteObject(kTimesKey, Serialization::TVectorSerializer<decltype(m_times)>(&m_times, kTimePrefix));
}

bool CSweptTimeRing::WriteIndexes(Serialization::IWriteDataStream& stream) const
{
    bool result = stream.WriteInt(kCurrentIndexKey, m_currentIndex);
    result = stream.WriteInt(kMaskKey, m_mask) && result;
    result = stream.WriteInt(kPointsCountKey, m_pointsCount) && result;
    result = stream.WriteFloat(kDurationKey, m_duration) && result;
    result = stream.WriteFloat(kPointsPerSecondKey, m_pointsPerSecond) && result;
    return result;
}

bool CSweptTimeRing::ReadTimes(const Serialization::IReadDataStream& stream)
{
    Serialization::TDynamicVectorDeSerializer<decltype(m_times)> times(&m_times, kTimePrefix);
    return stream.ReadObject(kTimesKey, times);
}

bool CSweptTimeRing::ReadIndexes(const Serialization::IReadDataStream& stream)
{
    bool result = stream.ReadInt(kCurrentIndexKey, m_currentIndex);
    result = stream.ReadInt(kMaskKey, m_mask) && result;
    result = stream.ReadInt(kPointsCountKey, m_pointsCount) && result;
    result = stream.ReadFloat(kDurationKey, m_duration) && result;
    result = stream.ReadFloat(kPointsPerSecondKey, m_pointsPerSecond) && result;
    return result;
}

bool CSweptTimeRing::IsConsistent(int payloadCount) const
{
    const int size = GetSize();
    if (size != payloadCount || size < 2 || !IsPowerOfTwo(size) || m_mask != size - 1)
        return false;
    // Beyond the checks of the saved form itself: indexes that point outside the ring, or times that
    // do not increase, would send the search and the next add outside the points.
    if (m_currentIndex < -1 || m_currentIndex > m_mask || m_pointsCount < 0 || m_pointsCount > size)
        return false;
    // Advance takes -1 to mean that there is no newest point to compare with, so index and count
    // must agree on an empty ring.
    if ((m_currentIndex == -1) != (m_pointsCount == 0))
        return false;
    // Compares each neighbouring pair of points in use, written so that NaN fails; one point or
    // none gives no pair.
    for (int k = m_currentIndex - m_pointsCount + 2; k <= m_currentIndex; ++k)
    {
        if (!(m_times[(k - 1) & m_mask] < m_times[k & m_mask]))
            return false;
    }
    return true;
}
} // namespace Orvak::Math
