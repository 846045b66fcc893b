#pragma once

namespace Orvak::Serialization
{
class IDeSerialize;

// The read side of a holder of one typed value. A getter returns false and leaves its output alone
// when the holder does not hold a value of that kind; no getter converts between kinds.
class IConstDataHolder
{
public:
    virtual bool GetBool(bool& value) const = 0;
    virtual bool GetInt(int& value) const = 0;
    virtual bool GetFloat(float& value) const = 0;
    virtual bool GetDouble(double& value) const = 0;
    // A new[] copy that the caller deletes; null when the held text is null.
    virtual bool GetString(char*& value) const = 0;
    // A new[] copy and its size; null and 0 when the held block is empty.
    virtual bool GetData(void*& data, int& size) const = 0;
    // Lets the object read the held nested object and returns its result.
    virtual bool GetObject(IDeSerialize& object) const = 0;
    virtual ~IConstDataHolder() = default;
};
} // namespace Orvak::Serialization
