#pragma once

#include "Orvak/Containers/ICount.h"
#include "Orvak/Core/TDynamicVector.h"

namespace Orvak::Core
{
// The interpolators of a lookup table. Each reads the table's storage, in which the points are framed
// by kLeadingGuards copies of the first point and kTrailingGuards copies of the last, so that it can
// read its neighbours without tests. It gets the number of points (at least 1) and a position in
// points, and keeps every read within the storage whatever the position (NaN included).

// The nearest point; halves go up.
template <class T, class P>
struct TNearestInterpolator
{
    static constexpr int kLeadingGuards = 0;
    static constexpr int kTrailingGuards = 0;
    static T Interpolate(const T* storage, int count, P position);
};

// The straight line between the two points around the position.
template <class T, class P>
struct TLinearInterpolator
{
    static constexpr int kLeadingGuards = 0;
    static constexpr int kTrailingGuards = 1;
    static T Interpolate(const T* storage, int count, P position);
};

// A cubic through every point whose slope at a point is the harmonic mean of the differences to its
// two neighbours, and 0 where they differ in sign or either is 0: flat at every local extremum, and
// never beyond its two points between them. Positions up to the count (one past the last point) read
// toward the trailing guards, for circular tables.
template <class T, class P>
struct TConstrainedSplineInterpolator
{
    static constexpr int kLeadingGuards = 1;
    static constexpr int kTrailingGuards = 2;
    static T Interpolate(const T* storage, int count, P position);
};

// A function sampled at n points evenly spread over [min, max] and read back through an interpolator.
// Arguments are clamped to [min, max] first (NaN goes to min); a table whose max equals its min reads
// point 0 everywhere, and a table without points reads 0.
//
// The guards always copy the end points: the generator constructor and the table's reader set them,
// SetValue keeps them when it writes an end point, and SetCount gives new points (and the guards) the
// value of the last point kept.
template <class T, class Interpolator>
class TLookupTable : public virtual Containers::ICount
{
public:
    using Generator = T (*)(T);

    static constexpr int kLeadingGuards = Interpolator::kLeadingGuards;
    static constexpr int kTrailingGuards = Interpolator::kTrailingGuards;
    // No table is that large; a larger count is cut to it, so that sizes and positions stay exact.
    static constexpr int kMaxCount = 1 << 28;

    // count points over [min, max], sampled from the generator, or all 0 without one. A one-point
    // table samples the generator at min.
    explicit TLookupTable(int count = 0, Generator generator = nullptr, float min = 0.0f, float max = 0.0f);
    TLookupTable(const TLookupTable& source);
    TLookupTable& operator=(const TLookupTable& source);
    ~TLookupTable() override;

    [[nodiscard]] int GetCount() const override;
    // Keeps the points that remain (a negative count gives none).
    void SetCount(int count) override;

    [[nodiscard]] float GetMin() const { return m_min; }
    [[nodiscard]] float GetMax() const { return m_max; }
    void SetMin(float min);
    void SetMax(float max);

    // Point i; 0 for an index outside the points.
    [[nodiscard]] T GetValue(int index) const;
    // Writes point i and, for the first or the last point, the guards on its side. An index outside
    // the points changes nothing.
    void SetValue(int index, T value);
    // The n points, in order, without the guards; null without points.
    [[nodiscard]] const T* GetPoints() const;

    // The argument clamped to [min, max], in points from min: 0 to n - 1.
    [[nodiscard]] float GetPosition(float x) const;
    // The interpolation at an argument.
    [[nodiscard]] T Interpolate(float x) const;
    // The interpolation at a position in points.
    [[nodiscard]] T InterpolateAt(float position) const;

private:
    void UpdateScale();
    void RefreshGuards();

    int m_count = 0;
    TDynamicVector<T, CStepGrowthStrategy, TMemoryCopier> m_storage;
    float m_min;
    float m_max;
    // Points per unit of argument, (n - 1) / (max - min); kept while max equals min.
    float m_scale = 0.0f;
};

extern template struct TNearestInterpolator<float, float>;
extern template struct TLinearInterpolator<float, float>;
extern template struct TConstrainedSplineInterpolator<float, float>;
extern template class TLookupTable<float, TNearestInterpolator<float, float>>;
extern template class TLookupTable<float, TLinearInterpolator<float, float>>;
extern template class TLookupTable<float, TConstrainedSplineInterpolator<float, float>>;
} // namespace Orvak::Core
