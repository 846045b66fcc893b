/*
 * Forwards evaluation to one replaceable function and keeps that function's ownership in step with
 * each replacement. The constructor, SetValue and DeSerialize all swap a null for the shared
 * default, which is why Evaluate and Serialize dereference the pointer unchecked.
 */
#include "Orvak/Math/CBinaryFunctionProxy.h"

#include "Orvak/Math/FunctionsLibrary.h"
#include "Orvak/Math/TBinaryFunction.h"
#include "Orvak/Runtime/TObjectFactory.h"
#include "Orvak/Serialization/CTypeSerializer.h"
#include "Orvak/Serialization/IWriteDataStream.h"
#include "Orvak/Serialization/TRuntimeDeSerializer.h"

#include <memory>

namespace Orvak::Math
{
namespace
{
// The instance is shared, so each place that stores it passes 0 as the owned flag; with 1 the
// proxy would delete an object that others still use.
const IBinaryFunction* DefaultBinaryFunction()
{
    return TBinaryFunction<&FunctionsLibrary::Average>::GetInstance();
}
} // namespace

CBinaryFunctionProxy::CBinaryFunctionProxy(const IBinaryFunction* function, bool owned)
    : m_value(function != nullptr ? function : DefaultBinaryFunction(), function != nullptr && owned ? 1 : 0)
{
}

CBinaryFunctionProxy::CBinaryFunctionProxy(const CBinaryFunctionProxy&) = default;

CBinaryFunctionProxy::~CBinaryFunctionProxy() = default;

void CBinaryFunctionProxy::SetValue(const IBinaryFunction* function, bool owned)
{
    // The owned argument is ignored for null, since it would otherwise apply to the shared
    // default.
    if (function == nullptr)
        m_value.Replace(DefaultBinaryFunction(), 0);
    else
        m_value.Replace(function, owned ? 1 : 0);
}

bool CBinaryFunctionProxy::Serialize(Serialization::IWriteDataStream& stream) const
{
    return stream.WriteObject("value", Serialization::CTypeSerializer(m_value.GetObject()));
}

const char* CBinaryFunctionProxy::GetTypeName() const
{
    return kTypeGUID;
}

float CBinaryFunctionProxy::Evaluate(float x, float y) const
{
    return m_value.GetObject()->Evaluate(x, y);
}

bool CBinaryFunctionProxy::CopyInPlace(const IBinaryFunction& source)
{
    const CBinaryFunctionProxy* proxy = AsExactClass(*this, source);
    // The class check comes first because the source's m_value can be reached only through the
    // cast pointer.
    return proxy != nullptr &&
           m_valueTarget.Copy(m_value.GetObject(), m_value.GetOwnership() == 1, proxy->m_value.GetObject());
}

IBinaryFunction* CBinaryFunctionProxy::Clone() const
{
    return new CBinaryFunctionProxy(*this);
}

bool CBinaryFunctionProxy::DeSerialize(const Serialization::IReadDataStream& stream)
{
    Serialization::TRuntimeDeSerializer<IBinaryFunction> reader;
    const bool read = stream.ReadObject("value", reader);
    // Held here until it is known to be usable, so that an object from a failed read is deleted.
    std::unique_ptr<IBinaryFunction> function(reader.GetObject());
    if (read && function != nullptr)
        m_value.Replace(function.release(), 1);
    else
        m_value.Replace(DefaultBinaryFunction(), 0);
    return read;
}

bool CBinaryFunctionProxy::Register()
{
    return Runtime::RegisterClass<CBinaryFunctionProxy, IBinaryFunction>();
}
} // namespace Orvak::Math
