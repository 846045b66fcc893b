/*
 * Translates between the host's 32-bit control values and what a plug-in works with: integer
 * steps, on and off texts, or a real range. The stored value is a control value, and conversions
 * go through shared helpers with the control's own minimum and maximum. The switch is the integer
 * control with the range 0 to 1 and only replaces how texts and keys are treated. The list owns
 * the controls and hands them out by number.
 */
#include "PlugInLibrary/CPluginControl.h"

#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/ControlValues.h"
#include "PlugInLibrary/PascalStrings.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace
{
// Leading blanks, an optional sign, decimal digits; the rest is ignored and no digits give 0. A number
// beyond the 32-bit range saturates.
int32_t ParseLeadingInteger(const char* text)
{
    if (text == nullptr)
        return 0;
    while (std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    int64_t magnitude = 0;
    for (; std::isdigit(static_cast<unsigned char>(*text)); ++text)
    {
        // Further digits are skipped once the limit is passed, so the 64-bit value cannot
        // overflow: "99999999999" stops at 9999999999, already out of range, and the result is
        // 2147483647.
        if (magnitude <= int64_t{INT32_MAX} + 1)
            magnitude = magnitude * 10 + (*text - '0');
    }
    const int64_t value = negative ? -magnitude : magnitude;
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

// Copies at most maxLength characters and writes a NUL at maxLength (or after the text).
void CopyCut(char* out, const char* text, int32_t maxLength)
{
    // A negative length counts as 0; converted to size_t as it is, it would turn huge and nothing
    // would be cut.
    if (maxLength < 0)
        maxLength = 0;
    const size_t length = std::strlen(text);
    const size_t count = length < static_cast<size_t>(maxLength) ? length : static_cast<size_t>(maxLength);
    std::memcpy(out, text, count);
    out[count] = '\0';
}

template <size_t N>
void CopyIntoField(char (&field)[N], const char* text)
{
    std::snprintf(field, N, "%s", text);
}
} // namespace

CPluginControl::~CPluginControl() = default;

void CPluginControl::SetDefaultValue(int32_t) {}

CPluginControl_Discrete::CPluginControl_Discrete(uint32_t id, const char* name, int32_t min, int32_t max,
                                                 int32_t defaultValue, uint8_t flag)
    : m_id(id)
    , m_min(min)
    , m_max(max)
    , m_default(defaultValue)
    , m_flag(flag)
{
    // A null name becomes an empty one, so GetName needs no check. The text is copied, and the
    // caller may release its own.
    const char* source = name != nullptr ? name : "";
    const size_t length = std::strlen(source);
    m_name = std::make_unique<char[]>(length + 1);
    std::memcpy(m_name.get(), source, length + 1);
    // A new control starts at its default, not at its minimum.
    StoreValue(IntegerToControlValue(defaultValue, min, max));
}

CPluginControl_Discrete::~CPluginControl_Discrete() = default;

int32_t CPluginControl_Discrete::GetDefaultValue() const
{
    return IntegerToControlValue(m_default, m_min, m_max);
}

void CPluginControl_Discrete::SetDefaultValue(int32_t value)
{
    // The default is kept as an integer step while the interface speaks control values, so a value
    // between two steps comes back from GetDefaultValue as that of a step.
    m_default = ControlValueToInteger(value, m_min, m_max);
}

int32_t CPluginControl_Discrete::GetNumSteps() const
{
    // Widened before the subtraction: the range -2147483648 to 2147483647 has 4294967296 steps,
    // which 32 bits cannot hold. A switch gives 1 - 0 + 1 = 2.
    const int64_t steps = int64_t{m_max} - m_min + 1;
    return steps > INT32_MAX ? INT32_MAX : static_cast<int32_t>(steps);
}

int32_t CPluginControl_Discrete::GetValueFromString(const char* text) const
{
    return IntegerToControlValue(ParseLeadingInteger(text), m_min, m_max);
}

bool CPluginControl_Discrete::IsKeyValid(int32_t key) const
{
    if (key >= '0' && key <= '9')
        return true;
    switch (key)
    {
    case '.':
    case '-':
    case '+':
    case ':':
    case '|':
    case 28:
    case 29:
    case 8:
        return true;
    default:
        return false;
    }
}

void CPluginControl_Discrete::GetName(char* out, int32_t maxLength, uint32_t) const
{
    CopyBestFitName(out, m_name.get(), maxLength);
}

void CPluginControl_Discrete::GetValueString(char* out, int32_t maxLength, int32_t value) const
{
    char text[16];
    const int length = std::snprintf(text, sizeof text, "%d", static_cast<int>(ValueToInteger(value)));
    // -12 needs three characters, so with maxLength 2 the text is "*" and not a misleading "-1".
    // With maxLength 0 CopyCut leaves an empty text.
    CopyCut(out, maxLength < length ? "*" : text, maxLength);
}

int32_t CPluginControl_Discrete::ConvertToControlValue(int32_t integer) const
{
    return IntegerToControlValue(integer, m_min, m_max);
}

int32_t CPluginControl_Discrete::GetDiscreteValue() const
{
    return ControlValueToInteger(GetValue(), m_min, m_max);
}

int32_t CPluginControl_Discrete::ValueToInteger(int32_t value) const
{
    return ControlValueToInteger(value, m_min, m_max);
}

CPluginControl_OnOff::CPluginControl_OnOff(uint32_t id, const char* name, int32_t defaultValue, uint8_t flag,
                                           const char* onText, const char* offText)
    : CPluginControl_Discrete(id, name, 0, 1, defaultValue, flag)
{
    const bool given = onText != nullptr && offText != nullptr;
    CopyIntoField(m_onText, given ? onText : "On");
    CopyIntoField(m_offText, given ? offText : "Off");
}

int32_t CPluginControl_OnOff::GetValueFromString(const char* text) const
{
    const bool on = text != nullptr && strcasecmp(text, m_onText) == 0;
    return ConvertToControlValue(on ? 1 : 0);
}

bool CPluginControl_OnOff::IsKeyValid(int32_t key) const
{
    return key == 'n' || key == 'o' || key == 'O' || CPluginControl_Discrete::IsKeyValid(key);
}

void CPluginControl_OnOff::GetValueString(char* out, int32_t maxLength, int32_t value) const
{
    const bool on = ValueToInteger(value) != 0;
    if (maxLength <= 1)
        CopyCut(out, on ? "1" : "0", maxLength);
    else
        CopyCut(out, on ? m_onText : m_offText, maxLength);
}

CPluginControl_Continuous::CPluginControl_Continuous(double min, double max)
    : m_min(min)
    , m_max(max)
{
}

CPluginControl_Continuous::~CPluginControl_Continuous() = default;

int32_t CPluginControl_Continuous::ContinuousToControlValue(double value) const
{
    return RealToControlValue(value, m_min, m_max);
}

double CPluginControl_Continuous::ControlValueToContinuous(int32_t value) const
{
    return ControlValueToReal(value, m_min, m_max);
}

double CPluginControl_Continuous::GetContinuousValue() const
{
    return ControlValueToContinuous(GetValue());
}

CPluginControl& CPluginControlList::Get(int32_t index) const
{
    if (!IsValidIndex(index))
        throw CDAEError(kDAEErrBadControlIndex);
    // Numbers start at 1, the vector at 0. The reference stays valid while the list grows, because
    // each control is a heap object of its own.
    return *m_controls[static_cast<size_t>(index - 1)];
}

void CPluginControlList::Append(std::unique_ptr<CPluginControl> control)
{
    // Checked before the vector grows, so it holds no null and Get can dereference without a test.
    RequireNonNull(control.get());
    m_controls.push_back(std::move(control));
}
