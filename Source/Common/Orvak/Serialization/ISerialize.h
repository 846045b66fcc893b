#pragma once

namespace Orvak::Serialization
{
class IWriteDataStream;

// An object that can write itself as named items into a data stream.
class ISerialize
{
public:
    // True only when every item was written.
    virtual bool Serialize(IWriteDataStream& stream) const = 0;
    virtual ~ISerialize() = default;
};
} // namespace Orvak::Serialization
