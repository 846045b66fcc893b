#pragma once

#include "Platform/Carbon/QuickDraw.h"

// Text on the recording ports, with metrics of our own: a font and size have a fixed ascent, descent,
// leading and one width for every character, which tests may set. Unless set, a size s (12 for 0) has
// ascent s - s/4, descent s/4 + 1, leading 0 and characters (s + 1) / 2 wide.

struct FontInfo
{
    int16_t ascent;
    int16_t descent;
    int16_t widMax;
    int16_t leading;
};

enum : int16_t
{
    normal = 0,
    bold = 1,
};

void TextFont(int16_t font);
void TextSize(int16_t size);
void TextFace(int16_t face);
[[nodiscard]] int16_t GetPortTextFont(CGrafPtr port);
[[nodiscard]] int16_t GetPortTextSize(CGrafPtr port);
[[nodiscard]] int16_t GetPortTextFace(CGrafPtr port);
void GetFontInfo(FontInfo* info);
[[nodiscard]] int16_t TextWidth(const void* text, int16_t first, int16_t count);
[[nodiscard]] int16_t StringWidth(ConstStr255Param text);
// Draws at the pen, which moves past the text; recorded as "text" with the text in `pattern` and the
// pen's place in `from`.
void DrawText(const void* text, int16_t first, int16_t count);
void DrawString(ConstStr255Param text);

namespace Platform::Carbon
{
// Sets the metrics of a font and size; bold faces are one pixel wider per character.
void SetFontMetrics(int16_t font, int16_t size, FontInfo info, int16_t characterWidth);
void ResetFontMetrics();
} // namespace Platform::Carbon
