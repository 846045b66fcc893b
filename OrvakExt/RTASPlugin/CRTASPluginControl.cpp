/*
 * Answers the host's questions about one parameter, reading the description anew on each call.
 * Numbers go out as control values through ToControlValue, and GetValueString turns a control
 * value back into a real one before asking for its text. Names and value texts leave through
 * CopyToField, which keeps them within the host's buffer.
 */
#include "OrvakExt/RTASPlugin/CRTASPluginControl.h"

#include "Orvak/Core/CCharString.h"
#include "Orvak/DataModel/Objects/IParamInfo.h"
#include "PlugInLibrary/ControlValues.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace OrvakExt::RTASPlugin
{
namespace
{
using Orvak::DataModel::Objects::EParamType;

constexpr const char* kOutputPrefix = "OUT:";

// The host's rule for its text fields: a text shorter than the field is copied whole, a longer one
// is cut to length - 1 characters and a NUL. A field of no length stays as it was.
void CopyToField(char* out, const char* text, int32_t length)
{
    if (length <= 0)
        return;
    const size_t size = std::strlen(text);
    // With length 4, "abc" is copied whole, while "abcd" is cut to "abc"; the NUL fits in both
    // cases.
    const size_t count = size < static_cast<size_t>(length) ? size : static_cast<size_t>(length) - 1;
    std::memcpy(out, text, count);
    out[count] = '\0';
}
} // namespace

CRTASPluginControl::CRTASPluginControl(const Orvak::DataModel::Objects::IConstParamInfo* info, int32_t control,
                                       bool output)
    : m_info(info), m_control(control), m_output(output)
{
    // The description pointer is already set here, which GetDefaultValue needs.
    StoreValue(GetDefaultValue());
}

CRTASPluginControl::~CRTASPluginControl() = default;

int32_t CRTASPluginControl::ToControlValue(double value) const
{
    return RealToControlValue(value, m_info->GetMin(), m_info->GetMax());
}

int32_t CRTASPluginControl::GetDefaultValue() const
{
    return ToControlValue(m_info->GetDefault());
}

int32_t CRTASPluginControl::GetNumSteps() const
{
    switch (m_info->GetType())
    {
    case Orvak::DataModel::Objects::kParamTypeBoolean:
    case Orvak::DataModel::Objects::kParamTypeTrigger:
        return 2;
    case Orvak::DataModel::Objects::kParamTypeInteger:
    {
        // A range of -3 to 3 gives width 6 and 7 steps. A fraction is dropped, so 0 to 2.5 gives 3
        // steps, and a reversed range counts like the forward one.
        const float width = std::fabs(std::trunc(m_info->GetMax() - m_info->GetMin()));
        // A range too wide (or not a number) for a count of steps is shown as continuous.
        if (!(width < 2147483647.0f))
            return -1;
        // The largest float below the limit is 2147483520, so adding one cannot overflow.
        return static_cast<int32_t>(width) + 1;
    }
    default:
        return -1;
    }
}

int32_t CRTASPluginControl::GetValueFromString(const char* text) const
{
    // The default stands unless the text parses, so null and unreadable text give the same answer.
    double number = m_info->GetDefault();
    if (text != nullptr)
    {
        double parsed = 0.0;
        if (Orvak::Core::CCharString(text).ToDouble(parsed))
            number = parsed;
    }
    return ToControlValue(number);
}

void CRTASPluginControl::GetName(char* out, int32_t maxLength, uint32_t) const
{
    if (out == nullptr)
        return;
    const char* name = m_info->GetName() != nullptr ? m_info->GetName() : "";
    // The prefix uses up part of the field: an output named "Level" in a field of 8 becomes
    // "OUT:Lev".
    Orvak::Core::CCharString text(m_output ? kOutputPrefix : "");
    text.Append(name, false);
    CopyToField(out, text.GetString(), maxLength);
}

bool CRTASPluginControl::IsContinuous() const
{
    // These are the types GetNumSteps has cases for; a type added there belongs here too.
    switch (m_info->GetType())
    {
    case Orvak::DataModel::Objects::kParamTypeBoolean:
    case Orvak::DataModel::Objects::kParamTypeInteger:
    case Orvak::DataModel::Objects::kParamTypeTrigger:
        return false;
    default:
        return true;
    }
}

void CRTASPluginControl::GetValueString(char* out, int32_t maxLength, int32_t value) const
{
    if (out == nullptr)
        return;
    const auto x = static_cast<float>(ControlValueToReal(value, m_info->GetMin(), m_info->GetMax()));
    char* text = nullptr;
    m_info->GetValueToText().GetText(x, &text);
    // The text arrives as an array this method must free; the owner does so on both ways out.
    const std::unique_ptr<char[]> owned(text);
    if (text == nullptr)
    {
        if (maxLength >= 0)
            out[0] = '\0';
        return;
    }
    CopyToField(out, text, maxLength);
}
} // namespace OrvakExt::RTASPlugin
