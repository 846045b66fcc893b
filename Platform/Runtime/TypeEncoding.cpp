#include "Platform/Runtime/TypeEncoding.h"

#include <cstring>
#include <string_view>

namespace Platform::Runtime
{
namespace
{
bool IsIgnored(char c)
{
    return (c >= '0' && c <= '9') || std::strchr("rnNoORV", c) != nullptr;
}

// Length of the bracketed code starting at `p` (which holds `open`), brackets included; 0 when
// the closing bracket is missing.
std::size_t BracketedLength(const char* p, char open, char close)
{
    int depth = 0;
    for (std::size_t i = 0; p[i] != '\0'; ++i)
    {
        if (p[i] == open)
            ++depth;
        else if (p[i] == close && --depth == 0)
            return i + 1;
    }
    return 0;
}

// The next complete code of an encoding, or an empty view at the end or on a malformed code.
std::string_view NextCode(const char*& p)
{
    while (*p != '\0' && IsIgnored(*p))
        ++p;
    const char* start = p;
    while (*p == '^')
        ++p;
    std::size_t length = 0;
    switch (*p)
    {
    case '\0':
        return {};
    case '{':
        length = BracketedLength(p, '{', '}');
        break;
    case '(':
        length = BracketedLength(p, '(', ')');
        break;
    case '[':
        length = BracketedLength(p, '[', ']');
        break;
    default:
        length = 1;
        break;
    }
    if (length == 0)
    {
        p += std::strlen(p);
        return {};
    }
    p += length;
    return std::string_view(start, static_cast<std::size_t>(p - start));
}

bool CodeMatches(std::string_view code, const char* expected)
{
    if (std::strcmp(expected, Detail::kAnyPointer) == 0)
        return code.size() > 1 && code.front() == '^';
    return code == expected;
}
} // namespace

bool EncodingMatches(const char* types, const char* const* shape, std::size_t count)
{
    if (types == nullptr)
        return false;
    const char* p = types;
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::string_view code = NextCode(p);
        if (code.empty() || !CodeMatches(code, shape[i]))
            return false;
    }
    while (*p != '\0' && IsIgnored(*p))
        ++p;
    return *p == '\0';
}
} // namespace Platform::Runtime
