#pragma once

#include "PlugInLibrary/CMenuPopupControlEditor.h"

#include <memory>

class CDialogView;

// A click pops up a whole dialog view as the menu's content, a larger fader for instance. While the
// menu is open, up to four editors of the content, found by id, show and change this editor's control,
// and the mouse over the menu reaches the content as clicks from a pop-up. Content that does not fit
// the screen under the mouse scrolls with arrow strips.
class CViewPopupControlEditor : public CMenuPopupControlEditor
{
public:
    CViewPopupControlEditor();
    ~CViewPopupControlEditor() override;

    // The content's frame size.
    void GetMenuSize(int16_t* width, int16_t* height) override;
    // The menu at the global point `where`, moved so that the first content editor's hot spot lies
    // under it; `flags` asks for no axis adjustment.
    void PlaceMenu(Rect* menu, Point where, int16_t* flags) override;
    void ScrollMenu(int16_t dh, int16_t dv, bool delay) override;

    // After the control editor's list: the content's 'DLOG' id, then at most four four-character ids
    // of content editors. Throws CDAEError -7400 for a fifth id or any other token.
    void Configure(SViewDescription& description) override;
    // Builds the content too; throws CDAEError -7053 without its 'DLOG'.
    void BuildSubviews() override;
    void Track(EventRecord* event, bool fromPopUp) override;

    static constexpr int kContentEditors = 4;

    [[nodiscard]] CDialogView* GetContent() const { return m_content.get(); }
    // The content editor found for id `index`, or null.
    [[nodiscard]] CControlEditor* GetContentEditor(int index) const { return m_contentEditors[index]; }
    [[nodiscard]] int16_t GetContentDialogID() const { return m_contentDialogID; }
    [[nodiscard]] OSType GetContentEditorID(int index) const { return m_contentEditorIDs[index]; }

protected:
    // Throws CDAEError -7400 when no screen holds the mouse.
    void PopUpMenu(Rect* menuRect, Point where) override;
    void DrawMenu(const Rect* update) override;
    // Passes the mouse to the content; the menu never chooses an item.
    void AnswerMenuMessage(int16_t message, Point hitPt, int16_t* whichItem) override;
    [[nodiscard]] Rect GetScrollScreen() const override { return m_screen; }
    void FindItem(Point mouse);
    [[nodiscard]] CControlEditor* FirstContentEditor() const;
    void AttachContentEditors();
    void DetachContentEditors();
    // Takes the closed menu down: the content leaves the screen and the control.
    void CloseMenu();

    std::unique_ptr<CDialogView> m_content;
    CControlEditor* m_contentEditors[kContentEditors]{};
    int16_t m_contentDialogID = 0;
    OSType m_contentEditorIDs[kContentEditors];
    // The screen the open menu is on.
    Rect m_screen{};
};
