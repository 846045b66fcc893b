/*
 * Holds a drawer's size and sends its size and redraw events. Resizing announces a size change
 * alone; derived drawers ask for redraws themselves, in coordinates that start at (0, 0).
 */
#include "Orvak/Graphics/C2DGraphicsBase.h"
#include "Orvak/Graphics/ISimple2DRegion.h"

#include <algorithm>

namespace Orvak::Graphics
{
C2DGraphicsBase::C2DGraphicsBase() = default;

C2DGraphicsBase::~C2DGraphicsBase() = default;

void C2DGraphicsBase::SetSize(const Core::C2DSize& size)
{
    if (size == m_size)
        return;
    m_size = Core::C2DSize(std::max(size.width, 0), std::max(size.height, 0));
    // Sent after the size is stored, so a listener that calls GetSize reads the new one.
    m_sizeChangedEvent.Notify();
}

Core::C2DSize C2DGraphicsBase::GetSize() const
{
    return m_size;
}

Core::IEventProvider& C2DGraphicsBase::GetSizeChangedEventProvider()
{
    return m_sizeChangedEvent;
}

Core::TIArgEventProvider<const Core::C2DRectangle&>& C2DGraphicsBase::GetRedrawEventProvider()
{
    return m_redrawEvent;
}

void C2DGraphicsBase::NotifyRedraw(const Core::C2DRectangle& area) const
{
    m_redrawEvent.Notify(area);
}

void C2DGraphicsBase::NotifyRedraw() const
{
    NotifyRedraw(Core::C2DRectangle(Core::C2DPoint(0, 0), m_size));
}

Core::C2DRectangle C2DGraphicsBase::GetDrawArea(const ISimple2DRegion* clip) const
{
    // With a clip the size plays no part, so the area may reach beyond the drawing.
    return clip != nullptr ? clip->GetBounds() : Core::C2DRectangle(Core::C2DPoint(0, 0), m_size);
}
} // namespace Orvak::Graphics
