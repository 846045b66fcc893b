/*
 * Keeps each control as a heap record that the caller holds through its ControlRef until
 * DisposeControl. GetNewControl decodes a resource and passes the fields to NewControl, so both
 * routes share one construction and one live count. Showing, drawing, tracking and moving change
 * only that record, which GetControlState copies out whole.
 */
#include "Platform/Carbon/Controls.h"
#include "Platform/Carbon/MemoryManager.h"
#include "Platform/Carbon/Mouse.h"
#include "Platform/Carbon/ResourceManager.h"

#include <cstring>

struct OpaqueControlRef
{
    Platform::Carbon::SControlState state;
    WindowRef window = nullptr;
};

namespace
{
int g_liveControls = 0;
constexpr size_t kControlRecordSize = 22;

int16_t Word(const uint8_t* bytes, size_t offset)
{
    // Copying the bytes lets a word be read at any alignment.
    int16_t word;
    std::memcpy(&word, bytes + offset, sizeof word);
    return word;
}
} // namespace

ControlRef NewControl(WindowRef window, const Rect* bounds, ConstStr255Param title, Boolean visible, int16_t value,
                      int16_t minimum, int16_t maximum, int16_t definition, long refCon)
{
    auto* control = new OpaqueControlRef;
    control->window = window;
    // The first byte is the length, so the text starts one byte on. It is copied, so the caller's
    // buffer need not outlive the call.
    control->state.title = title != nullptr ? std::string(reinterpret_cast<const char*>(title + 1), title[0]) : "";
    control->state.bounds = *bounds;
    control->state.value = value;
    control->state.minimum = minimum;
    control->state.maximum = maximum;
    control->state.definition = definition;
    control->state.refCon = refCon;
    control->state.visible = visible != 0;
    ++g_liveControls;
    return control;
}

ControlRef GetNewControl(int16_t id, WindowRef window)
{
    Handle resource = Get1Resource(Platform::Carbon::kControlType, id);
    if (resource == nullptr)
        return nullptr;
    const auto* bytes = reinterpret_cast<const uint8_t*>(*resource);
    const auto size = static_cast<size_t>(GetHandleSize(resource));
    // The first test makes the length byte at offset 22 readable and keeps the unsigned
    // subtraction from wrapping. The second requires the whole title: 5 characters need 23 + 5 =
    // 28 bytes.
    if (size <= kControlRecordSize || size - kControlRecordSize - 1 < bytes[kControlRecordSize])
        return nullptr;
    const Rect bounds{Word(bytes, 0), Word(bytes, 2), Word(bytes, 4), Word(bytes, 6)};
    int32_t refCon;
    std::memcpy(&refCon, bytes + 18, sizeof refCon);
    // The record holds the maximum (offset 12) before the minimum (14), while NewControl takes the
    // minimum first.
    return NewControl(window, &bounds, bytes + kControlRecordSize, Word(bytes, 10) != 0, Word(bytes, 8),
                      Word(bytes, 14), Word(bytes, 12), Word(bytes, 16), refCon);
}

void DisposeControl(ControlRef control)
{
    if (control == nullptr)
        return;
    delete control;
    --g_liveControls;
}

void ShowControl(ControlRef control)
{
    control->state.visible = true;
    ++control->state.draws;
}

void Draw1Control(ControlRef control)
{
    if (control->state.visible)
        ++control->state.draws;
}

int16_t TrackControl(ControlRef control, Point, void*)
{
    bool inside = false;
    while (StillDown())
    {
        Point mouse;
        GetMouse(&mouse);
        const bool now = PtInRect(mouse, &control->state.bounds);
        if (now != inside)
        {
            inside = now;
            // Only crossings are recorded: press inside, drag out, return and release gives true,
            // false, true, then the closing false below.
            control->state.hilites.push_back(inside);
        }
    }
    if (inside)
        control->state.hilites.push_back(false);
    return inside ? 1 : 0;
}

void MoveControl(ControlRef control, int16_t h, int16_t v)
{
    Rect& bounds = control->state.bounds;
    // Shifting by the difference keeps the size: a left edge at 10 moved to 30 shifts both sides
    // by 20.
    OffsetRect(&bounds, static_cast<int16_t>(h - bounds.left), static_cast<int16_t>(v - bounds.top));
}

Rect* GetControlBounds(ControlRef control, Rect* bounds)
{
    *bounds = control->state.bounds;
    return bounds;
}

namespace Platform::Carbon
{
SControlState GetControlState(ControlRef control)
{
    return control->state;
}

int CountLiveControls()
{
    return g_liveControls;
}
} // namespace Platform::Carbon
