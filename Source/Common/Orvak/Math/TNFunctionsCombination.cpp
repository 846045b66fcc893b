/*
 * Keeps three function pointers alive and consistent while a combination is built, cloned, copied
 * in place, saved, loaded and destroyed. The constructor, the copy constructor and DeSerialize
 * each leave all three pointers set, so cloning and copying use them without null checks. Missing
 * functions come from shared default objects, which are cloned when the combination owns its
 * functions. The destructor and DeSerialize both release the old functions through
 * DeleteFunctions, which needs m_owned to describe all three pointers at once.
 */
#include "Orvak/Math/TNFunctionsCombination.h"

#include "Orvak/Math/CConstant.h"
#include "Orvak/Math/TBinaryFunction.h"
#include "Orvak/Math/TFunction.h"
#include "Orvak/Serialization/CTypeSerializer.h"
#include "Orvak/Serialization/IReadDataStream.h"
#include "Orvak/Serialization/IWriteDataStream.h"
#include "Orvak/Serialization/TRuntimeDeSerializer.h"

#include <memory>

namespace Orvak::Math
{
namespace
{
constexpr const char* kFunc1Key = "func1";
constexpr const char* kFunc2Key = "func2";
constexpr const char* kCombineFunctionKey = "combineFunction";

// The operand that stands in for a missing one: shared, never deleted; a combination that owns its
// functions takes a clone.
template <class T>
const T* SharedDefaultOperand();

template <>
const IFunction* SharedDefaultOperand<IFunction>()
{
    return TFunction<&FunctionsLibrary::Identity>::GetInstance();
}

template <>
const IBinaryFunction* SharedDefaultOperand<IBinaryFunction>()
{
    return TBinaryFunction<&FunctionsLibrary::Average>::GetInstance();
}

// Built on the first call and shared after that, so the pointer stays valid between calls. It must
// not reach a delete.
template <>
const IConstant* SharedDefaultOperand<IConstant>()
{
    static const CConstant zero(0.0f);
    return &zero;
}

// Only a default is cloned here. A function passed in is kept as it is, so with owned on the
// caller hands over that very object.
template <class T>
const T* OrDefault(const T* function, bool owned)
{
    if (function != nullptr)
        return function;
    const T* shared = SharedDefaultOperand<T>();
    return owned ? shared->Clone() : shared;
}

// The object itself, whatever the interface it is seen through, so that one object handed over in
// two places can be told and deleted once.
const void* Identify(const Serialization::ITypeSerializable* object)
{
    return object;
}
} // namespace

template <class T>
TNFunctionsCombination<T>::TNFunctionsCombination(const T* func1, const T* func2,
                                                  const IBinaryFunction* combineFunction, bool owned)
    : m_func1(OrDefault(func1, owned)),
      m_func2(OrDefault(func2, owned)),
      m_combineFunction(OrDefault(combineFunction, owned)),
      m_owned(owned)
{
}

template <class T>
TNFunctionsCombination<T>::TNFunctionsCombination(const TNFunctionsCombination& source)
    : m_func1(nullptr), m_func2(nullptr), m_combineFunction(nullptr), m_owned(true)
{
    // Each clone is held until all three exist, so that one that throws leaves nothing behind.
    std::unique_ptr<const T> func1(source.m_func1->Clone());
    // If this Clone throws, the destructor does not run for the half-built object, and func1's
    // local holder deletes the first clone.
    std::unique_ptr<const T> func2(source.m_func2->Clone());
    std::unique_ptr<const IBinaryFunction> combineFunction(source.m_combineFunction->Clone());
    // From here on nothing can throw, so the members take over all three clones together.
    m_func1 = func1.release();
    m_func2 = func2.release();
    m_combineFunction = combineFunction.release();
}

// The && chain stops at the first refusal and undoes nothing: if func2 refuses, func1 has already
// taken the source's state and the result is false.
template <class T>
bool TNFunctionsCombination<T>::CopyFunctionsInPlace(const TNFunctionsCombination& source)
{
    return m_func1Target.Copy(m_func1, m_owned, source.m_func1) && m_func2Target.Copy(m_func2, m_owned, source.m_func2) &&
           m_combineTarget.Copy(m_combineFunction, m_owned, source.m_combineFunction);
}

template <class T>
TNFunctionsCombination<T>::~TNFunctionsCombination()
{
    DeleteFunctions();
}

template <class T>
void TNFunctionsCombination<T>::DeleteFunctions()
{
    if (m_owned)
    {
        // Told apart before anything is deleted: finding the object behind a pointer reads the object.
        const void* first = Identify(m_func1);
        const void* second = Identify(m_func2);
        // When T is IBinaryFunction the combine function can also be one of the operands, so it is
        // compared with both. With func1 and func2 both A and combine C, A is deleted once and C
        // once.
        const void* combine = Identify(m_combineFunction);
        delete m_func1;
        if (second != first)
            delete m_func2;
        if (combine != first && combine != second)
            delete m_combineFunction;
    }
    // The nulls matter to DeSerialize: if a read throws midway, the destructor meets only nulls
    // and functions already read, not the deleted ones.
    m_func1 = nullptr;
    m_func2 = nullptr;
    m_combineFunction = nullptr;
}

template <class T>
bool TNFunctionsCombination<T>::Serialize(Serialization::IWriteDataStream& stream) const
{
    using Serialization::CTypeSerializer;
    bool result = stream.WriteObject(kFunc1Key, CTypeSerializer(m_func1));
    // The write stands to the left of &&, so it runs even when result is already false. Swapping
    // the two would skip the remaining items after a failure.
    result = stream.WriteObject(kFunc2Key, CTypeSerializer(m_func2)) && result;
    result = stream.WriteObject(kCombineFunctionKey, CTypeSerializer(m_combineFunction)) && result;
    return result;
}

template <class T>
const T* TNFunctionsCombination<T>::ReadOperand(const Serialization::IReadDataStream& stream, const char* key,
                                                bool& result) const
{
    Serialization::TRuntimeDeSerializer<T> reader;
    const bool read = stream.ReadObject(key, reader);
    // The holder takes whatever the reader produced, so an object left by a failed read is deleted
    // when the default is returned instead.
    std::unique_ptr<T> operand(reader.GetObject());
    result = read && result;
    if (!read || operand == nullptr)
        return CreateDefaultOperand();
    return operand.release();
}

template <class T>
bool TNFunctionsCombination<T>::DeSerialize(const Serialization::IReadDataStream& stream)
{
    DeleteFunctions();
    // Set before reading, because each function stored below is a new object, even if the previous
    // ones were borrowed.
    m_owned = true;
    bool result = true;
    m_func1 = ReadOperand(stream, kFunc1Key, result);
    m_func2 = ReadOperand(stream, kFunc2Key, result);

    // Read here and not through ReadOperand, because its type is IBinaryFunction whatever T is,
    // and its default is the average and not CreateDefaultOperand's result.
    Serialization::TRuntimeDeSerializer<IBinaryFunction> reader;
    const bool read = stream.ReadObject(kCombineFunctionKey, reader);
    std::unique_ptr<IBinaryFunction> combineFunction(reader.GetObject());
    if (!read || combineFunction == nullptr)
        combineFunction.reset(SharedDefaultOperand<IBinaryFunction>()->Clone());
    m_combineFunction = combineFunction.release();
    return read && result;
}

// The header declares these instances extern, so a further operand kind needs a line there, one
// here and its own SharedDefaultOperand specialization.
template class TNFunctionsCombination<IFunction>;
template class TNFunctionsCombination<IBinaryFunction>;
template class TNFunctionsCombination<IConstant>;
} // namespace Orvak::Math
