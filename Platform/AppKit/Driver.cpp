/*
 * Drives the toolkit from code: calls such as a click, a key press or a scroll become event
 * records for a window, are queued, and then the main run loop is turned. Input from a back end
 * takes the same route through DeliverInput, but is only queued. Alerts, file panels and menus go
 * the other way: the request is recorded first, then answered by a responder if one is set, else
 * by the back end. One shared state object holds responders and records until Reset. The rest
 * reads results back as pixels, PNG images, the cursor and display counts.
 */
#include "Platform/AppKit/Driver.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Headless/HeadlessBackend.h"
#include "Platform/AppKit/Constants.h"
#include "Platform/AppKit/Core.h"
#include "Platform/AppKit/Event.h"
#include "Platform/AppKit/Internal.h"
#include "Platform/Foundation/MonotonicClock.h"
#include "Platform/Foundation/String.h"
#include "Platform/Foundation/Thread.h"

#include <cairo.h>

#include <cstdio>

#include <utility>

namespace Platform::AppKit
{
namespace
{
// Each responder is optional; an empty one leaves the answer to the back end. The vectors grow
// with every request until Reset. menus and menuPlaces run in parallel: entry i of both belongs to
// the same menu, so they must be appended to and cleared together.
struct SDriverState
{
    Driver::AlertResponder alertResponder;
    std::vector<SAlertRequest> alerts;
    Driver::PanelResponder panelResponder;
    std::vector<SPanelRequest> panels;
    Driver::MenuChooser menuChooser;
    std::vector<SMenuModel> menus;
    std::vector<std::optional<SMenuPlace>> menuPlaces;
};

// Made on first use and never deleted, so it stays usable by code that runs while static objects
// are being destroyed at exit.
SDriverState& DriverState()
{
    static SDriverState* const state = new SDriverState;
    return *state;
}
} // namespace

int Detail::RunAlert(const SAlertRequest& request)
{
    SDriverState& state = DriverState();
    // Recorded before it is answered, so a responder that looks at Alerts() finds the request it
    // is answering as the last entry.
    state.alerts.push_back(request);
    if (state.alertResponder)
    {
        // A copy: the responder may replace itself while it answers.
        const Driver::AlertResponder responder = state.alertResponder;
        return responder(request);
    }
    return Backend().RunAlert(request);
}

std::optional<std::string> Detail::RunPanel(const SPanelRequest& request)
{
    SDriverState& state = DriverState();
    state.panels.push_back(request);
    if (state.panelResponder)
    {
        // Called through a copy, as for alerts: a responder that calls SetPanelResponder or Reset
        // would otherwise destroy the function it is running in.
        const Driver::PanelResponder responder = state.panelResponder;
        return responder(request);
    }
    return Backend().RunFilePanel(request);
}

// The chooser is given the menu but not the place; a chooser that needs the place can read the
// last entry of MenuPlaces(), which is already filled in when it runs.
std::optional<std::vector<int>> Detail::ChooseMenuPath(const SMenuModel& menu, const std::optional<SMenuPlace>& place)
{
    SDriverState& state = DriverState();
    state.menus.push_back(menu);
    state.menuPlaces.push_back(place);
    // Tracking a menu takes the mouse: the first press in a window after it is a click of its own,
    // however soon and close to the press before the menu it comes.
    for (Object* window : Detail::App().windows)
    {
        if (Detail::SWindow* windowState = Detail::WindowOf(window))
            windowState->clicks.Reset();
    }
    if (state.menuChooser)
    {
        const Driver::MenuChooser chooser = state.menuChooser;
        return chooser(menu);
    }
    return Backend().TrackMenu(menu, place);
}

void Driver::SetMenuChooser(MenuChooser chooser)
{
    DriverState().menuChooser = std::move(chooser);
}

// This is the live record, not a copy: the next menu can move its elements and Reset empties it,
// so copy an entry that must outlast either.
const std::vector<SMenuModel>& Driver::Menus()
{
    return DriverState().menus;
}

const std::vector<std::optional<SMenuPlace>>& Driver::MenuPlaces()
{
    return DriverState().menuPlaces;
}

void Driver::SetPanelResponder(PanelResponder responder)
{
    DriverState().panelResponder = std::move(responder);
}

const std::vector<SPanelRequest>& Driver::Panels()
{
    return DriverState().panels;
}

// Passing an empty function hands alerts back to the back end.
void Driver::SetAlertResponder(AlertResponder responder)
{
    DriverState().alertResponder = std::move(responder);
}

// Returns a copy, so a caller can put its own responder in place for a while and then restore this
// one through SetAlertResponder.
Driver::AlertResponder Driver::GetAlertResponder()
{
    return DriverState().alertResponder;
}

const std::vector<SAlertRequest>& Driver::Alerts()
{
    return DriverState().alerts;
}

// Steps are kept in the order given, and an empty function is dropped here, so the list holds only
// steps that can be called.
void Driver::OnNextModal(std::function<void()> step)
{
    if (step)
        Detail::App().modalSteps.push_back(std::move(step));
}

// Covers the responders, the records and the modal steps that have not run. The clipboard,
// screens, pointer and display interval keep what was last set.
void Driver::Reset()
{
    SDriverState& state = DriverState();
    state.alertResponder = nullptr;
    state.alerts.clear();
    state.panelResponder = nullptr;
    state.panels.clear();
    state.menuChooser = nullptr;
    state.menus.clear();
    state.menuPlaces.clear();
    Detail::App().modalSteps.clear();
}

std::string Driver::Clipboard()
{
    return Backend().ClipboardText();
}

void Driver::SetClipboard(const std::string& text)
{
    Backend().SetClipboardText(text);
}

ECursorShape Driver::CurrentCursor()
{
    // What the back end was told, where it keeps a record.
    if (const CHeadlessBackend* headless = Detail::HeadlessBackend())
        return headless->Cursor();
    return Detail::CurrentCursorShape();
}

void Driver::SetScreens(std::vector<SScreen> screens)
{
    if (CHeadlessBackend* headless = Detail::HeadlessBackend())
    {
        headless->SetScreens(std::move(screens));
        // The screens remembered from before no longer match the back end, so they are dropped
        // after the new ones are in place. With another back end the whole call does nothing.
        Detail::ForgetScreens();
    }
}

void Driver::SetPointer(SPixelPoint where)
{
    if (CHeadlessBackend* headless = Detail::HeadlessBackend())
        headless->SetPointer(where);
}

namespace
{
using Runtime::Object;

// The three tables are indexed by ButtonSlot and must keep the same order: left, right, other.
constexpr unsigned kDownTypes[] = {NSLeftMouseDown, NSRightMouseDown, NSOtherMouseDown};
constexpr unsigned kUpTypes[] = {NSLeftMouseUp, NSRightMouseUp, NSOtherMouseUp};
constexpr unsigned kDragTypes[] = {NSLeftMouseDragged, NSRightMouseDragged, NSOtherMouseDragged};

// Clamps to a valid table index: -1 gives 0, 1 stays 1, and 5 gives 2, so each button past the
// second counts as "other".
int ButtonSlot(int button)
{
    return button < 0 ? 0 : button > 2 ? 2 : button;
}

// Takes x and y as content pixels and converts them to the window's base coordinates. The
// timestamp is in seconds on the monotonic clock: 1,500,000,000 ns becomes 1.5.
SEventRecord Record(Object* window, unsigned type, int x, int y, unsigned modifiers)
{
    SEventRecord record;
    record.type = type;
    record.modifierFlags = modifiers;
    record.locationInWindow = Detail::BaseFromContentPixel(window, SPixelPoint{x, y});
    record.timestamp = static_cast<double>(Foundation::MonotonicNanoseconds()) / 1e9;
    record.window = window;
    return record;
}

// A change of the modifier keys comes first, as its own event.
void Modifiers(Object* window, unsigned modifiers)
{
    // Compares with the modifiers last seen by this window, so only a difference queues an event.
    // They stay in force until an event brings others: after a click with shift, a click without
    // modifiers first queues another flags change.
    Detail::SWindow* state = Detail::WindowOf(window);
    if (state == nullptr || state->modifierFlags == modifiers)
        return;
    // Stored before the event is queued, so the next event with the same modifiers adds no second
    // change.
    state->modifierFlags = modifiers;
    Detail::QueueEvent(MakeEvent(Record(window, NSFlagsChanged, 0, 0, modifiers)));
}

void Queue(Object* window, const SEventRecord& record)
{
    Modifiers(window, record.modifierFlags);
    Detail::QueueEvent(MakeEvent(record));
}

void Send(Object* window, const SEventRecord& record)
{
    Queue(window, record);
    Driver::Pump();
}

// The window must have state, which callers check first, since it is dereferenced here. The click
// count is read and not advanced, so drags and the up carry the count of the press before them.
SEventRecord ButtonRecord(Object* window, const unsigned (&types)[3], int x, int y, int button, unsigned modifiers)
{
    SEventRecord record = Record(window, types[ButtonSlot(button)], x, y, modifiers);
    record.clickCount = Detail::WindowOf(window)->clicks.Count();
    return record;
}

void KeyEvent(Object* window, unsigned type, const SKey& key, unsigned modifiers)
{
    if (Detail::WindowOf(window) == nullptr)
        return;
    SEventRecord record = Record(window, type, 0, 0, modifiers);
    record.characters = key.characters;
    record.charactersIgnoringModifiers = key.charactersIgnoringModifiers;
    Send(window, record);
}
} // namespace

// Queues without turning the run loop, unlike the Driver calls that send input. Input for a window
// without state is dropped.
void Detail::DeliverInput(Object* window, const SInputEvent& event)
{
    Detail::SWindow* state = Detail::WindowOf(window);
    if (state == nullptr)
        return;
    const int x = event.where.x;
    const int y = event.where.y;
    const int slot = ButtonSlot(event.button);
    SEventRecord record;
    switch (event.kind)
    {
    case SInputEvent::EKind::FlagsChanged:
        Modifiers(window, event.modifiers);
        return;
    case SInputEvent::EKind::MouseDown:
        record = Record(window, kDownTypes[slot], x, y, event.modifiers);
        // Only a press advances the click counter; the later drags and up read its result.
        record.clickCount = state->clicks.Press(slot, event.where, Foundation::MonotonicNanoseconds());
        break;
    case SInputEvent::EKind::MouseUp:
        record = ButtonRecord(window, kUpTypes, x, y, slot, event.modifiers);
        break;
    case SInputEvent::EKind::MouseMoved:
        // The raw button is tested, not the slot: -1 means no button is held, but its slot is 0,
        // which would make every plain move a left drag.
        record = event.button < 0 ? Record(window, NSMouseMoved, x, y, event.modifiers)
                                  : ButtonRecord(window, kDragTypes, x, y, slot, event.modifiers);
        break;
    case SInputEvent::EKind::Scroll:
        record = Record(window, NSScrollWheel, x, y, event.modifiers);
        record.deltaY = event.deltaY;
        break;
    case SInputEvent::EKind::KeyDown:
    case SInputEvent::EKind::KeyUp:
        record = Record(window, event.kind == SInputEvent::EKind::KeyDown ? NSKeyDown : NSKeyUp, 0, 0, event.modifiers);
        record.characters = event.characters;
        record.charactersIgnoringModifiers = event.charactersIgnoringModifiers;
        break;
    }
    // A back end that counts clicks by the system's settings has the last word on the count, for the
    // rest of the click too.
    if (event.clickCount > 0)
    {
        record.clickCount = event.clickCount;
        // Example: a press that arrives with a count of 2 stores 2, so an up that arrives with 0
        // still gets 2 from ButtonRecord.
        if (event.kind == SInputEvent::EKind::MouseDown)
            state->clicks.SetCount(event.clickCount);
    }
    Queue(window, record);
}

// Returns a copy of the list, so a caller may open or close windows while walking through it.
std::vector<Object*> Driver::Windows()
{
    return Detail::App().windows;
}

Object* Driver::KeyWindow()
{
    return Detail::App().keyWindow;
}

void Driver::MouseDown(Object* window, int x, int y, int button, unsigned modifiers, int clickCount)
{
    Detail::SWindow* state = Detail::WindowOf(window);
    if (state == nullptr)
        return;
    SEventRecord record = Record(window, kDownTypes[ButtonSlot(button)], x, y, modifiers);
    // The press is counted even when the caller gives a count, so that the counter knows its place
    // and time. SetCount must come after it to replace the result: with clickCount 2 and a counted
    // 1, the event carries 2. Zero or less keeps the counted value.
    const int counted = state->clicks.Press(ButtonSlot(button), SPixelPoint{x, y}, Foundation::MonotonicNanoseconds());
    // A count given holds for the drags and the up of this press as well.
    if (clickCount > 0)
        state->clicks.SetCount(clickCount);
    record.clickCount = clickCount > 0 ? clickCount : counted;
    Send(window, record);
}

void Driver::MouseDrag(Object* window, int x, int y, int button, unsigned modifiers)
{
    Detail::SWindow* state = Detail::WindowOf(window);
    if (state == nullptr)
        return;
    Send(window, ButtonRecord(window, kDragTypes, x, y, button, modifiers));
}

void Driver::MouseUp(Object* window, int x, int y, int button, unsigned modifiers)
{
    Detail::SWindow* state = Detail::WindowOf(window);
    if (state == nullptr)
        return;
    Send(window, ButtonRecord(window, kUpTypes, x, y, button, modifiers));
}

void Driver::Click(Object* window, int x, int y, int button, unsigned modifiers)
{
    Detail::SWindow* state = Detail::WindowOf(window);
    if (state == nullptr)
        return;
    // Both halves are queued before either is sent, as a real click arrives: a control that
    // tracks its click in a loop of its own finds the up waiting.
    state->clicks.Press(ButtonSlot(button), SPixelPoint{x, y}, Foundation::MonotonicNanoseconds());
    // Both records take their count from the press just made, so its return value is not needed.
    Queue(window, ButtonRecord(window, kDownTypes, x, y, button, modifiers));
    Queue(window, ButtonRecord(window, kUpTypes, x, y, button, modifiers));
    Pump();
}

void Driver::Wheel(Object* window, int x, int y, float deltaY, unsigned modifiers)
{
    if (Detail::WindowOf(window) == nullptr)
        return;
    SEventRecord record = Record(window, NSScrollWheel, x, y, modifiers);
    record.deltaY = deltaY;
    Send(window, record);
}

void Driver::MouseMove(Object* window, int x, int y, unsigned modifiers)
{
    if (Detail::WindowOf(window) == nullptr)
        return;
    Send(window, Record(window, NSMouseMoved, x, y, modifiers));
}

std::optional<std::string> Driver::TooltipAt(Object* window, int x, int y)
{
    return Detail::TooltipAt(window, SPixelPoint{x, y});
}

void Driver::Key(Object* window, const SKey& key, unsigned modifiers)
{
    if (Detail::WindowOf(window) == nullptr)
        return;
    SEventRecord record = Record(window, NSKeyDown, 0, 0, modifiers);
    record.characters = key.characters;
    record.charactersIgnoringModifiers = key.charactersIgnoringModifiers;
    Queue(window, record);
    // The up reuses the record of the down, timestamp included. Both are queued before the loop
    // turns, so code that handles the down in a loop of its own finds the up waiting.
    record.type = NSKeyUp;
    Queue(window, record);
    Pump();
}

void Driver::KeyDown(Object* window, const SKey& key, unsigned modifiers)
{
    KeyEvent(window, NSKeyDown, key, modifiers);
}

void Driver::KeyUp(Object* window, const SKey& key, unsigned modifiers)
{
    KeyEvent(window, NSKeyUp, key, modifiers);
}

// Text that is not valid UTF-8 types nothing at all, not even its valid start. Each character is a
// full Key call: "ab" sends down and up for a and turns the loop before b is queued.
void Driver::Type(Object* window, const std::string& utf8)
{
    if (!Foundation::IsValidUTF8(utf8.data(), utf8.size()))
        return;
    for (const char32_t character : Foundation::DecodeUTF8(utf8))
        Key(window, SKey::Character(character));
}

void Driver::SetModifiers(Object* window, unsigned modifiers)
{
    Modifiers(window, modifiers);
    Pump();
}

// Turns the main thread's loop until RunOnce returns false, or for 10000 turns at most.
void Driver::Pump()
{
    Foundation::IRunLoop& loop = Foundation::CThread::Main()->RunLoop();
    // Bounded, so that a call that posts itself forever ends a test instead of hanging it.
    for (int turn = 0; turn < 10000 && loop.RunOnce(0); ++turn)
    {
    }
}

void Driver::DisplayAll()
{
    Detail::DisplayAllNow();
}

void Driver::SetDisplayInterval(uint64_t intervalNs)
{
    Detail::SApplication& app = Detail::App();
    app.displayIntervalNs = intervalNs;
    // At zero, a timer already set must not fire later. The exchange blanks the stored id as it
    // hands the old one over, so the same timer is not removed twice. A change to another nonzero
    // interval leaves the timer alone.
    if (intervalNs == 0 && app.displayTimer != Foundation::TimerId())
        Foundation::CThread::Main()->RunLoop().RemoveTimer(std::exchange(app.displayTimer, Foundation::TimerId()));
}

// A window without state gives fresh, default counts.
SDisplayCounts Driver::DisplayCounts(Object* window)
{
    const Detail::SWindow* state = Detail::WindowOf(window);
    return state != nullptr ? state->displayCounts : SDisplayCounts{};
}

SDisplayCounts Driver::AllDisplayCounts()
{
    return Detail::App().displayCounts;
}

void Driver::Expose(Object* window, int x, int y, int width, int height)
{
    Detail::SWindow* state = Detail::WindowOf(window);
    // Passes the rectangle straight to the window's client, as a back end would; it does nothing
    // unless the headless back end is running and the window has a client.
    if (RunningBackend() == EBackendKind::Headless && state != nullptr && state->peerClient != nullptr)
        state->peerClient->OnExposed(SPixelRect{x, y, width, height});
}

namespace
{
// Changes held back for the next refresh are drawn before the window's pixels are read.
void DrawHeldBack(Object* window)
{
    // With an interval of zero nothing is held back for a refresh, so nothing is drawn here even
    // if the window is dirty.
    const Detail::SWindow* state = Detail::WindowOf(window);
    if (state != nullptr && !state->dirty.empty() && Detail::App().displayIntervalNs != 0)
        Detail::DisplayWindow(window);
}
} // namespace

// Returns the raw 32-bit pixel as the backing surface stores it. Zero also stands for no window,
// no backing or a point outside it, so it cannot be told from a pixel whose value is zero. A
// backing 100 wide accepts x from 0 to 99.
uint32_t Driver::PixelAt(Object* window, int x, int y)
{
    DrawHeldBack(window);
    const Detail::SWindow* state = Detail::WindowOf(window);
    if (state == nullptr || state->backing == nullptr)
        return 0;
    cairo_surface_t* backing = state->backing;
    if (x < 0 || y < 0 || x >= cairo_image_surface_get_width(backing) || y >= cairo_image_surface_get_height(backing))
        return 0;
    // Cairo may still hold drawing back; it must be flushed before the memory is read directly.
    cairo_surface_flush(backing);
    // The stride is in bytes and may be larger than the width needs, so rows are found by it: with
    // a stride of 400, row 2 starts at byte 800. Only then is the row indexed in whole pixels.
    const unsigned char* row =
        cairo_image_surface_get_data(backing) + static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(backing);
    return reinterpret_cast<const uint32_t*>(row)[x];
}

namespace
{
// Cairo hands over the PNG in pieces, and each is appended to the vector passed as the closure.
// The surface stays owned by the caller.
std::vector<unsigned char> PngOf(cairo_surface_t* surface)
{
    std::vector<unsigned char> bytes;
    cairo_surface_write_to_png_stream(
        surface,
        [](void* closure, const unsigned char* data, unsigned int length) {
            auto* out = static_cast<std::vector<unsigned char>*>(closure);
            out->insert(out->end(), data, data + length);
            return CAIRO_STATUS_SUCCESS;
        },
        &bytes);
    return bytes;
}
} // namespace

std::vector<unsigned char> Driver::SnapshotPng(Object* window)
{
    DrawHeldBack(window);
    const Detail::SWindow* state = Detail::WindowOf(window);
    if (state == nullptr || state->backing == nullptr)
        return {};
    return PngOf(state->backing);
}

// Composes the windows onto a grey image the size of the first screen, or 1 by 1 if there is none.
// Everything is displayed first, so the backings are up to date.
std::vector<unsigned char> Driver::SnapshotScreenPng()
{
    Detail::DisplayAllNow();
    const std::vector<SScreen> screens = Backend().Screens();
    const SPixelRect screen = screens.empty() ? SPixelRect{0, 0, 1, 1} : screens.front().frame;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, screen.width, screen.height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.25, 0.25, 0.25);
    cairo_paint(cr);
    const std::vector<Object*>& windows = Detail::App().windows;
    // Walks the list backwards, so the first window in it is painted last and ends up on top.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    {
        const Detail::SWindow* state = Detail::WindowOf(*it);
        const double left = state->frame.origin.x;
        // Window frames measure y upwards from the bottom, the image downwards from the top. On a
        // screen 600 high, a window at y 100 and 200 high has its top at 600 - 100 - 200 = 300.
        const double top = screen.height - state->frame.origin.y - state->frame.size.height;
        // The part of the frame not taken by the content, painted as a plain strip above it. With
        // a frame 200 high and content of 180, the strip is 20 and the content starts 20 below the
        // window's top.
        const double band = state->frame.size.height - Detail::ContentHeight(*it);
        cairo_save(cr);
        if (band > 0)
        {
            cairo_set_source_rgba(cr, 0.78, 0.78, 0.78, state->alpha);
            cairo_rectangle(cr, left, top, state->frame.size.width, band);
            cairo_fill(cr);
        }
        if (state->backing != nullptr)
        {
            cairo_set_source_surface(cr, state->backing, left, top + band);
            cairo_paint_with_alpha(cr, state->alpha);
        }
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    std::vector<unsigned char> bytes = PngOf(surface);
    cairo_surface_destroy(surface);
    return bytes;
}

// An existing file at the path is overwritten. Returns false if it cannot be opened, written in
// full or closed.
bool Driver::SaveScreenPng(const std::string& path)
{
    const std::vector<unsigned char> bytes = SnapshotScreenPng();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing comes first in the condition, so the file is closed even after a short write. Its
    // result counts too, since buffered bytes may only reach the disk then.
    return std::fclose(file) == 0 && written;
}
} // namespace Platform::AppKit
