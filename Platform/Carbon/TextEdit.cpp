/*
 * Keeps editable text in memory and turns drawing into recorded calls instead of pixels. A record
 * is made by TENew, changed by the text, selection, click and key calls, and freed by TEDispose.
 * The edits rely on the selection lying inside the text, which ClampSelection restores after new
 * text or a new selection. TEUpdate and TETextBox share one recorder, so both leave the same kind
 * of entry.
 */
#include "Platform/Carbon/TextEdit.h"
#include "Platform/Carbon/MemoryManager.h"
#include "Platform/Carbon/QuickDrawPort.h"
#include "Platform/Carbon/QuickDrawText.h"

#include <algorithm>
#include <cstring>

struct TERec
{
    Platform::Carbon::STextEditState state;
    Rect view{};
    CharsHandle block = nullptr;
};

namespace
{
// Raised by TENew and lowered by TEDispose; disposing null leaves it unchanged.
int g_liveTextEdits = 0;
constexpr int16_t kBackspace = 8;

void RecordTextBox(const std::string& text, const Rect& box, int16_t justification)
{
    const RGBColor colour = Platform::Carbon::Detail::CurrentPort().foreColour;
    Platform::Carbon::SDrawCall& call = Platform::Carbon::Detail::RecordDrawCall("text box");
    call.rect = box;
    call.pattern = text;
    call.colour = colour;
    call.from = Point{0, justification};
}

// Restores 0 <= start <= end <= length. The start goes first because it is the lower bound for the
// end: with 5 characters, a selection of 7 to 3 becomes 5 to 5.
void ClampSelection(Platform::Carbon::STextEditState& state)
{
    const auto length = static_cast<long>(state.text.size());
    state.selectionStart = std::clamp(state.selectionStart, 0L, length);
    state.selectionEnd = std::clamp(state.selectionEnd, state.selectionStart, length);
}
} // namespace

TEHandle TENew(const Rect* destination, const Rect* view)
{
    auto* record = new TERec;
    record->state.destination = *destination;
    record->view = *view;
    ++g_liveTextEdits;
    return record;
}

void TEDispose(TEHandle record)
{
    if (record == nullptr)
        return;
    DisposeHandle(record->block);
    delete record;
    --g_liveTextEdits;
}

void TESetText(const void* text, long length, TEHandle record)
{
    // A negative length counts as 0 and empties the text.
    record->state.text.assign(static_cast<const char*>(text), static_cast<size_t>(std::max(length, 0L)));
    ClampSelection(record->state);
}

CharsHandle TEGetText(TEHandle record)
{
    // The block from the previous call is freed first, so a caller must not keep it across calls.
    // The new one is a snapshot: later edits don't reach it, and TEDispose frees it with the
    // record.
    DisposeHandle(record->block);
    record->block = NewHandle(static_cast<Size>(record->state.text.size()));
    if (record->block != nullptr)
        std::memcpy(*record->block, record->state.text.data(), record->state.text.size());
    return record->block;
}

void TESetSelect(long start, long end, TEHandle record)
{
    record->state.selectionStart = start;
    record->state.selectionEnd = end;
    ClampSelection(record->state);
}

void TESetAlignment(int16_t alignment, TEHandle record)
{
    record->state.alignment = alignment;
}

void TEClick(Point where, Boolean extend, TEHandle record)
{
    // At least 1, so that the division below can't be by zero.
    const int16_t width = std::max<int16_t>(TextWidth("x", 0, 1), 1);
    // Whole widths from the left edge: with width 6 and left 10, a click at 30 gives 20 / 6 = 3.
    // Clicks beyond either end land on 0 or the text's length.
    const long place = std::clamp<long>((where.h - record->state.destination.left) / width, 0,
                                        static_cast<long>(record->state.text.size()));
    if (extend)
    {
        // A click before the start moves the start; another one moves the end, even inside the
        // selection: 2 to 6 clicked at 4 becomes 2 to 4. The start thus never passes the end.
        if (place < record->state.selectionStart)
            record->state.selectionStart = place;
        else
            record->state.selectionEnd = place;
    }
    else
    {
        record->state.selectionStart = record->state.selectionEnd = place;
    }
}

void TEKey(int16_t key, TEHandle record)
{
    auto& state = record->state;
    if (key == kBackspace)
    {
        // A bare caret is widened over the character before it, so one erase serves both cases; at
        // offset 0 nothing is erased.
        if (state.selectionStart == state.selectionEnd && state.selectionStart > 0)
            --state.selectionStart;
        state.text.erase(static_cast<size_t>(state.selectionStart),
                         static_cast<size_t>(state.selectionEnd - state.selectionStart));
        state.selectionEnd = state.selectionStart;
        return;
    }
    state.text.replace(static_cast<size_t>(state.selectionStart),
                       static_cast<size_t>(state.selectionEnd - state.selectionStart), 1, static_cast<char>(key));
    // The caret ends behind the new character: "abcd" with 1 to 3 selected and key x becomes "axd"
    // with the caret at 2.
    state.selectionEnd = ++state.selectionStart;
}

void TEUpdate(const Rect*, TEHandle record)
{
    RecordTextBox(record->state.text, record->state.destination, record->state.alignment);
}

void TEIdle(TEHandle record)
{
    ++record->state.idles;
}

void TEActivate(TEHandle record)
{
    record->state.active = true;
}

void TEDeactivate(TEHandle record)
{
    record->state.active = false;
}

void TETextBox(const void* text, long length, const Rect* box, int16_t justification)
{
    RecordTextBox(std::string(static_cast<const char*>(text), static_cast<size_t>(std::max(length, 0L))), *box,
                  justification);
}

namespace Platform::Carbon
{
STextEditState GetTextEditState(TEHandle record)
{
    return record->state;
}

int CountLiveTextEdits()
{
    return g_liveTextEdits;
}
} // namespace Platform::Carbon
