/*
 * Returns one stored float for any argument, and saves, loads and copies that float.
 */
#include "Orvak/Math/CConstantFunction.h"

#include "Orvak/Runtime/TObjectFactory.h"
#include "Orvak/Serialization/IReadDataStream.h"
#include "Orvak/Serialization/IWriteDataStream.h"

namespace Orvak::Math
{
CConstantFunction::~CConstantFunction() = default;

bool CConstantFunction::Serialize(Serialization::IWriteDataStream& stream) const
{
    return stream.WriteFloat("value", m_value);
}

const char* CConstantFunction::GetTypeName() const
{
    return kTypeGUID;
}

float CConstantFunction::Evaluate(float /*x*/) const
{
    return m_value;
}

IFunction* CConstantFunction::Clone() const
{
    return new CConstantFunction(*this);
}

bool CConstantFunction::CopyInPlace(const IFunction& source)
{
    // Checked before the value is touched: a source of another class gives null, and the function
    // keeps its own value and returns false.
    const CConstantFunction* constant = AsExactClass(*this, source);
    if (constant == nullptr)
        return false;
    m_value = constant->m_value;
    return true;
}

bool CConstantFunction::DeSerialize(const Serialization::IReadDataStream& stream)
{
    // The key has to match the one in Serialize, and the stream's result is passed on so that the
    // caller learns of a missing value.
    return stream.ReadFloat("value", m_value);
}

bool CConstantFunction::Register()
{
    return Runtime::RegisterClass<CConstantFunction, IFunction>();
}
} // namespace Orvak::Math
