#include "Orvak/DataModel/GUIWidgets/CMouseCoordinatesMouseControl.h"

#include "Orvak/DataModel/Controls/IParamViewer.h"
#include "Orvak/GUI/IMouseEvent.h"
#include "Orvak/Graphics/IConst2DSize.h"

namespace Orvak::DataModel::GUIWidgets
{
CMouseCoordinatesMouseControl::CMouseCoordinatesMouseControl(GUI::IMouseTarget& next,
                                                             const Graphics::IConst2DSize& size,
                                                             Controls::IParamControl& x, Controls::IParamControl& y)
    : CMouseTarget(&next), m_size(size), m_x(x), m_y(y)
{
}

void CMouseCoordinatesMouseControl::FollowPointer(const Core::C2DPoint& point)
{
    const Core::C2DSize size = m_size.GetSize();
    if (point.x < 0 || point.y < 0 || point.x >= size.width || point.y >= size.height)
        return;
    // A single column or row has no span to measure along.
    if (size.width > 1)
        m_x.SetPosition(static_cast<float>(point.x) / static_cast<float>(size.width - 1));
    if (size.height > 1)
        m_y.SetPosition(static_cast<float>(size.height - 1 - point.y) / static_cast<float>(size.height - 1));
}

void CMouseCoordinatesMouseControl::OnMouseMove(const GUI::IMouseEvent& event)
{
    // A move with a button held is a drag, also where the pointer tracking reports it as a move.
    if (!event.IsAnyButtonDown())
        FollowPointer(event.GetPosition());
    CMouseTarget::OnMouseMove(event);
}
} // namespace Orvak::DataModel::GUIWidgets
