#pragma once

#include "Orvak/Serialization/IDeSerialize.h"
#include "Orvak/Serialization/IReadDataStream.h"
#include "Orvak/Serialization/ISerialize.h"
#include "Orvak/Serialization/IWriteDataStream.h"

namespace Orvak::Core
{
class CCharString;
}

namespace Orvak::Serialization
{
// The typed stream operation that fits an element of a saved value or list: numbers and texts as
// scalars, anything serializable as a nested object.
inline bool WriteItem(IWriteDataStream& stream, const char* key, const bool& value)
{
    return stream.WriteBool(key, value);
}

inline bool WriteItem(IWriteDataStream& stream, const char* key, const int& value)
{
    return stream.WriteInt(key, value);
}

inline bool WriteItem(IWriteDataStream& stream, const char* key, const float& value)
{
    return stream.WriteFloat(key, value);
}

inline bool WriteItem(IWriteDataStream& stream, const char* key, const double& value)
{
    return stream.WriteDouble(key, value);
}

bool WriteItem(IWriteDataStream& stream, const char* key, const Core::CCharString& value);

inline bool WriteItem(IWriteDataStream& stream, const char* key, const ISerialize& value)
{
    return stream.WriteObject(key, value);
}

inline bool ReadItem(const IReadDataStream& stream, const char* key, bool& value)
{
    return stream.ReadBool(key, value);
}

inline bool ReadItem(const IReadDataStream& stream, const char* key, int& value)
{
    return stream.ReadInt(key, value);
}

inline bool ReadItem(const IReadDataStream& stream, const char* key, float& value)
{
    return stream.ReadFloat(key, value);
}

inline bool ReadItem(const IReadDataStream& stream, const char* key, double& value)
{
    return stream.ReadDouble(key, value);
}

// The string takes over the text only when the read succeeded.
bool ReadItem(const IReadDataStream& stream, const char* key, Core::CCharString& value);

inline bool ReadItem(const IReadDataStream& stream, const char* key, IDeSerialize& value)
{
    return stream.ReadObject(key, value);
}

// Whether the stream holds an object item of that name, without reading its content.
bool HasObjectItem(const IReadDataStream& stream, const char* key);
} // namespace Orvak::Serialization
