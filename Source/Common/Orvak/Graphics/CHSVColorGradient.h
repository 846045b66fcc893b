#pragma once

#include <cstdint>

namespace Orvak::Graphics
{
// The colours between a start and an end colour, interpolated through hue, saturation and value
// rather than channel by channel: blue to red passes through the hues between them, not grey. Hue
// is counted in sextants (0 red, 1 yellow, 2 green, 3 cyan, 4 blue, 5 magenta) and interpolated as
// a number, without wrapping round; value is the brightest component, 0 to 255.
class CHSVColorGradient
{
public:
    // From black to white.
    CHSVColorGradient() = default;

    void SetStartColor(uint8_t red, uint8_t green, uint8_t blue);
    void SetEndColor(uint8_t red, uint8_t green, uint8_t blue);

    // The colour at the position: 0 the start, 1 the end. Positions outside [0, 1] give the
    // nearest colour the formulas allow, never wrapped bytes.
    void GetRGB(float position, uint8_t& red, uint8_t& green, uint8_t& blue) const;
    // The same with components from 0 to 1.
    void GetFloatRGB(float position, float& red, float& green, float& blue) const;

private:
    void GetComponents(float position, float valueScale, float& red, float& green, float& blue) const;

    float m_startHue = 0.0f;
    float m_startSaturation = 0.0f;
    float m_startValue = 0.0f;
    float m_endHue = 0.0f;
    float m_endSaturation = 0.0f;
    float m_endValue = 255.0f;
};
} // namespace Orvak::Graphics
