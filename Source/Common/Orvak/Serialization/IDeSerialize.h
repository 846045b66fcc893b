#pragma once

namespace Orvak::Serialization
{
class IReadDataStream;

// An object that can read itself back from the named items of a data stream.
class IDeSerialize
{
public:
    // True only when every item was read; a member whose item is missing keeps its value.
    virtual bool DeSerialize(const IReadDataStream& stream) = 0;
    virtual ~IDeSerialize() = default;
};
} // namespace Orvak::Serialization
