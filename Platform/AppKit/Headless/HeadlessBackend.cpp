#include "Platform/AppKit/Headless/HeadlessBackend.h"

#include "Platform/AppKit/Constants.h"

#include <utility>

namespace Platform::AppKit
{
CHeadlessBackend::CHeadlessBackend() : m_screens{SScreen{SPixelRect{0, 0, 1280, 1024}}} {}

std::vector<SScreen> CHeadlessBackend::Screens()
{
    return m_screens;
}

void CHeadlessBackend::SetCursor(ECursorShape shape)
{
    m_cursor = shape;
}

SPixelPoint CHeadlessBackend::PointerOnScreen()
{
    return m_pointer;
}

int CHeadlessBackend::RunAlert(const SAlertRequest&)
{
    // Nobody is there to read it: the first button, as a user pressing Return would.
    return NSAlertFirstButtonReturn;
}

std::optional<std::string> CHeadlessBackend::RunFilePanel(const SPanelRequest&)
{
    // Nobody is there to pick a file.
    return std::nullopt;
}

std::optional<std::vector<int>> CHeadlessBackend::TrackMenu(const SMenuModel&, const std::optional<SMenuPlace>&)
{
    // Nobody is there to choose: the menu is dismissed.
    return std::nullopt;
}

std::unique_ptr<IWindowPeer> CHeadlessBackend::CreateWindowPeer(IWindowPeerClient&, const SWindowRequest&)
{
    return nullptr;
}

void CHeadlessBackend::AttachToMainLoop(Foundation::CPosixRunLoop&)
{
    // The loop keeps waiting on its own condition.
}

void CHeadlessBackend::SetScreens(std::vector<SScreen> screens)
{
    if (!screens.empty())
        m_screens = std::move(screens);
}
} // namespace Platform::AppKit
