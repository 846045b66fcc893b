#pragma once

#include "Platform/AppKit/Backend/Backend.h"

#include <string>
#include <vector>

namespace Platform::AppKit
{
// The back end with no display: a virtual screen (1280 × 1024 unless told otherwise), a recorded
// cursor and pointer, and alerts answered at once with their first button. Windows have no peer:
// their backings are the pictures. Tests script it through the driver.
class CHeadlessBackend final : public IBackend
{
public:
    CHeadlessBackend();

    [[nodiscard]] std::vector<SScreen> Screens() override;
    void SetCursor(ECursorShape shape) override;
    [[nodiscard]] SPixelPoint PointerOnScreen() override;
    int RunAlert(const SAlertRequest& request) override;
    std::optional<std::string> RunFilePanel(const SPanelRequest& request) override;
    std::optional<std::vector<int>> TrackMenu(const SMenuModel& menu, const std::optional<SMenuPlace>& place) override;
    void SetClipboardText(const std::string& text) override { m_clipboard = text; }
    [[nodiscard]] std::string ClipboardText() override { return m_clipboard; }
    [[nodiscard]] std::unique_ptr<IWindowPeer> CreateWindowPeer(IWindowPeerClient& client,
                                                                const SWindowRequest& request) override;
    void AttachToMainLoop(Foundation::CPosixRunLoop& loop) override;
    [[nodiscard]] bool HasUser() const override { return false; }
    [[nodiscard]] bool HasLostDisplay() const override { return false; }

    // An empty list keeps the present screens: there is always one.
    void SetScreens(std::vector<SScreen> screens);
    void SetPointer(SPixelPoint where) { m_pointer = where; }
    [[nodiscard]] ECursorShape Cursor() const { return m_cursor; }

private:
    std::vector<SScreen> m_screens;
    ECursorShape m_cursor = ECursorShape::Arrow;
    SPixelPoint m_pointer;
    std::string m_clipboard;
};
} // namespace Platform::AppKit
