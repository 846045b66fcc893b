#include "PlugInLibrary/CTextPopupControlEditor.h"

#include "PlugInLibrary/CControlView.h"
#include "PlugInLibrary/CDAEError.h"

#include "Platform/Carbon/Mouse.h"
#include "Platform/Carbon/QuickDrawText.h"
#include "Platform/Carbon/Rectangles.h"

#include <algorithm>
#include <cstring>

namespace
{
int16_t Clamp16(int32_t value)
{
    return static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}

// Moves `menu` along one axis into [low, high) when it fits there.
void FitAxis(int16_t& from, int16_t& to, int16_t low, int16_t high)
{
    int32_t shift = 0;
    if (to - from <= high - low)
    {
        if (from < low)
            shift = low - from;
        else if (to > high)
            shift = high - to;
    }
    else if (to <= low)
        shift = low - from; // entirely outside: bring its start in
    else if (from >= high)
        shift = high - to;
    from = Clamp16(from + shift);
    to = Clamp16(to + shift);
}

// The shift that brings `position` within [low, high) plus 12 more, limited so the menu [from, to)
// does not leave [limitLow, limitHigh) further than it already does.
int32_t ShiftToward(int16_t position, int16_t low, int16_t high, int16_t from, int16_t to, int16_t limitLow,
                    int16_t limitHigh)
{
    if (position < low)
        return -std::min<int32_t>(low - position + 12, std::max(0, from - limitLow));
    if (position >= high)
        return std::min<int32_t>(position - high + 1 + 12, std::max(0, limitHigh - to));
    return 0;
}

// A filled triangle in the strip, 12 wide and 6 deep, its point outward, 3 pixels from the outer edge.
void PaintArrow(const Rect& strip, uint16_t flag)
{
    const bool vertical = flag == CTextPopupControlEditor::kArrowDown || flag == CTextPopupControlEditor::kArrowUp;
    const int16_t middle = vertical ? static_cast<int16_t>((strip.left + strip.right) / 2)
                                    : static_cast<int16_t>((strip.top + strip.bottom) / 2);
    for (int16_t row = 0; row < 6; ++row)
    {
        // Row 0 is the point: 2 pixels; each row inward is 2 wider.
        const int16_t half = static_cast<int16_t>(row + 1);
        Rect line{};
        switch (flag)
        {
        case CTextPopupControlEditor::kArrowDown:
            line.top = static_cast<int16_t>(strip.bottom - 3 - 1 - row);
            break;
        case CTextPopupControlEditor::kArrowUp:
            line.top = static_cast<int16_t>(strip.top + 3 + row);
            break;
        case CTextPopupControlEditor::kArrowRight:
            line.left = static_cast<int16_t>(strip.right - 3 - 1 - row);
            break;
        default:
            line.left = static_cast<int16_t>(strip.left + 3 + row);
            break;
        }
        if (vertical)
            line = Rect{line.top, static_cast<int16_t>(middle - half), static_cast<int16_t>(line.top + 1),
                        static_cast<int16_t>(middle + half)};
        else
            line = Rect{static_cast<int16_t>(middle - half), line.left, static_cast<int16_t>(middle + half),
                        static_cast<int16_t>(line.left + 1)};
        PaintRect(&line);
    }
}

Rect ArrowStrip(const Rect& visible, uint16_t flag)
{
    const int16_t s = CTextPopupControlEditor::kArrowStrip;
    switch (flag)
    {
    case CTextPopupControlEditor::kArrowDown:
        return Rect{visible.bottom, visible.left, static_cast<int16_t>(visible.bottom + s), visible.right};
    case CTextPopupControlEditor::kArrowUp:
        return Rect{static_cast<int16_t>(visible.top - s), visible.left, visible.top, visible.right};
    case CTextPopupControlEditor::kArrowRight:
        return Rect{visible.top, visible.right, visible.bottom, static_cast<int16_t>(visible.right + s)};
    default:
        return Rect{visible.top, static_cast<int16_t>(visible.left - s), visible.bottom, visible.left};
    }
}

// The system font is what the menu is measured with: the menu's own while it is open.
class CMenuFontScope
{
public:
    CMenuFontScope(int16_t font, int16_t size)
        : m_family(LMGetSysFontFam())
        , m_size(LMGetSysFontSize())
        , m_changed(m_family != font || m_size != size)
    {
        if (m_changed)
            Set(font, size);
    }
    ~CMenuFontScope()
    {
        if (m_changed)
            Set(m_family, m_size);
    }
    CMenuFontScope(const CMenuFontScope&) = delete;
    CMenuFontScope& operator=(const CMenuFontScope&) = delete;

private:
    static void Set(int16_t font, int16_t size)
    {
        LMSetSysFontFam(font);
        LMSetSysFontSize(size);
        LMSetLastSPExtra(-1);
    }
    int16_t m_family;
    int16_t m_size;
    bool m_changed;
};

const uint16_t kArrowOrder[] = {CTextPopupControlEditor::kArrowDown, CTextPopupControlEditor::kArrowUp,
                                CTextPopupControlEditor::kArrowRight, CTextPopupControlEditor::kArrowLeft};
} // namespace

CTextPopupControlEditor::~CTextPopupControlEditor()
{
    if (m_savedClip != nullptr)
        DisposeRgn(m_savedClip);
    DisposeMenu(m_menu);
}

void CTextPopupControlEditor::Build()
{
    CControlEditor::Build();
    if (m_savedClip == nullptr)
        m_savedClip = NewRgn();
    if (m_menu == nullptr)
        m_menu = NewCustomMenu(kMenuID, &CTextPopupControlEditor::MenuProc);
    RequireNonNull(m_savedClip);
    RequireNonNull(m_menu);
    SetMenuItemRefCon(m_menu, 0, reinterpret_cast<uintptr_t>(this));
}

void CTextPopupControlEditor::MenuProc(int16_t message, MenuRef menu, Rect* menuRect, Point hitPt,
                                       int16_t* whichItem)
{
    uintptr_t refCon = 0;
    GetMenuItemRefCon(menu, 0, &refCon);
    auto* editor = reinterpret_cast<CTextPopupControlEditor*>(refCon);
    if (editor == nullptr)
        return;
    switch (message)
    {
    case kMenuDrawMsg:
        editor->DrawMenu(menuRect);
        break;
    case kMenuSizeMsg:
    {
        int16_t width = 0;
        int16_t height = 0;
        editor->GetMenuSize(&width, &height);
        SetMenuWidth(menu, width);
        SetMenuHeight(menu, height);
        break;
    }
    case kMenuPopUpMsg:
        editor->PopUpMenu(menuRect, hitPt);
        break;
    case kMenuThemeSavvyMsg:
        *whichItem = 0x7473;
        break;
    case kMenuFindItemMsg:
        *whichItem = editor->FindItem(hitPt);
        break;
    case kMenuHiliteItemMsg:
        editor->HiliteItem(whichItem[0], whichItem[1]);
        break;
    default:
        break;
    }
}

void CTextPopupControlEditor::GetItemText(int16_t item, int16_t space, Str255 text)
{
    text[0] = 0;
    if (m_controlView == nullptr)
        return;
    const int32_t value = StepToValue(item - 1);
    m_controlView->ValueToText(value, text, 255);
    while (StringWidth(text) > space && text[0] >= 2)
    {
        const uint8_t before = text[0];
        m_controlView->ValueToText(value, text, static_cast<int16_t>(before - 1));
        if (text[0] >= before) // a conversion that ignores the limit: cut it here
            text[0] = static_cast<uint8_t>(before - 1);
    }
}

void CTextPopupControlEditor::DrawItem(int16_t item, const Rect* rect, bool inControl)
{
    GrafPtr port = nullptr;
    ::GetPort(&port);
    const int16_t savedFont = GetPortTextFont(port);
    const int16_t savedSize = GetPortTextSize(port);
    const int16_t savedFace = GetPortTextFace(port);
    TextFont(m_menuFont);
    TextSize(m_menuSize);
    TextMode(srcOr);
    TextFace(inControl ? m_controlFace : static_cast<int16_t>(normal));

    const int16_t space = static_cast<int16_t>(rect->right - rect->left);
    Str255 text;
    GetItemText(item, static_cast<int16_t>(space - 6), text);
    const int16_t width = StringWidth(text);
    FontInfo info;
    GetFontInfo(&info);
    int32_t h = rect->left + 3;
    if (inControl)
    {
        if (m_justification == 1)
            h = rect->left + space - width + 3;
        else if (m_justification == 0)
            h = rect->left + (space - width) / 2 + 3;
    }
    else
        EraseRect(rect);
    const int16_t baseline = static_cast<int16_t>(rect->bottom - info.descent - 1);
    ::MoveTo(Clamp16(h), baseline);
    DrawString(text);
    if (!inControl && item == GetStep() + 1)
    {
        ::MoveTo(Clamp16(h + 1), baseline);
        DrawString(text);
    }
    TextFont(savedFont);
    TextSize(savedSize);
    TextFace(savedFace);
}

void CTextPopupControlEditor::GetItemSize(int16_t item, int16_t* width, int16_t* height)
{
    FontInfo info;
    GetFontInfo(&info);
    *height = static_cast<int16_t>(info.ascent + info.descent + 4);
    GrafPtr port = nullptr;
    ::GetPort(&port);
    const int16_t savedFace = GetPortTextFace(port);
    TextFace(bold);
    Str255 text;
    GetItemText(item, INT16_MAX, text);
    *width = Clamp16(StringWidth(text) + 14);
    TextFace(savedFace);
}

void CTextPopupControlEditor::GetMenuSize(int16_t* width, int16_t* height)
{
    GrafPtr port = nullptr;
    ::GetPort(&port);
    const int16_t savedFont = GetPortTextFont(port);
    const int16_t savedSize = GetPortTextSize(port);
    TextFont(m_menuFont);
    TextSize(m_menuSize);
    // A menu cannot be taller than 32767 pixels: the steps beyond are never offered.
    const int32_t steps = std::max<int32_t>(GetNumSteps(), 0);
    int16_t widest = 0;
    int16_t itemHeight = 0;
    int32_t shown = steps;
    for (int32_t i = 1; i <= shown; ++i)
    {
        int16_t w = 0;
        GetItemSize(static_cast<int16_t>(i), &w, &itemHeight);
        widest = std::max(widest, w);
        if (i == 1)
            shown = std::min<int32_t>(steps, INT16_MAX / std::max<int16_t>(itemHeight, 1));
    }
    if (steps == 0)
    {
        int16_t w = 0;
        GetItemSize(1, &w, &itemHeight);
    }
    m_itemHeight = itemHeight;
    *width = widest;
    *height = Clamp16(static_cast<int32_t>(itemHeight) * shown);
    TextFont(savedFont);
    TextSize(savedSize);
}

void CTextPopupControlEditor::PlaceMenu(Rect* menu, Point where, int16_t* flags)
{
    const int16_t width = GetMenuWidth(m_menu);
    const int16_t height = GetMenuHeight(m_menu);
    const int32_t left = where.h + 10;
    const int32_t top = where.v - (2 * m_itemHeight / 3) - static_cast<int32_t>(GetStep()) * m_itemHeight;
    menu->left = Clamp16(left);
    menu->top = Clamp16(top);
    menu->right = Clamp16(left + width + 2);
    menu->bottom = Clamp16(top + height);
    *flags = 3; // both axes may be adjusted
}

void CTextPopupControlEditor::PopUpMenu(Rect* menuRect, Point where)
{
    Rect menu;
    int16_t flags = 0;
    PlaceMenu(&menu, where, &flags);
    if (EmptyRect(&m_screenLimits))
    {
        GetRegionBounds(GetGrayRgn(), &m_screenLimits);
        InsetRect(&m_screenLimits, 5, 5);
    }
    const Rect& limits = m_screenLimits;
    if (flags & 2)
        FitAxis(menu.top, menu.bottom, limits.top, limits.bottom);
    if (flags & 1)
        FitAxis(menu.left, menu.right, limits.left, limits.right);
    Rect visible;
    SectRect(&menu, &limits, &visible);
    if (!PtInRect(where, &visible))
    {
        const int32_t dv = ShiftToward(where.v, visible.top, visible.bottom, menu.top, menu.bottom, limits.top,
                                       limits.bottom);
        const int32_t dh = ShiftToward(where.h, visible.left, visible.right, menu.left, menu.right, limits.left,
                                       limits.right);
        OffsetRect(&menu, static_cast<int16_t>(dh), static_cast<int16_t>(dv));
        SectRect(&menu, &limits, &visible);
    }
    m_itemOrigin = menu;
    m_menuRect = visible;
    SetArrowsFromOrigin();
    *menuRect = m_menuRect;
}

void CTextPopupControlEditor::SetArrowsFromOrigin()
{
    m_arrowFlags = 0;
    m_visibleArea = m_menuRect;
    if (m_itemOrigin.top < m_menuRect.top)
    {
        m_arrowFlags |= kArrowUp;
        m_visibleArea.top = static_cast<int16_t>(m_visibleArea.top + kArrowStrip);
    }
    if (m_itemOrigin.bottom > m_menuRect.bottom)
    {
        m_arrowFlags |= kArrowDown;
        m_visibleArea.bottom = static_cast<int16_t>(m_visibleArea.bottom - kArrowStrip);
    }
    if (m_itemOrigin.left < m_menuRect.left)
    {
        m_arrowFlags |= kArrowLeft;
        m_visibleArea.left = static_cast<int16_t>(m_visibleArea.left + kArrowStrip);
    }
    if (m_itemOrigin.right > m_menuRect.right)
    {
        m_arrowFlags |= kArrowRight;
        m_visibleArea.right = static_cast<int16_t>(m_visibleArea.right - kArrowStrip);
    }
}

Rect CTextPopupControlEditor::ItemRect(int16_t item) const
{
    const int32_t top = m_itemOrigin.top + static_cast<int32_t>(item - 1) * m_itemHeight;
    return Rect{Clamp16(top), m_itemOrigin.left, Clamp16(top + m_itemHeight), m_itemOrigin.right};
}

void CTextPopupControlEditor::DrawArrows(const Rect* update)
{
    for (uint16_t flag : kArrowOrder)
    {
        if (!(m_arrowFlags & flag))
            continue;
        const Rect strip = ArrowStrip(m_visibleArea, flag);
        Rect common;
        if (!SectRect(&strip, update, &common))
            continue;
        EraseRect(&strip);
        PaintArrow(strip, flag);
    }
}

void CTextPopupControlEditor::DrawMenu(const Rect* update)
{
    GrafPtr port = nullptr;
    ::GetPort(&port);
    Rect cover = m_menuRect;
    cover.top = static_cast<int16_t>(cover.top - 1);
    cover.left = static_cast<int16_t>(cover.left - 1);
    cover.bottom = static_cast<int16_t>(cover.bottom + 2);
    cover.right = static_cast<int16_t>(cover.right + 2);
    SetPopUpCover(port, &cover);

    RGBColor savedFore;
    RGBColor savedBack;
    ::GetForeColor(&savedFore);
    ::GetBackColor(&savedBack);
    const RGBColor background{0xF5F5, 0xF7F7, 0xFBFB};
    const RGBColor black{0, 0, 0};
    RGBBackColor(&background);
    RGBForeColor(&black);
    DrawArrows(update);

    Rect clip;
    if (SectRect(&m_visibleArea, update, &clip) && m_itemHeight > 0)
    {
        GetClip(m_savedClip);
        ClipRect(&clip);
        // Only the items that meet the clip: a control may have a great many steps.
        const int32_t first = std::max<int32_t>(1, (clip.top - m_itemOrigin.top) / m_itemHeight + 1);
        const int32_t last = std::min<int32_t>(GetNumSteps(), (clip.bottom - 1 - m_itemOrigin.top) / m_itemHeight + 1);
        for (int32_t i = first; i <= last && i <= INT16_MAX; ++i)
        {
            const Rect item = ItemRect(static_cast<int16_t>(i));
            Rect common;
            if (SectRect(&item, &clip, &common))
                DrawItem(static_cast<int16_t>(i), &item, false);
        }
        SetClip(m_savedClip);
    }
    RGBForeColor(&savedFore);
    RGBBackColor(&savedBack);
}

void CTextPopupControlEditor::DrawSelectedItem(int16_t item, const Rect* rect)
{
    RGBColor fore;
    RGBColor back;
    ::GetForeColor(&fore);
    ::GetBackColor(&back);
    RGBForeColor(&back);
    RGBBackColor(&fore);
    DrawItem(item, rect, false);
    RGBForeColor(&fore);
    RGBBackColor(&back);
}

void CTextPopupControlEditor::HiliteItem(int16_t previous, int16_t item)
{
    const RGBColor background{0xF5F5, 0xF7F7, 0xFBFB};
    const RGBColor black{0, 0, 0};
    RGBColor savedFore;
    RGBColor savedBack;
    ::GetForeColor(&savedFore);
    ::GetBackColor(&savedBack);
    RGBBackColor(&background);
    RGBForeColor(&black);
    const auto fullyVisible = [this](const Rect& r) {
        Rect common;
        return SectRect(&r, &m_visibleArea, &common) && EqualRect(&common, &r);
    };
    if (previous != 0 && !m_scrolledInFind)
    {
        const Rect r = ItemRect(previous);
        if (fullyVisible(r))
            DrawItem(previous, &r, false);
    }
    if (item != 0)
    {
        const Rect r = ItemRect(item);
        if (fullyVisible(r))
            DrawSelectedItem(item, &r);
    }
    RGBForeColor(&savedFore);
    RGBBackColor(&savedBack);
}

int16_t CTextPopupControlEditor::FindItem(Point mouse)
{
    m_scrolledInFind = AutoScroll(mouse);
    int16_t item = 0;
    // An item hidden beyond the visible area is never chosen.
    if (!m_scrolledInFind && m_itemHeight > 0 && PtInRect(mouse, &m_itemOrigin) && PtInRect(mouse, &m_visibleArea))
    {
        const int32_t found = 1 + (mouse.v - m_itemOrigin.top) / m_itemHeight;
        if (found <= GetNumSteps())
            item = static_cast<int16_t>(found);
    }
    IdleControlView();
    return item;
}

bool CTextPopupControlEditor::AutoScroll(Point mouse)
{
    Rect desktop;
    GetRegionBounds(GetGrayRgn(), &desktop);
    Rect sensitive = m_menuRect;
    if (m_arrowFlags & kArrowUp)
        sensitive.top = std::min(sensitive.top, desktop.top);
    if (m_arrowFlags & kArrowDown)
        sensitive.bottom = std::max(sensitive.bottom, desktop.bottom);
    if (m_arrowFlags & kArrowLeft)
        sensitive.left = std::min(sensitive.left, desktop.left);
    if (m_arrowFlags & kArrowRight)
        sensitive.right = std::max(sensitive.right, desktop.right);
    if (!PtInRect(mouse, &sensitive))
        return false;
    int32_t dh = 0;
    int32_t dv = 0;
    bool onStrip = false;
    const auto onArrow = [&](int32_t distance) {
        if (distance <= kArrowStrip)
            onStrip = true;
    };
    if (mouse.v < m_visibleArea.top && m_itemOrigin.top < m_visibleArea.top)
    {
        dv = std::min<int32_t>(kMaxScrollStep, m_visibleArea.top - m_itemOrigin.top);
        onArrow(m_visibleArea.top - mouse.v);
    }
    else if (mouse.v >= m_visibleArea.bottom && m_itemOrigin.bottom > m_visibleArea.bottom)
    {
        dv = -std::min<int32_t>(kMaxScrollStep, m_itemOrigin.bottom - m_visibleArea.bottom);
        onArrow(mouse.v - m_visibleArea.bottom + 1);
    }
    if (mouse.h < m_visibleArea.left && m_itemOrigin.left < m_visibleArea.left)
    {
        dh = std::min<int32_t>(kMaxScrollStep, m_visibleArea.left - m_itemOrigin.left);
        onArrow(m_visibleArea.left - mouse.h);
    }
    else if (mouse.h >= m_visibleArea.right && m_itemOrigin.right > m_visibleArea.right)
    {
        dh = -std::min<int32_t>(kMaxScrollStep, m_itemOrigin.right - m_visibleArea.right);
        onArrow(mouse.h - m_visibleArea.right + 1);
    }
    if (dh == 0 && dv == 0)
        return false;
    ScrollMenu(static_cast<int16_t>(dh), static_cast<int16_t>(dv), onStrip);
    return true;
}

void CTextPopupControlEditor::ScrollMenu(int16_t dh, int16_t dv, bool delay)
{
    RgnHandle exposed = NewRgn();
    RequireNonNull(exposed);
    const RGBColor background{0xF5F5, 0xF7F7, 0xFBFB};
    RGBColor savedBack;
    ::GetBackColor(&savedBack);
    RGBBackColor(&background);
    ScrollRect(&m_visibleArea, dh, dv, exposed);
    RGBBackColor(&savedBack);
    OffsetRect(&m_itemOrigin, dh, dv);
    const uint16_t before = m_arrowFlags;
    SetArrowsFromOrigin();
    Rect update;
    GetRegionBounds(exposed, &update);
    DisposeRgn(exposed);
    if (before != m_arrowFlags)
        update = m_menuRect;
    DrawMenu(&update);
    if (delay)
        Delay(10, nullptr);
}

void CTextPopupControlEditor::Track(EventRecord* event, bool fromPopUp)
{
    if (!StillDown())
        return;
    if (fromPopUp || m_port == nullptr)
    {
        CPlugInView::Track(event, fromPopUp);
        return;
    }
    SetHilite(true);
    InsertMenu(m_menu, kInsertHierarchicalMenu);
    int32_t result = 0;
    {
        const CMenuFontScope menuFont(m_menuFont, m_menuSize);
        Point global = event->where;
        GrafPtr saved = nullptr;
        ::GetPort(&saved);
        ::SetPort(m_port);
        LocalToGlobal(&global);
        try
        {
            CalcMenuSize(m_menu);
            result = PopUpMenuSelect(m_menu, global.v, global.h, static_cast<int16_t>(GetStep() + 1));
        }
        catch (...)
        {
            ::SetPort(saved);
            DeleteMenu(kMenuID);
            SetHilite(false);
            SetPopUpCover(nullptr, nullptr);
            throw;
        }
        ::SetPort(saved);
    }
    DeleteMenu(kMenuID);
    const int16_t menuID = static_cast<int16_t>(result >> 16);
    const int16_t item = static_cast<int16_t>(result & 0xFFFF);
    if (menuID == kMenuID && item != 0 && item - 1 != GetStep())
        SetStep(item - 1);
    SetHilite(false);
    SetPopUpCover(nullptr, nullptr);
}

void CTextPopupControlEditor::ValueChanged()
{
    const int32_t step = GetStep();
    if (step == m_shownStep)
        return;
    m_shownStep = static_cast<int16_t>(step);
    Draw(nullptr);
}

void CTextPopupControlEditor::InvalidateValue()
{
    if (GetStep() != m_shownStep)
        Invalidate();
}

void CTextPopupControlEditor::DrawContent(const Rect* area)
{
    DrawPlate(area);
    Rect text = m_frame;
    InsetRect(&text, 1, 1);
    text.bottom = static_cast<int16_t>(text.bottom - 1);
    text.left = static_cast<int16_t>(text.left + m_insetLeft);
    text.right = static_cast<int16_t>(text.right - m_insetRight);
    OffsetRect(&text, 0, static_cast<int16_t>(m_shiftVertical));
    if (IsHilited())
        OffsetRect(&text, static_cast<int16_t>(m_pressedShiftH), static_cast<int16_t>(m_pressedShiftV));
    RGBColor saved;
    ::GetForeColor(&saved);
    RGBColor colour;
    GetForeColor(&colour);
    RGBForeColor(&colour);
    DrawItem(static_cast<int16_t>(GetStep() + 1), &text, true);
    RGBForeColor(&saved);
}
