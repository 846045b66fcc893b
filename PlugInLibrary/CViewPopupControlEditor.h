#pragma once

#include "PlugInLibrary/CControlEditor.h"
#include "PlugInLibrary/MenuScrollState.h"

#include <memory>

class CDialogView;

// A click pops up a whole dialog view as the menu's content, a larger fader for instance. While the
// menu is open, up to four editors of the content, found by id, show and change this editor's control,
// and the mouse over the menu reaches the content as clicks from a pop-up. Content that does not fit
// the screen under the mouse scrolls with arrow strips.
class CViewPopupControlEditor : public CControlEditor
{
public:
    CViewPopupControlEditor();
    ~CViewPopupControlEditor() override;

    // The content's frame size.
    virtual void GetMenuSize(int16_t* width, int16_t* height);
    // The menu at the global point `where`, moved so that the first content editor's hot spot lies
    // under it; `flags` asks for no axis adjustment.
    virtual void PlaceMenu(Rect* menu, Point where, int16_t* flags);
    // Scrolls the menu when the mouse asks for it; whether it scrolled.
    virtual bool AutoScroll(Point mouse);
    virtual void ScrollMenu(int16_t dh, int16_t dv, bool delay);

    // After the control editor's list: the content's 'DLOG' id, then at most four four-character ids
    // of content editors. Throws CDAEError -7400 for a fifth id or any other token.
    void Configure(SViewDescription& description) override;
    // Builds the content too; throws CDAEError -7053 without its 'DLOG' or without the menu.
    void Build() override;
    void BuildSubviews() override;
    void Track(EventRecord* event, bool fromPopUp) override;

    // The menus' definition procedure: finds its editor through item 0's reference constant.
    static void MenuProc(int16_t message, MenuRef menu, Rect* menuRect, Point hitPt, int16_t* whichItem);

    static constexpr int kContentEditors = 4;

    [[nodiscard]] CDialogView* GetContent() const { return m_content.get(); }
    // The content editor found for id `index`, or null.
    [[nodiscard]] CControlEditor* GetContentEditor(int index) const { return m_contentEditors[index]; }
    [[nodiscard]] int16_t GetContentDialogID() const { return m_contentDialogID; }
    [[nodiscard]] OSType GetContentEditorID(int index) const { return m_contentEditorIDs[index]; }
    [[nodiscard]] const Rect& GetMenuRect() const { return m_scroll.menuRect; }
    [[nodiscard]] const Rect& GetVisibleArea() const { return m_scroll.visibleArea; }
    [[nodiscard]] const Rect& GetItemOrigin() const { return m_scroll.itemOrigin; }
    [[nodiscard]] uint16_t GetArrowFlags() const { return m_scroll.arrowFlags; }
    [[nodiscard]] MenuRef GetMenu() const { return m_scroll.menu; }

protected:
    // Throws CDAEError -7400 when no screen holds the mouse.
    void PopUpMenu(Rect* menuRect, Point where);
    void DrawMenu(const Rect* update);
    void FindItem(Point mouse);
    [[nodiscard]] CControlEditor* FirstContentEditor() const;
    void AttachContentEditors();
    void DetachContentEditors();

    int16_t m_menuFont = 3;
    int16_t m_menuSize = 9;
    SMenuScrollState m_scroll;
    std::unique_ptr<CDialogView> m_content;
    CControlEditor* m_contentEditors[kContentEditors]{};
    int16_t m_contentDialogID = 0;
    OSType m_contentEditorIDs[kContentEditors];
    // The screen the open menu is on.
    Rect m_screen{};
};
