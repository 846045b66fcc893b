/*
 * Turns a float into display text by walking a template and replacing its brace tokens. GetText
 * copies the plain stretches and passes each closed token to the virtual AppendToken, through
 * which derived formatters add tokens of their own. AppendNumber then rounds, scales to a prefix
 * and prints, in that order. The printf format is checked whenever it is set, and the stored
 * result decides at print time between that format and the fallback.
 */
#include "Orvak/DataModel/Objects/CParamValueToText.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace Orvak::DataModel::Objects
{
namespace
{
// Must itself hold exactly one floating-point conversion, because AppendNumber passes one double
// whichever format it uses.
constexpr const char* kFallbackFormat = "%.2f";
// The printed number, NUL included.
constexpr int kNumberBufferSize = 512;
// Larger widths and precisions could only be cut at the bound above, and make the C library
// allocate work space.
constexpr int kMaxFieldDigits = 3;

// Having no digits is accepted, as width and precision are optional. "100" is skipped, "1000"
// gives null.
const char* SkipDigits(const char* p)
{
    for (int digits = 0; *p >= '0' && *p <= '9'; ++p)
        if (++digits > kMaxFieldDigits)
            return nullptr;
    return p;
}

// Reads one printf conversion after its "%"; null when it is not a floating-point one.
const char* SkipFloatConversion(const char* p)
{
    // strchr also finds the terminating NUL, so the end of the text is tested first. In "%05.1f"
    // the 0 is taken here as a flag, the 5 as width and the 1 as precision.
    while (*p != '\0' && std::strchr("-+ #0", *p))
        ++p;
    p = SkipDigits(p);
    if (p && *p == '.')
        p = SkipDigits(p + 1);
    if (!p)
        return nullptr;
    // A single "l" changes nothing for a floating-point conversion. "L" would call for a long
    // double and "*" for a further int argument; both fail the test below.
    if (*p == 'l')
        ++p;
    if (*p == '\0' || !std::strchr("fFeEgGaA", *p))
        return nullptr;
    return p + 1;
}

// Rounds the magnitude to `digits` significant digits. The truncation of the decimal exponent makes
// magnitudes below 0.1 keep one digit less (with 3 digits 0.012345 gives 0.012), as the displays
// built on it expect.
float RoundToSignificantDigits(float value, int digits)
{
    if (digits <= 0 || value == 0.0f || !std::isfinite(value))
        return value;
    const double magnitude = std::fabs(static_cast<double>(value));
    // With 3 digits, 1234.5 has the logarithm 3.09, so the exponent is 3 - 4 = -1 and the scale
    // 0.1; 123.45 is rounded to 123 and divided back to 1230.
    const double exponent = static_cast<double>(digits) - std::trunc(std::log10(magnitude) + 1.0);
    const double scale = std::pow(10.0, exponent);
    const double scaled = std::floor(magnitude * scale + 0.5);
    // With more digits than a double can scale, there is nothing left to round.
    if (!std::isfinite(scaled) || scale == 0.0)
        return value;
    const double result = scaled / scale;
    // Rounding up past the largest float would leave the float range.
    if (result > static_cast<double>(std::numeric_limits<float>::max()))
        return value;
    const float rounded = static_cast<float>(result);
    return value < 0.0f ? -rounded : rounded;
}

// Scales a positive value into the range of its SI prefix and returns the prefix ("" for none).
const char* ApplySIPrefix(float& value)
{
    // The logarithm needs a positive value, so zero, negative numbers and NaN are printed without
    // a prefix.
    if (!(value > 0.0f))
        return "";
    const float logarithm = std::log10(value);
    if (!std::isfinite(logarithm))
        return "";
    // Both steps truncate toward zero: 1500 gives group 1 and becomes 1.5 with "k", 0.0005 gives
    // group -1 and becomes 0.5 with "m", and 0.05 gives group 0 and stays as it is.
    const int group = static_cast<int>(std::trunc(logarithm)) / 3;
    static const char* const kPrefixes[] = {"n", "\xB5", "m", "", "k", "M", "G", "T"};
    constexpr int kLowestGroup = -3;
    constexpr int kHighestGroup = 4;
    // Groups outside the table keep the number unscaled, as 1e16 does with group 5. This test also
    // bounds the index below, which runs from 0 for group -3 to 7 for group 4.
    if (group < kLowestGroup || group > kHighestGroup || group == 0)
        return "";
    value *= std::pow(10.0f, static_cast<float>(-3 * group));
    return kPrefixes[group - kLowestGroup];
}
} // namespace

// m_formatUsable is declared after m_format, so the check reads the text already stored; keep that
// order.
CParamValueToText::CParamValueToText(const char* format, bool valueSuffix, const char* content)
    : m_content(content),
      m_format(format),
      m_valueSuffix(valueSuffix),
      m_significantDigits(-1),
      m_formatUsable(IsValidNumberFormat(m_format.GetString()))
{
}

CParamValueToText::CParamValueToText(const CParamValueToText& source)
    : IParamValueToText(),
      m_content(source.m_content),
      m_format(source.m_format),
      m_valueSuffix(source.m_valueSuffix),
      m_significantDigits(source.m_significantDigits),
      m_formatUsable(source.m_formatUsable)
{
}

CParamValueToText::~CParamValueToText() = default;

// The caller receives an array to release with delete[], or null when the text comes out empty.
// With the format "%.1f", the template "{value} Hz" turns 440 into "440.0 Hz".
void CParamValueToText::GetText(float value, char** out) const
{
    Core::CCharString text;
    const char* const content = m_content.GetString();
    const int length = m_content.GetLength();
    int position = 0;
    while (position < length)
    {
        const int open = m_content.Find('{', position);
        if (open < 0)
        {
            text.Append(content + position, length - position, false);
            break;
        }
        text.Append(content + position, open - position, false);
        // A "{" at the very end reads the terminator here and falls through to the search for "}".
        // Closing braces have no escape, so "{{a}}" gives "{a}}".
        if (content[open + 1] == '{')
        {
            text.Append("{", false);
            position = open + 2;
            continue;
        }
        const int close = m_content.Find('}', open + 1);
        if (close < 0)
        {
            text.Append(content + open, length - open, false);
            break;
        }
        const int tokenLength = close - open + 1;
        if (!AppendToken(content + open, tokenLength, value, text))
            text.Append(content + open, tokenLength, false);
        position = close + 1;
    }
    *out = text.GetLength() > 0 ? text.Detach() : nullptr;
}

IParamValueToText* CParamValueToText::Clone() const
{
    return new CParamValueToText(*this);
}

Core::IEventProvider& CParamValueToText::GetChangedEventProvider()
{
    return m_changed;
}

void CParamValueToText::SetSignificantDigits(int digits)
{
    if (digits == m_significantDigits)
        return;
    m_significantDigits = digits;
    NotifyChanged();
}

void CParamValueToText::SetValueSuffix(bool valueSuffix)
{
    if (valueSuffix == m_valueSuffix)
        return;
    m_valueSuffix = valueSuffix;
    NotifyChanged();
}

void CParamValueToText::SetFormat(const char* format)
{
    if (m_format == format)
        return;
    m_format = format;
    // Checked again before the notification, since a listener may ask for a text at once and the
    // flag must match the new format.
    m_formatUsable = IsValidNumberFormat(m_format.GetString());
    NotifyChanged();
}

void CParamValueToText::SetContent(const char* content)
{
    if (m_content == content)
        return;
    m_content = content;
    NotifyChanged();
}

bool CParamValueToText::IsValidNumberFormat(const char* format)
{
    if (!format)
        return false;
    int conversions = 0;
    for (const char* p = format; *p != '\0';)
    {
        if (*p != '%')
        {
            ++p;
            continue;
        }
        // Both characters are skipped, or the second "%" would be read as the start of a
        // conversion. "%.0f%%" thus counts one.
        if (p[1] == '%')
        {
            p += 2;
            continue;
        }
        p = SkipFloatConversion(p + 1);
        // A conversion such as "%d" or "%s" does not match the double that is passed, and a second
        // one would have no argument.
        if (!p || ++conversions > 1)
            return false;
    }
    return conversions == 1;
}

bool CParamValueToText::AppendToken(const char* token, int length, float value, Core::CCharString& out) const
{
    if (!IsToken(token, length, "{value}"))
        return false;
    AppendNumber(value, out);
    return true;
}

void CParamValueToText::AppendNumber(float value, Core::CCharString& out) const
{
    // Rounding comes before scaling: with 3 digits 1234.5 becomes 1230, then 1.23 with the prefix
    // "k". ApplySIPrefix changes the number in place, so it has to run before the printing.
    float number = RoundToSignificantDigits(value, m_significantDigits);
    const char* prefix = m_valueSuffix ? ApplySIPrefix(number) : "";
    char printed[kNumberBufferSize];
    const char* format = m_formatUsable ? m_format.GetString() : kFallbackFormat;
    // Only a format that passed IsValidNumberFormat gets here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    const int written = std::snprintf(printed, sizeof printed, format, static_cast<double>(number));
#pragma GCC diagnostic pop
    if (written > 0)
        out.Append(printed, false);
    // The prefix follows the whole formatted text, so a format ending in a space separates the
    // two.
    out.Append(prefix, false);
}

void CParamValueToText::NotifyChanged()
{
    m_changed.Notify();
}

bool CParamValueToText::IsToken(const char* token, int length, const char* name)
{
    // The lengths are compared first because the token is not NUL-terminated; it points into the
    // middle of the template.
    return static_cast<size_t>(length) == std::strlen(name) && std::memcmp(token, name, static_cast<size_t>(length)) == 0;
}
} // namespace Orvak::DataModel::Objects
