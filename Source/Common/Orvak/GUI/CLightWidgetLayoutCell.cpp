#include "Orvak/GUI/CLightWidgetLayoutCell.h"

#include "Orvak/GUI/ILightWidget.h"
#include "Orvak/Graphics/I2DGraphics.h"

namespace Orvak::GUI
{
CLightWidgetLayoutCell::CLightWidgetLayoutCell(ILightWidget* widget, int hMargin, int vMargin, int spacing,
                                               int layoutType)
    : CGroupLayoutCell(widget->GetConstGraphics().GetSize().width, widget->GetConstGraphics().GetSize().height,
                       hMargin, vMargin, spacing, layoutType),
      m_widget(widget),
      m_sizeCommand(this, &CLightWidgetLayoutCell::OnWidgetSizeChanged),
      m_widgetVisible(widget->IsVisible())
{
    CGroupLayoutCell::SetAutoWidth(false);
    CGroupLayoutCell::SetAutoHeight(false);
}

CLightWidgetLayoutCell::~CLightWidgetLayoutCell()
{
    SetFollowWidgetSize(false);
}

void CLightWidgetLayoutCell::SetFollowWidgetSize(bool follow)
{
    if (follow == m_followWidgetSize)
        return;
    m_followWidgetSize = follow;
    Core::IEventProvider& sizeChanged = m_widget->GetGraphics().GetSizeChangedEventProvider();
    if (follow)
        sizeChanged.AddListener(m_sizeCommand);
    else
        sizeChanged.RemoveListener(m_sizeCommand);
}

void CLightWidgetLayoutCell::OnWidgetSizeChanged()
{
    // The size set while placing is the layout's own answer, not a new request.
    if (!m_placing)
        SetFixedSize(m_widget->GetConstGraphics().GetSize());
}

void CLightWidgetLayoutCell::SetWidgetVisible(bool visible)
{
    m_widgetVisible = visible;
    m_widget->SetVisible(visible && IsDisplayed());
}

void CLightWidgetLayoutCell::SetFixedSize(const Core::C2DSize& size)
{
    CGroupLayoutCell::SetFixedSize(size);
    m_fixedSizeTaken = true;
}

void CLightWidgetLayoutCell::ComputeSize()
{
    if (!m_fixedSizeTaken)
        SetFixedSize(m_widget->GetConstGraphics().GetSize());
    CGroupLayoutCell::ComputeSize();
}

void CLightWidgetLayoutCell::Place(const Core::C2DPoint& position)
{
    // A copy: the position may be the one this cell holds, which placing the content at its own
    // origin overwrites.
    const Core::C2DPoint at = position;
    // The content stands in the widget's coordinates, a native view in it by where the widget stands
    // in the window: once the widget moves, every entry is placed again, also those before a change.
    const bool moved = at != GetPosition();
    m_widget->SetVisible(IsDisplayed() && m_widgetVisible);
    m_widget->SetPosition(at);
    m_placing = true;
    m_widget->GetGraphics().SetSize(GetSize());
    m_placing = false;
    if (moved)
    {
        const CWholePlacement whole;
        CGroupLayoutCell::Place({0, 0});
    }
    else
    {
        CGroupLayoutCell::Place({0, 0});
    }
    StorePosition(at);
}
} // namespace Orvak::GUI
