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

// Moves up to three parameters with the mouse: a left drag moves x and y from where it started
// (right and up increase; Shift for fine), the wheel steps z, Alt-click or a right press sets all
// three to their defaults, a double click opens the panel in which z's exact value is typed. Every
// event then goes on to the next target.
class CScratchPadMouseControl : public GUI::CMouseTarget
{
public:
    // The pointer travel (or wheel units) over a whole range, until set otherwise.
    static constexpr float kDefaultPixelRange = 40.0F;

    // Widget and controls must outlive this control.
    CScratchPadMouseControl(GUI::IMouseTarget& next, GUI::ILightWidget& widget, Controls::IParamControl& x,
                            Controls::IParamControl& y, Controls::IParamControl& z);
    CScratchPadMouseControl(const CScratchPadMouseControl&) = delete;
    CScratchPadMouseControl& operator=(const CScratchPadMouseControl&) = delete;
    // Deletes the panel it opened.
    ~CScratchPadMouseControl() override;

    void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
    void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
    void OnLeftDoubleClick(const GUI::IMouseEvent& event) override;
    void OnRightButtonDown(const GUI::IMouseEvent& event) override;
    void OnRightButtonUp(const GUI::IMouseEvent& event) override;
    void OnMouseDrag(const GUI::IMouseEvent& event) override;
    void OnMouseWheel(const GUI::IMouseWheelEvent& event) override;

    // 0 freezes the axis.
    void SetXPixelRange(int pixels) { m_xPixelRange = static_cast<float>(pixels); }
    void SetYPixelRange(int pixels) { m_yPixelRange = static_cast<float>(pixels); }
    void SetZPixelRange(int pixels) { m_zPixelRange = static_cast<float>(pixels); }
    [[nodiscard]] float GetXPixelRange() const { return m_xPixelRange; }
    [[nodiscard]] float GetYPixelRange() const { return m_yPixelRange; }
    [[nodiscard]] float GetZPixelRange() const { return m_zPixelRange; }
    // Off when there is no z parameter to edit.
    void SetFineEditEnabled(bool enabled) { m_fineEditEnabled = enabled; }
    [[nodiscard]] bool IsFineEditEnabled() const { return m_fineEditEnabled; }
    // The panel opened last; null before the first.
    [[nodiscard]] CGUISysParamFineEditDialog* GetDialog() const { return m_dialog.get(); }

private:
    void SetFineMode(bool fine);
    // Starts measuring the drag from here, so that a change of speed makes nothing jump.
    void Anchor(const Core::C2DPoint& point);

    GUI::ILightWidget& m_widget;
    Controls::IParamControl& m_x;
    Controls::IParamControl& m_y;
    Controls::IParamControl& m_z;
    bool m_dragging = false;
    bool m_fine = false;
    Core::C2DPoint m_dragOrigin;
    Core::C2DPoint m_lastPoint;
    float m_xOrigin = 0.0F;
    float m_yOrigin = 0.0F;
    float m_xPixelRange = kDefaultPixelRange;
    float m_yPixelRange = kDefaultPixelRange;
    float m_zPixelRange = kDefaultPixelRange;
    bool m_fineEditEnabled = true;
    std::unique_ptr<CGUISysParamFineEditDialog> m_dialog;
};
} // namespace Orvak::DataModel::GUIWidgets
