/*
 * Turns a stream's null flag and class GUID into a new object, whose content is left for the
 * caller to read.
 */
#include "Orvak/Serialization/TRuntimeDeSerializer.h"

#include "Orvak/Runtime/CObjectsFactory.h"

#include <memory>

namespace Orvak::Serialization
{
bool CreateRuntimeTypedObject(const IReadDataStream& stream, const char* interfaceId, void*& object)
{
    object = nullptr;
    bool isNull = false;
    if (!stream.ReadBool("isNull", isNull))
        return false;
    if (isNull)
        return true;
    char* text = nullptr;
    if (!stream.ReadString("type", text))
        return false;
    // Takes over the new[] text at once, so it is freed even if creation throws.
    const std::unique_ptr<char[]> type(text);
    object = Runtime::CreateObject(type.get(), interfaceId);
    return object != nullptr;
}
} // namespace Orvak::Serialization
