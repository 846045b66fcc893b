/*
 * Makes the data buffer creatable by GUID through the object factory, passing on the
 * registration's own result.
 */
#include "Orvak/Serialization/RegisterSerializationClasses.h"

#include "Orvak/Runtime/TObjectFactory.h"
#include "Orvak/Serialization/CDataBuffer.h"

namespace Orvak::Serialization
{
bool RegisterSerializationClasses()
{
    return Runtime::RegisterClass<CDataBuffer>();
}
} // namespace Orvak::Serialization
