/*
 * Derives a constant by passing another constant's value through a function of one variable. The
 * result is not cached: GetValue asks both held objects each time, so a change in a constant that
 * is held without being owned shows at the next call. Neither pointer is ever null, because the
 * constructors and DeSerialize fill in defaults.
 */
#include "Orvak/Math/CConstantComposition.h"

#include "Orvak/Math/CConstant.h"
#include "Orvak/Math/SaveKeys.h"
#include "Orvak/Math/TFunction.h"
#include "Orvak/Runtime/TObjectFactory.h"
#include "Orvak/Serialization/CTypeSerializer.h"
#include "Orvak/Serialization/IWriteDataStream.h"
#include "Orvak/Serialization/TRuntimeDeSerializer.h"

#include <memory>

namespace Orvak::Math
{
using namespace SaveKeys;

namespace
{
constexpr const char* kConstFunctionKey = "constFunction";

using IdentityFunction = TFunction<&FunctionsLibrary::Identity>;

// The object read, or null when nothing usable was read; result takes the read's result.
template <class I>
std::unique_ptr<I> Read(const Serialization::IReadDataStream& stream, const char* key, bool& result)
{
    // A failed read drops the object, so the caller has to test only for null to choose the
    // default. The separate result still tells a saved null, which reads successfully, from a
    // failed read.
    Serialization::TRuntimeDeSerializer<I> reader;
    result = stream.ReadObject(key, reader);
    std::unique_ptr<I> object(reader.GetObject());
    if (!result)
        object.reset();
    return object;
}
} // namespace

CConstantComposition::CConstantComposition()
    : m_function(IdentityFunction::GetInstance()->Clone(), 1), m_constFunction(new CConstant(0.0f), 1)
{
}

// The two flags differ for null: the identity is shared and must not be deleted, while the
// replacement constant is created here and would leak if it were not owned.
CConstantComposition::CConstantComposition(const IFunction* function, const IConstant* constFunction, bool owned)
    : m_function(function != nullptr ? function : IdentityFunction::GetInstance(), function != nullptr && owned ? 1 : 0),
      m_constFunction(constFunction != nullptr ? constFunction : new CConstant(0.0f),
                      constFunction == nullptr || owned ? 1 : 0)
{
}

CConstantComposition::CConstantComposition(const CConstantComposition&) = default;

CConstantComposition::~CConstantComposition() = default;

bool CConstantComposition::Serialize(Serialization::IWriteDataStream& stream) const
{
    using Serialization::CTypeSerializer;
    const bool function = stream.WriteObject(kFunctionKey, CTypeSerializer(m_function.GetObject()));
    const bool constFunction = stream.WriteObject(kConstFunctionKey, CTypeSerializer(m_constFunction.GetObject()));
    return function && constFunction;
}

const char* CConstantComposition::GetTypeName() const
{
    return kTypeGUID;
}

float CConstantComposition::GetValue() const
{
    // For example, an inner constant of 5 under the identity gives 5; the default composition
    // gives 0.
    const float inner = m_constFunction.GetObject()->GetValue();
    return m_function.GetObject()->Evaluate(inner);
}

IConstant* CConstantComposition::Clone() const
{
    return new CConstantComposition(*this);
}

bool CConstantComposition::DeSerialize(const Serialization::IReadDataStream& stream)
{
    bool functionRead = false;
    std::unique_ptr<IFunction> function = Read<IFunction>(stream, kFunctionKey, functionRead);
    if (function != nullptr)
        m_function.Replace(function.release(), 1);
    else
        m_function.Replace(IdentityFunction::GetInstance(), 0);

    // The default constant is allocated here, so both outcomes end as an owned object and one
    // Replace with flag 1 serves them. The function above needs two branches because its default
    // is shared.
    bool constantRead = false;
    std::unique_ptr<IConstant> constant = Read<IConstant>(stream, kConstFunctionKey, constantRead);
    if (constant == nullptr)
        constant = std::make_unique<CConstant>(0.0f);
    m_constFunction.Replace(constant.release(), 1);
    return functionRead && constantRead;
}

bool CConstantComposition::Register()
{
    return Runtime::RegisterClass<CConstantComposition, IConstant>();
}
} // namespace Orvak::Math
