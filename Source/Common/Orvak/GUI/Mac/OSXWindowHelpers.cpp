/*
 * Carries out window operations by sending Objective-C messages to untyped handles. A handle goes
 * through AsNSWindow before anything is sent to it, and functions that compute from a frame or
 * send several messages return early when that gives null. Geometry crosses between two systems:
 * AppKit measures y upward from the bottom, the framework downward from the top, so resizing and
 * moving have to work out a new native y. The link from a native window back to its CWindowRoot is
 * a pointer kept in an instance variable of the window object.
 */
#include "Orvak/GUI/Mac/OSXWindowHelpers.h"

#include "Orvak/Core/CCharString.h"
#include "Orvak/GUI/IWindow.h"
#include "Orvak/GUI/Mac/CAutoreleasePool.h"
#include "Orvak/GUI/Mac/NativeMessages.h"
#include "Orvak/GUI/Mac/OSXGUIUtils.h"
#include "Platform/AppKit/ClassMethods.h"
#include "Platform/AppKit/Constants.h"
#include "Platform/Foundation/String.h"
#include "Platform/Runtime/MessageSend.h"

#include <algorithm>

namespace Orvak::GUI
{
namespace Runtime = Platform::Runtime;
namespace AppKit = Platform::AppKit;
using Runtime::Send;

namespace
{
constexpr const char* kWindowOwnerMember = "m_GUIWindowBaseMember";

// Shared by MakeKeyAndOrderFront and ShowWindowOnTop, so it is registered when the program's
// statics are initialised; the other selectors here are registered on first use.
const NativeSelector kMakeKeyAndOrderFront = NativeSelector::Register("makeKeyAndOrderFront:");
} // namespace

CWindowRoot* GetWindowOwner(NativeObject* window)
{
    // The cast is unchecked: the variable must hold nothing but a CWindowRoot pointer, as
    // SetWindowOwner stores it.
    return static_cast<CWindowRoot*>(Runtime::GetIvar(AsNSWindow(window), kWindowOwnerMember));
}

void SetWindowOwner(NativeObject* window, CWindowRoot* owner)
{
    Runtime::SetIvar(AsNSWindow(window), kWindowOwnerMember, owner);
}

bool IsKeyWindow(NativeObject* window)
{
    static const NativeSelector isKeyWindow = NativeSelector::Register("isKeyWindow");
    return Send<BOOL>(AsNSWindow(window), isKeyWindow) != NO;
}

NativeObject* GetParentWindow(NativeObject* window)
{
    static const NativeSelector parentWindow = NativeSelector::Register("parentWindow");
    // The parent comes back without a reference for the caller, who must retain it to keep it.
    return Send<NativeObject*>(AsNSWindow(window), parentWindow);
}

bool IsWindowVisible(NativeObject* window)
{
    static const NativeSelector isVisible = NativeSelector::Register("isVisible");
    return Send<BOOL>(AsNSWindow(window), isVisible) != NO;
}

void SetWindowEnabled(NativeObject*, bool) {}

void SetWindowTitle(NativeObject* window, const char* title)
{
    static const NativeSelector setTitle = NativeSelector::Register("setTitle:");
    window = AsNSWindow(window);
    if (window == nullptr)
        return;
    // Temporary objects made while the title is set are freed when the pool goes out of scope.
    const CAutoreleasePool pool;
    NativeObject* text = NSStringFromUTF8(title);
    Send<void>(window, setTitle, text);
    // The window keeps its own copy of the title, so the reference held here has to be given back
    // or each title change would leak a string.
    Runtime::Release(text);
}

void GetWindowTitle(NativeObject* window, Core::CCharString& title)
{
    static const NativeSelector titleSelector = NativeSelector::Register("title");
    const char* text = Platform::Foundation::StringUTF8(Send<NativeObject*>(AsNSWindow(window), titleSelector));
    // A null handle or title gives no text, and the output is then set to empty instead of keeping
    // what the caller had in it.
    title = text != nullptr ? text : "";
}

void SetWindowAlpha(NativeObject* window, float alpha)
{
    static const NativeSelector setAlphaValue = NativeSelector::Register("setAlphaValue:");
    // The message expects a CGFloat, which is a double on 64-bit, so the float is widened before
    // it is sent. The value is not clamped here.
    Send<void>(AsNSWindow(window), setAlphaValue, static_cast<CGFloat>(alpha));
}

bool IsWindowOpaque(NativeObject* window)
{
    static const NativeSelector alphaValue = NativeSelector::Register("alphaValue");
    window = AsNSWindow(window);
    // The comparison is exact: 0.99 already counts as not opaque. An alpha of 1.0f set through
    // SetWindowAlpha converts without rounding, so it compares equal.
    return window != nullptr && Send<CGFloat>(window, alphaValue) == 1.0f;
}

void MakeKeyWindow(NativeObject* window)
{
    static const NativeSelector makeKeyWindow = NativeSelector::Register("makeKeyWindow");
    // Changes only which window takes the keys; the stacking order stays, unlike with
    // MakeKeyAndOrderFront.
    Send<void>(AsNSWindow(window), makeKeyWindow);
}

void MakeKeyAndOrderFront(NativeObject* window)
{
    Send<void>(AsNSWindow(window), kMakeKeyAndOrderFront, static_cast<NativeObject*>(nullptr));
}

void ShowWindowOnTop(NativeObject* window)
{
    static const NativeSelector setLevel = NativeSelector::Register("setLevel:");
    window = AsNSWindow(window);
    if (window == nullptr)
        return;
    // The level comes first because ordering front works within a level: the window then lands
    // above the others of its new level. It keeps that level afterwards, since nothing here
    // restores the old one.
    Send<void>(window, setLevel, AppKit::CGWindowLevelForKey(AppKit::kCGScreenSaverWindowLevelKey));
    Send<void>(window, kMakeKeyAndOrderFront, static_cast<NativeObject*>(nullptr));
}

void ShowNativeWindow(NativeObject* window, bool visible)
{
    static const NativeSelector orderFront = NativeSelector::Register("orderFront:");
    static const NativeSelector orderOut = NativeSelector::Register("orderOut:");
    // Ordering front does not make the window key; a caller that wants the focus as well uses
    // MakeKeyAndOrderFront.
    Send<void>(AsNSWindow(window), visible ? orderFront : orderOut, static_cast<NativeObject*>(nullptr));
}

void CloseNativeWindow(NativeObject* window)
{
    static const NativeSelector removeChildWindow = NativeSelector::Register("removeChildWindow:");
    static const NativeSelector close = NativeSelector::Register("close");
    window = AsNSWindow(window);
    if (window == nullptr)
        return;
    const CAutoreleasePool pool;
    // The parent has to let go of the window before close, because close may free it and the
    // handle must not be used after that.
    if (NativeObject* parent = GetParentWindow(window))
        Send<void>(parent, removeChildWindow, window);
    Send<void>(window, close);
}

Core::C2DSize GetWindowFrameSize(NativeObject* window)
{
    const NSRect frame = NativeMessages::Frame(AsNSWindow(window));
    return {RoundNativeExtent(frame.size.width), RoundNativeExtent(frame.size.height)};
}

// Native y is the bottom edge, so holding the top edge still means moving the origin by the change
// in height.
void SetWindowFrameSize(NativeObject* window, const Core::C2DSize& size)
{
    window = AsNSWindow(window);
    if (window == nullptr)
        return;
    const NSRect old = NativeMessages::Frame(window);
    // Both heights are reduced by one in the same way, so the ones cancel. A frame at y 100 with
    // height 200, resized to height 150, gets y 100 + 199 - 149 = 150, and its top edge stays at
    // 300. The lower bound keeps a zero height from giving a negative offset.
    const double oldFlip = std::max(static_cast<double>(old.size.height) - 1.0, 0.0);
    const double newFlip = std::max(static_cast<double>(size.height) - 1.0, 0.0);
    const NSRect frame = NSMakeRect(old.origin.x, static_cast<CGFloat>(old.origin.y + oldFlip - newFlip),
                                    static_cast<CGFloat>(size.width), static_cast<CGFloat>(size.height));
    Send<void>(window, NativeMessages::kSetFrameDisplay, frame, YES);
}

void MoveNativeWindow(NativeObject* window, const Core::C2DPoint& delta)
{
    static const NativeSelector setFrameOrigin = NativeSelector::Register("setFrameOrigin:");
    window = AsNSWindow(window);
    if (window == nullptr)
        return;
    const NSRect frame = NativeMessages::Frame(window);
    // A positive framework delta moves down, which lowers native y: origin (100, 300) moved by
    // (10, 20) becomes (110, 280).
    Send<void>(window, setFrameOrigin,
               NSMakePoint(static_cast<CGFloat>(frame.origin.x + static_cast<double>(delta.x)),
                           static_cast<CGFloat>(frame.origin.y - static_cast<double>(delta.y))));
}

void SetNativeWindowPosition(NativeObject* window, const Core::C2DPoint& position)
{
    window = AsNSWindow(window);
    if (window == nullptr)
        return;
    // The size read back is in whole pixels, so a frame with a fractional size is also rounded by
    // the move.
    const Core::C2DRectangle rect(position, GetWindowFrameSize(window));
    Send<void>(window, NativeMessages::kSetFrameDisplay, ToNativeRect(GetFirstScreen(), rect), YES);
}

Core::C2DRectangle GetWindowContentRect(NativeObject* window)
{
    static const NativeSelector contentRectForFrameRect = NativeSelector::Register("contentRectForFrameRect:");
    window = AsNSWindow(window);
    if (window == nullptr)
        return {};
    // The window itself works out its content area, because the title bar and borders to subtract
    // depend on its style.
    const NSRect content = Send<NSRect>(window, contentRectForFrameRect, NativeMessages::Frame(window));
    return {TruncateNativeCoordinate(content.origin.x), TruncateNativeCoordinate(content.origin.y),
            RoundNativeExtent(content.size.width), RoundNativeExtent(content.size.height)};
}

Core::C2DPoint GetWindowContentPosition(NativeObject* window)
{
    const Core::C2DRectangle content = GetWindowContentRect(window);
    // The corner is the bottom-left one in native screen coordinates, so it must not be mixed with
    // framework points such as those from GetWindowScreenPosition.
    return {content.x, content.y};
}

Core::C2DPoint ConvertWindowPointToScreen(NativeObject* window, const Core::C2DPoint& point)
{
    static const NativeSelector convertBaseToScreen = NativeSelector::Register("convertBaseToScreen:");
    window = AsNSWindow(window);
    if (window == nullptr)
        return point;
    // The point is flipped twice: into the window's native base coordinates before the message,
    // and out of native screen coordinates against the first screen after it.
    const NSPoint onScreen = Send<NSPoint>(window, convertBaseToScreen, ToNativePoint(window, point));
    return FromNativePoint(GetFirstScreen(), onScreen);
}

Core::C2DPoint GetWindowScreenPosition(NativeObject* window)
{
    return ConvertWindowPointToScreen(window, {0, 0});
}

Core::C2DPoint ConvertScreenPointToWindow(NativeObject* window, const Core::C2DPoint& point)
{
    static const NativeSelector convertScreenToBase = NativeSelector::Register("convertScreenToBase:");
    window = AsNSWindow(window);
    if (window == nullptr)
        return point;
    // Runs the steps of ConvertWindowPointToScreen backwards: flip against the first screen,
    // convert, then flip against the window.
    const NSPoint base = Send<NSPoint>(window, convertScreenToBase, ToNativePoint(GetFirstScreen(), point));
    return FromNativePoint(window, base);
}

void CenterWindow(IWindow& window)
{
    static const NativeSelector center = NativeSelector::Register("center");
    // AppKit places the window somewhat above the vertical middle, so this is not the exact
    // geometric centre.
    Send<void>(AsNSWindow(window.GetNativeWindow()), center);
}

bool IsHostWindowKey(IObject& object)
{
    return IsKeyWindow(object.GetHostWindow());
}
} // namespace Orvak::GUI
