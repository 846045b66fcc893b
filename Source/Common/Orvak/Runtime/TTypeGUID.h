#pragma once

namespace Orvak::Runtime
{
// The type GUID of a class or interface, the text under which the object factory knows it. A class
// or interface declares it as
//     static constexpr const char* kTypeGUID = "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}";
// and templates whose instances have their own GUIDs specialise TTypeGUID instead. GUIDs are compared
// as exact, case-sensitive strings.
template <class T>
struct TTypeGUID
{
    static constexpr const char* Get() { return T::kTypeGUID; }
};

// Compile-time text equality, so that registrations can refuse a class that merely inherits its
// interface's GUID.
constexpr bool SameTypeGUID(const char* a, const char* b)
{
    for (; *a != '\0' && *a == *b; ++a, ++b)
    {
    }
    return *a == *b;
}
} // namespace Orvak::Runtime
