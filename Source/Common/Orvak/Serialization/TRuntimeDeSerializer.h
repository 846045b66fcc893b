#pragma once

#include "Orvak/Runtime/TTypeGUID.h"
#include "Orvak/Serialization/IDeSerialize.h"
#include "Orvak/Serialization/IReadDataStream.h"

#include <memory>

namespace Orvak::Serialization
{
// Reads "isNull" and "type" of a runtime-typed pointer and asks the object factory for that class as
// the interface of the given GUID. False when an item is missing or no class is registered under that
// pair; otherwise true, with a new object (or null for a saved null pointer) that the caller owns.
bool CreateRuntimeTypedObject(const IReadDataStream& stream, const char* interfaceId, void*& object);

// Reads back what CTypeSerializer wrote: re-creates the object through the object factory, as the
// interface T (whose GUID is TTypeGUID<T>), and lets it read its "content". A content that cannot be
// read destroys the new object. The object produced by the last read is the caller's to take over;
// the reader never deletes it.
template <class T>
class TRuntimeDeSerializer : public virtual IDeSerialize
{
public:
    TRuntimeDeSerializer() = default;

    bool DeSerialize(const IReadDataStream& stream) override
    {
        m_object = nullptr;
        void* created = nullptr;
        if (!CreateRuntimeTypedObject(stream, Runtime::TTypeGUID<T>::Get(), created))
            return false;
        if (created == nullptr)
            return true;
        // Owned until handed over, also when reading its content throws.
        std::unique_ptr<T> object(static_cast<T*>(created));
        if (!stream.ReadObject("content", *object))
            return false;
        m_object = object.release();
        return true;
    }

    // Null before any read, after a failed one, and after a saved null pointer.
    [[nodiscard]] T* GetObject() const { return m_object; }

private:
    T* m_object = nullptr;
};
} // namespace Orvak::Serialization
