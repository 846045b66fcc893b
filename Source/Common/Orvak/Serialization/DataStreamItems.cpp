/*
 * Moves string items between a stream and CCharString, and tests for an object item by reading it
 * into a probe.
 */
#include "Orvak/Serialization/DataStreamItems.h"

#include "Orvak/Core/CCharString.h"
#include "Orvak/Serialization/CListReadGuard.h"

namespace Orvak::Serialization
{
bool WriteItem(IWriteDataStream& stream, const char* key, const Core::CCharString& value)
{
    return stream.WriteString(key, value.GetString());
}

bool ReadItem(const IReadDataStream& stream, const char* key, Core::CCharString& value)
{
    char* text = nullptr;
    if (!stream.ReadString(key, text))
        return false;
    // No delete[] follows, because value now owns the text.
    value.Attach(text);
    return true;
}

bool HasObjectItem(const IReadDataStream& stream, const char* key)
{
    CPresenceRecorder probe;
    // The result is ignored because it can be false for an item that exists.
    stream.ReadObject(key, probe);
    return probe.IsPresent();
}
} // namespace Orvak::Serialization
