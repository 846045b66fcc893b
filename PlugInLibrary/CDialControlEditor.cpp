/*
 * Draws a round knob, turning mouse positions into 32-bit control values and values back into a
 * needle. Track passes each new mouse point through ComputeValue to SetValue; ComputeNeedle goes
 * the other way and gives two end points, which the editor keeps. ValueChanged, DrawContent and
 * Offset share those points, and they must match what is on screen, since the old needle is erased
 * by drawing over it.
 */
#include "PlugInLibrary/CDialControlEditor.h"

#include "PlugInLibrary/CControlView.h"
#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/ViewDescription.h"
#include "Platform/Carbon/Mouse.h"

#include <cmath>

namespace
{
constexpr RGBColor kDialFace{0xAAAA, 0xAAAA, 0xAAAA};
constexpr double kPi = 3.1415926538;
constexpr double kQuarterTurn = 1.5707963269;

bool SamePoint(Point a, Point b)
{
    return a.h == b.h && a.v == b.v;
}

void Line(Point from, Point to, const RGBColor& colour)
{
    RGBColor saved;
    ::GetForeColor(&saved);
    RGBForeColor(&colour);
    ::MoveTo(from.h, from.v);
    ::LineTo(to.h, to.v);
    RGBForeColor(&saved);
}
} // namespace

void CDialControlEditor::Configure(SViewDescription& description)
{
    CControlEditor::Configure(description);
    // The base takes its own list first, so this is the list after it. A null list means neither
    // option; an unknown attribute throws.
    for (const SViewToken* token = description.TakeAttributeList(); token != nullptr; token = token->next)
    {
        RequireCondition(token->kind == kViewTokenAttribute);
        if (token->value.number == kViewAttributeReverse)
            m_reverse = true;
        else if (token->value.number == kViewAttributeCyclical)
            m_cyclical = true;
        else
            RequireCondition(false);
    }
}

int32_t CDialControlEditor::ComputeValue(Point mouse, int32_t v)
{
    int16_t degrees = 0;
    PtToAngle(&m_frame, mouse, &degrees);
    // PtToAngle counts clockwise from the top, so the left half is folded to negative degrees: 270
    // becomes -90.
    int32_t a = degrees > 180 ? degrees - 360 : degrees;
    if (m_reverse)
        a = -a;
    // Stretches 144 degrees to the full range, 144 * 10 / 8 = 180; larger angles are clamped
    // below.
    if (!m_cyclical)
        a = a * 10 / 8;
    const int32_t n = a >= 180 ? 32767 : a < -180 ? -32768 : a * 65536 / 360;
    // The mouse sets only the upper 16 bits, so a point that gives the same upper half keeps the
    // old value with its finer lower bits.
    if (n == (v >> 16))
        return v;
    int64_t value = int64_t{n} * 65536;
    // Fills the lower half in proportion, so the top end comes close to the largest value: 32767
    // gives 0x7FFF0000 + 0xFFFE = 2147483646.
    if (n > 0)
        value += (2 * n) & 0xFFFF;
    return static_cast<int32_t>(value);
}

void CDialControlEditor::ComputeNeedle(int32_t value, Point* inner, Point* tip)
{
    // Maps the value to -pi..pi, or to four fifths of that on a dial that is not cyclical. The
    // quarter turn taken off below makes 0 point up, where the sine is -1 and v is smallest.
    double t = value / 2147483647.0 * kPi;
    if (!m_cyclical)
        t *= 0.8;
    if (m_reverse)
        t = -t;
    t -= kQuarterTurn;
    Rect face = m_frame;
    InsetRect(&face, 8, 8);
    const double centreH = (face.left + face.right) / 2;
    const double centreV = (face.top + face.bottom) / 2;
    const double radiusH = (face.right - face.left) / 2;
    const double radiusV = (face.bottom - face.top) / 2;
    *tip = Point{static_cast<int16_t>(centreV + std::sin(t) * radiusV), static_cast<int16_t>(centreH + std::cos(t) * radiusH)};
    *inner = Point{static_cast<int16_t>(centreV + 0.25 * std::sin(t) * radiusV),
                   static_cast<int16_t>(centreH + 0.25 * std::cos(t) * radiusH)};
}

void CDialControlEditor::Track(EventRecord* event, bool fromPopUp)
{
    // When tracking starts from a pop-up, the value stays as it is until the mouse leaves the
    // event's point.
    Point previous = event->where;
    if (!fromPopUp)
        previous.h = static_cast<int16_t>(previous.h - 1); // a plain click sets the value at once
    int32_t value = GetValue();
    SetHilite(true);
    while (StillDown())
    {
        Point mouse;
        GetMouse(&mouse);
        if (fromPopUp && IsHiddenPart(mouse))
            break;
        IdleControlView();
        if (!SamePoint(mouse, previous))
        {
            value = ComputeValue(mouse, value);
            SetValue(value);
            previous = mouse;
        }
    }
    SetHilite(false);
}

void CDialControlEditor::ValueChanged()
{
    Point inner;
    Point tip;
    ComputeNeedle(GetValue(), &inner, &tip);
    if (SamePoint(inner, m_needleInner) && SamePoint(tip, m_needleTip))
        return;
    const Point oldInner = m_needleInner;
    const Point oldTip = m_needleTip;
    // Stored even without a port, so that a later DrawContent shows the current needle.
    m_needleInner = inner;
    m_needleTip = tip;
    if (m_port == nullptr)
        return;
    Focus(nullptr);
    // The old needle must go first; erasing it second would cut into the new one where they
    // overlap.
    EraseNeedle(oldInner, oldTip);
    DrawNeedle(inner, tip);
    Unfocus();
}

void CDialControlEditor::InvalidateValue()
{
    Point inner;
    Point tip;
    // A change too small to move either point by a pixel asks for no redraw.
    ComputeNeedle(GetValue(), &inner, &tip);
    if (!SamePoint(inner, m_needleInner) || !SamePoint(tip, m_needleTip))
        Invalidate();
}

Point CDialControlEditor::GetHotSpot()
{
    return m_needleTip;
}

void CDialControlEditor::EraseNeedle(Point inner, Point tip)
{
    // This must be the colour DrawContent fills the face with, or the old needle would leave a
    // mark.
    Line(inner, tip, kDialFace);
}

void CDialControlEditor::DrawNeedle(Point inner, Point tip)
{
    RGBColor colour;
    GetForeColor(&colour);
    Line(inner, tip, colour);
}

void CDialControlEditor::DrawContent(const Rect* area)
{
    DrawBackground(area);
    Rect face = m_frame;
    InsetRect(&face, 4, 4);
    RGBColor savedBack;
    ::GetBackColor(&savedBack);
    RGBBackColor(&kDialFace);
    BeginBackPattern();
    EraseOval(&face);
    EndBackPattern();
    RGBBackColor(&savedBack);

    RGBColor savedFore;
    ::GetForeColor(&savedFore);
    RGBColor colour;
    GetForeColor(&colour);
    RGBForeColor(&colour);
    PenSize(2, 2);
    FrameOval(&face);
    // ValueChanged later erases the needle with a plain line, so the thicker outline pen must be
    // reset before the needle is drawn.
    PenNormal();
    RGBForeColor(&savedFore);
    DrawNeedle(m_needleInner, m_needleTip);
}

void CDialControlEditor::GetForeColor(RGBColor* colour)
{
    if (IsHighlighted() && IsHilited())
    {
        *colour = GetSchemeColours(GetHighlightScheme())[4];
        return;
    }
    if (!GetSchemeForeColor(m_colourScheme, colour))
        CPlugInView::GetForeColor(colour);
}

void CDialControlEditor::Offset(int16_t dh, int16_t dv)
{
    CControlEditor::Offset(dh, dv);
    // The points use the same coordinates as the frame and must move with it.
    for (Point* point : {&m_needleInner, &m_needleTip})
    {
        point->h = static_cast<int16_t>(point->h + dh);
        point->v = static_cast<int16_t>(point->v + dv);
    }
}
