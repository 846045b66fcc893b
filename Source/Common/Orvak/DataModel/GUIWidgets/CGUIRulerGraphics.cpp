#include "Orvak/DataModel/GUIWidgets/CGUIRulerGraphics.h"

#include "Orvak/DataModel/Controls/IParamViewerConfig.h"
#include "Orvak/DataModel/GUIWidgets/DrawingLimits.h"
#include "Orvak/DataModel/GUIWidgets/StoreChange.h"
#include "Orvak/Graphics/IDrawSurface.h"

#include <algorithm>
#include <cmath>

namespace Orvak::DataModel::GUIWidgets
{
CGUIRulerGraphics::CGUIRulerGraphics(Controls::IParamViewerConfig& config) : m_config(config)
{
    m_textDrawer.SetTransparent(true);
    m_textDrawer.SetAutoSize(true);
    m_config.GetConfigChangedEventProvider().AddListener(m_configListener);
}

CGUIRulerGraphics::~CGUIRulerGraphics()
{
    m_config.GetConfigChangedEventProvider().RemoveListener(m_configListener);
}

void CGUIRulerGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*)
{
    // Sizes and margins from a skin may be any number; beyond this scale they change nothing but
    // would overflow the arithmetic of the corners.
    constexpr int kCoordinateLimit = 1 << 24;
    const Core::C2DSize size(std::min(GetSize().width, kCoordinateLimit), std::min(GetSize().height, kCoordinateLimit));
    const int margin = std::clamp(m_margin, -kCoordinateLimit, kCoordinateLimit);
    surface.SetTransparentBackground(true);

    // A continuous axis has a label a pixel (they overlap: skins give rulers a positions count).
    float count = m_config.GetVisibleStepsCount();
    if (count == -1.0f)
        count = static_cast<float>(size.width);
    count = std::min(count, MaxPositions(m_vertical != 0 ? size.height : size.width));
    const float origin = m_config.GetDefaultPosition(false);
    if (!(count > 1.0f) || !std::isfinite(origin))
        return;

    m_labelValue.GetInfo().SetInfo(m_config.GetParamInfo());
    m_textViewer.Update();
    const float step = 1.0f / (count - 1.0f);

    Core::C2DPoint corner(0, 0);
    const auto drawLabel = [&](float position) {
        // A value rounded up to zero from below is -0, which would read "-0": adding +0 makes it 0.
        m_labelValue.SetValue(m_config.PositionToValue(position) + 0.0f);
        const Core::C2DSize text = m_textDrawer.GetSize();
        Core::C2DPoint next;
        if (m_vertical == 0)
        {
            const int length = (size.width - 1) - 2 * margin;
            next.x = NearestPixel(position * static_cast<float>(length), length) + margin;
            if (m_centered)
                next.x -= text.width / 2;
        }
        else
        {
            const int length = (size.height - 1) - 2 * margin;
            next.x = (size.width - 1) - text.width;
            next.y = (size.height - margin) - NearestPixel(position * static_cast<float>(length), length);
            if (m_centered)
                next.y -= text.height / 2;
        }
        surface.Translate(Core::C2DPoint(next.x - corner.x, next.y - corner.y));
        corner = next;
        m_textDrawer.Draw(surface, nullptr);
    };

    // The positions accumulate in float, as the grid's do, so that labels sit on its lines; a pass
    // ends half a step beyond its end of the axis, or where the position stops moving.
    drawLabel(origin);
    for (float t = origin + step; t <= 1.0f + step / 2.0f;)
    {
        drawLabel(t);
        const float next = t + step;
        if (!(next > t))
            break;
        t = next;
    }
    for (float t = origin - step; t >= -step / 2.0f;)
    {
        drawLabel(t);
        const float next = t - step;
        if (!(next < t))
            break;
        t = next;
    }
}

bool CGUIRulerGraphics::HitTest(const Core::C2DPoint&) const
{
    return true;
}

bool CGUIRulerGraphics::IsTransparent() const
{
    return true;
}

void CGUIRulerGraphics::SetVertical(int vertical)
{
    if (StoreChange(m_vertical, vertical))
        NotifyRedraw();
}

void CGUIRulerGraphics::SetMargin(int margin)
{
    if (StoreChange(m_margin, margin))
        NotifyRedraw();
}

void CGUIRulerGraphics::SetCenteredText(bool centered)
{
    if (StoreChange(m_centered, centered))
        NotifyRedraw();
}

void CGUIRulerGraphics::SetTextColor(const Graphics::CRGBColor& color)
{
    if (color == m_textDrawer.GetTextColor())
        return;
    m_textDrawer.SetTextColor(color);
    NotifyRedraw();
}

void CGUIRulerGraphics::SetFont(const Graphics::IFont& font)
{
    m_textDrawer.SetFont(font);
    NotifyRedraw();
}

void CGUIRulerGraphics::FitHeightToText()
{
    m_textDrawer.UpdateSize();
    const int height = m_textDrawer.GetSize().height;
    if (height != 0)
        SetSize(Core::C2DSize(GetSize().width, height));
}

void CGUIRulerGraphics::OnConfigChanged()
{
    NotifyRedraw();
}
} // namespace Orvak::DataModel::GUIWidgets
