#pragma once

#include <memory>

namespace Orvak::DataModel
{
// An owned NUL-terminated text that may be null: the name, unit and comment fields of the
// descriptions that keep "no text" apart from the empty text.
class CHeapText
{
public:
    // A heap copy of the text; null stays null.
    explicit CHeapText(const char* text = nullptr);
    CHeapText(const CHeapText& source);
    // The copy is made before the old text goes, so a text may be given its own pointer back.
    CHeapText& operator=(const CHeapText& source);
    CHeapText& operator=(const char* text);
    ~CHeapText();

    [[nodiscard]] const char* Get() const { return m_text.get(); }

private:
    static std::unique_ptr<char[]> Copy(const char* text);

    std::unique_ptr<char[]> m_text;
};
} // namespace Orvak::DataModel
