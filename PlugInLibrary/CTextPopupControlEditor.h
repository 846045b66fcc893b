#pragma once

#include "PlugInLibrary/CControlEditor.h"
#include "PlugInLibrary/MenuScrollState.h"

// Shows the current step as text on a plate. A click pops up a menu of all steps, drawn by the editor
// itself, placed so that the current item lies under the mouse; the chosen item sets the step. A menu
// that does not fit the screen scrolls with arrow strips while the mouse is held on them.
class CTextPopupControlEditor : public CControlEditor
{
public:
    ~CTextPopupControlEditor() override;

    // Draws item `item` (1 for the first step) in `rect`: as the control's face, or as a menu item.
    virtual void DrawItem(int16_t item, const Rect* rect, bool inControl);
    virtual void GetMenuSize(int16_t* width, int16_t* height);
    // Where the menu goes for a click at the global point `where`; `flags` asks for axis adjustment.
    virtual void PlaceMenu(Rect* menu, Point where, int16_t* flags);
    virtual void DrawSelectedItem(int16_t item, const Rect* rect);
    virtual void GetItemSize(int16_t item, int16_t* width, int16_t* height);
    // Scrolls the menu when the mouse asks for it; whether it scrolled.
    virtual bool AutoScroll(Point mouse);
    virtual void ScrollMenu(int16_t dh, int16_t dv, bool delay);

    void Build() override;
    void Track(EventRecord* event, bool fromPopUp) override;
    void ValueChanged() override;
    void InvalidateValue() override;
    void DrawContent(const Rect* area) override;

    // The menus' definition procedure: finds its editor through item 0's reference constant.
    static void MenuProc(int16_t message, MenuRef menu, Rect* menuRect, Point hitPt, int16_t* whichItem);

    static constexpr int16_t kMenuID = SMenuScrollState::kMenuID;
    static constexpr uint16_t kArrowDown = SMenuScrollState::kArrowDown;
    static constexpr uint16_t kArrowUp = SMenuScrollState::kArrowUp;

    [[nodiscard]] const Rect& GetMenuRect() const { return m_scroll.menuRect; }
    [[nodiscard]] const Rect& GetVisibleArea() const { return m_scroll.visibleArea; }
    [[nodiscard]] const Rect& GetItemOrigin() const { return m_scroll.itemOrigin; }
    [[nodiscard]] uint16_t GetArrowFlags() const { return m_scroll.arrowFlags; }
    [[nodiscard]] int16_t GetItemHeight() const { return m_itemHeight; }
    [[nodiscard]] MenuRef GetMenu() const { return m_scroll.menu; }

protected:
    void PopUpMenu(Rect* menuRect, Point where);
    void DrawMenu(const Rect* update);
    void HiliteItem(int16_t previous, int16_t item);
    [[nodiscard]] int16_t FindItem(Point mouse);
    [[nodiscard]] Rect ItemRect(int16_t item) const;
    // The item's text, shortened until it fits `space` pixels.
    void GetItemText(int16_t item, int16_t space, Str255 text);

    int16_t m_shownStep = -1;
    int16_t m_menuFont = 3;
    int16_t m_menuSize = 9;
    int16_t m_controlFace = 0;
    int32_t m_justification = 0;
    int16_t m_insetLeft = 0;
    int16_t m_insetRight = 0;
    int32_t m_shiftVertical = 0;
    int32_t m_pressedShiftH = 0;
    int32_t m_pressedShiftV = 0;
    int16_t m_itemHeight = 0;
    Rect m_screenLimits{};
    SMenuScrollState m_scroll;
    bool m_scrolledInFind = false;
};
