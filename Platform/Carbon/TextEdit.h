#pragma once

#include "Platform/Carbon/QuickDraw.h"

#include <string>

// Editable text records and boxed text, on the recording ports. A record holds its text, a selection
// (start and end offsets), an alignment and its destination and view rectangles; clicks place the
// caret by the current font's character width, keys replace the selection (8 deletes backwards).

struct TERec;
typedef TERec* TEHandle;
typedef Handle CharsHandle;

enum : int16_t
{
    teFlushDefault = 0,
    teCenter = 1,
    teFlushRight = -1,
    teFlushLeft = -2,
};

[[nodiscard]] TEHandle TENew(const Rect* destination, const Rect* view);
void TEDispose(TEHandle record);
void TESetText(const void* text, long length, TEHandle record);
// The record's own text block: its size is the text's length.
[[nodiscard]] CharsHandle TEGetText(TEHandle record);
void TESetSelect(long start, long end, TEHandle record);
void TESetAlignment(int16_t alignment, TEHandle record);
void TEClick(Point where, Boolean extend, TEHandle record);
void TEKey(int16_t key, TEHandle record);
// Draws the record's text in its destination, recorded as "text box".
void TEUpdate(const Rect* area, TEHandle record);
void TEIdle(TEHandle record);
void TEActivate(TEHandle record);
void TEDeactivate(TEHandle record);
// Draws text wrapped in a box, recorded as "text box" with the text in `pattern` and the
// justification in `from.h`.
void TETextBox(const void* text, long length, const Rect* box, int16_t justification);

namespace Platform::Carbon
{
struct STextEditState
{
    std::string text;
    long selectionStart = 0;
    long selectionEnd = 0;
    int16_t alignment = 0;
    bool active = false;
    Rect destination{};
    int idles = 0;
};
[[nodiscard]] STextEditState GetTextEditState(TEHandle record);
[[nodiscard]] int CountLiveTextEdits();
} // namespace Platform::Carbon
