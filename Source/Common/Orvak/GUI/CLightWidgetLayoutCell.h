#pragma once
#include "Orvak/Core/TCommand.h"
#include "Orvak/Layout/CGroupLayoutCell.h"

namespace Orvak::GUI
{
class ILightWidget;

// Puts a light widget into a layout: the layout gives it its visibility, position and size, and the
// cells added here are laid out in the light widget's own coordinates.
class CLightWidgetLayoutCell : public Layout::CGroupLayoutCell
{
public:
    // The widget is not owned and must outlive the cell.
    CLightWidgetLayoutCell(ILightWidget* widget, int hMargin, int vMargin, int spacing, int layoutType);
    ~CLightWidgetLayoutCell() override;

    // A following cell takes the widget's size again whenever the widget resizes itself (a widget
    // sized by its content) and asks for a layout; the sizes the layout gives the widget are not
    // taken back. Off by default: the size measured first is kept.
    void SetFollowWidgetSize(bool follow);

    // The element's own visibility; the widget shows only where the layout is displayed too.
    virtual void SetWidgetVisible(bool visible);
    [[nodiscard]] virtual bool IsWidgetVisible() const { return m_widgetVisible; }

    void SetFixedSize(const Core::C2DSize& size) override;
    // The widget's size is taken once, at the first measure, unless a size is set again.
    void ComputeSize() override;
    void Place(const Core::C2DPoint& position) override;

private:
    void OnWidgetSizeChanged();

    ILightWidget* m_widget;
    Core::TCommand<CLightWidgetLayoutCell> m_sizeCommand;
    bool m_followWidgetSize = false;
    bool m_placing = false;
    bool m_fixedSizeTaken = false;
    bool m_widgetVisible;
};
} // namespace Orvak::GUI
