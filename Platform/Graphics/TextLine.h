#pragma once

#include "Platform/Graphics/Font.h"
#include "Platform/Graphics/Types.h"

#include <cstddef>
#include <string>
#include <string_view>

// One line of text (no wrapping) with a font, a colour and an underline.
namespace Platform::Graphics
{
struct Context;
struct TextLine;

// What a line measures, in user-space units: the typographic width, the ascent and descent, and
// the ink bounds relative to the baseline origin with y up.
struct TextMetrics
{
    double width = 0.0;
    double ascent = 0.0;
    double descent = 0.0;
    Rect inkBounds;
};

// Measures lines. The layer measures with Pango; tests install a stub that reports given metrics.
class ITextMeasurer
{
public:
    virtual ~ITextMeasurer() = default;
    // The metrics of the UTF-8 text in the font (the default font for null).
    [[nodiscard]] virtual TextMetrics Measure(const char* text, const Font* font) = 0;
};

// Installs a measurer for the whole process (null restores the layer's own) and returns the
// previous one (null for the layer's own). The caller keeps it alive while installed.
ITextMeasurer* SetTextMeasurer(ITextMeasurer* measurer);

// What one line hands the text layout, whose work grows with the square of a cluster's length and of
// the runs a line is itemised into: bounds far beyond any line of real text, and short of where
// laying one out takes more than a millisecond or two.
// - Unicode's stream-safe text format allows no more than 30 marks in a row on one character (the
//   joiners and emoji modifiers, which extend a cluster as marks do, count with them).
inline constexpr std::size_t kMaxMarksInARow = 30;
// - The bytes of one line's UTF-8 text.
inline constexpr std::size_t kMaxTextLineBytes = 8192;
// - The runs of one script, one direction, numbers or other symbols (see BoundTextLine).
inline constexpr std::size_t kMaxTextLineRuns = 512;

// The part of a UTF-8 text that a line lays out, into `head`: marks past kMaxMarksInARow in a row are
// left out, and the text ends before the character that would pass kMaxTextLineBytes or start run
// kMaxTextLineRuns + 1, always between characters. A run starts at each change of script, at a digit
// or a symbol outside ASCII next to letters of a script (the layout may take them in another
// direction or font), and at each explicit direction control and each tab: as many runs as the
// layout makes of a text, or more. A malformed sequence ends the text. True when anything was left
// out.
bool BoundTextLine(std::string_view text, std::string& head);

// A line of UTF-8 text; null for a null or malformed text. The line lays out, measures and draws
// its text as BoundTextLine bounds it. A null font is the default font
// (kSystemFontFamily at kDefaultFontSize). The font is retained by the line.
[[nodiscard]] TextLine* CreateTextLine(const char* text, const Font* font, const Rgba& color, bool underline);
void ReleaseTextLine(TextLine* line);

// How many text layouts the calling thread has shaped so far. A text in one font, with the same
// underline and antialias setting, is shaped once and kept until the faces on offer change.
[[nodiscard]] std::size_t GetShapedTextLayoutCount();

// Metrics of the line (zeros for null).
[[nodiscard]] TextMetrics GetTextLineMetrics(const TextLine* line);

// Draws the line with its baseline origin at the text position, through the text matrix and the
// transform, with the context's antialias setting, alpha and clip.
void DrawTextLine(const TextLine* line, Context* context);
} // namespace Platform::Graphics
