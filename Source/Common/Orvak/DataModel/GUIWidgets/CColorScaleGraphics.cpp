/*
 * Draws a colour bar for a parameter's range. Draw works out how many colours are needed, takes
 * each position through the configuration to a value and through the gradient to a colour in the
 * pixel strip, then has the surface stretch the strip over the drawer. The setters and the
 * configuration's change event compute no colours: they only lead to a redraw, and Draw reads the
 * current state then.
 */
#include "Orvak/DataModel/GUIWidgets/CColorScaleGraphics.h"

#include "Orvak/DataModel/Controls/IParamViewerConfig.h"
#include "Orvak/DataModel/GUIWidgets/DrawingLimits.h"
#include "Orvak/DataModel/GUIWidgets/StoreChange.h"
#include "Orvak/Graphics/IDrawSurface.h"
#include "Orvak/Graphics/NativeGraphics.h"
#include "Orvak/Math/FunctionsLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Orvak::DataModel::GUIWidgets
{
CColorScaleGraphics::CColorScaleGraphics(Controls::IParamViewerConfig& config) : m_config(config)
{
    m_config.GetConfigChangedEventProvider().AddListener(m_configListener);
}

CColorScaleGraphics::~CColorScaleGraphics()
{
    // The configuration outlives the drawer, so a listener left registered would be called after
    // its destruction.
    m_config.GetConfigChangedEventProvider().RemoveListener(m_configListener);
}

void CColorScaleGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*)
{
    const Core::C2DSize size = GetSize();
    const Core::C2DRectangle destination(Core::C2DPoint(0, 0), size);
    surface.ClipToRect(destination);

    // A colour a pixel on a continuous axis, else one a visible position, as many as a few a pixel.
    const bool vertical = m_vertical != 0;
    const int length = vertical ? size.height : size.width;
    float colors = static_cast<float>(length);
    const float positions = m_config.GetVisibleStepsCount();
    // -1 marks a continuous axis. Any other count is rounded to the nearest whole number: 4.6
    // visible positions give 5 colours.
    if (positions != -1.0f)
        colors = std::floor(positions + 0.5f);
    colors = std::min({colors, MaxPositions(length), static_cast<float>(Graphics::kMaxBitmapPixels)});
    // A NaN count survives the min above, as comparisons with it are false, and fails this test
    // too. It becomes 0 instead of reaching the cast, which is undefined for it.
    const int count = colors >= 0.0f ? static_cast<int>(colors) : 0;

    if (count > 1)
    {
        const int stripLength = std::max(count, length);
        const Core::C2DSize stripSize = m_strip.GetSize();
        // Only the length along the axis is checked. A strip left from the other orientation is
        // one pixel long here, so it is made anew.
        if ((vertical ? stripSize.height : stripSize.width) < stripLength)
            m_strip.SetSize(vertical ? Core::C2DSize(1, stripLength) : Core::C2DSize(stripLength, 1));
        auto* pixels = static_cast<uint32_t*>(m_strip.GetData());
        if (pixels == nullptr)
            return;
        const Objects::IConstParamInfo& info = m_config.GetParamInfo();
        const float min = info.GetMin();
        const float max = info.GetMax();
        const int stride = m_strip.GetSize().width;
        // The positions accumulate in float; a vertical strip starts at the top, the highest.
        const float step = (vertical ? -1.0f : 1.0f) / static_cast<float>(count - 1);
        // With 5 colours the step is 0.25: a horizontal strip samples 0, 0.25, 0.5, 0.75 and 1, a
        // vertical one the same from 1 down.
        float position = vertical ? 1.0f : 0.0f;
        for (int i = 0; i < count; ++i, position += step)
        {
            const float value = m_config.PositionToValue(position);
            uint8_t red = 0;
            uint8_t green = 0;
            uint8_t blue = 0;
            m_gradient.GetRGB(Math::FunctionsLibrary::Normalize(value, min, max), red, green, blue);
            // In a vertical strip each colour starts a new row, so the index advances by the row
            // width.
            pixels[vertical ? static_cast<int64_t>(i) * stride : i] =
                0xFF000000u | (uint32_t{red} << 16) | (uint32_t{green} << 8) | uint32_t{blue};
        }
    }
    // Nothing to stretch without a strip (none made yet, or too large to make).
    if (m_strip.GetData() == nullptr)
        return;
    // The strip may be longer than this drawing needs, so only its first count pixels are
    // stretched.
    const Core::C2DRectangle source = vertical ? Core::C2DRectangle(0, 0, 1, count) : Core::C2DRectangle(0, 0, count, 1);
    surface.DrawBitmapStretched(m_strip, source, destination);
}

bool CColorScaleGraphics::HitTest(const Core::C2DPoint&) const
{
    return true;
}

bool CColorScaleGraphics::IsTransparent() const
{
    return false;
}

void CColorScaleGraphics::SetLowColor(const Graphics::CRGBColor& color)
{
    m_gradient.SetStartColor(color.red, color.green, color.blue);
    NotifyRedraw();
}

void CColorScaleGraphics::SetHighColor(const Graphics::CRGBColor& color)
{
    m_gradient.SetEndColor(color.red, color.green, color.blue);
    NotifyRedraw();
}

void CColorScaleGraphics::SetVertical(int vertical)
{
    if (StoreChange(m_vertical, vertical))
        NotifyRedraw();
}

void CColorScaleGraphics::OnConfigChanged()
{
    NotifyRedraw();
}
} // namespace Orvak::DataModel::GUIWidgets
