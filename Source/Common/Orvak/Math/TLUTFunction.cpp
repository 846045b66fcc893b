/*
 * Evaluates curves from lookup tables, in a plain form and two forms that shift the argument and
 * wrap it round. TLUTFunction owns the table and does its saving, loading and interpolation.
 * TCircularLUTFunction holds one as a member and shifts in table positions, while
 * TDeprecatedCircularLUTFunction derives from it and shifts in argument units. The circular form
 * also keeps a wrap count that must follow the table's count, so loading and SetCount both refresh
 * it.
 */
#include "Orvak/Math/TLUTFunction.h"

#include "Orvak/Math/TLookupTableSerializer.h"
#include "Orvak/Runtime/TObjectFactory.h"
#include "Orvak/Serialization/IReadDataStream.h"
#include "Orvak/Serialization/IWriteDataStream.h"

#include <math.h>

namespace Orvak::Math
{
namespace
{
// These names are part of the saved form, so renaming one makes existing states unreadable under
// it. The two offsets have separate keys because they differ in type and unit.
constexpr const char* kTableKey = "table";
constexpr const char* kOffsetKey = "offset";
constexpr const char* kOffsetValueKey = "offsetValue";
} // namespace

template <class L>
TLUTFunction<L>::TLUTFunction(int count, typename L::Generator generator, float min, float max)
    : m_table(count, generator, min, max)
{
}

template <class L>
TLUTFunction<L>::TLUTFunction(const TLUTFunction& source) : m_table(source.m_table)
{
}

template <class L>
TLUTFunction<L>::~TLUTFunction() = default;

template <class L>
bool TLUTFunction<L>::Serialize(Serialization::IWriteDataStream& stream) const
{
    return stream.WriteObject(kTableKey, Serialization::TLookupTableSerializer<L>(&m_table));
}

template <class L>
const char* TLUTFunction<L>::GetTypeName() const
{
    return kTypeGUID;
}

template <class L>
float TLUTFunction<L>::Evaluate(float x) const
{
    return m_table.Interpolate(x);
}

template <class L>
IFunction* TLUTFunction<L>::Clone() const
{
    return new TLUTFunction(*this);
}

template <class L>
bool TLUTFunction<L>::CopyInPlace(const IFunction& source)
{
    // The deprecated circular class inherits this method, but its objects are not exactly
    // TLUTFunction, so they get null here and false. That keeps a copy from taking the table while
    // leaving the offset behind.
    const TLUTFunction* lut = AsExactClass(*this, source);
    return lut != nullptr && m_table.CopyInPlace(lut->m_table);
}

template <class L>
bool TLUTFunction<L>::DeSerialize(const Serialization::IReadDataStream& stream)
{
    // The reader fills m_table directly through the pointer, so there is no separate step that
    // commits the result.
    Serialization::TLookupTableDeSerializer<L> reader(&m_table);
    return stream.ReadObject(kTableKey, reader);
}

template <class L>
TCircularLUTFunction<L>::TCircularLUTFunction(int count, typename L::Generator generator, float min, float max)
    : m_lut(count, generator, min, max), m_wrapCount(m_lut.GetTable().GetCount())
{
}

template <class L>
TCircularLUTFunction<L>::TCircularLUTFunction(const TCircularLUTFunction& source)
    : m_lut(source.m_lut), m_offset(source.m_offset), m_wrapCount(source.m_wrapCount)
{
}

template <class L>
TCircularLUTFunction<L>::~TCircularLUTFunction() = default;

template <class L>
bool TCircularLUTFunction<L>::Serialize(Serialization::IWriteDataStream& stream) const
{
    // Both writes run before the results are combined, so a failed table does not keep the offset
    // from being written.
    const bool tableWritten = m_lut.Serialize(stream);
    const bool offsetWritten = stream.WriteInt(kOffsetKey, m_offset);
    return tableWritten && offsetWritten;
}

template <class L>
const char* TCircularLUTFunction<L>::GetTypeName() const
{
    return kTypeGUID;
}

template <class L>
float TCircularLUTFunction<L>::Evaluate(float x) const
{
    const L& table = m_lut.GetTable();
    // An empty table has no point to read, and a zero wrap would make the fmodf below return NaN.
    if (m_wrapCount <= 0 || table.GetCount() <= 0)
        return 0.0f;
    const float wrap = static_cast<float>(m_wrapCount);
    // With 8 points and offset 3, position 6.5 becomes 9.5 and wraps to 1.5. A result between 7
    // and 8 lies past the last point and is left as it is.
    float p = table.GetPosition(x) + static_cast<float>(m_offset);
    if (p >= wrap)
        p -= wrap;
    // Written as a negation so that NaN, which fails every comparison, also enters the branch.
    if (!(p >= 0.0f && p < wrap))
    {
        // Only an offset outside the table (or a damaged range) gets here: one subtraction cannot
        // bring the position back.
        p = ::fmodf(p, wrap);
        // fmodf keeps the sign of its first argument: with wrap 8, -11 gives -3, which becomes 5
        // here.
        if (p < 0.0f)
            p += wrap;
        // Catches NaN, and a tiny negative remainder whose sum with wrap rounds up to wrap itself.
        // Position 0 is the same point on the circle.
        if (!(p < wrap))
            p = 0.0f;
    }
    return table.InterpolateAt(p);
}

template <class L>
IFunction* TCircularLUTFunction<L>::Clone() const
{
    return new TCircularLUTFunction(*this);
}

template <class L>
bool TCircularLUTFunction<L>::DeSerialize(const Serialization::IReadDataStream& stream)
{
    const bool tableRead = m_lut.DeSerialize(stream);
    const bool offsetRead = stream.ReadInt(kOffsetKey, m_offset);
    // Refreshed even when a read failed, because the table may have changed all the same and
    // Evaluate must wrap at the count it has now.
    m_wrapCount = m_lut.GetTable().GetCount();
    return tableRead && offsetRead;
}

template <class L>
int TCircularLUTFunction<L>::GetCount() const
{
    return m_wrapCount;
}

template <class L>
void TCircularLUTFunction<L>::SetCount(int count)
{
    m_lut.GetTable().SetCount(count);
    // Takes the count the table settled on, not the one requested. The offset stays, and one that
    // now lies outside a smaller table is reduced in Evaluate.
    m_wrapCount = m_lut.GetTable().GetCount();
}

template <class L>
TDeprecatedCircularLUTFunction<L>::TDeprecatedCircularLUTFunction(int count, typename L::Generator generator,
                                                                  float min, float max)
    : TLUTFunction<L>(count, generator, min, max)
{
}

template <class L>
TDeprecatedCircularLUTFunction<L>::TDeprecatedCircularLUTFunction(const TDeprecatedCircularLUTFunction& source)
    : TLUTFunction<L>(source), m_offsetValue(source.m_offsetValue)
{
}

template <class L>
TDeprecatedCircularLUTFunction<L>::~TDeprecatedCircularLUTFunction() = default;

template <class L>
bool TDeprecatedCircularLUTFunction<L>::Serialize(Serialization::IWriteDataStream& stream) const
{
    // The qualified call writes the table through the base; an unqualified one would call this
    // method again without end.
    const bool tableWritten = TLUTFunction<L>::Serialize(stream);
    const bool offsetWritten = stream.WriteFloat(kOffsetValueKey, m_offsetValue);
    return tableWritten && offsetWritten;
}

template <class L>
const char* TDeprecatedCircularLUTFunction<L>::GetTypeName() const
{
    // This class's own kTypeGUID hides the inherited one, so a saved object is named as the
    // circular class and not as a plain table.
    return kTypeGUID;
}

template <class L>
float TDeprecatedCircularLUTFunction<L>::Evaluate(float x) const
{
    const L& table = this->GetTable();
    float y = x + m_offsetValue;
    // With range 0 to 1 and offset 0.25, x = 0.9 gives 1.15 and wraps to 0.15. A value exactly at
    // max is not wrapped, and one still above max after the single wrap is left to the table's
    // clamping.
    if (y > table.GetMax())
        y = y + (table.GetMin() - table.GetMax());
    return table.Interpolate(y);
}

template <class L>
IFunction* TDeprecatedCircularLUTFunction<L>::Clone() const
{
    return new TDeprecatedCircularLUTFunction(*this);
}

template <class L>
bool TDeprecatedCircularLUTFunction<L>::DeSerialize(const Serialization::IReadDataStream& stream)
{
    const bool tableRead = TLUTFunction<L>::DeSerialize(stream);
    const bool offsetRead = stream.ReadFloat(kOffsetValueKey, m_offsetValue);
    return tableRead && offsetRead;
}

using NearestTable = Core::TLookupTable<float, Core::TNearestInterpolator<float, float>>;
using LinearTable = Core::TLookupTable<float, Core::TLinearInterpolator<float, float>>;
using SplineTable = Core::TLookupTable<float, Core::TConstrainedSplineInterpolator<float, float>>;

// The plain class has a GUID for each table kind. The circular classes each carry one fixed GUID,
// so a second table kind for either would clash with the first in the factory.
template class TLUTFunction<NearestTable>;
template class TLUTFunction<LinearTable>;
template class TLUTFunction<SplineTable>;
template class TCircularLUTFunction<SplineTable>;
template class TDeprecatedCircularLUTFunction<SplineTable>;

bool RegisterLUTFunctions()
{
    // Every registration runs, whatever the earlier ones gave.
    bool result = Runtime::RegisterClass<TLUTFunction<NearestTable>, IFunction>();
    // The new call comes first in the && so that an earlier false cannot skip it.
    result = Runtime::RegisterClass<TLUTFunction<LinearTable>, IFunction>() && result;
    result = Runtime::RegisterClass<TLUTFunction<SplineTable>, IFunction>() && result;
    result = Runtime::RegisterClass<TCircularLUTFunction<SplineTable>, IFunction>() && result;
    result = Runtime::RegisterClass<TDeprecatedCircularLUTFunction<SplineTable>, IFunction>() && result;
    return result;
}
} // namespace Orvak::Math
