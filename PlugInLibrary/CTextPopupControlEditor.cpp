/*
 * Shows a control's current step as text and runs the pop-up menu that picks another one. Track
 * puts the menu into the menu list, has it sized and calls PopUpMenuSelect, then sets the step if
 * a different item was picked. The placing, drawing, finding and hiliting of rows all work from
 * m_itemHeight, which GetMenuSize measures, and from the rectangles in m_scroll. Items count from
 * 1 and steps from 0, so an item is its step plus 1 throughout. DrawItem paints both the control's
 * face and the menu rows.
 */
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
// Positions are computed in 32 bits and pinned to the 16-bit coordinate range here, so 40000
// becomes 32767 instead of wrapping to a negative number.
int16_t Clamp16(int32_t value)
{
    return static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}

constexpr RGBColor kBlack{0, 0, 0};
} // namespace

void CTextPopupControlEditor::AnswerMenuMessage(int16_t message, Point hitPt, int16_t* whichItem)
{
    switch (message)
    {
    case kMenuThemeSavvyMsg:
        *whichItem = 0x7473;
        break;
    case kMenuFindItemMsg:
        *whichItem = FindItem(hitPt);
        break;
    case kMenuHiliteItemMsg:
        HiliteItem(whichItem[0], whichItem[1]);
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
    // Each pass asks for one character less than the conversion last gave: a text of 8 is retried
    // with a limit of 7. The loop ends once the text fits or a single character is left, even if
    // that one is too wide.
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
    // The current step's row is drawn a second time one pixel to the right, which thickens it.
    // GetItemSize measures in bold, which leaves room for this.
    if (!inControl && item == GetStep() + 1)
    {
        ::MoveTo(Clamp16(h + 1), baseline);
        DrawString(text);
    }
    TextFont(savedFont);
    TextSize(savedSize);
    TextFace(savedFace);
}

// Measures in the port's current font and size, so the menu font must be set first, as GetMenuSize
// does. An ascent of 9 and a descent of 3 give a row of 16.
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
        // The first row's height fixes how many rows fit: at 16 pixels, 32767 / 16 gives 2047. The
        // maximum with 1 prevents a division by zero.
        if (i == 1)
            shown = std::min<int32_t>(steps, INT16_MAX / std::max<int16_t>(itemHeight, 1));
    }
    // Without steps the loop has not run, so item 1 is measured just to get a row height; the menu
    // itself stays 0 by 0.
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
    const int16_t width = GetMenuWidth(m_scroll.menu);
    const int16_t height = GetMenuHeight(m_scroll.menu);
    const int32_t left = where.h + 10;
    // Goes up two thirds of a row and then one row per step before the current one. With rows of
    // 16, step 3 and where.v at 200, the top is 200 - 10 - 48 = 142, so item 4 spans 190 to 206,
    // around the mouse.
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
    *menuRect = m_scroll.Place(menu, where, m_screenLimits, flags);
}

Rect CTextPopupControlEditor::ItemRect(int16_t item) const
{
    const int32_t top = m_scroll.itemOrigin.top + static_cast<int32_t>(item - 1) * m_itemHeight;
    return Rect{Clamp16(top), m_scroll.itemOrigin.left, Clamp16(top + m_itemHeight), m_scroll.itemOrigin.right};
}

void CTextPopupControlEditor::DrawMenu(const Rect* update)
{
    GrafPtr port = nullptr;
    ::GetPort(&port);
    const Rect cover = m_scroll.CoverRect();
    // Track clears this cover with two nulls once the menu is gone, also when tracking throws.
    SetPopUpCover(port, &cover);

    RGBColor savedFore;
    RGBColor savedBack;
    ::GetForeColor(&savedFore);
    ::GetBackColor(&savedBack);
    RGBBackColor(&SMenuScrollState::kBackground);
    RGBForeColor(&kBlack);
    m_scroll.DrawArrows(update);

    Rect clip;
    if (SectRect(&m_scroll.visibleArea, update, &clip) && m_itemHeight > 0)
    {
        GetClip(m_scroll.savedClip);
        ClipRect(&clip);
        // Only the items that meet the clip: a control may have a great many steps.
        const int32_t first = std::max<int32_t>(1, (clip.top - m_scroll.itemOrigin.top) / m_itemHeight + 1);
        // The bottom edge lies just outside the clip, hence the - 1. With the origin at 100, rows
        // of 16 and a clip from 150 to 164, first is 50 / 16 + 1 = 4 and last is 63 / 16 + 1 = 4.
        const int32_t last = std::min<int32_t>(GetNumSteps(), (clip.bottom - 1 - m_scroll.itemOrigin.top) / m_itemHeight + 1);
        for (int32_t i = first; i <= last && i <= INT16_MAX; ++i)
        {
            const Rect item = ItemRect(static_cast<int16_t>(i));
            Rect common;
            if (SectRect(&item, &clip, &common))
                DrawItem(static_cast<int16_t>(i), &item, false);
        }
        SetClip(m_scroll.savedClip);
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
    // DrawItem erases a menu row with the background colour and writes in the foreground colour,
    // so swapping the two inverts the row.
    RGBForeColor(&back);
    RGBBackColor(&fore);
    DrawItem(item, rect, false);
    RGBForeColor(&fore);
    RGBBackColor(&back);
}

void CTextPopupControlEditor::HiliteItem(int16_t previous, int16_t item)
{
    RGBColor savedFore;
    RGBColor savedBack;
    ::GetForeColor(&savedFore);
    ::GetBackColor(&savedBack);
    RGBBackColor(&SMenuScrollState::kBackground);
    RGBForeColor(&kBlack);
    // Rows cut off by the visible area are left alone, because no clip is set here and drawing one
    // would spill outside that area.
    const auto fullyVisible = [this](const Rect& r) {
        Rect common;
        return SectRect(&r, &m_scroll.visibleArea, &common) && EqualRect(&common, &r);
    };
    // Item 0 stands for none. After a scroll in FindItem the previous row is not restored, as the
    // rows have moved.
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
    // Scrolling comes first: a call that scrolls answers 0, so no item is chosen while the rows
    // move.
    m_scrolledInFind = AutoScroll(mouse);
    int16_t item = 0;
    // An item hidden beyond the visible area is never chosen.
    if (!m_scrolledInFind && m_itemHeight > 0 && PtInRect(mouse, &m_scroll.itemOrigin) && PtInRect(mouse, &m_scroll.visibleArea))
    {
        // With the origin at 100 and rows of 16, a mouse at 150 gives 1 + 50 / 16 = 4. A hit past
        // the last step leaves the item at 0.
        const int32_t found = 1 + (mouse.v - m_scroll.itemOrigin.top) / m_itemHeight;
        if (found <= GetNumSteps())
            item = static_cast<int16_t>(found);
    }
    IdleControlView();
    return item;
}

Rect CTextPopupControlEditor::GetScrollScreen() const
{
    Rect desktop;
    GetRegionBounds(GetGrayRgn(), &desktop);
    return desktop;
}

void CTextPopupControlEditor::ScrollMenu(int16_t dh, int16_t dv, bool delay)
{
    const Rect update = m_scroll.Scroll(dh, dv);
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
    // PopUpMenuSelect needs the menu in the menu list, so it is inserted for the tracking; the
    // normal path and the catch block both delete it again.
    InsertMenu(m_scroll.menu, kInsertHierarchicalMenu);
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
            CalcMenuSize(m_scroll.menu);
            result = PopUpMenuSelect(m_scroll.menu, global.v, global.h, static_cast<int16_t>(GetStep() + 1));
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
    // The menu ID is in the high word and the item in the low word: 0x00800003 is item 3 of menu
    // 128. Picking the current item again sets nothing.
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
    // m_shownStep is left unchanged here, so a later ValueChanged still sees the step as new and
    // draws it.
    if (GetStep() != m_shownStep)
        Invalidate();
}

void CTextPopupControlEditor::DrawContent(const Rect* area)
{
    DrawPlate(area);
    // For a frame from 0 to 100 with insets of 4 and 10, the text runs from 5 to 89 before any
    // pressed shift.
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
