#pragma once

namespace Orvak::Serialization
{
class ISerialize;

// The writing side of a stream of named, typed items. A write replaces any earlier item of the same
// name, whatever its kind. Every write returns true when the item was stored.
class IWriteDataStream
{
public:
    virtual bool WriteBool(const char* name, const bool& value) = 0;
    virtual bool WriteInt(const char* name, const int& value) = 0;
    virtual bool WriteFloat(const char* name, const float& value) = 0;
    virtual bool WriteDouble(const char* name, const double& value) = 0;
    virtual bool WriteString(const char* name, const char* value) = 0;
    virtual bool WriteData(const char* name, const void* data, int size) = 0;
    // Creates a nested stream under the name and lets the object write itself into it; the result is
    // the object's own result.
    virtual bool WriteObject(const char* name, const ISerialize& object) = 0;
    virtual ~IWriteDataStream() = default;
};
} // namespace Orvak::Serialization
