#pragma once

#include "Orvak/Core/TCommand.h"
#include "Orvak/GUI/CWidgetEventsTarget.h"
#include "Orvak/GUI/Mac/CWindow.h"

#include <memory>

namespace Orvak::GUI
{
class CWidgetLayoutCell;
class IWidget;
namespace Widgets
{
class CTextEditBoxBase;
}
} // namespace Orvak::GUI

namespace Orvak::DataModel::GUIWidgets
{
// The small utility panel in which the user types an exact value: its text box is focused with the
// whole text selected, the edited object is held (captured) while the panel exists, and the panel
// closes itself once the user is done: Return released in the box, the box losing the focus,
// Escape, or the panel losing key status (that close is posted, so it runs at the invoker's next
// turn, never inside the focus notification). The opener owns the object; closing only destroys
// the native panel, and deleting the object closes it first.
class CGUISysFineEditDialogBase : public GUI::CWindow
{
public:
    CGUISysFineEditDialogBase(const CGUISysFineEditDialogBase&) = delete;
    CGUISysFineEditDialogBase& operator=(const CGUISysFineEditDialogBase&) = delete;
    ~CGUISysFineEditDialogBase() override;

    bool CreateNativeWindow(GUI::NativeObject* parentWindow) override { return CreatePanel(parentWindow); }
    GUI::IWidgetEventsTarget& GetEventsTarget() override { return m_events; }

protected:
    CGUISysFineEditDialogBase();

    // The concrete panel's parts. Box is the edit box; the object is held from creation until the
    // panel is destroyed.
    [[nodiscard]] virtual GUI::Widgets::CTextEditBoxBase& Box() = 0;
    virtual void CaptureObject() = 0;
    virtual void ReleaseObject() = 0;
    [[nodiscard]] virtual const char* ObjectName() = 0;
    // Sets the box up before its text is selected (it exists by then), and adds the widgets that
    // follow it in the row; false when one cannot be created.
    virtual void PrepareBox() {}
    [[nodiscard]] virtual bool CreateAfterBox(GUI::IWidget& /*content*/) { return true; }
    // Appends a widget to the panel's row, centred, in a column cell of its own.
    void AppendToRow(GUI::IWidget& widget);
    // Must be called first in the destructor of a concrete panel, while its parts still exist.
    void CloseBeforeDestruction();

private:
    // The panel's own events target: creation builds the content, destruction releases the object.
    class CEvents : public GUI::CWidgetEventsTarget
    {
    public:
        explicit CEvents(CGUISysFineEditDialogBase& dialog);
        [[nodiscard]] bool OnCreate(const GUI::IWindowCreateEvent& event) override;
        void OnDestroy(const GUI::IEvent& event) override;

    private:
        CGUISysFineEditDialogBase& m_dialog;
    };

    [[nodiscard]] bool OnPanelCreate(const GUI::IWindowCreateEvent& event);
    void OnPanelDestroy();
    void Close();
    void CloseIfInactive();
    void CloseIfBoxUnfocused();
    void CloseUnlessKey();
    void AddCloseListeners();
    void RemoveCloseListeners();

    CEvents m_events;
    Core::TCommand<CGUISysFineEditDialogBase> m_close;
    Core::TCommand<CGUISysFineEditDialogBase> m_closeIfInactive;
    Core::TCommand<CGUISysFineEditDialogBase> m_closeIfBoxUnfocused;
    std::unique_ptr<GUI::CWidgetLayoutCell> m_row;
    bool m_holding = false;
    bool m_closing = false;
};
} // namespace Orvak::DataModel::GUIWidgets
