#pragma once

#include <cstddef>

namespace Orvak::Core
{
class CCharString;
}

namespace Orvak::CoreUtilities
{
// Key equality of the hash maps keyed by C strings: byte equality up to the NUL. Neither text may
// be null.
class CCharEquals
{
public:
    virtual ~CCharEquals() = default;
    virtual bool operator()(const char* a, const char* b) const;
};

// Hash and key equality of the hash maps keyed by CCharString.
class CCharStringHash
{
public:
    size_t operator()(const Orvak::Core::CCharString& key) const;
};

class CCharStringEquals
{
public:
    bool operator()(const Orvak::Core::CCharString& a, const Orvak::Core::CCharString& b) const;
};
} // namespace Orvak::CoreUtilities
