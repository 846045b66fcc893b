/*
 * Converts two byte colours to hue, saturation and value when they are set, then mixes the stored
 * numbers at each query. Both getters go through GetComponents, which interpolates and converts
 * back to red, green and blue; they differ in the scale passed for value and in how they limit the
 * results. The setters may be called in either order, and again between queries, since no mixed
 * colour is kept.
 */
#include "Orvak/Graphics/CHSVColorGradient.h"

#include <algorithm>
#include <cmath>

namespace Orvak::Graphics
{
namespace
{
void ToHSV(int red, int green, int blue, float& hue, float& saturation, float& value)
{
    const int maximum = std::max({red, green, blue});
    const int minimum = std::min({red, green, blue});
    // Black and greys return early and keep hue 0, which also avoids dividing by zero. White to
    // blue therefore runs from hue 0 to 4 and is green, (127, 255, 127), half way.
    hue = saturation = value = 0.0f;
    if (maximum == 0)
        return;
    const int spread = maximum - minimum;
    value = float(maximum);
    saturation = float(spread) / float(maximum);
    if (spread == 0)
        return;
    // On a tie for the largest component red wins over green, green over blue.
    if (maximum == red)
        hue = float(green - blue) / float(spread);
    else if (maximum == green)
        hue = float(blue - red) / float(spread) + 2.0f;
    else
        hue = float(red - green) / float(spread) + 4.0f;
    // Reds that lean towards blue come out negative: (255, 0, 128) gives about -0.5, stored as
    // 5.5.
    if (hue < 0.0f)
        hue += 6.0f;
}

float Clamped(float component, float top)
{
    // NaN is caught first because clamp would hand it back, and converting it to a byte is
    // undefined.
    return std::isnan(component) ? 0.0f : std::clamp(component, 0.0f, top);
}
} // namespace

void CHSVColorGradient::SetStartColor(uint8_t red, uint8_t green, uint8_t blue)
{
    ToHSV(red, green, blue, m_startHue, m_startSaturation, m_startValue);
}

void CHSVColorGradient::SetEndColor(uint8_t red, uint8_t green, uint8_t blue)
{
    ToHSV(red, green, blue, m_endHue, m_endSaturation, m_endValue);
}

void CHSVColorGradient::GetComponents(float position, float valueScale, float& red, float& green,
                                      float& blue) const
{
    const float saturation = m_startSaturation + (m_endSaturation - m_startSaturation) * position;
    const float value = (m_startValue + (m_endValue - m_startValue) * position) * valueScale;
    const float hue = m_startHue + (m_endHue - m_startHue) * position;
    if (saturation == 0.0f)
    {
        red = green = blue = value;
        return;
    }
    // For a saturation within 0 .. 1, p is the smallest component and p + q the largest; each case
    // slides the third between them. Hue 0.5, saturation 1 and value 200 give (200, 100, 0).
    const float p = (1.0f - saturation) * value;
    const float q = value - p;
    // Within 0 .. 5 whatever the position, so that no colour wraps round or reads past the table.
    const int sextant = std::isnan(hue) ? 0 : static_cast<int>(std::clamp(hue, 0.0f, 5.0f));
    switch (sextant)
    {
    case 0:
        red = value, green = p + q * hue, blue = p;
        break;
    case 1:
        red = p + q * (2.0f - hue), green = value, blue = p;
        break;
    case 2:
        red = p, green = value, blue = p + q * (hue - 2.0f);
        break;
    case 3:
        red = p, green = p + q * (4.0f - hue), blue = value;
        break;
    case 4:
        red = p + q * (hue - 4.0f), green = p, blue = value;
        break;
    default:
        red = value, green = p, blue = p + q * (6.0f - hue);
        break;
    }
}

void CHSVColorGradient::GetRGB(float position, uint8_t& red, uint8_t& green, uint8_t& blue) const
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    GetComponents(position, 1.0f, r, g, b);
    // The cast drops the fraction: 127.5 becomes 127.
    red = static_cast<uint8_t>(Clamped(r, 255.0f));
    green = static_cast<uint8_t>(Clamped(g, 255.0f));
    blue = static_cast<uint8_t>(Clamped(b, 255.0f));
}

void CHSVColorGradient::GetFloatRGB(float position, float& red, float& green, float& blue) const
{
    GetComponents(position, 0.003921569f, red, green, blue);
    // A NaN position fails both comparisons and goes on to the clamps, which turn it into 0.
    if (position >= 0.0f && position <= 1.0f)
        return;
    red = Clamped(red, 1.0f);
    green = Clamped(green, 1.0f);
    blue = Clamped(blue, 1.0f);
}
} // namespace Orvak::Graphics
