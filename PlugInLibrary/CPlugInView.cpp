/*
 * Keeps a tree of rectangular views, with frames in the port's coordinates, and passes drawing,
 * mouse, key and idle events through it. A view owns its sub-views in a linked list whose order is
 * also the order of drawing and of tabbing; the root alone holds the key focus. Work on the port
 * is bracketed by Focus and Unfocus, which push and pop port, origin and clip on a small stack in
 * each view. While a pop-up covers part of the screen, Focus cuts that part out of the clip and
 * notes the area, and SetPopUpCover draws the noted areas when the pop-up closes.
 */
#include "PlugInLibrary/CPlugInView.h"

#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/CProcessGroup.h"
#include "PlugInLibrary/CProcessGroupInterface.h"
#include "PlugInLibrary/LibraryState.h"
#include "Platform/Carbon/Mouse.h"
#include "Platform/Carbon/ResourceManager.h"

#include <algorithm>

namespace
{
// A view is hidden by moving it this far to the right; one whose left edge lies beyond
// kHiddenLeftEdge counts as hidden.
constexpr int16_t kHideShift = 16384;
constexpr int16_t kHiddenLeftEdge = 8191;
constexpr int kMaxPostponedRedraws = 128;
constexpr RGBColor kHiliteForeColour{0x0000, 0x6666, 0xFFFF};

enum : uint8_t
{
    kEnterKey = 3,
    kTabKey = 9,
    kReturnKey = 13,
    kEscapeKey = 27,
};

// There is at most one entry for each view; its area is in the coordinates of the view's port and
// grows as further redraws are postponed.
struct SPostponedRedraw
{
    CPlugInView* view;
    Rect area;
};

// Process-wide state of the views, host main thread only.
struct SViewGlobals
{
    // Not null between a Begin that saved the port's pattern and the matching End; both functions
    // test this to see whether a save is open.
    PixPatHandle savedBackPattern = nullptr;
    // Null while no pop-up is open. Views that draw in this port belong to the pop-up and are not
    // clipped by the cover.
    GrafPtr coverPort = nullptr;
    // Held in global coordinates, because the views it covers may draw in ports with other
    // origins.
    Rect coverRect{};
    SPostponedRedraw redraws[kMaxPostponedRedraws]{};
    int16_t redrawCount = 0;
};

SViewGlobals g_views;

// Shared edges count as inside, so a frame contains an equal one.
bool Contains(const Rect& outer, const Rect& inner)
{
    return inner.top >= outer.top && inner.left >= outer.left && outer.bottom >= inner.bottom &&
           outer.right >= inner.right;
}

bool Meets(const Rect& a, const Rect& b)
{
    Rect common;
    return SectRect(&a, &b, &common);
}

int16_t Clamp(int16_t value, int16_t low, int16_t high)
{
    // std::clamp is undefined when high is below low. That happens when a dragged view is larger
    // than its owner, which then holds it at the low end.
    return high < low ? low : std::clamp(value, low, high);
}

// Closes the gaps in place and keeps the order. The write position cannot pass the read position,
// so no entry is overwritten before it is read.
void ForgetPostponedRedraws(const CPlugInView* view)
{
    int16_t kept = 0;
    for (int16_t i = 0; i < g_views.redrawCount; ++i)
    {
        if (g_views.redraws[i].view != view)
            g_views.redraws[kept++] = g_views.redraws[i];
    }
    g_views.redrawCount = kept;
}
} // namespace

CPlugInView::CPlugInView() = default;

CPlugInView::~CPlugInView()
{
    // RemoveSubview moves m_firstSubview on, which ends the loop, and drops a key focus inside the
    // leaving view. Sub-views must come from new. A view still linked to an owner has to be
    // removed there before it is deleted elsewhere, since this destructor does not unlink it.
    while (CPlugInView* view = m_firstSubview)
    {
        RemoveSubview(view);
        delete view;
    }
    // A redraw postponed for a view that is gone must not run when the pop-up closes.
    ForgetPostponedRedraws(this);
}

void CPlugInView::Build()
{
    BuildSubviews();
}

void CPlugInView::SetDialogItem(const SDialogItem*) {}

void CPlugInView::AddSubview(CPlugInView* view, bool placeByFrame)
{
    if (view == nullptr)
        return;
    if (placeByFrame)
    {
        // The view goes down into the first sub-view whose frame holds it entirely, and on from
        // there to the innermost one. Containers must therefore be added before their contents,
        // and a second view with the same frame as an earlier one becomes its child.
        for (CPlugInView* sub = m_firstSubview; sub != nullptr; sub = sub->m_nextSibling)
        {
            if (Contains(sub->m_frame, view->m_frame))
            {
                sub->AddSubview(view, true);
                return;
            }
        }
    }
    if (m_firstSubview != nullptr)
    {
        m_firstSubview->AddSibling(view);
        return;
    }
    m_firstSubview = view;
    view->SetOwner(this);
    view->m_nextSibling = nullptr;
}

void CPlugInView::AddSibling(CPlugInView* view)
{
    if (view == nullptr)
        return;
    // Appending at the end makes the newest sibling the last to be drawn and the last in tab
    // order.
    CPlugInView* last = this;
    while (last->m_nextSibling != nullptr)
        last = last->m_nextSibling;
    last->m_nextSibling = view;
    view->m_nextSibling = nullptr;
    view->SetOwner(m_owner);
}

void CPlugInView::SetOwner(CPlugInView* owner)
{
    m_owner = owner;
}

// Returns the innermost view under the point, or null outside this frame, so a part of a sub-view
// that sticks out of its owner cannot be hit. Where siblings overlap, the earlier one in the list
// wins.
CPlugInView* CPlugInView::FindSubviewAt(Point point)
{
    if (!PtInRect(point, &m_frame))
        return nullptr;
    for (CPlugInView* sub = m_firstSubview; sub != nullptr; sub = sub->m_nextSibling)
    {
        if (PtInRect(point, &sub->m_frame))
            return sub->FindSubviewAt(point);
    }
    return this;
}

void CPlugInView::SubviewDragged(CPlugInView*) {}

void CPlugInView::Deactivate()
{
    m_active = false;
    for (CPlugInView* sub = m_firstSubview; sub != nullptr; sub = sub->m_nextSibling)
        sub->Deactivate();
}

void CPlugInView::Activate()
{
    m_active = true;
    for (CPlugInView* sub = m_firstSubview; sub != nullptr; sub = sub->m_nextSibling)
        sub->Activate();
}

void CPlugInView::SetPort(GrafPtr port)
{
    m_port = port;
    if (port != nullptr)
    {
        Rect bounds;
        GetPortBounds(port, &bounds);
        // Focus sets this origin again before it clips or draws, so the frames keep their meaning
        // even if other code has moved the port's origin.
        m_portOrigin = Point{bounds.top, bounds.left};
    }
    else
    {
        // The focus belongs to the whole tree, so taking the port away from a view ends it even
        // when the focus view lies in another branch.
        CPlugInView* root = GetRoot();
        if (CPlugInView* focus = root->m_keyFocus)
        {
            // Cleared first, so that the focus view's own SetPort does not end the focus a second time.
            root->m_keyFocus = nullptr;
            // The focus view loses its port before EndFocus, so that Draw and Invalidate called
            // from there return without touching the port.
            if (focus != this)
                focus->SetPort(nullptr);
            focus->EndFocus(false);
        }
    }
    for (CPlugInView* sub = m_firstSubview; sub != nullptr; sub = sub->m_nextSibling)
        sub->SetPort(port);
}

Rect CPlugInView::GetBounds()
{
    return m_frame;
}

// Undoes Hide: a view hidden from left edge 100 stands at 16484, which is at least 8192, and comes
// back to 100. The test makes a second Show or Hide harmless.
void CPlugInView::Show()
{
    if (m_frame.left < kHiddenLeftEdge + 1)
        return;
    OffsetAndInvalidate(-kHideShift, 0);
}

void CPlugInView::Hide()
{
    if (m_frame.left > kHiddenLeftEdge)
        return;
    OffsetAndInvalidate(kHideShift, 0);
}

void CPlugInView::FocusKey(int16_t, bool* handled)
{
    if (handled != nullptr)
        *handled = false;
}

void CPlugInView::EndFocus(bool) {}

void CPlugInView::BeginFocus() {}

bool CPlugInView::AcceptsFocus()
{
    return false;
}

// Looks among the siblings of the given view and wraps round at either end. With A, B and C all
// accepting, B leads to C or, backwards, to A; C leads on to A, and A leads back to C. Null means
// that no other sibling qualifies, or that the view has no owner.
CPlugInView* CPlugInView::NextFocusCandidate(CPlugInView* from, bool backwards)
{
    CPlugInView* owner = from->m_owner;
    if (owner == nullptr)
        return nullptr;
    auto candidate = [from](CPlugInView* view) {
        return view != from && view->AcceptsFocus() && view->IsEnabled();
    };
    CPlugInView* lastBefore = nullptr;
    CPlugInView* firstAfter = nullptr;
    CPlugInView* lastAfter = nullptr;
    bool after = false;
    for (CPlugInView* view = owner->m_firstSubview; view != nullptr; view = view->m_nextSibling)
    {
        if (view == from)
        {
            after = true;
            continue;
        }
        if (!candidate(view))
            continue;
        if (after)
        {
            // The first match after the start serves the forward step, the last one the backward
            // wrap.
            if (firstAfter == nullptr)
                firstAfter = view;
            lastAfter = view;
        }
        else
        {
            lastBefore = view;
        }
    }
    if (backwards)
        return lastBefore != nullptr ? lastBefore : lastAfter;
    if (firstAfter != nullptr)
        return firstAfter;
    // Wrapped to the owner's first sub-view, stopping before the focus view.
    for (CPlugInView* view = owner->m_firstSubview; view != nullptr && view != from; view = view->m_nextSibling)
    {
        if (candidate(view))
            return view;
    }
    return nullptr;
}

CPlugInView* CPlugInView::GetKeyFocus() const
{
    const CPlugInView* root = this;
    while (root->m_owner != nullptr)
        root = root->m_owner;
    return root->m_keyFocus;
}

void CPlugInView::SetKeyFocus(CPlugInView* view)
{
    GetRoot()->m_keyFocus = view;
}

void CPlugInView::KeyDown(EventRecord* event, bool* handled)
{
    *handled = false;
    CPlugInView* focus = GetKeyFocus();
    if (focus == nullptr)
        return;
    // Comes after the test for a focus view, so a key that nobody wants needs no port.
    Focus(nullptr);
    try
    {
        // The low byte of a key event's message is the character code.
        const auto key = static_cast<uint8_t>(event->message & 0xFF);
        switch (key)
        {
        case kEnterKey:
            // Enter ends the entry with true, as Tab and Return do, but starts it again in the
            // same view. Escape passes false instead.
            focus->EndFocus(true);
            focus->BeginFocus();
            *handled = true;
            break;
        case kTabKey:
        {
            focus->EndFocus(true);
            // Null leaves the tree without a key focus, for instance when the focus view is the
            // only sibling that accepts it.
            CPlugInView* next = NextFocusCandidate(focus, (event->modifiers & shiftKey) != 0);
            SetKeyFocus(next);
            if (next != nullptr)
                next->BeginFocus();
            *handled = true;
            break;
        }
        case kReturnKey:
            focus->EndFocus(true);
            SetKeyFocus(nullptr);
            *handled = true;
            break;
        case kEscapeKey:
            focus->EndFocus(false);
            SetKeyFocus(nullptr);
            *handled = true;
            break;
        default:
            focus->FocusKey(key, handled);
            break;
        }
    }
    catch (...)
    {
        Unfocus();
        throw;
    }
    Unfocus();
}

void CPlugInView::MouseDown(EventRecord* event)
{
    Focus(nullptr);
    try
    {
        CPlugInView* view = FindSubviewAt(event->where);
        // A click on a disabled view goes to its nearest enabled ancestor; if there is none, the
        // click only ends the key focus.
        while (view != nullptr && !view->IsEnabled())
            view = view->m_owner;
        CPlugInView* root = GetRoot();
        if (root->m_keyFocus != nullptr && root->m_keyFocus != view)
        {
            CPlugInView* focus = root->m_keyFocus;
            // Cleared before EndFocus, so code called from there finds no focus view and cannot
            // end the same focus twice.
            root->m_keyFocus = nullptr;
            focus->EndFocus(false);
        }
        if (view != nullptr)
        {
            if (view->AcceptsFocus() && root->m_active)
                root->m_keyFocus = view;
            view->Click(event);
        }
    }
    catch (...)
    {
        Unfocus();
        throw;
    }
    Unfocus();
}

void CPlugInView::Track(EventRecord*, bool fromPopUp)
{
    // After a click from a pop-up, or with the button already up, the highlight stays as it is.
    if (fromPopUp || !StillDown())
        return;
    bool inside = m_hilited;
    while (StillDown())
    {
        Point mouse;
        GetMouse(&mouse);
        // GetMouse answers in the coordinates of the current port, so tracking has to run inside
        // the Focus that MouseDown holds.
        const bool nowInside = PtInRect(mouse, &m_frame);
        if (nowInside != inside)
        {
            inside = nowInside;
            SetHilite(inside);
        }
        YieldToHost();
    }
    SetHilite(false);
}

// Follows the mouse until the button is released, moving the view on each turn and telling this
// view through SubviewDragged. The limits are worked out once, at the start. As in Track, the port
// must already be focused.
void CPlugInView::DragSubview(EventRecord* event, CPlugInView* view)
{
    if (view == nullptr)
        return;
    // Where the mouse may go so that the dragged view stays inside this frame inset by 1.
    const Rect dragged = view->m_frame;
    const int16_t grabH = static_cast<int16_t>(event->where.h - dragged.left);
    const int16_t grabV = static_cast<int16_t>(event->where.v - dragged.top);
    const int16_t width = static_cast<int16_t>(dragged.right - dragged.left);
    const int16_t height = static_cast<int16_t>(dragged.bottom - dragged.top);
    Rect inside = m_frame;
    InsetRect(&inside, 1, 1);
    // The limits apply to the mouse, not to the view's edge. In a frame from 0 to 200, a view from
    // 50 to 90 grabbed at 60 has grabH 10, so the mouse may go from 11 to 169, which puts the left
    // edge between 1 and 159.
    const int16_t lowH = static_cast<int16_t>(inside.left + grabH);
    const int16_t highH = static_cast<int16_t>(inside.right - width + grabH);
    const int16_t lowV = static_cast<int16_t>(inside.top + grabV);
    const int16_t highV = static_cast<int16_t>(inside.bottom - height + grabV);

    view->m_beingDragged = true;
    try
    {
        while (StillDown())
        {
            Point mouse;
            GetMouse(&mouse);
            mouse.h = Clamp(mouse.h, lowH, highH);
            mouse.v = Clamp(mouse.v, lowV, highV);
            // Measured from the view's present frame, not from the last mouse position, so a shift
            // made by SubviewDragged is taken into account on the next turn.
            const auto dh = static_cast<int16_t>(mouse.h - grabH - view->m_frame.left);
            const auto dv = static_cast<int16_t>(mouse.v - grabV - view->m_frame.top);
            if (dh != 0 || dv != 0)
            {
                view->MoveBy(dh, dv);
                SubviewDragged(view);
            }
            YieldToHost();
        }
    }
    catch (...)
    {
        view->m_beingDragged = false;
        throw;
    }
    view->m_beingDragged = false;
}

// Draws the view before its sub-views, so they appear on top, and narrows the area for each one.
// The area must not be null and the port must be focused, as Draw sees to.
void CPlugInView::DrawTree(const Rect* area)
{
    DrawContent(area);
    for (CPlugInView* sub = m_firstSubview; sub != nullptr; sub = sub->m_nextSibling)
    {
        Rect common;
        if (SectRect(&sub->m_frame, area, &common))
            sub->DrawTree(&common);
    }
}

void CPlugInView::Draw(const Rect* area)
{
    if (m_port == nullptr)
        return;
    Rect visible;
    // A null area means the whole visible part. The area is cut to the frames of the owners first,
    // so a view that is entirely outside them returns before the port is touched.
    GetVisibleRect(&visible);
    if (area != nullptr)
        SectRect(&visible, area, &visible);
    if (EmptyRect(&visible))
        return;
    Focus(&visible);
    try
    {
        DrawTree(&visible);
    }
    catch (...)
    {
        Unfocus();
        throw;
    }
    Unfocus();
}

void CPlugInView::Idle(int32_t ticks)
{
    for (CPlugInView* sub = m_firstSubview; sub != nullptr; sub = sub->m_nextSibling)
        sub->Idle(ticks);
    YieldToHost();
}

void CPlugInView::SetHilite(bool hilite)
{
    // Redrawing only on a change lets callers set the same state repeatedly without flicker.
    if (m_hilited == hilite)
        return;
    m_hilited = hilite;
    Draw(nullptr);
}

void CPlugInView::SetEnabled(bool enabled)
{
    m_enabled = enabled;
}

bool CPlugInView::IsEnabled()
{
    return m_enabled;
}

// Frames are not relative to the owner, so the whole subtree moves by the same amount. Nothing is
// redrawn here; MoveBy and OffsetAndInvalidate take care of that.
void CPlugInView::Offset(int16_t dh, int16_t dv)
{
    OffsetRect(&m_frame, dh, dv);
    for (CPlugInView* sub = m_firstSubview; sub != nullptr; sub = sub->m_nextSibling)
        sub->Offset(dh, dv);
}

void CPlugInView::GetForeColor(RGBColor* colour)
{
    *colour = m_hilited ? kHiliteForeColour : m_foreColour;
}

void CPlugInView::GetBackColor(RGBColor* colour)
{
    if (m_owner != nullptr)
        m_owner->GetBackColor(colour);
    else
        *colour = m_backColour;
}

void CPlugInView::SetForeColor(const RGBColor* colour)
{
    m_foreColour = *colour;
}

// Shows only on a root, because GetBackColor asks the owner first.
void CPlugInView::SetBackColor(const RGBColor* colour)
{
    m_backColour = *colour;
}

PixPatHandle CPlugInView::GetBackPattern()
{
    return m_owner != nullptr ? m_owner->GetBackPattern() : nullptr;
}

void CPlugInView::BeginBackPattern()
{
    PixPatHandle pattern = GetBackPattern();
    if (pattern == nullptr)
    {
        Pattern white;
        BackPat(GetQDGlobalsWhite(&white));
        return;
    }
    // An unbalanced second Begin keeps the first saved pattern: that is the port's own.
    if (g_views.savedBackPattern == nullptr)
    {
        GrafPtr port = nullptr;
        ::GetPort(&port);
        g_views.savedBackPattern = NewPixPat();
        if (g_views.savedBackPattern != nullptr)
            GetPortBackPixPat(port, g_views.savedBackPattern);
    }
    BackPixPat(pattern);
}

void CPlugInView::EndBackPattern()
{
    if (g_views.savedBackPattern == nullptr)
        return;
    BackPixPat(g_views.savedBackPattern);
    DisposePixPat(g_views.savedBackPattern);
    g_views.savedBackPattern = nullptr;
}

void CPlugInView::GetControlIndex(int32_t* index)
{
    *index = 0;
}

bool CPlugInView::IsProcessControl()
{
    return false;
}

bool CPlugInView::IsHighlighted()
{
    return m_owner != nullptr && m_owner->IsHighlighted();
}

// Climbs to the nearest owner that answers for itself. If none does, code and text are cleared but
// colour keeps the caller's value, so the caller should set it beforehand.
void CPlugInView::GetHighlight(int16_t* colour, int16_t* code, char* text)
{
    if (m_owner != nullptr)
    {
        m_owner->GetHighlight(colour, code, text);
        return;
    }
    *code = 0;
    *text = '\0';
}

PixPatHandle CPlugInView::LoadPixPat(int16_t id)
{
    // Get1Resource looks in the current resource file alone, whereas GetPixPat searches the whole
    // chain of open files. This check keeps a pattern with the same id in another file from being
    // taken.
    Handle resource = Get1Resource(Platform::Carbon::kPixPatType, id);
    if (resource == nullptr)
        return nullptr;
    PixPatHandle pattern = GetPixPat(id);
    // GetPixPat builds a new pattern from the resource, so the resource can go. The caller
    // disposes of the pattern.
    ReleaseResource(resource);
    return pattern;
}

void CPlugInView::BuildSubviews()
{
    // Connect runs down the whole tree, so it starts at the root; a sub-view that connected here
    // as well would be connected twice.
    if (m_owner == nullptr)
        Connect();
}

void CPlugInView::Connect()
{
    for (CPlugInView* sub = m_firstSubview; sub != nullptr; sub = sub->m_nextSibling)
        sub->Connect();
}

void CPlugInView::Disconnect()
{
    for (CPlugInView* sub = m_firstSubview; sub != nullptr; sub = sub->m_nextSibling)
        sub->Disconnect();
}

void CPlugInView::DrawBackground(const Rect* area)
{
    // The root alone erases; sub-views draw on top of its background.
    if (m_owner != nullptr)
        return;
    RGBColor saved;
    ::GetBackColor(&saved);
    RGBColor colour;
    GetBackColor(&colour);
    RGBBackColor(&colour);
    BeginBackPattern();
    Rect erased;
    SectRect(area, &m_frame, &erased);
    EraseRect(&erased);
    EndBackPattern();
    RGBBackColor(&saved);
}

void CPlugInView::DrawContent(const Rect* area)
{
    DrawBackground(area);
}

void CPlugInView::Click(EventRecord* event)
{
    if (m_draggable)
    {
        SetHilite(true);
        // Returns when the button is released, so the highlight lasts as long as the drag.
        if (m_owner != nullptr)
            m_owner->DragSubview(event, this);
        SetHilite(false);
        return;
    }
    if (IsEnabled())
        Track(event, event->message == kPopUpClickMarker);
}

void CPlugInView::SetRect(const Rect* frame)
{
    // Changes this frame alone: sub-views stay where they are and nothing is invalidated, unlike
    // MoveTo.
    m_frame = *frame;
}

void CPlugInView::GetRect(Rect* frame) const
{
    *frame = m_frame;
}

void CPlugInView::SetClipLimit(const Rect* limit)
{
    m_clipLimit = *limit;
}

CPlugInView* CPlugInView::FindSubview(OSType id)
{
    if (id == kNoID)
        return nullptr;
    // Direct sub-views are searched before deeper levels, so a near one wins over a deeper one
    // with the same id. The view itself is not considered.
    for (CPlugInView* sub = m_firstSubview; sub != nullptr; sub = sub->m_nextSibling)
    {
        if (sub->m_id == id)
            return sub;
    }
    for (CPlugInView* sub = m_firstSubview; sub != nullptr; sub = sub->m_nextSibling)
    {
        if (CPlugInView* found = sub->FindSubview(id))
            return found;
    }
    return nullptr;
}

// Takes out a direct sub-view without deleting it, which leaves it to the caller. A view that is
// not in the list is left untouched.
void CPlugInView::RemoveSubview(CPlugInView* view)
{
    if (view == nullptr)
        return;
    for (CPlugInView** link = &m_firstSubview; *link != nullptr; link = &(*link)->m_nextSibling)
    {
        if (*link == view)
        {
            *link = view->m_nextSibling;
            view->m_nextSibling = nullptr;
            view->m_owner = nullptr;
            // The root must not keep a focus view that left its tree.
            CPlugInView* root = GetRoot();
            // Climbs from the focus view to see whether it is the removed view or lies inside it.
            // The removed view has no owner by now, so a climb from within ends there. EndFocus is
            // not called.
            for (CPlugInView* holder = root->m_keyFocus; holder != nullptr; holder = holder->m_owner)
            {
                if (holder == view)
                {
                    root->m_keyFocus = nullptr;
                    break;
                }
            }
            return;
        }
    }
}

void CPlugInView::GetVisibleRect(Rect* visible)
{
    // Each owner cuts the result further: a frame from 10 to 60 in an owner from 0 to 40 leaves 10
    // to 40. Frames that do not meet give an empty rectangle.
    SectRect(&m_clipLimit, &m_frame, visible);
    if (m_owner != nullptr)
    {
        Rect outer;
        m_owner->GetVisibleRect(&outer);
        SectRect(visible, &outer, visible);
    }
}

// Makes the view's port current with its own origin and clip. Each call needs one Unfocus, also
// when an exception passes, and calls may nest up to kFocusDepth for each view. The view must have
// a port.
void CPlugInView::Focus(const Rect* area)
{
    RequireNonNull(m_port);
    RequireCondition(m_focusDepth < kFocusDepth);
    RgnHandle savedClip = NewRgn();
    RequireNonNull(savedClip);

    SFocusEntry& entry = m_focusStack[m_focusDepth];
    ::GetPort(&entry.port);
    // Kept apart from m_port, which SetPort may change before Unfocus runs.
    entry.focused = m_port;
    ::SetPort(m_port);
    Rect bounds;
    GetPortBounds(m_port, &bounds);
    entry.origin = Point{bounds.top, bounds.left};
    GetClip(savedClip);
    entry.clip = savedClip;
    // Counted as soon as the entry is complete, so the Unfocus in the handler below can undo it.
    ++m_focusDepth;

    PenMode(patCopy);
    TextMode(patCopy);
    SetOrigin(m_portOrigin.h, m_portOrigin.v);

    Rect clip;
    // Worked out after SetOrigin, because the clip and the conversion of the cover from global
    // coordinates both depend on the port's origin.
    GetVisibleRect(&clip);
    if (area != nullptr)
        SectRect(&clip, area, &clip);
    try
    {
        ClipAroundPopUpCover(clip);
    }
    catch (...)
    {
        Unfocus();
        throw;
    }
}

void CPlugInView::ClipAroundPopUpCover(const Rect& clip)
{
    if (g_views.coverPort == nullptr || g_views.coverPort == m_port)
    {
        ClipRect(&clip);
        return;
    }
    Point topLeft{g_views.coverRect.top, g_views.coverRect.left};
    Point bottomRight{g_views.coverRect.bottom, g_views.coverRect.right};
    GlobalToLocal(&topLeft);
    GlobalToLocal(&bottomRight);
    const Rect cover{topLeft.v, topLeft.h, bottomRight.v, bottomRight.h};
    if (!Meets(cover, clip))
    {
        ClipRect(&clip);
        return;
    }

    // Record the redraw first, so that a full list leaves the clip as it was.
    SPostponedRedraw* entry = nullptr;
    // One entry for each view, widened to hold both areas, keeps repeated drawing under the pop-up
    // from filling the list.
    for (int16_t i = 0; i < g_views.redrawCount && entry == nullptr; ++i)
    {
        if (g_views.redraws[i].view == this)
            entry = &g_views.redraws[i];
    }
    if (entry != nullptr)
    {
        UnionRect(&entry->area, &clip, &entry->area);
    }
    else
    {
        RequireCondition(g_views.redrawCount < kMaxPostponedRedraws);
        g_views.redraws[g_views.redrawCount++] = SPostponedRedraw{this, clip};
    }

    RgnHandle visible = NewRgn();
    RgnHandle covered = NewRgn();
    if (visible == nullptr || covered == nullptr)
    {
        DisposeRgn(visible);
        DisposeRgn(covered);
        RequireNonNull(nullptr);
    }
    RectRgn(visible, &clip);
    RectRgn(covered, &cover);
    // With a clip from 0 to 100 and a cover from 60 to 200 over the same rows, the part from 0 to
    // 60 stays drawable.
    DiffRgn(visible, covered, visible);
    SetClip(visible);
    // SetClip copies the region into the port, so both can be disposed of.
    DisposeRgn(visible);
    DisposeRgn(covered);
}

void CPlugInView::Unfocus()
{
    // A call without a matching Focus does nothing.
    if (m_focusDepth <= 0)
        return;
    SFocusEntry& entry = m_focusStack[--m_focusDepth];
    ::SetPort(entry.focused);
    SetOrigin(entry.origin.h, entry.origin.v);
    SetClip(entry.clip);
    DisposeRgn(entry.clip);
    entry.clip = nullptr;
    ::SetPort(entry.port);
}

void CPlugInView::Invalidate()
{
    if (m_port == nullptr)
        return;
    // InvalWindowRect takes the frame in the window's local coordinates, which match only while
    // this view's origin is set.
    Focus(nullptr);
    InvalWindowRect(GetWindowFromPort(m_port), &m_frame);
    Unfocus();
}

void CPlugInView::MoveTo(int16_t h, int16_t v)
{
    OffsetAndInvalidate(static_cast<int16_t>(h - m_frame.left), static_cast<int16_t>(v - m_frame.top));
}

void CPlugInView::OffsetAndInvalidate(int16_t dh, int16_t dv)
{
    if (dh == 0 && dv == 0)
        return;
    // Both the old and the new place are marked, one before and one after the shift, and are left
    // to a later update. MoveBy draws at once instead.
    if (m_port != nullptr)
        Invalidate();
    Offset(dh, dv);
    if (m_port != nullptr)
        Invalidate();
}

void CPlugInView::MoveBy(int16_t dh, int16_t dv)
{
    if (m_port == nullptr)
    {
        Offset(dh, dv);
        return;
    }
    if (dh == 0 && dv == 0)
        return;
    Focus(nullptr);
    try
    {
        const Rect before = m_frame;
        Offset(dh, dv);
        const Rect after = m_frame;
        // The new place is drawn first, then the root fills in what the view has uncovered.
        Draw(&after);
        CPlugInView* root = GetRoot();
        if (!Meets(before, after))
        {
            root->Draw(&before);
        }
        else
        {
            // The uncovered part is an L made of two strips. A view with left 10, top 20, right 50
            // and bottom 40, moved by 5 and 3, leaves rows 20 to 23 across 10 to 50, and columns
            // 10 to 15.
            const Rect vertical = dv >= 0 ? Rect{before.top, before.left, after.top, before.right}
                                          : Rect{after.bottom, before.left, before.bottom, before.right};
            Rect horizontal = dh >= 0 ? Rect{before.top, before.left, before.bottom, after.left}
                                      : Rect{before.top, after.right, before.bottom, before.right};
            if (dh != 0 && dv != 0)
            {
                // On a diagonal move the corner belongs to both strips. Trimming this one to the
                // rows of the new place, 23 to 40 in the example, avoids drawing it twice.
                horizontal.top = std::max(horizontal.top, after.top);
                horizontal.bottom = std::min(horizontal.bottom, after.bottom);
            }
            if (!EmptyRect(&vertical))
                root->Draw(&vertical);
            if (!EmptyRect(&horizontal))
                root->Draw(&horizontal);
        }
    }
    catch (...)
    {
        Unfocus();
        throw;
    }
    Unfocus();
}

int16_t CPlugInView::UseResourceFile()
{
    return CProcessGroupUseResourceFile();
}

void CPlugInView::RestoreResourceFile(int16_t previous)
{
    CProcessGroupRestoreResourceFile(previous);
}

void CPlugInView::SetPopUpCover(GrafPtr port, const Rect* rect)
{
    // Must be set before the postponed redraws run: with the cover still in place, Draw would
    // postpone them again and the loop below would not end.
    g_views.coverPort = port;
    if (rect != nullptr)
    {
        Point topLeft{rect->top, rect->left};
        Point bottomRight{rect->bottom, rect->right};
        // LocalToGlobal works on the current port, so the port that the rectangle belongs to must
        // be current when a cover is set.
        LocalToGlobal(&topLeft);
        LocalToGlobal(&bottomRight);
        g_views.coverRect = Rect{topLeft.v, topLeft.h, bottomRight.v, bottomRight.h};
    }
    if (port != nullptr)
        return;
    while (g_views.redrawCount > 0)
    {
        // Copied and taken off the list before drawing, since drawing may itself change the list.
        // The newest entry goes first.
        const SPostponedRedraw redraw = g_views.redraws[--g_views.redrawCount];
        redraw.view->Draw(&redraw.area);
    }
}

// A view without an owner is its own root, so the result is not null.
CPlugInView* CPlugInView::GetRoot()
{
    CPlugInView* root = this;
    while (root->m_owner != nullptr)
        root = root->m_owner;
    return root;
}

void CPlugInView::YieldToHost()
{
    // Without a current process group there is nobody to yield to, and the loops that call this
    // simply go on.
    if (CProcessGroupInterface* group = GetCurrentProcessGroup())
        group->YieldToHost();
}
