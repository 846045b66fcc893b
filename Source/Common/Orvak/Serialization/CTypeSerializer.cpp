/*
 * Writes an object pointer as a null flag, then the class name and the content, stopping at the
 * first failed write.
 */
#include "Orvak/Serialization/CTypeSerializer.h"

#include "Orvak/Serialization/ITypeSerializable.h"
#include "Orvak/Serialization/IWriteDataStream.h"

namespace Orvak::Serialization
{
bool CTypeSerializer::Serialize(IWriteDataStream& stream) const
{
    if (!stream.WriteBool("isNull", m_object == nullptr))
        return false;
    if (m_object == nullptr)
        return true;
    const char* type = m_object->GetTypeName();
    // An object without a class name leaves only the flag behind, which counts as success.
    if (type == nullptr)
        return true;
    if (!stream.WriteString("type", type))
        return false;
    return stream.WriteObject("content", *m_object);
}
} // namespace Orvak::Serialization
