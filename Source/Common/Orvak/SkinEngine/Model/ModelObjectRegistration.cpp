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

// The limit's own description starts as a copy of the parameter's: renamed here.
void RenameLimit(CParamInfo& description, const SLimit& limit)
{
    const char* name = description.GetName();
    Core::CCharString renamed(name != nullptr ? name : "");
    renamed.Append(limit.nameSuffix, true);
    description.SetName(renamed.GetString());
}

// Registers the limit under its identifier; the model owns it when registered, else it dies.
bool RegisterLimit(ISkinModel& model, const char* id, const SLimit& limit, std::unique_ptr<CConstParamLimit> object,
                   CParamObject* writable)
{
    CModelEntry* entry = MakeModelEntry<CConstParamObject>(object.get(), writable, nullptr);
    if (!model.GetObjects().AddObject(Suffixed(id, limit.idSuffix).GetString(), entry, 1))
        return false;
    // Listed for Clear like every wrapper, so that it lets go of the parameter's description before
    // either dies, whichever of the two the model destroys first.
    model.AddDisconnectable(static_cast<Core::IDisconnect*>(object.get()), false);
    model.TakeOwnership(object.release());
    return true;
}
} // namespace

CModelEntry* MakeModelEntry(DataModel::Objects::IConstAction* action)
{
    auto* entry = new CModelEntry;
    AddEntryMember(*entry, action);
    return entry;
}

CModelEntry* MakeModelEntry(DataModel::IConstCollection* collection, DataModel::ICollection* writable)
{
    auto* entry = new CModelEntry;
    AddEntryMember(*entry, collection);
    if (writable != nullptr)
        AddEntryMember(*entry, writable);
    return entry;
}

CModelEntry* MakeModelEntry(const IConstParamInfo& info)
{
    auto* entry = new CModelEntry;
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
        auto object = std::make_unique<CParamLimit>(info, limit.getter, limit.setter);
        CParamInfo& description = object->GetOwnedInfo();
        RenameLimit(description, limit);
        // Any finite value may be written into a limit.
        description.SetMin(-FLT_MAX);
        description.SetMax(FLT_MAX);
        if (limit.flag != 4)
            description.SetDefault((info.*limit.getter)());
        CParamLimit* writable = object.get();
        result = RegisterLimit(model, id, limit, std::move(object), writable) && result;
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
        auto object = std::make_unique<CConstParamLimit>(info, limit.getter);
        CParamInfo& description = object->GetOwnedInfo();
        RenameLimit(description, limit);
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
        result = RegisterLimit(model, id, limit, std::move(object), nullptr) && result;
    }
    return result;
}
} // namespace Orvak::SkinEngine
