#pragma once

namespace Orvak::Core
{
class CCharString;
}

namespace Orvak::SkinEngine
{
// The text of a number as skin variables hold it: at most 11 significant digits, trailing zeros dropped,
// exponent form only for very large or very small magnitudes (as "%.11g" prints the value widened to
// double), always with "." as decimal separator. The text is assigned only when it could be written.
void FloatToString(float value, Orvak::Core::CCharString& out, bool allowShrink);
} // namespace Orvak::SkinEngine
