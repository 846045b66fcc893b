#pragma once

namespace Orvak::Serialization
{
class IDeSerialize;

// The reading side of a stream of named, typed items. A read of a missing or unreadable item returns
// false and leaves its output as it was.
class IReadDataStream
{
public:
    virtual bool ReadBool(const char* name, bool& value) const = 0;
    virtual bool ReadInt(const char* name, int& value) const = 0;
    virtual bool ReadFloat(const char* name, float& value) const = 0;
    virtual bool ReadDouble(const char* name, double& value) const = 0;
    // The text is a new[] copy that the caller deletes with delete[]; null when the item holds none.
    virtual bool ReadString(const char* name, char*& value) const = 0;
    // The block is a new[] copy that the caller deletes with delete[]; null (size 0) when empty.
    virtual bool ReadData(const char* name, void*& data, int& size) const = 0;
    // Lets the object read the nested stream of that name and returns its result; false, without
    // calling the object, when there is no such item.
    virtual bool ReadObject(const char* name, IDeSerialize& object) const = 0;
    // How many items the stream holds. A count read from the stream can announce no more elements
    // than there are items to hold them; readers refuse a larger one before reading or sizing anything.
    [[nodiscard]] virtual int GetItemCount() const = 0;
    virtual ~IReadDataStream() = default;
};
} // namespace Orvak::Serialization
