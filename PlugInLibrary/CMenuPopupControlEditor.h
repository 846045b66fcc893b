#pragma once

#include "PlugInLibrary/CControlEditor.h"
#include "PlugInLibrary/MenuScrollState.h"

// A control editor whose click pops up a custom menu that it draws itself, and that scrolls with arrow
// strips when it does not fit the screen. Holds the menu and its scrolling state, and answers the menu
// messages that every such editor answers alike; what the menu shows and finds is the subclass's.
class CMenuPopupControlEditor : public CControlEditor
{
public:
    ~CMenuPopupControlEditor() override;

    virtual void GetMenuSize(int16_t* width, int16_t* height) = 0;
    // Where the menu goes for a click at the global point `where`; `flags` asks for axis adjustment.
    virtual void PlaceMenu(Rect* menu, Point where, int16_t* flags) = 0;
    // Scrolls the menu when the mouse asks for it; whether it scrolled.
    virtual bool AutoScroll(Point mouse);
    virtual void ScrollMenu(int16_t dh, int16_t dv, bool delay) = 0;

    // Also makes the menu; throws CDAEError -7053 when it cannot be made.
    void Build() override;

    // The menus' definition procedure: finds its editor through item 0's reference constant.
    static void MenuProc(int16_t message, MenuRef menu, Rect* menuRect, Point hitPt, int16_t* whichItem);

    [[nodiscard]] const Rect& GetMenuRect() const { return m_scroll.menuRect; }
    [[nodiscard]] const Rect& GetVisibleArea() const { return m_scroll.visibleArea; }
    [[nodiscard]] const Rect& GetItemOrigin() const { return m_scroll.itemOrigin; }
    [[nodiscard]] uint16_t GetArrowFlags() const { return m_scroll.arrowFlags; }
    [[nodiscard]] MenuRef GetMenu() const { return m_scroll.menu; }

protected:
    virtual void PopUpMenu(Rect* menuRect, Point where) = 0;
    virtual void DrawMenu(const Rect* update) = 0;
    // The menu messages other than drawing, sizing and popping up: finding and hiliting items.
    virtual void AnswerMenuMessage(int16_t message, Point hitPt, int16_t* whichItem) = 0;
    // The screen that bounds scrolling of the open menu.
    [[nodiscard]] virtual Rect GetScrollScreen() const = 0;

    int16_t m_menuFont = 3;
    int16_t m_menuSize = 9;
    SMenuScrollState m_scroll;
};
