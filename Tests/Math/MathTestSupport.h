#pragma once

// Helpers of the function-object tests: the module's start-up, bit-exact float comparison, creation
// through the factory, and the saved-state road of a held function (typed pointer out, factory and
// read back).

#include "Orvak/Math/IBinaryFunction.h"
#include "Orvak/Math/IConstant.h"
#include "Orvak/Math/IFunction.h"
#include "Orvak/Runtime/CObjectsFactory.h"
#include "Orvak/Serialization/CMemDataObject.h"
#include "Orvak/Serialization/CTypeSerializer.h"
#include "Orvak/Serialization/TRuntimeDeSerializer.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>

namespace MathTest
{
// The non-finite inputs of the tests' tables of cases.
inline constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
inline constexpr float kInf = std::numeric_limits<float>::infinity();

// Starts the foundation's and the function objects' rows of the module's load-time table, as a loaded
// bundle does, and registers the tests' own CCountedFunction. The rows stay started until the test
// program exits. Safe to call more than once.
void StartFunctionObjects();

// Writes what a test hands it as the content of a nested object, to build saved forms by hand.
class CItemsWriter final : public Orvak::Serialization::ISerialize
{
public:
    explicit CItemsWriter(std::function<bool(Orvak::Serialization::IWriteDataStream&)> write)
        : m_write(std::move(write))
    {
    }

    bool Serialize(Orvak::Serialization::IWriteDataStream& stream) const override { return m_write(stream); }

private:
    std::function<bool(Orvak::Serialization::IWriteDataStream&)> m_write;
};

// Reads a nested object with a test's own function.
class CItemsReader final : public Orvak::Serialization::IDeSerialize
{
public:
    explicit CItemsReader(std::function<bool(const Orvak::Serialization::IReadDataStream&)> read)
        : m_read(std::move(read))
    {
    }

    bool DeSerialize(const Orvak::Serialization::IReadDataStream& stream) override { return m_read(stream); }

private:
    std::function<bool(const Orvak::Serialization::IReadDataStream&)> m_read;
};

// A curve x + offset whose live instances are counted, so that tests see what a holder deletes.
class CCountedFunction : public virtual Orvak::Math::IFunction
{
public:
    static constexpr const char* kTypeGUID = "{5E1F7A20-3C4B-4d6e-9F80-7A1B2C3D4E5F}";

    explicit CCountedFunction(float offset = 0.0f) : m_offset(offset) { ++Live(); }
    CCountedFunction(const CCountedFunction& other) : m_offset(other.m_offset) { ++Live(); }
    CCountedFunction& operator=(const CCountedFunction&) = delete;
    ~CCountedFunction() override { --Live(); }

    static int& Live()
    {
        static int count = 0;
        return count;
    }

    float Evaluate(float x) const override { return x + m_offset; }
    IFunction* Clone() const override { return new CCountedFunction(*this); }
    const char* GetTypeName() const override { return kTypeGUID; }
    bool Serialize(Orvak::Serialization::IWriteDataStream& stream) const override
    {
        return stream.WriteFloat("offset", m_offset);
    }
    bool DeSerialize(const Orvak::Serialization::IReadDataStream& stream) override
    {
        return stream.ReadFloat("offset", m_offset);
    }

private:
    float m_offset;
};

// A counted curve whose clones cannot be cloned again: a holder takes its clone, and a copy of that
// holder then throws part-way through.
class CCloneOnceFunction : public CCountedFunction
{
public:
    explicit CCloneOnceFunction(bool cloneable) : m_cloneable(cloneable) {}

    IFunction* Clone() const override
    {
        if (!m_cloneable)
            throw std::runtime_error("no clone");
        return new CCloneOnceFunction(false);
    }

private:
    bool m_cloneable;
};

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

// What the factory makes of the class classId under the interface I's identifier; null when it
// knows no such class or the class is not an I.
template <class I>
std::unique_ptr<I> CreateByGUIDs(const char* classId)
{
    return std::unique_ptr<I>(static_cast<I*>(Orvak::Runtime::CreateObject(classId, I::kTypeGUID)));
}

template <class I>
std::unique_ptr<I> SaveAndRestore(const I& object)
{
    auto stream = SaveTyped(&object);
    return RestoreTyped<I>(*stream);
}
} // namespace MathTest
