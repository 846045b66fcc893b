/*
 * Adds tokens that read a stored parameter description to the template walk of the base class,
 * whose GetText calls AppendToken for each closed token. Numbers go through the inherited
 * AppendNumber and so share one format, rounding and prefix setting. Texts are appended from the
 * description as they are.
 */
#include "Orvak/DataModel/Objects/CParamDataToText.h"

#include <memory>

namespace Orvak::DataModel::Objects
{
CParamDataToText::CParamDataToText(const char* format, bool valueSuffix, const char* content)
    : CParamValueToText(format, valueSuffix, content)
{
}

CParamDataToText::CParamDataToText(const CParamValueToText& settings) : CParamValueToText(settings)
{
}

CParamDataToText::~CParamDataToText() = default;

void CParamDataToText::SetParamInfo(const IConstParamInfo& info)
{
    // Stored before the notification, so a listener that formats a text at once reads the new
    // description.
    m_info.SetInfo(info);
    NotifyChanged();
}

IParamValueToText* CParamDataToText::Clone() const
{
    // The cast selects the private settings constructor, since copying this class is deleted.
    return new CParamDataToText(static_cast<const CParamValueToText&>(*this));
}

bool CParamDataToText::AppendToken(const char* token, int length, float value, Core::CCharString& out) const
{
    if (IsToken(token, length, "{value}"))
        AppendNumber(value, out);
    else if (IsToken(token, length, "{unit}"))
        out.Append(m_info.GetUnit(), false);
    else if (IsToken(token, length, "{min}"))
        AppendNumber(m_info.GetMin(), out);
    else if (IsToken(token, length, "{max}"))
        AppendNumber(m_info.GetMax(), out);
    else if (IsToken(token, length, "{default}"))
        AppendNumber(m_info.GetDefault(), out);
    else if (IsToken(token, length, "{comment}"))
        out.Append(m_info.GetComment(), false);
    else if (IsToken(token, length, "{name}"))
        out.Append(m_info.GetName(), false);
    else if (IsToken(token, length, "{text_value}"))
        AppendDescriptionText(value, out);
    else
        return false;
    return true;
}

void CParamDataToText::AppendDescriptionText(float value, Core::CCharString& out) const
{
    char* text = nullptr;
    m_info.GetValueToText().GetText(value, &text);
    // GetText hands its array over to the caller, so it is released here after its characters are
    // appended.
    const std::unique_ptr<char[]> owned(text);
    out.Append(text, false);
}
} // namespace Orvak::DataModel::Objects
