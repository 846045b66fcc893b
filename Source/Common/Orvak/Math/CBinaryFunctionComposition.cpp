/*
 * Chains two held functions, so that a pair of arguments is turned into one number, and saves,
 * loads and copies the two as a unit. The constructors and DeSerialize put a shared default
 * wherever no usable function is given, so Evaluate and Serialize use both pointers without a null
 * check. Flag 1 beside a pointer means the composition deletes it, and the shared defaults must go
 * in with 0. Loading uses the keys and the order that Serialize writes.
 */
#include "Orvak/Math/CBinaryFunctionComposition.h"

#include "Orvak/Math/SaveKeys.h"
#include "Orvak/Math/TBinaryFunction.h"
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
constexpr const char* kBinaryFunctionKey = "binaryFunction";

using IdentityFunction = TFunction<&FunctionsLibrary::Identity>;

const IBinaryFunction* SharedAverage()
{
    return TBinaryFunction<&FunctionsLibrary::Average>::GetInstance();
}

// Replaces what the field holds with the function read, owned, or with the shared fallback when
// nothing usable was read.
template <class I>
bool ReadInto(const Serialization::IReadDataStream& stream, const char* key, Core::TOwnership<const I>& field,
              const I* fallback)
{
    // The unique_ptr takes over whatever the reader produced, so an object left behind by a failed
    // read is deleted on return instead of being kept. The result is that of the read alone: a
    // null that was saved and read back installs the fallback and still gives true.
    Serialization::TRuntimeDeSerializer<I> reader;
    const bool read = stream.ReadObject(key, reader);
    std::unique_ptr<I> function(reader.GetObject());
    if (read && function != nullptr)
        field.Replace(function.release(), 1);
    else
        field.Replace(fallback, 0);
    return read;
}
} // namespace

CBinaryFunctionComposition::CBinaryFunctionComposition()
    : m_function(IdentityFunction::GetInstance(), 0), m_binaryFunction(SharedAverage(), 0)
{
}

CBinaryFunctionComposition::CBinaryFunctionComposition(const IFunction* function,
                                                       const IBinaryFunction* binaryFunction, bool owned)
    : m_function(function != nullptr ? function : IdentityFunction::GetInstance(), function != nullptr && owned ? 1 : 0),
      m_binaryFunction(binaryFunction != nullptr ? binaryFunction : SharedAverage(),
                       binaryFunction != nullptr && owned ? 1 : 0)
{
}

CBinaryFunctionComposition::CBinaryFunctionComposition(const CBinaryFunctionComposition&) = default;

CBinaryFunctionComposition::~CBinaryFunctionComposition() = default;

bool CBinaryFunctionComposition::Serialize(Serialization::IWriteDataStream& stream) const
{
    using Serialization::CTypeSerializer;
    // The two results are kept in locals because joining the calls with && would skip the second
    // write after a failed first one.
    const bool function = stream.WriteObject(kFunctionKey, CTypeSerializer(m_function.GetObject()));
    const bool binaryFunction = stream.WriteObject(kBinaryFunctionKey, CTypeSerializer(m_binaryFunction.GetObject()));
    return function && binaryFunction;
}

const char* CBinaryFunctionComposition::GetTypeName() const
{
    return kTypeGUID;
}

float CBinaryFunctionComposition::Evaluate(float x, float y) const
{
    // The inner function must run first, as its result is the outer one's argument. With the two
    // defaults, x = 2 and y = 4 average to 3, and the identity passes 3 on.
    const float inner = m_binaryFunction.GetObject()->Evaluate(x, y);
    return m_function.GetObject()->Evaluate(inner);
}

bool CBinaryFunctionComposition::CopyInPlace(const IBinaryFunction& source)
{
    const CBinaryFunctionComposition* composition = AsExactClass(*this, source);
    // The second copy is tried only after the first has succeeded, so false can also come back
    // when m_function has already taken the source's state.
    return composition != nullptr &&
           m_functionTarget.Copy(m_function.GetObject(), m_function.GetOwnership() == 1,
                                 composition->m_function.GetObject()) &&
           m_binaryFunctionTarget.Copy(m_binaryFunction.GetObject(), m_binaryFunction.GetOwnership() == 1,
                                       composition->m_binaryFunction.GetObject());
}

IBinaryFunction* CBinaryFunctionComposition::Clone() const
{
    return new CBinaryFunctionComposition(*this);
}

bool CBinaryFunctionComposition::DeSerialize(const Serialization::IReadDataStream& stream)
{
    const bool function = ReadInto<IFunction>(stream, kFunctionKey, m_function, IdentityFunction::GetInstance());
    const bool binaryFunction =
        ReadInto<IBinaryFunction>(stream, kBinaryFunctionKey, m_binaryFunction, SharedAverage());
    return function && binaryFunction;
}

bool CBinaryFunctionComposition::Register()
{
    return Runtime::RegisterClass<CBinaryFunctionComposition, IBinaryFunction>();
}
} // namespace Orvak::Math
