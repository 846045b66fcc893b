#pragma once

#include "Orvak/DataModel/Controls/CStringViewer.h"
#include "Orvak/GUI/CMouseTarget.h"
#include "Orvak/GUI/LightWidgets/CLightWidget.h"
#include "Orvak/Graphics/CTextDrawer.h"

#include <memory>

namespace Orvak::DataModel::GUIWidgets
{
class CGUISysStringFineEditDialog;

// A string object's text that the user edits (a skin's "TEXT_FIELD"): a left click opens the string
// fine-edit panel at the pointer, a right press sets the string's default text.
class CGUIStringEditableViewer : public GUI::CLightWidget
{
public:
    // The widget's controls. It owns the panel it opened, at most one at a time.
    class CMouseEvents : public GUI::CMouseTarget
    {
    public:
        CMouseEvents(GUI::IMouseTarget& next, CGUIStringEditableViewer& widget);
        CMouseEvents(const CMouseEvents&) = delete;
        CMouseEvents& operator=(const CMouseEvents&) = delete;
        // Closes and deletes a panel still open.
        ~CMouseEvents() override;

        // Replaces any panel opened before with a new one at the click point, then passes it on.
        void OnLeftClick(const GUI::IMouseEvent& event) override;
        // The first click of the two has opened the panel already.
        void OnLeftDoubleClick(const GUI::IMouseEvent& event) override;
        // Closes an open panel, then sets the default text inside a capture of its own; not passed
        // on.
        void OnRightButtonDown(const GUI::IMouseEvent& event) override;

        // The panel opened last, closed or not; null before the first.
        [[nodiscard]] CGUISysStringFineEditDialog* GetDialog() const { return m_dialog.get(); }

    private:
        CGUIStringEditableViewer& m_widget;
        std::unique_ptr<CGUISysStringFineEditDialog> m_dialog;
    };

    // The string must outlive the widget, or be replaced through the control's Connect first.
    CGUIStringEditableViewer(Controls::ICaptureString& string, bool transparent);
    ~CGUIStringEditableViewer() override;

    Graphics::I2DGraphics& GetGraphics() override { return m_textDrawer; }
    GUI::IMouseTarget& GetUserMouseTarget() override { return m_mouseEvents; }
    [[nodiscard]] Controls::CStringControl& GetControl() { return m_control; }
    [[nodiscard]] Graphics::CTextDrawer& GetTextDrawer() { return m_textDrawer; }
    [[nodiscard]] CMouseEvents& GetMouseEvents() { return m_mouseEvents; }

private:
    Controls::CStringControl m_control;
    Graphics::CTextDrawer m_textDrawer{m_control};
    CMouseEvents m_mouseEvents;
};
} // namespace Orvak::DataModel::GUIWidgets
