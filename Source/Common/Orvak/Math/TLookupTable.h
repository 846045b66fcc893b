#pragma once

#include "Orvak/Containers/ICount.h"
#include "Orvak/Core/TDynamicVector.h"

namespace Orvak::Serialization
{
template <class L>
class TLookupTableDeSerializer;
}

namespace Orvak::Core
{
// The interpolators of a lookup table. Each reads the table's storage, in which the points are framed
// by kLeadingGuards and kTrailingGuards guard entries (as a rule copies of the end points), so that it
// can read its neighbours without tests. It gets the number of points (at least 1) and a position in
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
// The generator constructor and the table's reader make the guards copies of the end points. SetValue
// keeps the trailing guards on the last point (of a table of more than one point) and never writes the
// leading guards: a table filled point by point keeps the leading guards it had, and the first segment's
// shape depends on them. SetCount keeps every entry that still fits and sets the entries it adds to 0.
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
    // Becomes a copy of the source in the storage it has, without allocating; false, with nothing
    // changed, when the source needs more storage than this table has.
    bool CopyInPlace(const TLookupTable& source);
    ~TLookupTable() override;

    [[nodiscard]] int GetCount() const override;
    // Keeps the points that remain (a negative count gives none); added points are 0 until written.
    void SetCount(int count) override;

    [[nodiscard]] float GetMin() const { return m_min; }
    [[nodiscard]] float GetMax() const { return m_max; }
    void SetMin(float min);
    void SetMax(float max);

    // Point i; 0 for an index outside the points.
    [[nodiscard]] T GetValue(int index) const;
    // Writes point i and, for the last point of a table of more than one point, the trailing guards.
    // An index outside the points changes nothing.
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
    // The table's reader copies the end points into the guards once it has filled the points.
    friend class Serialization::TLookupTableDeSerializer<TLookupTable>;

    void UpdateScale();
    void CopyEndPointsIntoGuards();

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
