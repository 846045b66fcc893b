/*
 * Stores a function as evenly spaced samples and reads values between them. The generator
 * constructor, or SetCount and SetValue, fill one array in which guard entries may frame the
 * points; the count a table reports leaves the guards out, while the array's own count includes
 * them. On a read, GetPosition turns an argument into a position in points with a cached scale,
 * and the interpolator works out the result from the entries around that position. The scale
 * depends on the count, min and max, so a change to one of them must be followed by UpdateScale.
 */
#include "Orvak/Math/TLookupTable.h"

namespace Orvak::Core
{
template <class T, class P>
T TNearestInterpolator<T, P>::Interpolate(const T* storage, int count, P position)
{
    const P last = static_cast<P>(count - 1);
    // The comparison is false for NaN, so NaN becomes 0 here and never reaches the cast to int,
    // which would be undefined for it.
    P p = position > P(0) ? position : P(0);
    if (p > last)
        p = last;
    // Adding a half before truncating rounds to the nearest index: 2.4 becomes 2.9 and gives 2,
    // while 2.5 becomes 3.0 and gives 3.
    int i = static_cast<int>(p + P(0.5f));
    // For a large count, count - 1 can round up when converted to float, so the clamp to last
    // alone could let i pass the final point.
    if (i > count - 1)
        i = count - 1;
    return storage[i];
}

template <class T, class P>
T TLinearInterpolator<T, P>::Interpolate(const T* storage, int count, P position)
{
    const P last = static_cast<P>(count - 1);
    P p = position > P(0) ? position : P(0);
    if (p > last)
        p = last;
    int i = static_cast<int>(p);
    if (i > count - 1)
        i = count - 1;
    // With points 10, 20 and 40, position 1.25 gives i = 1 and t = 0.25, so the result is 20 + 20
    // * 0.25 = 25.
    const P t = p - static_cast<P>(i);
    // At the last point t is 0 and the entry after it is the trailing guard.
    return storage[i] + (storage[i + 1] - storage[i]) * t;
}

template <class T, class P>
T TConstrainedSplineInterpolator<T, P>::Interpolate(const T* storage, int count, P position)
{
    // Storage positions count from the leading guard: point k is entry k + 1. Anything before the
    // first point (NaN included) reads the first point; positions at or past the count stop on the
    // first trailing guard, so that the four entries read stay within the storage.
    const P q = position + P(1);
    const P end = static_cast<P>(count) + P(1);
    int i = 1;
    P t = P(0);
    if (q >= end)
    {
        // With t = 1 the cubic yields y2, here the first trailing guard, and y3 is entry count +
        // 2, the last one in the storage.
        i = count;
        t = P(1);
    }
    else if (q >= P(1))
    {
        i = static_cast<int>(q);
        t = q - static_cast<P>(i);
        if (i > count) // a float count rounded up
        {
            i = count;
            t = P(1);
        }
    }
    const T y0 = storage[i - 1];
    const T y1 = storage[i];
    const T y2 = storage[i + 1];
    const T y3 = storage[i + 2];
    const T d = y2 - y1;
    const T b = (y3 - y2) * d;
    // This is a third of the harmonic mean of the two neighbouring differences. Their product is
    // positive only when both have the same sign, and then the divisor, which is their sum, cannot
    // be 0.
    const T s2 = b > T(0) ? (b * T(0.6666667f)) / (y3 - y1) : T(0);
    const T a = (y1 - y0) * d;
    const T s1 = a > T(0) ? (a * T(0.6666667f)) / (y2 - y0) : T(0);
    const T m = d - s2 - T(2) * s1;
    const T c = T(2) * s2 - d + s1 - m;
    // The cubic gives y1 at t = 0 and y2 at t = 1, with slopes 3 * s1 and 3 * s2 there. For
    // entries 0, 1, 3 and 4, s1 and s2 are about 0.444, m is 0.667 and c is -1.333, so t = 0.5
    // gives 2.
    return y1 + t * (d - T(3) * m - c) + t * t * (c * t + T(3) * m);
}

namespace
{
int ClampCount(int count, int maxCount)
{
    if (count < 0)
        return 0;
    return count > maxCount ? maxCount : count;
}
} // namespace

template <class T, class Interpolator>
TLookupTable<T, Interpolator>::TLookupTable(int count, Generator generator, float min, float max)
    : m_count(ClampCount(count, kMaxCount)), m_min(min), m_max(max)
{
    // A new array is value-initialised: without a generator every entry is 0.
    m_storage.Resize(m_count + kLeadingGuards + kTrailingGuards, false);
    if (generator != nullptr)
    {
        T* storage = m_storage.GetItems();
        for (int i = 0; i < kLeadingGuards; ++i)
            storage[i] = generator(min);
        T* points = storage + kLeadingGuards;
        // A single point has no spacing, and the step below would divide by 0.
        if (m_count == 1)
        {
            points[0] = generator(min);
        }
        else if (m_count > 1)
        {
            // With 5 points over [0, 2], r is 0.25 and point 3 is sampled at 2 * 0.25 * 3 + 0 =
            // 1.5.
            const float r = 1.0f / static_cast<float>(m_count - 1);
            for (int k = 0; k < m_count; ++k)
                points[k] = generator((max - min) * r * static_cast<float>(k) + min);
        }
        for (int i = 0; i < kTrailingGuards; ++i)
            points[m_count + i] = generator(max);
    }
    UpdateScale();
}

template <class T, class Interpolator>
TLookupTable<T, Interpolator>::TLookupTable(const TLookupTable&) = default;

template <class T, class Interpolator>
TLookupTable<T, Interpolator>& TLookupTable<T, Interpolator>::operator=(const TLookupTable&) = default;

template <class T, class Interpolator>
TLookupTable<T, Interpolator>::~TLookupTable() = default;

template <class T, class Interpolator>
bool TLookupTable<T, Interpolator>::CopyInPlace(const TLookupTable& source)
{
    const int size = source.m_storage.GetCount();
    // Both sizes include the guards, because the whole array is copied.
    if (size > m_storage.GetCapacity())
        return false;
    if (this == &source)
        return true;
    // Within the capacity, and without shrinking, a resize never reallocates.
    m_storage.Resize(size, false);
    for (int i = 0; i < size; ++i)
        m_storage[i] = source.m_storage[i];
    m_count = source.m_count;
    m_min = source.m_min;
    m_max = source.m_max;
    // Copied rather than recomputed, because UpdateScale would keep this table's former scale when
    // max equals min.
    m_scale = source.m_scale;
    return true;
}

template <class T, class Interpolator>
int TLookupTable<T, Interpolator>::GetCount() const
{
    return m_count;
}

template <class T, class Interpolator>
void TLookupTable<T, Interpolator>::SetCount(int count)
{
    const int newCount = ClampCount(count, kMaxCount);
    const int oldSize = m_storage.GetCount();
    const int newSize = newCount + kLeadingGuards + kTrailingGuards;
    // Entries keep their array index, so the old trailing guards do not move to the new end: when
    // a linear table grows from 3 to 5 points, entry 3 turns from guard into point with its value,
    // and entries 4 and 5 start at 0.
    m_storage.Resize(newSize, false);
    m_count = newCount;
    // Added entries have no meaning until their owner writes them; they must not show whatever the
    // array held before.
    for (int i = oldSize; i < newSize; ++i)
        m_storage[i] = T(0);
    UpdateScale();
}

template <class T, class Interpolator>
void TLookupTable<T, Interpolator>::SetMin(float min)
{
    m_min = min;
    UpdateScale();
}

template <class T, class Interpolator>
void TLookupTable<T, Interpolator>::SetMax(float max)
{
    m_max = max;
    UpdateScale();
}

template <class T, class Interpolator>
T TLookupTable<T, Interpolator>::GetValue(int index) const
{
    if (index < 0 || index >= m_count)
        return T(0);
    return m_storage[kLeadingGuards + index];
}

template <class T, class Interpolator>
void TLookupTable<T, Interpolator>::SetValue(int index, T value)
{
    if (index < 0 || index >= m_count)
        return;
    m_storage[kLeadingGuards + index] = value;
    if (index == m_count - 1 && index > 0)
    {
        for (int i = 0; i < kTrailingGuards; ++i)
            m_storage[kLeadingGuards + m_count + i] = value;
    }
}

template <class T, class Interpolator>
const T* TLookupTable<T, Interpolator>::GetPoints() const
{
    return m_count > 0 ? m_storage.GetItems() + kLeadingGuards : nullptr;
}

template <class T, class Interpolator>
float TLookupTable<T, Interpolator>::GetPosition(float x) const
{
    // Written so that an x that does not compare (NaN) becomes min.
    const float clamped = x > m_max ? m_max : (x > m_min ? x : m_min);
    // UpdateScale leaves the scale as it was for an empty range, so it must not be used here.
    if (m_max == m_min)
        return 0.0f;
    // With 5 points over [0, 2] the scale is 2, so x = 1.25 gives position 2.5.
    return (clamped - m_min) * m_scale;
}

template <class T, class Interpolator>
T TLookupTable<T, Interpolator>::Interpolate(float x) const
{
    // The interpolators need at least one point; with none they would read outside the storage.
    if (m_count <= 0)
        return T(0);
    return Interpolator::Interpolate(m_storage.GetItems(), m_count, GetPosition(x));
}

template <class T, class Interpolator>
T TLookupTable<T, Interpolator>::InterpolateAt(float position) const
{
    if (m_count <= 0)
        return T(0);
    // The position is passed as given, and only the interpolator limits it. With 5 points, the
    // spline reads position 4.5 between the last point and the first trailing guard, while the
    // other two stop at position 4.
    return Interpolator::Interpolate(m_storage.GetItems(), m_count, position);
}

template <class T, class Interpolator>
void TLookupTable<T, Interpolator>::UpdateScale()
{
    if (m_max != m_min)
        m_scale = static_cast<float>(m_count - 1) / (m_max - m_min);
}

template <class T, class Interpolator>
void TLookupTable<T, Interpolator>::CopyEndPointsIntoGuards()
{
    if (m_count <= 0)
        return;
    const T first = m_storage[kLeadingGuards];
    const T last = m_storage[kLeadingGuards + m_count - 1];
    for (int i = 0; i < kLeadingGuards; ++i)
        m_storage[i] = first;
    for (int i = 0; i < kTrailingGuards; ++i)
        m_storage[kLeadingGuards + m_count + i] = last;
}

// The out-of-line bodies are in this source file, so another value type or interpolator needs its
// own instantiation here to link.
template struct TNearestInterpolator<float, float>;
template struct TLinearInterpolator<float, float>;
template struct TConstrainedSplineInterpolator<float, float>;
template class TLookupTable<float, TNearestInterpolator<float, float>>;
template class TLookupTable<float, TLinearInterpolator<float, float>>;
template class TLookupTable<float, TConstrainedSplineInterpolator<float, float>>;
} // namespace Orvak::Core
