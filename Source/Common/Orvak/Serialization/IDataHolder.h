#pragma once

#include "Orvak/Serialization/IConstDataHolder.h"

namespace Orvak::Serialization
{
class ISerialize;

// A holder of one typed value. A setter replaces whatever the holder held, of any kind.
class IDataHolder : public virtual IConstDataHolder
{
public:
    ~IDataHolder() override = default;

    virtual bool SetBool(const bool& value) = 0;
    virtual bool SetInt(const int& value) = 0;
    virtual bool SetFloat(const float& value) = 0;
    virtual bool SetDouble(const double& value) = 0;
    virtual bool SetString(const char* value) = 0;
    virtual bool SetData(const void* data, int size) = 0;
    // Keeps a nested in-memory object into which the object wrote itself; the result is the object's.
    virtual bool SetObject(const ISerialize& object) = 0;
};
} // namespace Orvak::Serialization
