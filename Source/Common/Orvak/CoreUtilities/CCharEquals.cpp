/*
 * Equality and hash functions for map keys; keys that compare equal must also hash alike.
 */
#include "Orvak/CoreUtilities/CCharEquals.h"

#include "Orvak/Core/CCharString.h"

#include <cstring>

namespace Orvak::CoreUtilities
{
bool CCharEquals::operator()(const char* a, const char* b) const
{
    return std::strcmp(a, b) == 0;
}

size_t CCharStringHash::operator()(const Orvak::Core::CCharString& key) const
{
    // Each step multiplies by 5 and adds the byte, wrapping on overflow: "ab" gives 97 * 5 + 98 =
    // 583.
    size_t hash = 0;
    for (const char* c = key.GetString(); *c; ++c)
        hash = hash * 5 + static_cast<unsigned char>(*c);
    return hash;
}

bool CCharStringEquals::operator()(const Orvak::Core::CCharString& a, const Orvak::Core::CCharString& b) const
{
    return a == b;
}
} // namespace Orvak::CoreUtilities
