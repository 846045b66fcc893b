/*
 * Keeps a value's recent history in two rings of equal size, m_values for the values and m_ring
 * for their times, and reads it back as a curve. AddValue lets m_ring choose the slot and then
 * fills it, while Evaluate asks m_ring where a moment falls and reads the same slots of m_values.
 * Code that resizes one ring must resize the other.
 */
#include "Orvak/Math/CSweptValues.h"

#include "Orvak/Math/SaveKeys.h"
#include "Orvak/Runtime/TObjectFactory.h"
#include "Orvak/Serialization/IReadDataStream.h"
#include "Orvak/Serialization/IWriteDataStream.h"
#include "Orvak/Serialization/TVectorSerializer.h"

namespace Orvak::Math
{
using namespace SaveKeys;

CSweptValues::CSweptValues() : m_defaultValue(0.0f)
{
}

CSweptValues::CSweptValues(const CSweptValues& source)
    : m_defaultValue(source.m_defaultValue), m_values(source.m_values), m_ring(source.m_ring)
{
}

CSweptValues::~CSweptValues() = default;

void CSweptValues::SetSize(int n)
{
    const int size = CSweptTimeRing::RingSize(n);
    // Passing through size 0 discards the old values first. Both rings then get the same rounded
    // size: 5 requested points give 8 slots in each.
    m_values.Resize(0, true);
    m_values.Resize(size, true);
    m_ring.Resize(size);
}

void CSweptValues::SetDuration(float seconds)
{
    m_ring.SetDuration(seconds);
}

void CSweptValues::SetDefaultValue(float value)
{
    m_defaultValue = value;
}

bool CSweptValues::AddValue(float time, float value)
{
    const int slot = m_ring.Advance(time);
    if (slot < 0)
        return false;
    // Advance has already made this slot the newest, so its value must be stored before the next
    // Evaluate.
    m_values[slot] = value;
    return true;
}

bool CSweptValues::Serialize(Serialization::IWriteDataStream& stream) const
{
    using ValuesWriter = Serialization::TVectorSerializer<decltype(m_values)>;
    bool result = stream.WriteInt(kVersionKey, kVersion);
    result = stream.WriteObject(kValuesKey, ValuesWriter(&m_values, kValuePrefix)) && result;
    result = m_ring.WriteTimes(stream) && result;
    result = m_ring.WriteIndexes(stream) && result;
    result = stream.WriteFloat(kDefaultValueKey, m_defaultValue) && result;
    return result;
}

const char* CSweptValues::GetTypeName() const
{
    return kTypeGUID;
}

float CSweptValues::Evaluate(float x) const
{
    const CSweptTimeRing::CPosition position = m_ring.Locate(x);
    switch (position.kind)
    {
    case CSweptTimeRing::CPosition::kNewest:
        return m_values[position.slot];
    case CSweptTimeRing::CPosition::kBetween:
        // With 1.0 at 10 s and 3.0 at 12 s, the newest, x = -0.5 means 11.5 s and gives 1 +
        // 2·1.5/2 = 2.5.
        return position.Interpolate(m_values[position.slot], m_values[position.nextSlot]);
    case CSweptTimeRing::CPosition::kDefault:
        break;
    }
    return m_defaultValue;
}

IFunction* CSweptValues::Clone() const
{
    return new CSweptValues(*this);
}

bool CSweptValues::DeSerialize(const Serialization::IReadDataStream& stream)
{
    m_values.Resize(0, true);
    m_ring.Empty();

    int version = 0;
    bool result = stream.ReadInt(kVersionKey, version);
    Serialization::TDynamicVectorDeSerializer<decltype(m_values)> values(&m_values, kValuePrefix);
    result = stream.ReadObject(kValuesKey, values) && result;
    result = m_ring.ReadTimes(stream) && result;
    result = m_ring.ReadIndexes(stream) && result;
    result = stream.ReadFloat(kDefaultValueKey, m_defaultValue) && result;

    // Tested after the reads because the sizes, mask and indexes only make sense together. If they
    // fit but an item was missing, what was read stays and the result is false.
    if (!m_ring.IsConsistent(m_values.GetCount()))
    {
        m_values.Resize(0, true);
        m_ring.Invalidate();
        m_defaultValue = 0.0f;
        return false;
    }
    return result;
}

bool CSweptValues::Register()
{
    return Runtime::RegisterClass<CSweptValues, IFunction>();
}
} // namespace Orvak::Math
