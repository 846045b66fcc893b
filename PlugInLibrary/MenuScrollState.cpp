/*
 * Places a pop-up menu on the screen, works out which sides hide content, and scrolls it under the
 * mouse. Place stores the full extent in itemOrigin and the on-screen part in menuRect;
 * SetArrowsFromOrigin derives the arrows and visibleArea from those two. DrawArrows and FindScroll
 * then read that state, and Scroll moves the pixels and itemOrigin together before deriving the
 * arrows again. Place therefore has to run before the others, and a change to itemOrigin or
 * menuRect calls for new arrows. A separate scope object swaps the system font and restores it.
 */
#include "PlugInLibrary/MenuScrollState.h"

#include "PlugInLibrary/CDAEError.h"
#include "Platform/Carbon/Rectangles.h"

#include <algorithm>

namespace
{
// Edges are summed in 32 bits and clamped here, so a rectangle near the end of the coordinate
// range stops there instead of wrapping to the opposite side.
int16_t ToShort(int32_t value)
{
    return static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}

// Moves [from, to) into [low, high) when it fits there; one that does not fit is only brought in
// when it lies wholly outside.
void FitAxis(int16_t& from, int16_t& to, int16_t low, int16_t high)
{
    int32_t shift = 0;
    // A range that fits moves by the least amount: [90, 130) in [0, 100) shifts by -30 to [70,
    // 100). A longer one wholly outside is aligned at the edge it lay beyond: [120, 260) shifts by
    // -160 to [-40, 100), which fills the limits.
    if (to - from <= high - low)
    {
        if (from < low)
            shift = low - from;
        else if (to > high)
            shift = high - to;
    }
    else if (to <= low)
        shift = low - from;
    else if (from >= high)
        shift = high - to;
    from = ToShort(from + shift);
    to = ToShort(to + shift);
}

// The shift that brings `position` within [low, high) plus 12 more, limited so the menu [from, to)
// does not leave [limitLow, limitHigh) further than it already does.
int32_t ShiftToward(int16_t position, int16_t low, int16_t high, int16_t from, int16_t to, int16_t limitLow,
                    int16_t limitHigh)
{
    // With low 100 and position 90 the shift is -22, which puts the edge at 78, 12 pixels past the
    // mouse. The second bound is the room left before the limit; it is 0 when the menu already
    // reaches or crosses it.
    if (position < low)
        return -std::min<int32_t>(low - position + 12, std::max(0, from - limitLow));
    // The extra 1 is there because high is exclusive: a position equal to high is already one
    // pixel outside.
    if (position >= high)
        return std::min<int32_t>(position - high + 1 + 12, std::max(0, limitHigh - to));
    return 0;
}

// A filled triangle in the strip, 12 wide and 6 deep, its point outward, 3 pixels from the outer edge.
void PaintArrow(const Rect& strip, uint16_t flag)
{
    const int16_t middleH = static_cast<int16_t>((strip.left + strip.right) / 2);
    const int16_t middleV = static_cast<int16_t>((strip.top + strip.bottom) / 2);
    Point tip{};
    Point baseStart{};
    Point baseEnd{};
    switch (flag)
    {
    case SMenuScrollState::kArrowDown:
        // For a strip from 20 to 32 the tip is at 29 and the base at 23, leaving 3 pixels on
        // either side. Point takes the vertical coordinate first.
        tip = Point{static_cast<int16_t>(strip.bottom - 3), middleH};
        baseStart = Point{static_cast<int16_t>(tip.v - 6), static_cast<int16_t>(middleH - 6)};
        baseEnd = Point{baseStart.v, static_cast<int16_t>(middleH + 6)};
        break;
    case SMenuScrollState::kArrowUp:
        tip = Point{static_cast<int16_t>(strip.top + 3), middleH};
        baseStart = Point{static_cast<int16_t>(tip.v + 6), static_cast<int16_t>(middleH - 6)};
        baseEnd = Point{baseStart.v, static_cast<int16_t>(middleH + 6)};
        break;
    case SMenuScrollState::kArrowRight:
        tip = Point{middleV, static_cast<int16_t>(strip.right - 3)};
        baseStart = Point{static_cast<int16_t>(middleV - 6), static_cast<int16_t>(tip.h - 6)};
        baseEnd = Point{static_cast<int16_t>(middleV + 6), baseStart.h};
        break;
    default:
        tip = Point{middleV, static_cast<int16_t>(strip.left + 3)};
        baseStart = Point{static_cast<int16_t>(middleV - 6), static_cast<int16_t>(tip.h + 6)};
        baseEnd = Point{static_cast<int16_t>(middleV + 6), baseStart.h};
        break;
    }
    // Between OpenPoly and ClosePoly the lines are recorded rather than drawn; the triangle
    // appears only with PaintPoly, and KillPoly frees it.
    PolyHandle triangle = OpenPoly();
    if (triangle == nullptr)
        return; // no memory for it: the strip stays plain
    MoveTo(baseStart.h, baseStart.v);
    LineTo(baseEnd.h, baseEnd.v);
    LineTo(tip.h, tip.v);
    LineTo(baseStart.h, baseStart.v);
    ClosePoly();
    PaintPoly(triangle);
    KillPoly(triangle);
}

// The strips lie just outside the visible area, in the 12 pixels SetArrowsFromOrigin took off that
// side. The result is meaningful only for a flag that is set; with the visible top at 112 the up
// strip runs from 100 to 112.
Rect ArrowStrip(const Rect& visible, uint16_t flag)
{
    const int16_t s = SMenuScrollState::kArrowStrip;
    switch (flag)
    {
    case SMenuScrollState::kArrowDown:
        return Rect{visible.bottom, visible.left, static_cast<int16_t>(visible.bottom + s), visible.right};
    case SMenuScrollState::kArrowUp:
        return Rect{static_cast<int16_t>(visible.top - s), visible.left, visible.top, visible.right};
    case SMenuScrollState::kArrowRight:
        return Rect{visible.top, visible.right, visible.bottom, static_cast<int16_t>(visible.right + s)};
    default:
        return Rect{visible.top, static_cast<int16_t>(visible.left - s), visible.bottom, visible.left};
    }
}

const uint16_t kArrowOrder[] = {SMenuScrollState::kArrowDown, SMenuScrollState::kArrowUp,
                                SMenuScrollState::kArrowRight, SMenuScrollState::kArrowLeft};
} // namespace

void SMenuScrollState::Create(MenuDefProcPtr proc, void* editor)
{
    // Region and menu are tested separately, so a call after a partial failure makes only the one
    // still missing.
    if (savedClip == nullptr)
        savedClip = NewRgn();
    if (menu == nullptr)
        menu = NewCustomMenu(kMenuID, proc);
    RequireNonNull(savedClip);
    RequireNonNull(menu);
    // Runs on each successful call, so the latest editor replaces the one stored earlier.
    SetMenuItemRefCon(menu, 0, reinterpret_cast<uintptr_t>(editor));
}

void SMenuScrollState::Dispose()
{
    if (savedClip != nullptr)
        DisposeRgn(savedClip);
    DisposeMenu(menu);
    // Cleared fields make a later Create build both again.
    savedClip = nullptr;
    menu = nullptr;
}

void* SMenuScrollState::GetEditor(MenuRef menu)
{
    uintptr_t refCon = 0;
    GetMenuItemRefCon(menu, 0, &refCon);
    return reinterpret_cast<void*>(refCon);
}

Rect SMenuScrollState::Place(Rect placed, Point where, const Rect& limits, int16_t flags)
{
    Rect visible;
    // SectRect answers false for an empty intersection. This case ignores the flags, since without
    // it there would be no menu rectangle to show.
    if (!SectRect(&placed, &limits, &visible))
    {
        // Nothing of it on the screen: moved inside on both axes first.
        FitAxis(placed.top, placed.bottom, limits.top, limits.bottom);
        FitAxis(placed.left, placed.right, limits.left, limits.right);
    }
    if (flags & 2)
        FitAxis(placed.top, placed.bottom, limits.top, limits.bottom);
    if (flags & 1)
        FitAxis(placed.left, placed.right, limits.left, limits.right);
    // The moves above may have changed the intersection, so it is taken again before the mouse is
    // tested against it.
    SectRect(&placed, &limits, &visible);
    if (!PtInRect(where, &visible))
    {
        const int32_t dv = ShiftToward(where.v, visible.top, visible.bottom, placed.top, placed.bottom, limits.top,
                                       limits.bottom);
        const int32_t dh = ShiftToward(where.h, visible.left, visible.right, placed.left, placed.right, limits.left,
                                       limits.right);
        OffsetRect(&placed, static_cast<int16_t>(dh), static_cast<int16_t>(dv));
        SectRect(&placed, &limits, &visible);
    }
    // The origin keeps its full size even where it leaves the screen; the difference from menuRect
    // is the hidden content, so both must be stored before the arrows are set.
    itemOrigin = placed;
    menuRect = visible;
    SetArrowsFromOrigin();
    return menuRect;
}

void SMenuScrollState::SetArrowsFromOrigin()
{
    arrowFlags = 0;
    // Starting from the whole menu rectangle keeps repeated calls from shrinking the area twice.
    // With the menu at 100 to 300 and content at 60 to 300, only the up arrow is set and the area
    // becomes 112 to 300.
    visibleArea = menuRect;
    if (itemOrigin.top < menuRect.top)
    {
        arrowFlags |= kArrowUp;
        visibleArea.top = static_cast<int16_t>(visibleArea.top + kArrowStrip);
    }
    if (itemOrigin.bottom > menuRect.bottom)
    {
        arrowFlags |= kArrowDown;
        visibleArea.bottom = static_cast<int16_t>(visibleArea.bottom - kArrowStrip);
    }
    if (itemOrigin.left < menuRect.left)
    {
        arrowFlags |= kArrowLeft;
        visibleArea.left = static_cast<int16_t>(visibleArea.left + kArrowStrip);
    }
    if (itemOrigin.right > menuRect.right)
    {
        arrowFlags |= kArrowRight;
        visibleArea.right = static_cast<int16_t>(visibleArea.right - kArrowStrip);
    }
}

void SMenuScrollState::DrawArrows(const Rect* update) const
{
    for (uint16_t flag : kArrowOrder)
    {
        if (!(arrowFlags & flag))
            continue;
        // Even when the update touches only part of a strip, the whole strip is erased and
        // redrawn.
        const Rect strip = ArrowStrip(visibleArea, flag);
        Rect common;
        if (!SectRect(&strip, update, &common))
            continue;
        EraseRect(&strip);
        PaintArrow(strip, flag);
    }
}

bool SMenuScrollState::FindScroll(Point mouse, const Rect& screen, int16_t* dh, int16_t* dv, bool* onStrip) const
{
    *dh = 0;
    *dv = 0;
    *onStrip = false;
    // Only sides with an arrow are extended to the screen edge, so the mouse can leave the menu
    // there and keep scrolling; beyond a side without one it asks for nothing.
    Rect sensitive = menuRect;
    if (arrowFlags & kArrowUp)
        sensitive.top = std::min(sensitive.top, screen.top);
    if (arrowFlags & kArrowDown)
        sensitive.bottom = std::max(sensitive.bottom, screen.bottom);
    if (arrowFlags & kArrowLeft)
        sensitive.left = std::min(sensitive.left, screen.left);
    if (arrowFlags & kArrowRight)
        sensitive.right = std::max(sensitive.right, screen.right);
    if (!PtInRect(mouse, &sensitive))
        return false;
    // Distance counts from 1 at the first pixel outside the visible area. With its top at 112,
    // mouse 111 gives 1 and 100 gives 12, both on the strip; 99 gives 13 and scrolls without being
    // on it.
    const auto onArrow = [onStrip](int32_t distance) {
        if (distance <= kArrowStrip)
            *onStrip = true;
    };
    // A positive step moves content down to reveal its top. With the origin at 60 and the area at
    // 112, 52 pixels are hidden and the step is 16; at 98 only 14 are left, so it is 14.
    if (mouse.v < visibleArea.top && itemOrigin.top < visibleArea.top)
    {
        *dv = static_cast<int16_t>(std::min<int32_t>(kMaxScrollStep, visibleArea.top - itemOrigin.top));
        onArrow(visibleArea.top - mouse.v);
    }
    else if (mouse.v >= visibleArea.bottom && itemOrigin.bottom > visibleArea.bottom)
    {
        *dv = static_cast<int16_t>(-std::min<int32_t>(kMaxScrollStep, itemOrigin.bottom - visibleArea.bottom));
        onArrow(mouse.v - visibleArea.bottom + 1);
    }
    // The axes are handled independently, so a mouse beyond a corner can scroll both ways at once.
    if (mouse.h < visibleArea.left && itemOrigin.left < visibleArea.left)
    {
        *dh = static_cast<int16_t>(std::min<int32_t>(kMaxScrollStep, visibleArea.left - itemOrigin.left));
        onArrow(visibleArea.left - mouse.h);
    }
    else if (mouse.h >= visibleArea.right && itemOrigin.right > visibleArea.right)
    {
        *dh = static_cast<int16_t>(-std::min<int32_t>(kMaxScrollStep, itemOrigin.right - visibleArea.right));
        onArrow(mouse.h - visibleArea.right + 1);
    }
    return *dh != 0 || *dv != 0;
}

Rect SMenuScrollState::Scroll(int16_t dh, int16_t dv)
{
    RgnHandle exposed = NewRgn();
    RequireNonNull(exposed);
    RGBColor savedBack;
    ::GetBackColor(&savedBack);
    // ScrollRect fills the vacated area with the background colour, so the menu's own is set for
    // that call and the port's colour put back.
    RGBBackColor(&kBackground);
    ScrollRect(&visibleArea, dh, dv, exposed);
    RGBBackColor(&savedBack);
    // The origin must move by the same amounts as the pixels, or later drawing would not line up
    // with what was scrolled.
    OffsetRect(&itemOrigin, dh, dv);
    // Read before the flags are rebuilt, since the comparison below depends on the old set.
    const uint16_t before = arrowFlags;
    SetArrowsFromOrigin();
    Rect update;
    GetRegionBounds(exposed, &update);
    DisposeRgn(exposed);
    // A strip that came or went changes the visible area: everything is drawn again.
    if (before != arrowFlags)
        update = menuRect;
    return update;
}

Rect SMenuScrollState::CoverRect() const
{
    // A menu at 100 to 300 is covered from 99 to 302: one pixel at the top and left, two at the
    // bottom and right.
    Rect cover = menuRect;
    cover.top = static_cast<int16_t>(cover.top - 1);
    cover.left = static_cast<int16_t>(cover.left - 1);
    cover.bottom = static_cast<int16_t>(cover.bottom + 2);
    cover.right = static_cast<int16_t>(cover.right + 2);
    return cover;
}

CMenuFontScope::CMenuFontScope(int16_t font, int16_t size)
    : m_family(LMGetSysFontFam())
    , m_size(LMGetSysFontSize())
    , m_changed(m_family != font || m_size != size)
{
    // When the font already matches, neither constructor nor destructor writes the system globals.
    if (m_changed)
        Set(font, size);
}

CMenuFontScope::~CMenuFontScope()
{
    if (m_changed)
        Set(m_family, m_size);
}

void CMenuFontScope::Set(int16_t font, int16_t size)
{
    LMSetSysFontFam(font);
    LMSetSysFontSize(size);
    // The -1 invalidates the cached spacing value, so font data kept for the previous system font
    // is not reused.
    LMSetLastSPExtra(-1);
}
