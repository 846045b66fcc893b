/*
 * Keeps the text settings on the current port, and measures and records text from a table of
 * metrics per font and size. The setters write straight into the port, and each measurement looks
 * the port's fields up afresh, so a change of font, size or face takes effect on the next call.
 * Drawing measures the text, moves the pen and records one draw call with the place the text
 * began. The table is shared by all ports.
 */
#include "Platform/Carbon/QuickDrawText.h"
#include "Platform/Carbon/QuickDrawPort.h"

#include <map>
#include <utility>

namespace
{
struct SFontMetrics
{
    FontInfo info;
    int16_t characterWidth;
};

std::map<std::pair<int16_t, int16_t>, SFontMetrics>& SetMetrics()
{
    static std::map<std::pair<int16_t, int16_t>, SFontMetrics> metrics;
    return metrics;
}

SFontMetrics CurrentMetrics()
{
    const GrafPort& port = Platform::Carbon::Detail::CurrentPort();
    const auto found = SetMetrics().find({port.font, port.size});
    SFontMetrics metrics{};
    if (found != SetMetrics().end())
    {
        metrics = found->second;
    }
    else
    {
        // The lookup above uses the port's size as it stands, so metrics set for size 12 are not
        // found by a port whose size is 0. Size 12 gives ascent 9, descent 4 and width 6.
        const int16_t size = port.size > 0 ? port.size : 12;
        metrics.info = FontInfo{static_cast<int16_t>(size - size / 4), static_cast<int16_t>(size / 4 + 1),
                                static_cast<int16_t>((size + 1) / 2), 0};
        metrics.characterWidth = static_cast<int16_t>((size + 1) / 2);
    }
    // Widens the advance only: widMax in the FontInfo stays as it was.
    if ((port.face & bold) != 0)
        ++metrics.characterWidth;
    return metrics;
}
} // namespace

void TextFont(int16_t font)
{
    Platform::Carbon::Detail::CurrentPort().font = font;
}

void TextSize(int16_t size)
{
    Platform::Carbon::Detail::CurrentPort().size = size;
}

void TextFace(int16_t face)
{
    Platform::Carbon::Detail::CurrentPort().face = face;
}

int16_t GetPortTextFont(CGrafPtr port)
{
    return port->font;
}

int16_t GetPortTextSize(CGrafPtr port)
{
    return port->size;
}

int16_t GetPortTextFace(CGrafPtr port)
{
    return port->face;
}

void GetFontInfo(FontInfo* info)
{
    *info = CurrentMetrics().info;
}

int16_t TextWidth(const void*, int16_t, int16_t count)
{
    return static_cast<int16_t>(count > 0 ? count * CurrentMetrics().characterWidth : 0);
}

int16_t StringWidth(ConstStr255Param text)
{
    return TextWidth(text, 1, text[0]);
}

void DrawText(const void* text, int16_t first, int16_t count)
{
    GrafPort& port = Platform::Carbon::Detail::CurrentPort();
    // Copied before the pen moves, since the record needs the old place.
    const Point from = port.pen;
    const RGBColor colour = port.foreColour;
    const std::string drawn = count > 0 ? std::string(static_cast<const char*>(text) + first, static_cast<size_t>(count)) : "";
    port.pen.h = static_cast<int16_t>(port.pen.h + TextWidth(text, first, count));
    Platform::Carbon::SDrawCall& call = Platform::Carbon::Detail::RecordDrawCall("text");
    call.from = from;
    call.colour = colour;
    call.pattern = drawn;
}

void DrawString(ConstStr255Param text)
{
    // Byte 0 is the length, so the characters start at 1.
    DrawText(text, 1, text[0]);
}

namespace Platform::Carbon
{
void SetFontMetrics(int16_t font, int16_t size, FontInfo info, int16_t characterWidth)
{
    SetMetrics()[{font, size}] = SFontMetrics{info, characterWidth};
}

void ResetFontMetrics()
{
    SetMetrics().clear();
}
} // namespace Platform::Carbon
