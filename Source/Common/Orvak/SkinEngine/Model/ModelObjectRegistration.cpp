#include "Orvak/SkinEngine/Model/ModelObjectRegistration.h"

#include "Orvak/Core/CCharString.h"
#include "Orvak/DataModel/ICollection.h"
#include "Orvak/DataModel/Objects/IAction.h"
#include "Orvak/DataModel/Objects/IConstCurveInfo.h"
#include "Orvak/DataModel/Objects/IConstSurfaceInfo.h"
#include "Orvak/SkinEngine/Model/CJoinedText.h"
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

// The identifier of a sub-object: the object's, then the suffix.
using CSuffixed = CJoinedText;

bool AddInfoObject(ISkinDynamicObjectsDictionary& objects, const char* id, const char* suffix,
                   const IConstParamInfo& info)
{
    return objects.AddObject(CSuffixed(id, suffix).Get(), MakeModelEntry(info), 1);
}

// The range and default of a limit's own description; `info` is the parameter's description.
struct SLimitRange
{
    float min;
    float max;
    float defaultValue;
};
using LimitRange = SLimitRange (*)(const IConstParamInfo& info, const SParamLimitKind& kind);

// Offers the limits the flags ask for; the model owns those registered, the others go at once.
bool RegisterLimits(ISkinModel& model, const char* id, std::unique_ptr<CParamLimits> limits, int flags,
                    LimitRange range)
{
    bool result = true;
    for (int index = 0; index < CParamLimits::kLimits; ++index)
    {
        const SParamLimitKind& kind = kParamLimitKinds[index];
        if ((flags & kind.flag) == 0)
            continue;
        const SLimitRange r = range(limits->GetSource(), kind);
        if (!model.GetObjects().AddObject(CSuffixed(id, kind.idSuffix).Get(),
                                          limits->Offer(index, r.min, r.max, r.defaultValue), 1))
        {
            limits->Withdraw(index);
            result = false;
        }
    }
    if (!limits->IsEmpty())
    {
        // Listed for Clear like every wrapper, so that the limits let go of the parameter's description
        // before either dies, whichever of the two the model destroys first.
        model.AddDisconnectable(static_cast<Core::IDisconnect*>(limits.get()), false);
        model.TakeOwnership(limits.release());
    }
    return result;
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
    if ((flags & (4 | 8 | 16)) == 0)
        return true;
    CParamInfo& info = param->GetInfo();
    // Any finite value may be written into a limit; each starts at the value it stands for.
    return RegisterLimits(model, id, std::make_unique<CParamLimits>(info, &info), flags,
                          [](const IConstParamInfo& source, const SParamLimitKind& kind) {
                              return SLimitRange{-FLT_MAX, FLT_MAX, (source.*kind.getter)()};
                          });
}

bool AddParamLimitObjects(ISkinModel& model, const char* id, CConstParamObject* param, int flags)
{
    if ((flags & (4 | 8 | 16)) == 0)
        return true;
    // A limit of a read-only parameter is a fixed value: its range is that value.
    return RegisterLimits(model, id, std::make_unique<CParamLimits>(param->GetInfo(), nullptr), flags,
                          [](const IConstParamInfo& source, const SParamLimitKind& kind) {
                              if (kind.flag == 8)
                                  return SLimitRange{source.GetMin(), source.GetMin(), source.GetMin()};
                              if (kind.flag == 16)
                                  return SLimitRange{source.GetMax(), source.GetMax(), source.GetMax()};
                              return SLimitRange{source.GetMin(), source.GetMax(), source.GetDefault()};
                          });
}
} // namespace Orvak::SkinEngine
