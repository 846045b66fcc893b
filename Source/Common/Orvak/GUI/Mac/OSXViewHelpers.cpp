/*
 * Places, sizes, stacks, focuses and converts native views for the framework. A view's frame lies
 * in its superview's coordinates, so positions are converted against the superview, while points
 * inside a view are converted against the view itself. A window's content view is special: it
 * reports position zero and no parent, and sizing it resizes the window. Where a view is taken out
 * of its superview to be put back or moved to another, it is retained meanwhile. Screen
 * conversions go from the view through its window, using the window helpers, and back the same
 * way.
 */
#include "Orvak/GUI/Mac/OSXViewHelpers.h"

#include "Orvak/GUI/IWidget.h"
#include "Orvak/GUI/Mac/CAutoreleasePool.h"
#include "Orvak/GUI/Mac/CNativeViewMap.h"
#include "Orvak/GUI/Mac/NativeMessages.h"
#include "Orvak/GUI/Mac/OSXGUIUtils.h"
#include "Orvak/GUI/Mac/OSXWindowHelpers.h"
#include "Platform/AppKit/Constants.h"
#include "Platform/Foundation/Array.h"
#include "Platform/Runtime/MessageSend.h"

#include <algorithm>
#include <vector>

namespace Orvak::GUI
{
namespace Runtime = Platform::Runtime;
namespace AppKit = Platform::AppKit;
using Runtime::Send;

namespace
{
// GetViewOwner and SetViewOwner must use the same name, and it must match the instance variable
// the view classes declare.
constexpr const char* kWidgetOwnerMember = "m_GUIWidgetBaseMember";

// Filled in when the module's statics are initialised, so static initialisers in other files
// cannot count on these or on the functions that use them.
const NativeSelector kWindow = NativeSelector::Register("window");
const NativeSelector kSuperview = NativeSelector::Register("superview");
const NativeSelector kContentView = NativeSelector::Register("contentView");
const NativeSelector kSetFrame = NativeSelector::Register("setFrame:");
const NativeSelector kSetFrameOrigin = NativeSelector::Register("setFrameOrigin:");
const NativeSelector kRemoveFromSuperview = NativeSelector::Register("removeFromSuperview");
const NativeSelector kAddSubviewPositioned = NativeSelector::Register("addSubview:positioned:relativeTo:");

NativeObject* SuperviewOf(NativeObject* view)
{
    return Send<NativeObject*>(view, kSuperview);
}

bool IsContentView(NativeObject* view)
{
    // A view in no window is not a content view, whatever its superview is.
    NativeObject* window = Send<NativeObject*>(view, kWindow);
    return window != nullptr && Send<NativeObject*>(window, kContentView) == view;
}

// Takes the view out of its superview and puts it back above the sibling (above all when null), or
// below all. The view is retained meanwhile: its superview held it.
void Reinsert(NativeObject* view, NativeObject* sibling, int place = AppKit::NSWindowAbove)
{
    view = AsNSView(view);
    if (view == nullptr)
        return;
    // Read before the removal, which clears it.
    NativeObject* superview = SuperviewOf(view);
    Runtime::Retain(view);
    Send<void>(view, kRemoveFromSuperview);
    // AppKit places the view above or below all others when the sibling is null or not a subview
    // of this superview.
    Send<void>(superview, kAddSubviewPositioned, view, static_cast<NSInteger>(place), sibling);
    Runtime::Release(view);
}

// Which of the two ways a resize takes: a view that says it must not move keeps its native origin.
bool KeepsNativeOriginWhileResizing(NativeObject* view)
{
    static const NativeSelector shouldNotMove = NativeSelector::Register("vlrExtShouldNotMoveWhileResize");
    // A view that does not implement the selector keeps its native origin as well; only an
    // explicit NO selects the other way.
    return !Runtime::RespondsToSelector(view, shouldNotMove) || Send<BOOL>(view, shouldNotMove) != NO;
}

// A foreign view that is not flipped keeps its subviews where they were from its top edge.
void KeepSubviewsAnchoredToTop(NativeObject* view, double oldHeight)
{
    static const NativeSelector subviews = NativeSelector::Register("subviews");
    // A flipped view measures from its top already, so its subviews stay put without help. Views
    // with a framework owner are left alone too.
    if (NativeMessages::IsFlipped(view) || GetViewOwner(view) != nullptr)
        return;
    NativeObject* children = Send<NativeObject*>(view, subviews);
    const std::size_t count = Platform::Foundation::ArrayCount(children);
    if (count == 0)
        return;
    const double oldFlip = std::max(oldHeight - 1.0, 0.0);
    // The frame must already have its new size here; the height from before comes in as the
    // argument.
    const double newFlip = std::max(static_cast<double>(NativeMessages::Frame(view).size.height) - 1.0, 0.0);
    // Growing from 100 to 150 gives 149 - 99 = 50, so a child at native y 30 goes to 80 and keeps
    // its distance from the top. Truncating makes every child move by the same whole number.
    const int dy = TruncateNativeCoordinate(newFlip - oldFlip);
    // The array may change while children hear of their move, so they are collected first.
    std::vector<NativeObject*> list;
    // Each child is also retained, so one that gets removed by another's move is still valid when
    // its turn comes.
    for (std::size_t i = 0; i < count; ++i)
        list.push_back(Runtime::Retain(Platform::Foundation::ArrayObjectAt(children, i)));
    for (NativeObject* child : list)
    {
        const NSRect frame = NativeMessages::Frame(child);
        Send<void>(child, kSetFrameOrigin, NSMakePoint(frame.origin.x, static_cast<CGFloat>(frame.origin.y + dy)));
        NativeMessages::MarkForRedraw(child);
        Runtime::Release(child);
    }
}
} // namespace

CWidgetRoot* GetViewOwner(NativeObject* view)
{
    view = AsNSView(view);
    if (view == nullptr)
        return nullptr;
    // The instance variable is tried first; a view without one, or with a null one, is looked up
    // in the map.
    if (auto* owner = static_cast<CWidgetRoot*>(Runtime::GetIvar(view, kWidgetOwnerMember)))
        return owner;
    return CNativeViewMap::GetInstance().Find(view);
}

void SetViewOwner(NativeObject* view, CWidgetRoot* owner)
{
    // Writes the instance variable only. The map entries that GetViewOwner falls back on are not
    // changed.
    Runtime::SetIvar(AsNSView(view), kWidgetOwnerMember, owner);
}

NativeObject* GetViewWindow(NativeObject* view)
{
    // Callers rely on the class test here: once they get a window, they go on using the view
    // handle they were given without testing it again.
    return Send<NativeObject*>(AsNSView(view), kWindow);
}

NativeObject* GetParentView(NativeObject* view)
{
    view = AsNSView(view);
    // A content view does have a superview, the window's own frame view. Answering null hides it,
    // so the framework's chain of parents ends at the content view.
    if (view == nullptr || IsContentView(view))
        return nullptr;
    return SuperviewOf(view);
}

bool HasViewFocus(NativeObject* view)
{
    static const NativeSelector firstResponder = NativeSelector::Register("firstResponder");
    NativeObject* window = GetViewWindow(view);
    // A window remembers its first responder while it is inactive, so the view has focus only if
    // the window is the key window too.
    return window != nullptr && Send<NativeObject*>(window, firstResponder) == view && IsKeyWindow(window);
}

void FocusView(NativeObject* view)
{
    static const NativeSelector makeFirstResponder = NativeSelector::Register("makeFirstResponder:");
    NativeObject* window = GetViewWindow(view);
    if (window == nullptr)
        return;
    (void)Send<BOOL>(window, makeFirstResponder, view);
    // The window becomes key even when the view refused to become first responder, as that answer
    // is ignored.
    MakeKeyWindow(window);
}

bool IsViewOpaque(NativeObject* view)
{
    static const NativeSelector isOpaque = NativeSelector::Register("isOpaque");
    return Send<BOOL>(AsNSView(view), isOpaque) != NO;
}

bool IsViewShown(NativeObject* view)
{
    static const NativeSelector isHiddenOrHasHiddenAncestor = NativeSelector::Register("isHiddenOrHasHiddenAncestor");
    view = AsNSView(view);
    // Null is tested on its own, because a nil receiver answers NO, which would read as shown.
    return view != nullptr && Send<BOOL>(view, isHiddenOrHasHiddenAncestor) == NO;
}

void SetViewVisible(NativeObject* view, bool visible)
{
    static const NativeSelector setHidden = NativeSelector::Register("setHidden:");
    // Sets the view's own flag only. Inside a hidden ancestor IsViewShown still answers false
    // after this was called with true.
    Send<void>(AsNSView(view), setHidden, visible ? NO : YES);
}

void SetViewEnabled(NativeObject* view, bool enabled)
{
    static const NativeSelector setEnabled = NativeSelector::Register("setEnabled:");
    view = AsNSView(view);
    // NSView has no setEnabled:, only controls and some other classes do, and sending it to a view
    // without it would raise an exception.
    if (view != nullptr && Runtime::RespondsToSelector(view, setEnabled))
        Send<void>(view, setEnabled, enabled);
}

void PlaceViewAbove(NativeObject* view, NativeObject* sibling)
{
    // A sibling that is null or no view makes this the same as BringViewToFront.
    Reinsert(view, AsNSView(sibling));
}

void BringViewToFront(NativeObject* view)
{
    Reinsert(view, nullptr);
}

void SendViewToBack(NativeObject* view)
{
    Reinsert(view, nullptr, AppKit::NSWindowBelow);
}

void RemoveView(NativeObject* view)
{
    view = AsNSView(view);
    if (view == nullptr)
        return;
    const CAutoreleasePool pool;
    // The superview's reference may be the last one, so the caller's handle stays valid only if
    // something else retains the view.
    Send<void>(view, kRemoveFromSuperview);
}

void InvalidateView(NativeObject* view)
{
    NativeMessages::MarkForRedraw(AsNSView(view));
}

void InvalidateViewRect(NativeObject* view, const Core::C2DRectangle& rect)
{
    static const NativeSelector setNeedsDisplayInRect = NativeSelector::Register("setNeedsDisplayInRect:");
    view = AsNSView(view);
    // The rectangle is in the view's own coordinates, so the view is the reference and not its
    // superview.
    if (view != nullptr)
        Send<void>(view, setNeedsDisplayInRect, ToNativeViewRect(view, rect));
}

NativeObject* ViewHitTest(NativeObject* view, const Core::C2DPoint& point)
{
    static const NativeSelector hitTest = NativeSelector::Register("hitTest:");
    static const NativeSelector convertPointToView = NativeSelector::Register("convertPoint:toView:");
    view = AsNSView(view);
    if (view == nullptr)
        return nullptr;
    // hitTest: takes the point in the superview's coordinates (the window's without a superview),
    // not in the view's own: a view away from its superview's origin would otherwise miss.
    const NSPoint inSuperview =
        Send<NSPoint>(view, convertPointToView, ToNativeViewPoint(view, point), SuperviewOf(view));
    // Gives the deepest subview at the point, possibly the view itself, or null when the point is
    // outside or the view is hidden.
    return Send<NativeObject*>(view, hitTest, inSuperview);
}

void MoveView(NativeObject* view, const Core::C2DPoint& delta)
{
    view = AsNSView(view);
    if (view == nullptr || (delta.x == 0 && delta.y == 0))
        return;
    const NSRect frame = NativeMessages::Frame(view);
    // Native y grows upwards, except inside a flipped superview, whose coordinates run top-down as
    // the framework's do.
    NativeObject* superview = SuperviewOf(view);
    // For a delta y of 10, a frame at native y 100 goes to 90, or to 110 in a flipped superview.
    // The delta is widened before it is negated, as the most negative int has no positive
    // counterpart. The frame is not rounded, so fractions survive.
    const double dy = superview != nullptr && NativeMessages::IsFlipped(superview) ? delta.y : -static_cast<double>(delta.y);
    Send<void>(view, kSetFrameOrigin,
               NSMakePoint(static_cast<CGFloat>(frame.origin.x + static_cast<double>(delta.x)),
                           static_cast<CGFloat>(frame.origin.y + dy)));
    NativeMessages::MarkForRedraw(view);
}

Core::C2DPoint GetViewPosition(NativeObject* view)
{
    view = AsNSView(view);
    if (view == nullptr || IsContentView(view))
        return {};
    // In a superview 200 high, a frame at native y 150 with height 30 gives 199 - 150 - 29 = 20.
    const Core::C2DRectangle rect = FromNativeViewRect(SuperviewOf(view), NativeMessages::Frame(view));
    return {rect.x, rect.y};
}

Core::C2DSize GetViewSize(NativeObject* view)
{
    const NSRect frame = NativeMessages::Frame(AsNSView(view));
    return {RoundNativeExtent(frame.size.width), RoundNativeExtent(frame.size.height)};
}

Core::C2DRectangle GetViewBounds(NativeObject* view)
{
    if (AsNSView(view) == nullptr)
        return {};
    return {Core::C2DPoint(), GetViewSize(view)};
}

void SetViewPosition(NativeObject* view, const Core::C2DPoint& position)
{
    view = AsNSView(view);
    if (view == nullptr || IsContentView(view))
        return;
    // The whole rectangle is set because the native origin depends on the height: y 20 with height
    // 30 in a superview 200 high needs native y 199 - 20 - 29 = 150. The size is written back as
    // whole numbers.
    Send<void>(view, kSetFrame, ToNativeViewRect(SuperviewOf(view), {position, GetViewSize(view)}));
    NativeMessages::MarkForRedraw(view);
}

void SetViewSize(NativeObject* view, const Core::C2DSize& size)
{
    static const NativeSelector setFrameSize = NativeSelector::Register("setFrameSize:");
    view = AsNSView(view);
    if (view == nullptr)
        return;
    // Taken before any change: the window's borders and the shift of the subviews are both worked
    // out from the old size.
    const NSRect old = NativeMessages::Frame(view);
    if (IsContentView(view))
    {
        NativeObject* window = GetViewWindow(view);
        const NSRect windowFrame = NativeMessages::Frame(window);
        // Whatever the window has beyond its content is added to the new size. Content 300 high in
        // a window 322 high, set to 400, needs a window of 422.
        const double width = static_cast<double>(size.width) + windowFrame.size.width - old.size.width;
        const double height = static_cast<double>(size.height) + windowFrame.size.height - old.size.height;
        SetWindowFrameSize(window, {RoundNativeExtent(width), RoundNativeExtent(height)});
    }
    else if (KeepsNativeOriginWhileResizing(view))
    {
        // The native origin stays, so in a superview that is not flipped the bottom edge is fixed
        // and the framework's y changes with the height.
        Send<void>(view, setFrameSize, NSMakeSize(static_cast<CGFloat>(size.width), static_cast<CGFloat>(size.height)));
    }
    else
    {
        // Here the framework's position stays. In a superview 200 high, a view at y 20 growing
        // from 30 to 50 moves from native y 150 to 199 - 20 - 49 = 130. The position is read
        // before the frame is set.
        Send<void>(view, kSetFrame, ToNativeViewRect(SuperviewOf(view), {GetViewPosition(view), size}));
    }
    // Must follow the resize, as it compares the old height with the frame the view has now.
    KeepSubviewsAnchoredToTop(view, old.size.height);
    NativeMessages::MarkForRedraw(view);
}

void SetViewParent(NativeObject* view, NativeObject* parent)
{
    static const NativeSelector addSubview = NativeSelector::Register("addSubview:");
    view = AsNSView(view);
    parent = AsNSView(parent);
    // Without a parent to take it, taking the view out could free it.
    if (view == nullptr || parent == nullptr || SuperviewOf(view) == parent)
        return;
    // Read while the old superview still applies and set again under the new one. At y 20 with
    // height 30, moving from a superview 200 high to one 300 high changes native y from 150 to
    // 250, while the framework's position stays the same.
    const Core::C2DPoint position = GetViewPosition(view);
    Runtime::Retain(view);
    Send<void>(view, kRemoveFromSuperview);
    Send<void>(parent, addSubview, view);
    Runtime::Release(view);
    SetViewPosition(view, position);
    NativeMessages::MarkForRedraw(view);
    NativeMessages::MarkForRedraw(parent);
}

Core::C2DPoint ConvertViewPointToScreen(NativeObject* view, const Core::C2DPoint& point)
{
    static const NativeSelector convertPointToView = NativeSelector::Register("convertPoint:toView:");
    NativeObject* window = GetViewWindow(view);
    if (window == nullptr)
        return point;
    // With a null target AppKit converts to the window's base coordinates, which run bottom-up.
    // They are mirrored against the window's frame before the window helper takes them to the
    // screen.
    const NSPoint base = Send<NSPoint>(view, convertPointToView, ToNativeViewPoint(view, point), static_cast<NativeObject*>(nullptr));
    return ConvertWindowPointToScreen(window, FromNativePoint(window, base));
}

Core::C2DPoint GetViewScreenPosition(NativeObject* view)
{
    return ConvertViewPointToScreen(view, {0, 0});
}

bool ConvertScreenPointToView(NativeObject* view, Core::C2DPoint& point)
{
    static const NativeSelector convertPointFromView = NativeSelector::Register("convertPoint:fromView:");
    NativeObject* window = GetViewWindow(view);
    if (window == nullptr)
        return false;
    // Undoes ConvertViewPointToScreen step by step: screen to window, window to native base
    // coordinates, then into the view. Without a window the caller's point has been left
    // unchanged.
    const NSPoint base = ToNativePoint(window, ConvertScreenPointToWindow(window, point));
    point = FromNativeViewPoint(view, Send<NSPoint>(view, convertPointFromView, base, static_cast<NativeObject*>(nullptr)));
    return true;
}

Core::C2DPoint ConvertWidgetPointToScreen(IWidget& widget, const Core::C2DPoint& point)
{
    // The point counts from the top left of the widget's native view, as for any other view.
    return ConvertViewPointToScreen(widget.GetNativeView(), point);
}
} // namespace Orvak::GUI
