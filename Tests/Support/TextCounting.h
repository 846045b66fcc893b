#pragma once

#include <cstddef>
#include <string>

namespace OrvakTest
{
// How often part occurs in text, occurrences not overlapping.
inline std::size_t Occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}
} // namespace OrvakTest
