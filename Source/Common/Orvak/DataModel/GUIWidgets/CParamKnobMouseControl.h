#pragma once

#include "Orvak/Core/C2DPoint.h"
#include "Orvak/GUI/CMouseTarget.h"

#include <memory>

namespace Orvak::DataModel::Controls
{
class IParamControl;
}

namespace Orvak::GUI
{
class ILightWidget;
}

namespace Orvak::DataModel::GUIWidgets
{
class CGUISysParamFineEditDialog;
class CPushableWidgetState;

// Turns a parameter with the mouse: a left drag along one axis (Shift for fine), Alt-click or a
// right press for the default, the wheel by steps, a double click for the panel in which the
// exact value is typed. Every event then goes on to the next target.
class CParamKnobMouseControl : public GUI::CMouseTarget
{
public:
    // Widget, state and control must outlive this control.
    CParamKnobMouseControl(GUI::IMouseTarget& next, GUI::ILightWidget& widget, CPushableWidgetState& state,
                           Controls::IParamControl& control);
    CParamKnobMouseControl(const CParamKnobMouseControl&) = delete;
    CParamKnobMouseControl& operator=(const CParamKnobMouseControl&) = delete;
    // Deletes the panel it opened.
    ~CParamKnobMouseControl() override;

    void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
    void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
    void OnLeftDoubleClick(const GUI::IMouseEvent& event) override;
    void OnRightButtonDown(const GUI::IMouseEvent& event) override;
    void OnRightButtonUp(const GUI::IMouseEvent& event) override;
    void OnMouseDrag(const GUI::IMouseEvent& event) override;
    void OnMouseWheel(const GUI::IMouseWheelEvent& event) override;

    // The pointer travel over the whole range; 0 makes drags and continuous wheel steps do nothing.
    void SetPixelRange(int pixels) { m_pixelRange = static_cast<float>(pixels); }
    // Right increases when horizontal, up when vertical.
    void SetHorizontal(bool horizontal) { m_horizontal = horizontal; }
    // The panel opened last; null before the first.
    [[nodiscard]] CGUISysParamFineEditDialog* GetDialog() const { return m_dialog.get(); }

private:
    GUI::ILightWidget& m_widget;
    Controls::IParamControl& m_control;
    CPushableWidgetState& m_state;
    bool m_dragging = false;
    bool m_anchorFineMode = false;
    Core::C2DPoint m_anchorPoint;
    Core::C2DPoint m_lastPoint;
    float m_anchorPosition = 0.0F;
    float m_pixelRange = 60.0F;
    bool m_horizontal = false;
    std::unique_ptr<CGUISysParamFineEditDialog> m_dialog;
};
} // namespace Orvak::DataModel::GUIWidgets
