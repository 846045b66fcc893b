#pragma once

#include "Platform/Runtime/Selector.h"

#include <cstddef>
#include <type_traits>

namespace Platform::Runtime
{
struct Object;
struct Class;

// Type encodings of method shapes: the result's code, "@" (receiver), ":" (selector), then one code
// per argument, e.g. "v@:@" for a method with no result and one object argument.
//
// Codes: v void, B bool, c char and signed char, C unsigned char, s/S short, i/I int, l/L long,
// q/Q long long, f float, d double, D long double, @ object, # class, : selector, * C string,
// ^type pointer to type, {name=members} structure. Digits (frame offsets) and the qualifiers
// r n N o O R V are ignored when encodings are compared.

// Structures passed to or returned from methods declare their code by specialising this template,
// for example: template <> struct TypeEncoding<SPoint> { static constexpr const char* value = "{_Point=ff}"; };
template <class T>
struct TypeEncoding
{
    static_assert(sizeof(T) == 0, "specialise Platform::Runtime::TypeEncoding for this argument type");
};

namespace Detail
{
// A pointer that is not an object, class or C string matches any pointer code ("^...").
inline constexpr const char* kAnyPointer = "^";

template <class T>
constexpr const char* EncodingOf()
{
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_void_v<U>)
        return "v";
    else if constexpr (std::is_same_v<U, bool>)
        return "B";
    else if constexpr (std::is_same_v<U, char> || std::is_same_v<U, signed char>)
        return "c";
    else if constexpr (std::is_same_v<U, unsigned char>)
        return "C";
    else if constexpr (std::is_same_v<U, short>)
        return "s";
    else if constexpr (std::is_same_v<U, unsigned short>)
        return "S";
    else if constexpr (std::is_same_v<U, int>)
        return "i";
    else if constexpr (std::is_same_v<U, unsigned int>)
        return "I";
    else if constexpr (std::is_same_v<U, long>)
        return "l";
    else if constexpr (std::is_same_v<U, unsigned long>)
        return "L";
    else if constexpr (std::is_same_v<U, long long>)
        return "q";
    else if constexpr (std::is_same_v<U, unsigned long long>)
        return "Q";
    else if constexpr (std::is_same_v<U, float>)
        return "f";
    else if constexpr (std::is_same_v<U, double>)
        return "d";
    else if constexpr (std::is_same_v<U, long double>)
        return "D";
    else if constexpr (std::is_same_v<U, Selector>)
        return ":";
    else if constexpr (std::is_enum_v<U>)
        return EncodingOf<std::underlying_type_t<U>>();
    else if constexpr (std::is_pointer_v<U>)
    {
        using P = std::remove_cv_t<std::remove_pointer_t<U>>;
        if constexpr (std::is_same_v<P, Object>)
            return "@";
        else if constexpr (std::is_same_v<P, Class>)
            return "#";
        else if constexpr (std::is_same_v<P, char>)
            return "*";
        else
            return kAnyPointer;
    }
    else
        return TypeEncoding<U>::value;
}
} // namespace Detail

// Whether a method's type encoding has exactly the given shape: one code per entry of `shape`
// (result, receiver, selector, arguments), an entry "^" standing for any pointer code.
[[nodiscard]] bool EncodingMatches(const char* types, const char* const* shape, std::size_t count);
} // namespace Platform::Runtime
