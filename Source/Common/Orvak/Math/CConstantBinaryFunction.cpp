/*
 * Returns one stored float whatever the two arguments are, and saves, loads and copies that float.
 */
#include "Orvak/Math/CConstantBinaryFunction.h"

#include "Orvak/Runtime/TObjectFactory.h"
#include "Orvak/Serialization/IReadDataStream.h"
#include "Orvak/Serialization/IWriteDataStream.h"

namespace Orvak::Math
{
CConstantBinaryFunction::~CConstantBinaryFunction() = default;

bool CConstantBinaryFunction::Serialize(Serialization::IWriteDataStream& stream) const
{
    return stream.WriteFloat("value", m_value);
}

const char* CConstantBinaryFunction::GetTypeName() const
{
    return kTypeGUID;
}

float CConstantBinaryFunction::Evaluate(float /*x*/, float /*y*/) const
{
    return m_value;
}

IBinaryFunction* CConstantBinaryFunction::Clone() const
{
    return new CConstantBinaryFunction(*this);
}

bool CConstantBinaryFunction::CopyInPlace(const IBinaryFunction& source)
{
    const CConstantBinaryFunction* constant = AsExactClass(*this, source);
    // A null here means the source is of another class; the stored value is left as it was, and
    // false tells the caller that nothing was copied.
    if (constant == nullptr)
        return false;
    m_value = constant->m_value;
    return true;
}

bool CConstantBinaryFunction::DeSerialize(const Serialization::IReadDataStream& stream)
{
    // Reads straight into the member, under the same key that Serialize writes.
    return stream.ReadFloat("value", m_value);
}

bool CConstantBinaryFunction::Register()
{
    return Runtime::RegisterClass<CConstantBinaryFunction, IBinaryFunction>();
}
} // namespace Orvak::Math
