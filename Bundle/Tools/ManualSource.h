#pragma once

#include <string>
#include <vector>

// The user manual's text source read into blocks of Pango markup, with the analyser's own rows
// filled in where the source names them (see the head of manual.txt for the source's form).
namespace BundleTools
{
struct SManualBlock
{
    enum EKind
    {
        kTitle,
        kChapter,
        kSection,
        kParagraph,
        kItem,
        // One input, output or curve: its name, then what the analyser says of it, then the source's text.
        kEntry
    };
    EKind kind;
    std::string markup;
};

// False, with `error` naming the line, for a line the source form does not know, a row that does
// not exist or is described twice, or a row of the analyser that the source leaves out.
bool ReadManualSource(const char* path, std::vector<SManualBlock>& blocks, std::string& error);
} // namespace BundleTools
