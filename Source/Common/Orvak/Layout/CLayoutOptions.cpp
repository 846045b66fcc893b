/*
 * Holds how one child wants to be laid out and tells listeners when that changes. The public
 * setters hand a reference to the matching field to one of three private helpers, which store the
 * value and notify m_changedEvent only on a real change, so repeating a value triggers nothing.
 * The new value is stored before the notification, so a listener that reads the getters already
 * sees it.
 */
#include "Orvak/Layout/CLayoutOptions.h"

namespace Orvak::Layout
{
CLayoutOptions::CLayoutOptions() = default;

CLayoutOptions::CLayoutOptions(const CLayoutOptions& other)
    : ILayoutOptions(),
      m_hAlign(other.m_hAlign),
      m_vAlign(other.m_vAlign),
      m_hPosition(other.m_hPosition),
      m_vPosition(other.m_vPosition),
      m_hPositionSet(other.m_hPositionSet),
      m_vPositionSet(other.m_vPositionSet),
      m_width(other.m_width),
      m_height(other.m_height),
      m_flex(other.m_flex)
{
}

CLayoutOptions::~CLayoutOptions() = default;

void CLayoutOptions::SetAlign(int& field, int align)
{
    if (field == align)
        return;
    field = align;
    m_changedEvent.Notify();
}

void CLayoutOptions::SetPosition(int& field, bool& set, int position)
{
    // An unset position already holds 0, so the flag is tested too: a first call with 0 still
    // marks the position as set and notifies.
    if (field == position && set)
        return;
    field = position;
    set = true;
    m_changedEvent.Notify();
}

// A NaN passed in is dropped and the stored number stays. From the default -1, passing 0.5 stores
// it and notifies; passing 0.5 again does nothing.
void CLayoutOptions::SetFraction(float& field, float value)
{
    // Neither less nor greater: equal, or a NaN on either side.
    if (!(value < field) && !(value > field))
        return;
    field = value;
    m_changedEvent.Notify();
}

void CLayoutOptions::SetVAlign(int align)
{
    SetAlign(m_vAlign, align);
}

void CLayoutOptions::SetHAlign(int align)
{
    SetAlign(m_hAlign, align);
}

void CLayoutOptions::SetHPosition(int position)
{
    SetPosition(m_hPosition, m_hPositionSet, position);
}

void CLayoutOptions::SetVPosition(int position)
{
    SetPosition(m_vPosition, m_vPositionSet, position);
}

void CLayoutOptions::SetWidth(float fraction)
{
    SetFraction(m_width, fraction);
}

void CLayoutOptions::SetHeight(float fraction)
{
    SetFraction(m_height, fraction);
}

void CLayoutOptions::SetFlex(float flex)
{
    SetFraction(m_flex, flex);
}

int CLayoutOptions::GetVAlign() const
{
    return m_vAlign;
}

int CLayoutOptions::GetHAlign() const
{
    return m_hAlign;
}

int CLayoutOptions::GetHPosition() const
{
    return m_hPosition;
}

int CLayoutOptions::GetVPosition() const
{
    return m_vPosition;
}

float CLayoutOptions::GetWidth() const
{
    return m_width;
}

float CLayoutOptions::GetHeight() const
{
    return m_height;
}

float CLayoutOptions::GetFlex() const
{
    return m_flex;
}

Core::IEventProvider& CLayoutOptions::GetChangedEventProvider()
{
    return m_changedEvent;
}

bool CLayoutOptions::IsHPositionSet() const
{
    return m_hPositionSet;
}

bool CLayoutOptions::IsVPositionSet() const
{
    return m_vPositionSet;
}

bool CLayoutOptions::IsWidthSet() const
{
    // The default -1 reads as unset, and a negative fraction given later unsets the width again,
    // while 0 counts as set.
    return m_width >= 0.0f;
}

bool CLayoutOptions::IsHeightSet() const
{
    return m_height >= 0.0f;
}
} // namespace Orvak::Layout
