/*
 * Reports the wrapped event's position shifted by the offset, computed anew at each call.
 */
#include "Orvak/GUI/CTranslatedMouseEvent.h"

namespace Orvak::GUI::Private
{
Core::C2DPoint CTranslatedMouseEvent::GetPosition() const
{
    Core::C2DPoint position = m_wrapped->GetPosition();
    position += m_offset;
    return position;
}
} // namespace Orvak::GUI::Private
