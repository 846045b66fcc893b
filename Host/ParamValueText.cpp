/*
 * Turns parameter values into text through their own formatter, and strips a typed unit.
 */
#include "Host/ParamValueText.h"

#include "Host/HostText.h"
#include "Orvak/DataModel/Objects/IParamInfo.h"

namespace Host
{
std::string ParamValueText(const Orvak::DataModel::Objects::IConstParamInfo& info, float value)
{
    char* text = nullptr;
    info.GetValueToText().GetText(value, &text);
    std::string result = text != nullptr ? text : "";
    // The formatter's array is the caller's to free, once copied; deleting null does nothing.
    delete[] text;
    return result;
}

std::string_view WithoutUnit(std::string_view text, std::string_view unit)
{
    const std::string_view trimmed = TrimBlanks(text);
    // "100 %" with unit "%" gives "100"; a lone "%" stays, as nothing would remain.
    if (unit.empty() || trimmed.size() <= unit.size() ||
        LowerAscii(trimmed.substr(trimmed.size() - unit.size())) != LowerAscii(unit))
        return text;
    return TrimBlanks(trimmed.substr(0, trimmed.size() - unit.size()));
}
} // namespace Host
