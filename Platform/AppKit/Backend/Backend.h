#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The seam between the stand-in's portable core and the back end that supplies what only a real
// system has: screens, top-level windows and their input, the pointer, cursors, modal alerts,
// panels and menus, the clipboard and the main loop's wait. Coordinates here are integer pixels
// with a top-left origin on the first screen.
using cairo_surface_t = struct _cairo_surface;

namespace Platform::Foundation
{
class CPosixRunLoop;
}

namespace Platform::AppKit
{
struct SPixelPoint
{
    int x = 0;
    int y = 0;
};

struct SPixelRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// What a window's display passes have cost since it was made: the passes run, the content pixels
// they drew, the pixels handed to the back end to show, and the pixels the back end copied to the
// screen's window (none with Headless, which shows nothing).
struct SDisplayCounts
{
    std::uint64_t passes = 0;
    std::uint64_t pixelsDrawn = 0;
    std::uint64_t pixelsPresented = 0;
    std::uint64_t pixelsShown = 0;
};

struct SPixelSize
{
    int width = 0;
    int height = 0;
};

struct SScreen
{
    SPixelRect frame;
};

enum class ECursorShape
{
    Arrow,
    PointingHand,
    Crosshair,
    ResizeUp,
    ResizeLeftRight,
    ResizeUpDown,
    OperationNotAllowed,
    IBeam,
    OpenHand,
};

// An application-modal alert as asked for.
struct SAlertRequest
{
    unsigned style = 0;
    std::string message;
    std::string informative;
};

class IWindowPeer;

// A file panel as asked for: to save (a name is typed) or to open (a file is picked).
struct SPanelRequest
{
    bool save = false;
    std::string title;
    std::string folder;
    std::string file;
    // Empty: every type.
    std::vector<std::string> types;
    // The window the panel belongs to and stays above: its number (0: none, the panel is the
    // application's), and its back end window when it has one.
    int ownerWindow = 0;
    IWindowPeer* ownerPeer = nullptr;
};

// A menu as shown: what the user sees of each item, submenus included.
struct SMenuModel
{
    struct SEntry
    {
        std::string title;
        bool enabled = true;
        int state = 0;
        bool separator = false;
        std::shared_ptr<SMenuModel> submenu;
    };
    std::string title;
    std::vector<SEntry> entries;
};

// Where a menu is asked to open: at a rectangle of a window's content (top-left pixels), the menu's
// top-left corner at the rectangle's, as a pop-up opens over the control it belongs to. A menu given
// no place opens where the user last was (a context menu, at the pointer).
struct SMenuPlace
{
    // The window's number, and the back end's window showing it (null when there is none).
    int window = 0;
    IWindowPeer* peer = nullptr;
    SPixelRect rect;
};

// One input event as a back end reads it, for a window's content (top-left pixels).
struct SInputEvent
{
    enum class EKind
    {
        MouseDown,
        MouseUp,
        // The pointer moved; with a button held it drags.
        MouseMoved,
        Scroll,
        KeyDown,
        KeyUp,
        // Only the modifier keys held changed (a modifier key went down or up).
        FlagsChanged,
    };
    EKind kind = EKind::MouseMoved;
    SPixelPoint where;
    // 0 left, 1 right, 2 other; for a move, the button held (-1: none).
    int button = -1;
    // The modifier bits held (0x20000 shift, 0x40000 control, 0x80000 option, 0x100000 command).
    unsigned modifiers = 0;
    // Presses: the click count the back end counted; 0 lets the core count.
    int clickCount = 0;
    // Scrolls: +1 a step up (away from the user), -1 down.
    float deltaY = 0.0f;
    // Keys: the text typed, and the same key's text without modifiers (UTF-8).
    std::string characters;
    std::string charactersIgnoringModifiers;
};

// A window as the core asks a back end to make it.
struct SWindowRequest
{
    // The content's place on the screens (the title band, if any, lies above it).
    SPixelRect content;
    unsigned style = 0;
    std::string title;
};

// What a back end's window tells the core: the core's window behind one peer. All calls come on
// the main thread, from the back end's event handling.
class IWindowPeerClient
{
public:
    virtual ~IWindowPeerClient() = default;
    virtual void OnInput(const SInputEvent& event) = 0;
    virtual void OnContentResizedByUser(SPixelSize size) = 0;
    virtual void OnMovedByUser(SPixelPoint contentTopLeft) = 0;
    // The close button or the window manager asked the window to close: it is sent performClose:.
    virtual void OnCloseButton() = 0;
    // The system gave the window the keyboard, or took it away.
    virtual void OnActivation(bool key) = 0;
    // Pixels of the content the back end lost and needs drawn again.
    virtual void OnExposed(const SPixelRect& pixels) = 0;
    // The back end copied this many content pixels to the screen's window.
    virtual void OnShown(std::uint64_t pixels) = 0;
    // The tooltip to show at a content pixel, and the content rectangle it belongs to.
    struct STooltip
    {
        std::string text;
        SPixelRect area;
    };
    [[nodiscard]] virtual std::optional<STooltip> TooltipAt(SPixelPoint pixel) = 0;
};

// A back end's top-level window, showing one core window's content.
class IWindowPeer
{
public:
    virtual ~IWindowPeer() = default;
    virtual void SetContentRect(const SPixelRect& content) = 0;
    virtual void SetTitle(const std::string& title) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void Raise() = 0;
    virtual void SetLevel(int level) = 0;
    virtual void SetAlpha(double alpha) = 0;
    // The window it stays above and moves with; null for none. The parent peer outlives the link.
    virtual void SetParent(IWindowPeer* parent) = 0;
    // Shows the backing's pixels where they changed (content pixels).
    virtual void Present(cairo_surface_t* backing, const std::vector<SPixelRect>& dirty) = 0;
    // A new 32-bit ARGB image surface for the window's content (+1) whose pixels the back end shows
    // most cheaply; null when it has none better than a plain image.
    [[nodiscard]] virtual cairo_surface_t* CreateBacking(int width, int height) = 0;
    // Asks the system for the keyboard; the core's bookkeeping has already made the window key.
    virtual void RequestKey() = 0;
};

class IBackend
{
public:
    virtual ~IBackend() = default;

    // The screens; the first one holds the native origin at its bottom-left. Never empty.
    [[nodiscard]] virtual std::vector<SScreen> Screens() = 0;

    // Shows the cursor shape.
    virtual void SetCursor(ECursorShape shape) = 0;

    // Where the pointer is, in screen pixels.
    [[nodiscard]] virtual SPixelPoint PointerOnScreen() = 0;

    // Runs an alert until the user answers; answers the button's code (1000 for the first).
    virtual int RunAlert(const SAlertRequest& request) = 0;

    // Runs a file panel until the user answers: the chosen path, or none for Cancel.
    virtual std::optional<std::string> RunFilePanel(const SPanelRequest& request) = 0;

    // Shows a menu at its place, or where the user last was when it has none, until the user
    // chooses: the indices from the top menu down to the chosen item, or none when the menu is
    // dismissed.
    virtual std::optional<std::vector<int>> TrackMenu(const SMenuModel& menu,
                                                      const std::optional<SMenuPlace>& place) = 0;

    // The system clipboard's text.
    virtual void SetClipboardText(const std::string& text) = 0;
    [[nodiscard]] virtual std::string ClipboardText() = 0;

    // A top-level window for a core window; null when the back end shows nothing (Headless: the
    // core's backing is the picture).
    [[nodiscard]] virtual std::unique_ptr<IWindowPeer> CreateWindowPeer(IWindowPeerClient& client,
                                                                        const SWindowRequest& request) = 0;

    // Makes the main thread's loop wait the back end's way, serving its events meanwhile.
    virtual void AttachToMainLoop(Foundation::CPosixRunLoop& loop) = 0;

    // Whether a person answers: with none, a modal loop or a tracking loop that has nothing to do
    // ends instead of waiting for input that never comes.
    [[nodiscard]] virtual bool HasUser() const = 0;

    // Whether the display went away under the windows (its server closed the connection, or is gone):
    // from then on nothing is shown, no input comes and nobody answers; the back end no longer touches
    // the display, and a loop waiting for the user ends. Never for a back end without a display.
    [[nodiscard]] virtual bool HasLostDisplay() const = 0;
};
} // namespace Platform::AppKit
