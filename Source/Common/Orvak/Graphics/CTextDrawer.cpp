/*
 * Draws the source's current text and measures it again when the text, font, format or automatic
 * directions change. Those paths end in UpdateSize, which measures through CDrawSurface and sets
 * the size; colours and transparency need only a redraw. The drawer owns its font, a clone that is
 * replaced in SetFont and deleted with the drawer.
 */
#include "Orvak/Graphics/CTextDrawer.h"
#include "Orvak/Graphics/CDrawSurface.h"
#include "Orvak/Graphics/CFont.h"

namespace Orvak::Graphics
{
namespace
{
// A count rather than a flag, so that closings can nest: with two alive, sizing resumes only after
// both are gone.
thread_local int t_closings = 0;
} // namespace

CTextDrawer::CClosing::CClosing()
{
    ++t_closings;
}

CTextDrawer::CClosing::~CClosing()
{
    --t_closings;
}

CTextDrawer::CTextDrawer(Core::TIConstValue<const char*>& source)
    : m_source(source), m_font(CFont::GetDefaultFont().Clone())
{
    m_source.GetValueChangedEventProvider().AddListener(m_listener);
    UpdateSize();
}

CTextDrawer::~CTextDrawer()
{
    // The source outlives the drawer, so it must not keep a listener that is about to be
    // destroyed.
    m_source.GetValueChangedEventProvider().RemoveListener(m_listener);
    delete m_font;
}

void CTextDrawer::Draw(IDrawSurface& surface, const ISimple2DRegion*)
{
    // The whole text is drawn; the surface clips.
    const Core::C2DRectangle area(Core::C2DPoint(0, 0), GetSize());
    surface.SaveState();
    surface.SetColor(m_textColor);
    surface.SetTransparentBackground(m_transparent);
    surface.SetFont(*m_font);
    // Fills the whole area, which can be larger than the text when a direction is not automatic.
    if (!m_transparent)
    {
        surface.SetFillColor(m_backgroundColor);
        surface.FillRectangle(area);
    }
    surface.DrawText(m_source.GetValue(), area, m_format);
    surface.RestoreState();
}

bool CTextDrawer::HitTest(const Core::C2DPoint&) const
{
    // Every point counts as a hit, even between letters or on a transparent background.
    return true;
}

bool CTextDrawer::IsTransparent() const
{
    return m_transparent;
}

bool CTextDrawer::IsTextCut() const
{
    return CDrawSurface::CutsText(m_source.GetValue(), m_format, GetSize().width);
}

bool CTextDrawer::LeavesLinesOut() const
{
    return CDrawSurface::LeavesLinesOut(m_source.GetValue(), m_format, GetSize().width, m_font);
}

Core::C2DSize CTextDrawer::GetTextSize(int widthLimit, IDrawSurface* surface) const
{
    return CDrawSurface::MeasureText(m_source.GetValue(), m_format, widthLimit, m_font, surface);
}

void CTextDrawer::UpdateSize()
{
    if ((!m_autoWidth && !m_autoHeight) || t_closings > 0)
        return;
    // A direction that is not automatic keeps its current extent. At 100 by 20 with only the
    // height automatic, a text measured as 90 by 40 within width 100 makes the drawer 100 by 40.
    // With automatic width, 0 lifts the width limit.
    const Core::C2DSize current = GetSize();
    // With the width fixed, a text that breaks between words grows downward.
    const Core::C2DSize measured = GetTextSize(m_autoWidth ? 0 : current.width, nullptr);
    SetSize(Core::C2DSize(m_autoWidth ? measured.width : current.width,
                          m_autoHeight ? measured.height : current.height));
}

void CTextDrawer::SetAutoSize(bool autoWidth, bool autoHeight)
{
    if (autoWidth == m_autoWidth && autoHeight == m_autoHeight)
        return;
    // Turning a direction off keeps the size it has at that moment.
    m_autoWidth = autoWidth;
    m_autoHeight = autoHeight;
    UpdateSize();
}

void CTextDrawer::SetAutoSize(bool both)
{
    SetAutoSize(both, both);
}

void CTextDrawer::SetTextFormat(const CTextFormat& format)
{
    // The same format measures the same: the skin sets one on every text, most often the default.
    const bool changed = !(format == m_format);
    m_format = format;
    NotifyRedraw();
    if (changed)
        UpdateSize();
}

void CTextDrawer::SetFont(const IFont& font)
{
    // Cloned before the old font is deleted, because the argument may be the very font that
    // GetFont returned.
    IFont* copy = font.Clone();
    delete m_font;
    m_font = copy;
    NotifyRedraw();
    UpdateSize();
}

void CTextDrawer::SetTextColor(const CRGBColor& color)
{
    if (color == m_textColor)
        return;
    m_textColor = color;
    NotifyRedraw();
}

void CTextDrawer::SetBackgroundColor(const CRGBColor& color)
{
    if (color == m_backgroundColor)
        return;
    m_backgroundColor = color;
    NotifyRedraw();
}

void CTextDrawer::SetTransparent(bool transparent)
{
    if (transparent == m_transparent)
        return;
    m_transparent = transparent;
    NotifyRedraw();
}

void CTextDrawer::OnTextChanged()
{
    // Asked for separately from the sizing, since a new text may measure the same or a CClosing
    // may hold the size.
    NotifyRedraw();
    UpdateSize();
}
} // namespace Orvak::Graphics
