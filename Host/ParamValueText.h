#pragma once

#include <string>

namespace Orvak::DataModel::Objects
{
class IConstParamInfo;
}

namespace Host
{
// The value as the parameter's own formatter prints it ("12% L", "Linear"); empty when it prints nothing.
[[nodiscard]] std::string ParamValueText(const Orvak::DataModel::Objects::IConstParamInfo& info, float value);
} // namespace Host
