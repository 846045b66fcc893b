#pragma once

#include "Platform/Graphics/Font.h"
#include "Platform/Graphics/Types.h"

#include <cstddef>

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

// A line of UTF-8 text; null for a null or malformed text. A null font is the default font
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
