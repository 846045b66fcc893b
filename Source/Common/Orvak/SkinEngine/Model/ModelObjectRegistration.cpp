#include "Orvak/SkinEngine/Model/ModelObjectRegistration.h"

#include "Orvak/Core/CCharString.h"
#include "Orvak/DataModel/ICollection.h"
#include "Orvak/DataModel/Objects/IAction.h"
#include "Orvak/DataModel/Objects/IConstCurveInfo.h"
#include "Orvak/DataModel/Objects/IConstSurfaceInfo.h"
#include "Orvak/SkinEngine/Model/ParamLimitWrappers.h"

#include <cfloat>
#include <memory>

namespace Orvak::SkinEngine
{
namespace
{
using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstParamInfo;
using DataModel::Objects::IParamInfo;

Core::CCharString Suffixed(const char* id, const char* suffix)
{
    Core::CCharString key(id != nullptr ? id : "");
    key.Append(suffix, true);
    return key;
}

bool AddInfoObject(ISkinDynamicObjectsDictionary& objects, const char* id, const char* suffix,
                   const IConstParamInfo& info)
{
    return objects.AddObject(Suffixed(id, suffix).GetString(), MakeModelEntry(info), 1);
}

// One limit of a parameter: which flag asks for it, its identifier and name suffixes, how it is read and
// written on the description.
struct SLimit
{
    int flag;
    const char* idSuffix;
    const char* nameSuffix;
    float (IConstParamInfo::*getter)() const;
    void (IParamInfo::*setter)(float);
};

const SLimit kLimits[] = {
    {4, ".default", " Default", &IConstParamInfo::GetDefault, &IParamInfo::SetDefault},
    {8, ".min", " Min", &IConstParamInfo::GetMin, &IParamInfo::SetMin},
    {16, ".max", " Max", &IConstParamInfo::GetMax, &IParamInfo::SetMax},
};

// The limit's own description: the parameter's, renamed.
CParamInfo DescribeLimit(const IConstParamInfo& source, const SLimit& limit)
{
    CParamInfo description(source);
    Core::CCharString name(source.GetName() != nullptr ? source.GetName() : "");
    name.Append(limit.nameSuffix, true);
    description.SetName(name.GetString());
    return description;
}

// Registers the wrapper under the limit's identifier; the model owns it when registered, else it dies.
template <class Wrapper>
bool RegisterLimit(ISkinModel& model, const char* id, const SLimit& limit, std::unique_ptr<Wrapper> wrapper,
                   CParamObject* writable)
{
    Runtime::CDynamicObject* entry = MakeModelEntry<CConstParamObject>(wrapper.get(), writable, nullptr);
    if (!model.GetObjects().AddObject(Suffixed(id, limit.idSuffix).GetString(), entry, 1))
        return false;
    // Listed for Clear like every wrapper, so that it lets go of the parameter's description before
    // either dies, whichever of the two the model destroys first.
    model.AddDisconnectable(static_cast<Core::IDisconnect*>(wrapper.get()), false);
    model.TakeOwnership(new CoreUtilities::TDestroyAdapter<Wrapper>(wrapper.release()));
    return true;
}
} // namespace

Runtime::CDynamicObject* MakeModelEntry(DataModel::Objects::IConstAction* action)
{
    auto* entry = new Runtime::CDynamicObject;
    AddEntryMember(*entry, action);
    return entry;
}

Runtime::CDynamicObject* MakeModelEntry(DataModel::IConstCollection* collection, DataModel::ICollection* writable)
{
    auto* entry = new Runtime::CDynamicObject;
    AddEntryMember(*entry, collection);
    if (writable != nullptr)
        AddEntryMember(*entry, writable);
    return entry;
}

Runtime::CDynamicObject* MakeModelEntry(const IConstParamInfo& info)
{
    auto* entry = new Runtime::CDynamicObject;
    // Readers only read a description through the entry.
    AddEntryMember(*entry, const_cast<IConstParamInfo*>(&info));
    return entry;
}

bool AddInfoObjects(CConstParamObject* param, const char* id, ISkinDynamicObjectsDictionary& objects)
{
    return AddInfoObject(objects, id, ".info", param->GetInfo());
}

bool AddInfoObjects(CConstCurveObject* curve, const char* id, ISkinDynamicObjectsDictionary& objects)
{
    const DataModel::Objects::IConstCurveInfo& info = curve->GetInfo();
    return AddInfoObject(objects, id, ".x_info", info.GetXInfo()) &&
           AddInfoObject(objects, id, ".y_info", info.GetYInfo());
}

bool AddInfoObjects(CConstSurfaceObject* surface, const char* id, ISkinDynamicObjectsDictionary& objects)
{
    const DataModel::Objects::IConstSurfaceInfo& info = surface->GetInfo();
    return AddInfoObject(objects, id, ".x_info", info.GetXInfo()) &&
           AddInfoObject(objects, id, ".y_info", info.GetYInfo()) &&
           AddInfoObject(objects, id, ".z_info", info.GetZInfo());
}

bool AddParamLimitObjects(ISkinModel& model, const char* id, DataModel::Objects::CCaptureParam* param, int flags)
{
    CParamInfo& info = param->GetInfo();
    bool result = true;
    for (const SLimit& limit : kLimits)
    {
        if ((flags & limit.flag) == 0)
            continue;
        auto wrapper = std::make_unique<CParamLimitWrapper>(&info, limit.getter, limit.setter, nullptr, nullptr,
                                                            &info.GetInfoChangedEventProvider(), nullptr, nullptr);
        CParamInfo description = DescribeLimit(info, limit);
        // Any finite value may be written into a limit.
        description.SetMin(-FLT_MAX);
        description.SetMax(FLT_MAX);
        if (limit.flag != 4)
            description.SetDefault((info.*limit.getter)());
        wrapper->GetOwnedInfo() = description;
        CParamLimitWrapper* writable = wrapper.get();
        result = RegisterLimit(model, id, limit, std::move(wrapper), writable) && result;
    }
    return result;
}

bool AddParamLimitObjects(ISkinModel& model, const char* id, CConstParamObject* param, int flags)
{
    IConstParamInfo& info = param->GetInfo();
    bool result = true;
    for (const SLimit& limit : kLimits)
    {
        if ((flags & limit.flag) == 0)
            continue;
        auto wrapper = std::make_unique<CConstParamLimitWrapper>(&info, limit.getter,
                                                                 &info.GetInfoChangedEventProvider(), nullptr, nullptr);
        CParamInfo description = DescribeLimit(info, limit);
        // A limit of a read-only parameter is a fixed value: its range is that value.
        if (limit.flag == 8)
        {
            description.SetMax(info.GetMin());
            description.SetDefault(info.GetMin());
        }
        else if (limit.flag == 16)
        {
            description.SetMin(info.GetMax());
            description.SetDefault(info.GetMax());
        }
        wrapper->GetOwnedInfo() = description;
        result = RegisterLimit(model, id, limit, std::move(wrapper), nullptr) && result;
    }
    return result;
}
} // namespace Orvak::SkinEngine
