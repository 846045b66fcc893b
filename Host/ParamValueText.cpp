#include "Host/ParamValueText.h"

#include "Orvak/DataModel/Objects/IParamInfo.h"

namespace Host
{
std::string ParamValueText(const Orvak::DataModel::Objects::IConstParamInfo& info, float value)
{
    char* text = nullptr;
    info.GetValueToText().GetText(value, &text);
    std::string result = text != nullptr ? text : "";
    delete[] text;
    return result;
}
} // namespace Host
