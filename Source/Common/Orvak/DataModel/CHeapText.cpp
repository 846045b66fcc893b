/*
 * Every stored text is a fresh heap array made by Copy, so two objects never share one.
 */
#include "Orvak/DataModel/CHeapText.h"

#include <cstring>

namespace Orvak::DataModel
{
CHeapText::CHeapText(const char* text) : m_text(Copy(text)) {}

CHeapText::CHeapText(const CHeapText& source) : m_text(Copy(source.Get())) {}

CHeapText& CHeapText::operator=(const CHeapText& source)
{
    // Goes through the pointer overload, which makes self-assignment work too.
    return *this = source.Get();
}

CHeapText& CHeapText::operator=(const char* text)
{
    m_text = Copy(text);
    return *this;
}

CHeapText::~CHeapText() = default;

std::unique_ptr<char[]> CHeapText::Copy(const char* text)
{
    if (!text)
        return nullptr;
    // Counts the NUL, so "" takes one byte and stays distinct from null.
    const size_t size = std::strlen(text) + 1;
    std::unique_ptr<char[]> copy(new char[size]);
    std::memcpy(copy.get(), text, size);
    return copy;
}
} // namespace Orvak::DataModel
