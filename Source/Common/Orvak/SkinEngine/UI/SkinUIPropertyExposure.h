#pragma once

#include "Orvak/Core/CCharString.h"
#include "Orvak/SkinEngine/Model/ISkinModel.h"
#include "Orvak/SkinEngine/Model/ISkinModelExposure.h"
#include "Orvak/SkinEngine/Model/ModelPropertyWrappers.h"

// The publication of a property of what an element built (a cell, its placement options, a widget) as a
// writable parameter of the skin's model, named by the element's id and a suffix, made only when the skin
// asks for that name. One wrapper class serves every target and value type; the instances that exist are
// made in SkinUIPropertyExposure.cpp.
namespace Orvak::SkinEngine
{
// How one exposed parameter describes itself.
struct SExposedParam
{
    const char* suffix; // appended to the id as it stands
    const char* label;  // the description's name; null: the full name of the object
    int type;           // 0 boolean, 1 integer or enumeration, 2 continuous
    float min;
    float max;
    const char* enumTexts; // ";"-separated texts from 0, or null
    const char* format;    // a number format without unit prefix, or null for the continuous "%.2f"
};

// The object's name (id + suffix) and the mask the skin's exposure set answers for it: 0 when nobody asks.
int GetExposureMask(const ISkinModelExposure& exposure, const char* id, const char* suffix, Core::CCharString& name);
DataModel::Objects::CParamInfo DescribeExposedParam(const SExposedParam& record, const char* name, float value);

// Adds the parameter over the target when its name is asked for; true when not asked for or accepted by
// the model, which owns the wrapper in every case. Without the target's change event the parameter
// announces its own writes only.
template <class Object, class V>
bool ExposeWritableParam(ISkinModel& model, const ISkinModelExposure& exposure, const char* id,
                         const SExposedParam& record, Object& target,
                         typename TModelPropertyWrapper<Object, V>::Getter getter,
                         typename TModelPropertyWrapper<Object, V>::Setter setter,
                         Core::IEventProvider* changed = nullptr)
{
    Core::CCharString name;
    const int mask = GetExposureMask(exposure, id, record.suffix, name);
    if (mask == 0)
        return true;
    auto* wrapper =
        new TModelPropertyWrapper<Object, V>(&target, getter, setter, nullptr, nullptr, changed, nullptr, nullptr);
    wrapper->GetOwnedInfo().SetInfo(
        DescribeExposedParam(record, name.GetString(), static_cast<float>((target.*getter)())));
    return model.AddParam(name.GetString(), wrapper, mask, true);
}
} // namespace Orvak::SkinEngine
