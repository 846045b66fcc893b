#pragma once

#include <cstring>
#include <string>

namespace Orvak::SkinEngine
{
// Two texts one after the other, as one NUL-terminated text: an identifier and a suffix (".info",
// ".max"), a prefix and an attribute name. Made for every object a model file makes, several times:
// short ones, which is most, stay off the heap, and a missing first text costs no copy at all.
class CJoinedText
{
public:
    // Null texts count as empty.
    CJoinedText(const char* first, const char* second)
    {
        const size_t firstLength = first != nullptr ? std::strlen(first) : 0;
        if (second == nullptr)
            second = "";
        if (firstLength == 0)
        {
            m_text = second;
            return;
        }
        const size_t secondLength = std::strlen(second);
        char* out = m_buffer;
        if (firstLength + secondLength >= sizeof m_buffer)
        {
            m_long.resize(firstLength + secondLength);
            out = m_long.data();
        }
        std::memcpy(out, first, firstLength);
        std::memcpy(out + firstLength, second, secondLength + 1);
        m_text = out;
    }
    CJoinedText(const CJoinedText&) = delete;
    CJoinedText& operator=(const CJoinedText&) = delete;

    [[nodiscard]] const char* Get() const { return m_text; }

private:
    const char* m_text = nullptr;
    char m_buffer[128];
    std::string m_long;
};
} // namespace Orvak::SkinEngine
