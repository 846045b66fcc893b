#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Core.h"
#include "Platform/AppKit/Internal.h"
#include "Platform/Foundation/String.h"
#include "Platform/Graphics/TextLine.h"

#include <cmath>
#include <string>
#include <utility>

namespace Platform::AppKit
{
namespace
{
using Runtime::Object;
using Runtime::Selector;
using namespace Detail;

int FirstScreenHeight()
{
    const std::vector<SScreen> screens = Backend().Screens();
    return screens.empty() ? 0 : screens.front().frame.height;
}

// The core's window as its peer sees it. The window owns both, and drops the peer before it goes,
// so the window is always there while the peer calls.
class CWindowPeerClient final : public IWindowPeerClient
{
public:
    explicit CWindowPeerClient(Object* window) : m_window(window) {}

    void OnInput(const SInputEvent& event) override { DeliverInput(m_window, event); }

    void OnContentResizedByUser(SPixelSize size) override
    {
        if (size.width == ContentWidth(m_window) && size.height == ContentHeight(m_window))
            return;
        Runtime::Send<void>(m_window, Selector::Register("setContentSize:"),
                            NSSize{static_cast<CGFloat>(size.width), static_cast<CGFloat>(size.height)});
    }

    void OnMovedByUser(SPixelPoint topLeft) override
    {
        const SWindow* window = WindowOf(m_window);
        // The content's bottom row, in native coordinates; the frame's origin is the content's.
        const NSPoint origin{static_cast<CGFloat>(topLeft.x),
                             static_cast<CGFloat>(FirstScreenHeight() - topLeft.y - ContentHeight(m_window))};
        if (origin.x == window->frame.origin.x && origin.y == window->frame.origin.y)
            return;
        Runtime::Send<void>(m_window, Selector::Register("setFrameOrigin:"), origin);
    }

    void OnCloseButton() override
    {
        // performClose: may release the window, and this client with it: nothing follows the send.
        Runtime::Send<void>(m_window, Selector::Register("performClose:"), static_cast<Object*>(nullptr));
    }

    void OnActivation(bool key) override
    {
        // Only gaining the keyboard counts. Without a window manager the system's focus may never
        // come or may wander (menus and dialogs take it for a while), so the core's own bookkeeping
        // keeps the key window until another of our windows takes it.
        if (key && App().keyWindow != m_window)
            Runtime::Send<void>(m_window, Selector::Register("makeKeyWindow"));
    }

    void OnExposed(const SPixelRect& pixels) override
    {
        Invalidate(m_window, pixels);
        if (SWindow* window = WindowOf(m_window))
            window->exposed = true;
    }

    void OnShown(std::uint64_t pixels) override
    {
        if (SWindow* window = WindowOf(m_window))
            window->displayCounts.pixelsShown += pixels;
        App().displayCounts.pixelsShown += pixels;
    }

    std::optional<STooltip> TooltipAt(SPixelPoint pixel) override
    {
        SPixelRect area;
        std::optional<std::string> text = Detail::TooltipAt(m_window, pixel, &area);
        if (!text)
            return std::nullopt;
        // The window system lays the tooltip out whole: as much of it as one line of text takes.
        std::string shown;
        (void)Graphics::BoundTextLine(*text, shown);
        // Asked again once the pointer leaves the owner's rectangle.
        return STooltip{std::move(shown), area};
    }

private:
    Object* m_window;
};
} // namespace

SPixelRect Detail::ScreenContentPixels(Object* window)
{
    const SWindow* state = WindowOf(window);
    if (state == nullptr)
        return {};
    const int height = ContentHeight(window);
    // The content sits at the frame's bottom; the title band above it.
    const int bottom = static_cast<int>(std::lround(state->frame.origin.y));
    return SPixelRect{static_cast<int>(std::lround(state->frame.origin.x)), FirstScreenHeight() - bottom - height,
                      ContentWidth(window), height};
}

IWindowPeer* Detail::ExistingPeerOf(Object* window)
{
    const SWindow* state = WindowOf(window);
    return state != nullptr ? state->peer.get() : nullptr;
}

IWindowPeer* Detail::PeerOf(Object* window)
{
    SWindow* state = WindowOf(window);
    if (state == nullptr)
        return nullptr;
    if (state->peer != nullptr || state->peerAsked)
        return state->peer.get();
    state->peerAsked = true;
    state->peerClient = std::make_unique<CWindowPeerClient>(window);
    SWindowRequest request;
    request.content = ScreenContentPixels(window);
    request.style = state->style;
    if (const char* title = Foundation::StringUTF8(state->title))
        request.title = title;
    state->peer = Backend().CreateWindowPeer(*state->peerClient, request);
    if (state->peer == nullptr)
        return nullptr;
    if (state->level != 0)
        state->peer->SetLevel(state->level);
    if (state->alpha < 1.0f)
        state->peer->SetAlpha(state->alpha);
    if (state->parent != nullptr)
        state->peer->SetParent(PeerOf(state->parent));
    return state->peer.get();
}

void Detail::DropPeer(Object* window)
{
    SWindow* state = WindowOf(window);
    if (state == nullptr)
        return;
    // Children lose the link to this peer first.
    for (Object* child : state->children)
    {
        if (IWindowPeer* peer = ExistingPeerOf(child))
            peer->SetParent(nullptr);
    }
    state->peer.reset();
    state->peerClient.reset();
}
} // namespace Platform::AppKit
