#pragma once

#include "Orvak/Core/CCharString.h"
#include "Orvak/SkinEngine/UI/SkinUIPropertyExposure.h"

#include <algorithm>
#include <cstring>

// Readings shared by the skin UI's elements: opacities, and exposed properties whose wrappers the
// caller builds.
namespace Orvak::SkinEngine
{
// A fraction, or a percentage when a "%" stands anywhere in the text; a text that starts with no number
// counts as 1 (100 %). Kept within [0, 1], NaN giving 0 as the widgets take it.
inline float ReadOpacity(const char* text)
{
    const bool percent = std::strchr(text, '%') != nullptr;
    double value = 0.0;
    if (Core::CCharString::ParseDouble(text, value) <= 0)
        value = percent ? 100.0 : 1.0;
    if (percent)
        value *= 0.01;
    return value > 0.0 ? static_cast<float>(std::min(value, 1.0)) : 0.0f;
}

// Adds the wrapper that make() builds (owned by the model from then on) under the id and the record's
// suffix, described with the default, when the skin asks for that name; true when nobody asks or the
// model accepted it.
template <class Make>
bool ExposeProperty(ISkinModel& model, const ISkinModelExposure& exposure, const char* id,
                    const SExposedParam& record, float defaultValue, Make make)
{
    Core::CCharString name;
    const int mask = GetExposureMask(exposure, id, record.suffix, name);
    if (mask == 0)
        return true;
    auto* wrapper = make();
    wrapper->GetOwnedInfo().SetInfo(DescribeExposedParam(record, name.GetString(), defaultValue));
    return model.AddParam(name.GetString(), wrapper, mask, true);
}
} // namespace Orvak::SkinEngine
