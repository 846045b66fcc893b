#pragma once

#include "Orvak/Serialization/IReadDataStream.h"
#include "Orvak/Serialization/IWriteDataStream.h"

namespace Orvak::Serialization
{
// A stream that can be both read and written.
class IReadWriteDataStream : public virtual IReadDataStream, public virtual IWriteDataStream
{
public:
    ~IReadWriteDataStream() override = default;
};
} // namespace Orvak::Serialization
