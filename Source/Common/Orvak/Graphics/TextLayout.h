#pragma once

#include "Orvak/Core/C2DSize.h"

#include <functional>
#include <string>
#include <vector>

// A text laid out in lines as a draw surface measures and draws it.
namespace Orvak::Graphics
{
class CTextFormat;

// Lines that start past this many pixels of lines before them, and lines past this many, can never be
// seen: no editor is taller or wider than 32,767 pixels (its rectangle's coordinates are 16-bit), and
// a line takes a pixel at least. They are neither measured nor drawn.
inline constexpr int kMaxTextLinesExtent = 32767;
inline constexpr int kMaxTextLines = 32767;

// What one line of text measures: its box (typographic width and ascent + descent, each rounded up)
// and its typographic width. An empty box is a line that cannot be measured.
struct STextLineMeasure
{
    Core::C2DSize box;
    double width = 0.0;
};

using TextLineMeasurer = std::function<STextLineMeasure(const char* line)>;

// One line of a laid-out text: its text and its box.
struct SLaidOutLine
{
    std::string text;
    Core::C2DSize size;
};

enum class ETextLayout
{
    // Some line cannot be measured: the text measures and draws nothing.
    kUnmeasurable,
    kWhole,
    // Lines past kMaxTextLinesExtent or kMaxTextLines were left out.
    kLinesLeftOut,
};

// Whether the text in the format is broken between words at the width: word break needs a width.
[[nodiscard]] bool BreaksWords(const CTextFormat& format, int widthLimit);

// Lays the text out in lines: one for each line break (unless the format is one line) and, with word
// break, one wherever the next word would pass the width limit; a word wider than the limit keeps a
// line of its own. An empty line is as high as a space. Each word is measured once, and the width of
// a line of words estimated from theirs; the break is then settled by measuring the line and the line
// with the next word, so that a line ends where its measure, kerning and shaping included, passes the
// limit (provided a longer line never measures narrower).
[[nodiscard]] ETextLayout LayOutTextLines(const char* text, const CTextFormat& format, int widthLimit,
                                          const TextLineMeasurer& measure, std::vector<SLaidOutLine>& lines);
} // namespace Orvak::Graphics
