#pragma once

#include "PlugInLibrary/CMenuPopupControlEditor.h"

// Shows the current step as text on a plate. A click pops up a menu of all steps, drawn by the editor
// itself, placed so that the current item lies under the mouse; the chosen item sets the step. A menu
// that does not fit the screen scrolls with arrow strips while the mouse is held on them.
class CTextPopupControlEditor : public CMenuPopupControlEditor
{
public:
    // Draws item `item` (1 for the first step) in `rect`: as the control's face, or as a menu item.
    virtual void DrawItem(int16_t item, const Rect* rect, bool inControl);
    void GetMenuSize(int16_t* width, int16_t* height) override;
    void PlaceMenu(Rect* menu, Point where, int16_t* flags) override;
    virtual void DrawSelectedItem(int16_t item, const Rect* rect);
    virtual void GetItemSize(int16_t item, int16_t* width, int16_t* height);
    void ScrollMenu(int16_t dh, int16_t dv, bool delay) override;

    void Track(EventRecord* event, bool fromPopUp) override;
    void ValueChanged() override;
    void InvalidateValue() override;
    void DrawContent(const Rect* area) override;

    static constexpr int16_t kMenuID = SMenuScrollState::kMenuID;
    static constexpr uint16_t kArrowDown = SMenuScrollState::kArrowDown;
    static constexpr uint16_t kArrowUp = SMenuScrollState::kArrowUp;

    [[nodiscard]] int16_t GetItemHeight() const { return m_itemHeight; }

protected:
    void PopUpMenu(Rect* menuRect, Point where) override;
    void DrawMenu(const Rect* update) override;
    // Finding and hiliting items; answers the theme query.
    void AnswerMenuMessage(int16_t message, Point hitPt, int16_t* whichItem) override;
    [[nodiscard]] Rect GetScrollScreen() const override;
    void HiliteItem(int16_t previous, int16_t item);
    [[nodiscard]] int16_t FindItem(Point mouse);
    [[nodiscard]] Rect ItemRect(int16_t item) const;
    // The item's text, shortened until it fits `space` pixels.
    void GetItemText(int16_t item, int16_t space, Str255 text);

    int16_t m_shownStep = -1;
    int16_t m_controlFace = 0;
    int32_t m_justification = 0;
    int16_t m_insetLeft = 0;
    int16_t m_insetRight = 0;
    int32_t m_shiftVertical = 0;
    int32_t m_pressedShiftH = 0;
    int32_t m_pressedShiftV = 0;
    int16_t m_itemHeight = 0;
    Rect m_screenLimits{};
    bool m_scrolledInFind = false;
};
