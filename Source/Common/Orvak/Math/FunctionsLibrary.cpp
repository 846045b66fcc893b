#include "Orvak/Math/FunctionsLibrary.h"

#include <math.h>
#include <cstdint>

namespace Orvak::Math::FunctionsLibrary
{
namespace
{
// From 2^23 on every float is an integer, so rounding has nothing left to do; below it, the 32-bit
// integer that the rounding truncates through always holds the value.
constexpr float kFirstIntegralMagnitude = 8388608.0f;
} // namespace

float Abs(float x)
{
    return ::fabsf(x);
}

float Round(float x)
{
    // The halves are formed in double and truncated through a 32-bit integer, which cannot hold large
    // magnitudes; those (and NaN and the infinities) are integral already and come back unchanged.
    if (!(::fabsf(x) < kFirstIntegralMagnitude))
        return x;
    const double shifted = x > 0.0f ? static_cast<double>(x) + 0.5 : static_cast<double>(x) - 0.5;
    return static_cast<float>(static_cast<int32_t>(shifted));
}

float Ceil(float x)
{
    return ::ceilf(x);
}

float Floor(float x)
{
    return ::floorf(x);
}

float Tanh(float x)
{
    return ::tanhf(x);
}

float Sinh(float x)
{
    return ::sinhf(x);
}

float Cosh(float x)
{
    return ::coshf(x);
}

float Tan(float x)
{
    return ::tanf(x);
}

float Sin(float x)
{
    return ::sinf(x);
}

float Cos(float x)
{
    return ::cosf(x);
}

float Not(float x)
{
    return x == 0.0f ? 1.0f : 0.0f;
}

float FromdB(float x)
{
    return ::powf(10.0f, 0.05f * x);
}

float TodB(float x)
{
    return static_cast<float>(20.0 * ::log10(static_cast<double>(x)));
}

float NormLog(float x)
{
    return ::logf(x + 1.0f) / ::logf(2.0f);
}

float NormLog1(float x)
{
    return ::logf(10.0f * x + 1.0f) / ::logf(11.0f);
}

float NormLog2(float x)
{
    return ::logf(100.0f * x + 1.0f) / ::logf(101.0f);
}

float NormLog3(float x)
{
    return ::logf(1000.0f * x + 1.0f) / ::logf(1001.0f);
}

float NormExp(float x)
{
    return ::expf(x * ::logf(2.0f)) - 1.0f;
}

float NormExp1(float x)
{
    return (::expf(x * ::logf(11.0f)) - 1.0f) * 0.1f;
}

float NormExp2(float x)
{
    return (::expf(x * ::logf(101.0f)) - 1.0f) * 0.01f;
}

float NormExp3(float x)
{
    return (::expf(x * ::logf(1001.0f)) - 1.0f) * 0.001f;
}

float Log(float x)
{
    return ::logf(x);
}

float Exp(float x)
{
    return ::expf(x);
}

float SquareRoot(float x)
{
    return x > 0.0f ? ::sqrtf(x) : 0.0f;
}

float Square(float x)
{
    return x * x;
}

float Negate(float x)
{
    return -x;
}

float Identity(float x)
{
    return x;
}

float Sum(float x, float y)
{
    return x + y;
}

float Difference(float x, float y)
{
    return x - y;
}

float Product(float x, float y)
{
    return x * y;
}

float Division(float x, float y)
{
    return x / y;
}

float Power(float x, float y)
{
    return ::powf(x, y);
}

float Min(float x, float y)
{
    return y < x ? y : x;
}

float Max(float x, float y)
{
    return x < y ? y : x;
}

float Average(float x, float y)
{
    return (x + y) * 0.5f;
}

float Distance(float x, float y)
{
    return ::fabsf(x - y);
}

float Module(float x, float y)
{
    return ::sqrtf(x * x + y * y);
}

float X(float x, float /*y*/)
{
    return x;
}

float Y(float /*x*/, float y)
{
    return y;
}

float And(float x, float y)
{
    return x != 0.0f && y != 0.0f ? 1.0f : 0.0f;
}

float Or(float x, float y)
{
    return x != 0.0f || y != 0.0f ? 1.0f : 0.0f;
}

// The comparisons are written so that an unordered pair (a NaN) falls on the side the formula
// language expects; for every ordered pair they are the plain comparisons.
float Equality(float x, float y)
{
    return x < y || x > y ? 0.0f : 1.0f;
}

float NotEqual(float x, float y)
{
    return x < y || x > y ? 1.0f : 0.0f;
}

float LowerThan(float x, float y)
{
    return x >= y ? 0.0f : 1.0f;
}

float LowerThanEqual(float x, float y)
{
    return x > y ? 0.0f : 1.0f;
}

float GreaterThan(float x, float y)
{
    return x > y ? 1.0f : 0.0f;
}

float GreaterThanEqual(float x, float y)
{
    return x >= y ? 1.0f : 0.0f;
}

float Normalize(float value, float min, float max)
{
    if (max == min)
        return value - min;
    return (value - min) / (max - min);
}

float Denormalize(float x, float min, float max)
{
    return (max - min) * x + min;
}
} // namespace Orvak::Math::FunctionsLibrary
