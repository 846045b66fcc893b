#include "Orvak/SkinEngine/Parser/CXMLNamedAttributes.h"

#include <cstring>
#include <string>

namespace Orvak::SkinEngine
{
namespace
{
// The UTF-8 form of a text of the XML reader, converted here rather than by the library, whose transcoder
// is looked up and made anew for every text: that cost more than the rest of reading an element. Short
// texts, names and most values, need no heap. A lone surrogate, which the reader never hands over for
// well-formed text, becomes U+FFFD.
class CUtf8Text
{
public:
    explicit CUtf8Text(const XMLCh* text)
    {
        m_length = Encode(text, nullptr);
        if (m_length < sizeof m_inline)
            m_text = m_inline;
        else
        {
            m_heap.resize(m_length);
            m_text = m_heap.data();
        }
        Encode(text, m_text);
        m_text[m_length] = '\0';
    }
    CUtf8Text(const CUtf8Text&) = delete;
    CUtf8Text& operator=(const CUtf8Text&) = delete;

    [[nodiscard]] const char* Get() const { return m_text; }
    [[nodiscard]] size_t GetLength() const { return m_length; }

private:
    // Writes the bytes when `out` is given; answers their number either way.
    static size_t Encode(const XMLCh* text, char* out)
    {
        size_t length = 0;
        const auto put = [&](unsigned byte) {
            if (out != nullptr)
                out[length] = static_cast<char>(byte);
            ++length;
        };
        for (const XMLCh* c = text; c != nullptr && *c != 0; ++c)
        {
            char32_t code = *c;
            if (code >= 0xD800 && code <= 0xDBFF && c[1] >= 0xDC00 && c[1] <= 0xDFFF)
                code = 0x10000 + ((code - 0xD800) << 10) + (*++c - 0xDC00);
            else if (code >= 0xD800 && code <= 0xDFFF)
                code = 0xFFFD;
            if (code < 0x80)
                put(code);
            else if (code < 0x800)
            {
                put(0xC0 | (code >> 6));
                put(0x80 | (code & 0x3F));
            }
            else if (code < 0x10000)
            {
                put(0xE0 | (code >> 12));
                put(0x80 | ((code >> 6) & 0x3F));
                put(0x80 | (code & 0x3F));
            }
            else
            {
                put(0xF0 | (code >> 18));
                put(0x80 | ((code >> 12) & 0x3F));
                put(0x80 | ((code >> 6) & 0x3F));
                put(0x80 | (code & 0x3F));
            }
        }
        return length;
    }

    char m_inline[128];
    std::string m_heap;
    char* m_text = nullptr;
    size_t m_length = 0;
};
} // namespace

CXMLNamedAttributes::CXMLNamedAttributes() = default;

CXMLNamedAttributes::~CXMLNamedAttributes() = default;

void CXMLNamedAttributes::SetXMLValue(const XMLCh* name, const XMLCh* value)
{
    const CUtf8Text name8(name);
    const CUtf8Text value8(value);
    SetValue(name8.Get(), value8.Get());
}

void TranscodeXMLText(const XMLCh* text, Orvak::Core::CCharString& out)
{
    if (!text || !*text)
    {
        out.Clear(true);
        return;
    }
    const CUtf8Text utf8(text);
    out.Assign("", false);
    out.Append(utf8.Get(), static_cast<int>(utf8.GetLength()), true);
}
} // namespace Orvak::SkinEngine
