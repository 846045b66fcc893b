#pragma once

#include "Orvak/SkinEngine/Model/ModelInterfaces.h"

namespace Orvak::SkinEngine
{
class ISkinDynamicObjectsDictionary;

// The object registered under the id, seen through its interface T, or null. With report set and a
// message log on the dictionary, a miss is logged at error level: "<id>: Unknown identifier (object
// does not exist)." when nothing is registered under the id, "<id>: Unknown <kind> identifier (wrong
// object type)." when the entry does not offer T. A writable object also offers its read-only
// interface; a read-only one never offers the writable one.
//
// Instances: the read-only and writable parameter, curve, surface and string, both collection
// interfaces, the parameter description and the action.
template <class T>
T* FindDictionaryObject(const ISkinDynamicObjectsDictionary& dictionary, const char* id, bool report);
} // namespace Orvak::SkinEngine
