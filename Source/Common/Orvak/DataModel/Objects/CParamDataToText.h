#pragma once

#include "Orvak/DataModel/Objects/CParamInfo.h"
#include "Orvak/DataModel/Objects/CParamValueToText.h"

namespace Orvak::DataModel::Objects
{
// A formatter whose template may also show the fields of a parameter description: "{unit}",
// "{min}", "{max}", "{default}", "{comment}", "{name}" and "{text_value}" (the value as the
// description's own formatter prints it), besides "{value}". Tokens are case-sensitive; a null
// text shows as nothing. Used by the parameter-to-string link and the parameter text viewers with
// the template "{text_value} {unit}" and the format "%.1f".
class CParamDataToText : public CParamValueToText
{
public:
    // Starts with the empty description.
    CParamDataToText(const char* format, bool valueSuffix, const char* content);
    CParamDataToText(const CParamDataToText&) = delete;
    CParamDataToText& operator=(const CParamDataToText&) = delete;
    ~CParamDataToText() override;

    // Copies the description (its formatter as an owned clone), then notifies the changed event.
    void SetParamInfo(const IConstParamInfo& info);

    // The template, format, SI prefix and rounding settings, with the empty description.
    [[nodiscard]] IParamValueToText* Clone() const override;

protected:
    bool AppendToken(const char* token, int length, float value, Core::CCharString& out) const override;

private:
    explicit CParamDataToText(const CParamValueToText& settings);
    void AppendDescriptionText(float value, Core::CCharString& out) const;

    CParamInfo m_info;
};
} // namespace Orvak::DataModel::Objects
