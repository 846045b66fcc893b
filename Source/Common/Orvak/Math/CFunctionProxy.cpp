/*
 * Forwards evaluation to a held function that can be exchanged at run time. The constructor,
 * SetValue and DeSerialize each put the shared identity in place of null, so Evaluate and
 * Serialize use the pointer without a check. Ownership 1 means the holder deletes the function and
 * 0 means it does not; the identity standing in for null goes in with 0.
 */
#include "Orvak/Math/CFunctionProxy.h"

#include "Orvak/Math/FunctionsLibrary.h"
#include "Orvak/Math/TFunction.h"
#include "Orvak/Runtime/TObjectFactory.h"
#include "Orvak/Serialization/CTypeSerializer.h"
#include "Orvak/Serialization/IWriteDataStream.h"
#include "Orvak/Serialization/TRuntimeDeSerializer.h"

#include <memory>

namespace Orvak::Math
{
namespace
{
const IFunction* DefaultFunction()
{
    return TFunction<&FunctionsLibrary::Identity>::GetInstance();
}
} // namespace

// The owned flag is dropped for null, or the proxy would delete the shared identity.
CFunctionProxy::CFunctionProxy(const IFunction* function, bool owned)
    : m_value(function != nullptr ? function : DefaultFunction(), function != nullptr && owned ? 1 : 0)
{
}

CFunctionProxy::CFunctionProxy(const CFunctionProxy&) = default;

CFunctionProxy::~CFunctionProxy() = default;

void CFunctionProxy::SetValue(const IFunction* function, bool owned)
{
    if (function == nullptr)
        m_value.Replace(DefaultFunction(), 0);
    else
        m_value.Replace(function, owned ? 1 : 0);
}

bool CFunctionProxy::Serialize(Serialization::IWriteDataStream& stream) const
{
    // Ownership is not saved: DeSerialize owns whatever function it creates.
    return stream.WriteObject("value", Serialization::CTypeSerializer(m_value.GetObject()));
}

const char* CFunctionProxy::GetTypeName() const
{
    return kTypeGUID;
}

float CFunctionProxy::Evaluate(float x) const
{
    return m_value.GetObject()->Evaluate(x);
}

bool CFunctionProxy::CopyInPlace(const IFunction& source)
{
    const CFunctionProxy* proxy = AsExactClass(*this, source);
    return proxy != nullptr &&
           m_valueTarget.Copy(m_value.GetObject(), m_value.GetOwnership() == 1, proxy->m_value.GetObject());
}

IFunction* CFunctionProxy::Clone() const
{
    return new CFunctionProxy(*this);
}

bool CFunctionProxy::DeSerialize(const Serialization::IReadDataStream& stream)
{
    Serialization::TRuntimeDeSerializer<IFunction> reader;
    const bool read = stream.ReadObject("value", reader);
    // Holds the object even after a failed read, so it is deleted unless release passes it to
    // m_value.
    std::unique_ptr<IFunction> function(reader.GetObject());
    if (read && function != nullptr)
        m_value.Replace(function.release(), 1);
    else
        m_value.Replace(DefaultFunction(), 0);
    return read;
}

bool CFunctionProxy::Register()
{
    return Runtime::RegisterClass<CFunctionProxy, IFunction>();
}
} // namespace Orvak::Math
