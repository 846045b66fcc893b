#pragma once

#include "Platform/AppKit/Backend/Backend.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

using GtkWidget = struct _GtkWidget;
using GdkCursor = struct _GdkCursor;

namespace Platform::AppKit
{
class CGtkRunLoopSource;
class CGtkWindowPeer;
class CX11ConnectionWatch;

// The back end with real windows: GTK 3 on X11. One GtkWindow with one drawing area per core
// window, showing the core's backing; GTK's menus, message dialogs, file choosers, tooltips and
// clipboard. OpenGL stays off screen, as with Headless. When the X connection breaks (the server cut
// the program off, or stopped), the process goes on: the display counts as lost, nothing touches it
// any more, its dialogs and menus end unanswered, and the main loop waits on its own. Main thread only.
class CGtkBackend final : public IBackend
{
public:
    // Sets NO_AT_BRIDGE=1 and GDK_BACKEND=x11 (and, without a session bus, GSETTINGS_BACKEND=memory
    // unless it is set), then opens the display; null, with the reason, when none can be used. At most
    // once per process: GTK cannot be started again after a failure.
    [[nodiscard]] static std::unique_ptr<CGtkBackend> Create(std::string& reason);
    ~CGtkBackend() override;

    [[nodiscard]] std::vector<SScreen> Screens() override;
    void SetCursor(ECursorShape shape) override;
    [[nodiscard]] SPixelPoint PointerOnScreen() override;
    int RunAlert(const SAlertRequest& request) override;
    std::optional<std::string> RunFilePanel(const SPanelRequest& request) override;
    std::optional<std::vector<int>> TrackMenu(const SMenuModel& menu, const std::optional<SMenuPlace>& place) override;
    void SetClipboardText(const std::string& text) override;
    [[nodiscard]] std::string ClipboardText() override;
    [[nodiscard]] std::unique_ptr<IWindowPeer> CreateWindowPeer(IWindowPeerClient& client,
                                                                const SWindowRequest& request) override;
    void AttachToMainLoop(Foundation::CPosixRunLoop& loop) override;
    [[nodiscard]] bool HasUser() const override { return !m_displayLost; }
    [[nodiscard]] bool HasLostDisplay() const override { return m_displayLost; }

    // For the peers: they come and go, take input and the keyboard.
    void AddPeer(CGtkWindowPeer* peer);
    void RemovePeer(CGtkWindowPeer* peer);
    // Input came to the peer, at a content pixel unless it was a key.
    void NoteInput(CGtkWindowPeer* peer, std::optional<SPixelPoint> where);
    void NoteKey(CGtkWindowPeer* peer);
    // The cursor the windows show now (null: the default).
    [[nodiscard]] GdkCursor* Cursor() const { return m_cursor; }

private:
    CGtkBackend() = default;
    // The window dialogs stay above: the one holding the keyboard, else the last shown.
    [[nodiscard]] GtkWidget* DialogParent() const;
    // Runs the toolkit's dialog until it is answered, or until the display goes; answers its response.
    int RunDialog(GtkWidget* dialog);
    // The display's connection broke: from inside the toolkit's call that met it.
    void OnDisplayLost();
    static int EndDialogs(void* backend);

    std::unique_ptr<CX11ConnectionWatch> m_connection;
    bool m_displayLost = false;
    std::unique_ptr<CGtkRunLoopSource> m_source;
    // The toolkit's dialogs running now, innermost last.
    std::vector<GtkWidget*> m_dialogs;
    // Where the pointer was last seen, for when the display is gone.
    SPixelPoint m_pointer;
    std::vector<CGtkWindowPeer*> m_peers;
    CGtkWindowPeer* m_keyPeer = nullptr;
    // Where input last came, to place menus there.
    CGtkWindowPeer* m_inputPeer = nullptr;
    SPixelPoint m_inputAt;
    GdkCursor* m_cursor = nullptr;
    // Where the last panel was answered; empty before the first.
    std::string m_panelFolder;
};

// The Gtk back end as the core starts it: null with the reason when no display can be used.
[[nodiscard]] std::unique_ptr<IBackend> CreateGtkBackend(std::string& reason);
} // namespace Platform::AppKit

// The same, as the Gtk module ("gtk") hands it to the core, which loads the module on first use: a
// run without windows so loads no GTK. The caller owns the back end.
extern "C" Platform::AppKit::IBackend* OrvakCreateGtkBackend(std::string* reason);
