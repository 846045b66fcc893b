/*
 * Checks a gradient that blends hue, saturation and value linearly between two colours and
 * converts the result to bytes or floats. The table compares exact bytes through a small helper,
 * which shows that fractions are cut off and that hue takes no shortcut around the circle. The
 * last test leaves the 0 to 1 range and requires components that still fit.
 */
#include "Orvak/Graphics/CHSVColorGradient.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Orvak::Graphics::CHSVColorGradient;

namespace
{
// Components are ints so that a failure prints numbers; streaming a uint8_t would print a
// character.
struct SRGB
{
    int red, green, blue;
    bool operator==(const SRGB& other) const
    {
        return red == other.red && green == other.green && blue == other.blue;
    }
};

std::ostream& operator<<(std::ostream& out, const SRGB& c)
{
    return out << "(" << c.red << ", " << c.green << ", " << c.blue << ")";
}

SRGB At(const CHSVColorGradient& gradient, float position)
{
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    gradient.GetRGB(position, r, g, b);
    return {r, g, b};
}
} // namespace

// Grey and black count as hue 0. From grey 128 to red at 0.5, saturation is 0.5 and value 191.5,
// so the bytes are 191 and 95.75 cut to 95. Red to magenta runs from hue 0 to 300, and its middle,
// 150, is {0, 255, 127}.
TEST(HSVColorGradient, ColoursRunThroughHue)
{
    const struct
    {
        SRGB start;
        SRGB end;
        float position;
        SRGB expected;
    } cases[] = {
        {{0, 0, 0}, {255, 255, 255}, 0.0f, {0, 0, 0}},
        {{0, 0, 0}, {255, 255, 255}, 0.5f, {127, 127, 127}},
        {{0, 0, 0}, {255, 255, 255}, 1.0f, {255, 255, 255}},
        {{255, 0, 0}, {0, 0, 255}, 0.5f, {0, 255, 0}},
        {{255, 0, 0}, {0, 0, 255}, 0.25f, {255, 255, 0}},
        {{128, 128, 128}, {255, 0, 0}, 0.5f, {191, 95, 95}},
        {{255, 0, 0}, {255, 0, 255}, 0.5f, {0, 255, 127}}, // red to magenta goes the long way round
        {{0, 0, 0}, {0, 0, 255}, 0.5f, {63, 127, 63}},      // black has hue 0: the way to blue passes green
        {{255, 255, 0}, {0, 255, 255}, 0.0f, {255, 255, 0}},
        {{255, 255, 0}, {0, 255, 255}, 1.0f, {0, 255, 255}},
    };
    for (const auto& c : cases)
    {
        CHSVColorGradient gradient;
        // Black to white is left unset, so those rows also check the default colours of a new
        // gradient.
        if (!(c.start == SRGB{0, 0, 0} && c.end == SRGB{255, 255, 255}))
        {
            gradient.SetStartColor(uint8_t(c.start.red), uint8_t(c.start.green), uint8_t(c.start.blue));
            gradient.SetEndColor(uint8_t(c.end.red), uint8_t(c.end.green), uint8_t(c.end.blue));
        }
        EXPECT_EQ(At(gradient, c.position), c.expected) << c.start << " to " << c.end << " at " << c.position;
    }
}

TEST(HSVColorGradient, FloatsRunFromZeroToOne)
{
    CHSVColorGradient gradient;
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    gradient.GetFloatRGB(1.0f, r, g, b);
    EXPECT_FLOAT_EQ(r, 1.0f);
    EXPECT_FLOAT_EQ(g, 1.0f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    gradient.SetStartColor(255, 0, 0);
    gradient.SetEndColor(0, 0, 255);
    gradient.GetFloatRGB(0.5f, r, g, b);
    EXPECT_FLOAT_EQ(r, 0.0f);
    // The tolerance leaves room for float rounding in the hue at 120 degrees.
    EXPECT_NEAR(g, 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(b, 0.0f);
}

TEST(HSVColorGradient, PositionsOutsideTheRangeStayInsideTheColours)
{
    CHSVColorGradient gradient;
    gradient.SetStartColor(255, 0, 0);
    gradient.SetEndColor(0, 0, 255);
    // Valid positions are untouched; outside ones give no wrapped bytes or sextants past the table.
    EXPECT_EQ(At(gradient, 1.0f), (SRGB{0, 0, 255}));
    EXPECT_EQ(At(gradient, -0.5f), (SRGB{255, 0, 0}));
    // Blue has hue 240, so position 2 reaches 480, past the full circle, and gives red. Clamping
    // the position to 1 would give blue instead.
    EXPECT_EQ(At(gradient, 2.0f), (SRGB{255, 0, 0}));
    const float odd[] = {1e30f, -1e30f, std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::quiet_NaN()};
    // The byte form only has to run here; the floats carry the assertions. A NaN component would
    // fail both comparisons.
    for (float position : odd)
    {
        (void)At(gradient, position);
        float r = 0.0f;
        float g = 0.0f;
        float b = 0.0f;
        gradient.GetFloatRGB(position, r, g, b);
        for (float component : {r, g, b})
        {
            EXPECT_GE(component, 0.0f) << position;
            EXPECT_LE(component, 1.0f) << position;
        }
    }

    CHSVColorGradient dark;
    dark.SetEndColor(255, 255, 255);
    // Value would reach 3 here and -1 below; it is held to 1 and 0, so the bytes stay at 255 and
    // 0.
    EXPECT_EQ(At(dark, 3.0f), (SRGB{255, 255, 255}));
    EXPECT_EQ(At(dark, -1.0f), (SRGB{0, 0, 0}));
}
