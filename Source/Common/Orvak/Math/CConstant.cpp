/*
 * Holds one float, returns it as a constant's value, and saves and loads it.
 */
#include "Orvak/Math/CConstant.h"

#include "Orvak/Runtime/TObjectFactory.h"
#include "Orvak/Serialization/IReadDataStream.h"
#include "Orvak/Serialization/IWriteDataStream.h"

namespace Orvak::Math
{
CConstant::~CConstant() = default;

bool CConstant::Serialize(Serialization::IWriteDataStream& stream) const
{
    return stream.WriteFloat("value", m_value);
}

const char* CConstant::GetTypeName() const
{
    return kTypeGUID;
}

float CConstant::GetValue() const
{
    return m_value;
}

IConstant* CConstant::Clone() const
{
    return new CConstant(*this);
}

bool CConstant::DeSerialize(const Serialization::IReadDataStream& stream)
{
    // The key must stay the one Serialize writes, or values saved earlier are no longer found and
    // the current value stays.
    return stream.ReadFloat("value", m_value);
}

bool CConstant::Register()
{
    return Runtime::RegisterClass<CConstant, IConstant>();
}
} // namespace Orvak::Math
