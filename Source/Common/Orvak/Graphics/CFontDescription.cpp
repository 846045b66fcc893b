/*
 * Holds the fields of a font description and tells listeners when they change. A setter stores
 * first and notifies afterwards, so a listener reads the new value, and setting an equal value
 * stays silent. Assign works through all fields before it notifies, which spares a listener such
 * as CFont half-copied states and repeated events.
 */
#include "Orvak/Graphics/CFontDescription.h"

namespace Orvak::Graphics
{
CFontDescription::CFontDescription() = default;

CFontDescription::CFontDescription(const IFontDescription& other)
{
    // No listener can be registered yet, so an event fired by Assign reaches nobody.
    Assign(other);
}

CFontDescription::CFontDescription(const CFontDescription& other)
    : IFontDescription(other), m_faceName(other.m_faceName), m_width(other.m_width), m_height(other.m_height),
      m_quality(other.m_quality), m_weight(other.m_weight), m_italic(other.m_italic),
      m_underline(other.m_underline), m_strikeOut(other.m_strikeOut), m_escapement(other.m_escapement)
{
}

CFontDescription::~CFontDescription() = default;

template <class T>
bool CFontDescription::Store(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

void CFontDescription::SetFaceName(const char* name)
{
    // Null counts as empty text here, so null on an empty name returns early; so does the pointer
    // GetFaceName gave out, which would otherwise be assigned onto its own string.
    if (m_faceName == (name != nullptr ? name : ""))
        return;
    m_faceName = name;
    m_changed.Notify();
}

const char* CFontDescription::GetFaceName() const
{
    return m_faceName.GetString();
}

void CFontDescription::SetWidth(int width)
{
    if (Store(m_width, width))
        m_changed.Notify();
}

int CFontDescription::GetWidth() const
{
    return m_width;
}

void CFontDescription::SetHeight(int height)
{
    if (Store(m_height, height))
        m_changed.Notify();
}

int CFontDescription::GetHeight() const
{
    return m_height;
}

void CFontDescription::SetQuality(int quality)
{
    if (Store(m_quality, quality))
        m_changed.Notify();
}

int CFontDescription::GetQuality() const
{
    return m_quality;
}

void CFontDescription::SetWeight(int weight)
{
    if (Store(m_weight, weight))
        m_changed.Notify();
}

int CFontDescription::GetWeight() const
{
    return m_weight;
}

void CFontDescription::SetItalic(bool italic)
{
    if (Store(m_italic, italic))
        m_changed.Notify();
}

bool CFontDescription::IsItalic() const
{
    return m_italic;
}

void CFontDescription::SetUnderline(bool underline)
{
    if (Store(m_underline, underline))
        m_changed.Notify();
}

bool CFontDescription::IsUnderline() const
{
    return m_underline;
}

void CFontDescription::SetStrikeOut(bool strikeOut)
{
    if (Store(m_strikeOut, strikeOut))
        m_changed.Notify();
}

bool CFontDescription::IsStrikeOut() const
{
    return m_strikeOut;
}

void CFontDescription::SetEscapement(float degrees)
{
    // With 0 stored, 90 is greater and goes on; NaN is neither less nor greater and returns.
    // Assign tests the same way, so NaN is never stored, and the font manager's keys, compared
    // with ==, stay equal to themselves.
    if (!(degrees < m_escapement) && !(degrees > m_escapement))
        return;
    m_escapement = degrees;
    m_changed.Notify();
}

float CFontDescription::GetEscapement() const
{
    return m_escapement;
}

void CFontDescription::Assign(const IFontDescription& other)
{
    const char* face = other.GetFaceName();
    bool changed = !(m_faceName == (face != nullptr ? face : ""));
    if (changed)
        m_faceName = face;
    // The |= operator does not short-circuit, so each field is copied even once a difference is
    // known. If only height and weight differ, both are stored and one event follows.
    changed |= Store(m_width, other.GetWidth());
    changed |= Store(m_height, other.GetHeight());
    changed |= Store(m_quality, other.GetQuality());
    changed |= Store(m_weight, other.GetWeight());
    changed |= Store(m_italic, other.IsItalic());
    changed |= Store(m_underline, other.IsUnderline());
    changed |= Store(m_strikeOut, other.IsStrikeOut());
    const float escapement = other.GetEscapement();
    if (escapement < m_escapement || escapement > m_escapement)
    {
        m_escapement = escapement;
        changed = true;
    }
    if (changed)
        m_changed.Notify();
}

void CFontDescription::Assign(const CFontDescription& other)
{
    // The cast picks the other overload; without it this one would call itself without end.
    Assign(static_cast<const IFontDescription&>(other));
}
} // namespace Orvak::Graphics
