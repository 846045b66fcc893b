#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The seam between the stand-in's portable core and the back end that supplies what only a real
// system has: screens, the pointer, cursors and modal alerts. Coordinates here are integer pixels
// with a top-left origin on the first screen.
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

// A file panel as asked for: to save (a name is typed) or to open (a file is picked).
struct SPanelRequest
{
    bool save = false;
    std::string title;
    std::string folder;
    std::string file;
    // Empty: every type.
    std::vector<std::string> types;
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

    // Shows a menu until the user chooses: the indices from the top menu down to the chosen item,
    // or none when the menu is dismissed.
    virtual std::optional<std::vector<int>> TrackMenu(const SMenuModel& menu) = 0;

    // The system clipboard's text.
    virtual void SetClipboardText(const std::string& text) = 0;
    [[nodiscard]] virtual std::string ClipboardText() = 0;
};
} // namespace Platform::AppKit
