#pragma once

// Helpers of the function-object tests: the registrations that start-up will make, bit-exact float
// comparison, and the saved-state road of a held function (typed pointer out, factory and read back).

#include "Orvak/Math/IBinaryFunction.h"
#include "Orvak/Math/IConstant.h"
#include "Orvak/Math/IFunction.h"
#include "Orvak/Serialization/CMemDataObject.h"
#include "Orvak/Serialization/CTypeSerializer.h"
#include "Orvak/Serialization/TRuntimeDeSerializer.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace MathTest
{
// Every function-object class re-creatable by GUID, as the module's start-up registers them. Safe to
// call more than once.
void RegisterFunctionObjects();

// Equal bit for bit (so +0 and -0 differ), or both NaN.
inline bool SameFloat(float a, float b)
{
    if (std::isnan(a) && std::isnan(b))
        return true;
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Saves the object as a held pointer ("isNull", "type", "content") into a fresh in-memory stream.
inline std::unique_ptr<Orvak::Serialization::CMemDataObject> SaveTyped(
    const Orvak::Serialization::ITypeSerializable* object, bool* written = nullptr)
{
    auto stream = std::make_unique<Orvak::Serialization::CMemDataObject>();
    const bool ok = Orvak::Serialization::CTypeSerializer(object).Serialize(*stream);
    if (written != nullptr)
        *written = ok;
    return stream;
}

// Re-creates what SaveTyped wrote, as the interface I; null when the read failed or held no object.
template <class I>
std::unique_ptr<I> RestoreTyped(const Orvak::Serialization::IReadDataStream& stream, bool* read = nullptr)
{
    Orvak::Serialization::TRuntimeDeSerializer<I> reader;
    const bool ok = reader.DeSerialize(stream);
    if (read != nullptr)
        *read = ok;
    return std::unique_ptr<I>(reader.GetObject());
}

template <class I>
std::unique_ptr<I> SaveAndRestore(const I& object)
{
    auto stream = SaveTyped(&object);
    return RestoreTyped<I>(*stream);
}
} // namespace MathTest
