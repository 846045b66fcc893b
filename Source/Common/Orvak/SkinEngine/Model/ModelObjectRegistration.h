#pragma once

// How the add operations of the skin model turn an object into entries of its objects dictionary:
// the object's own entry, its description sub-objects and a parameter's limit sub-objects. Included only
// by the model's own sources.

#include "Orvak/Core/IRefreshTime.h"
#include "Orvak/Core/TOwnership.h"
#include "Orvak/CoreUtilities/TDestroyAdapter.h"
#include "Orvak/DataModel/Objects/CCaptureParam.h"
#include "Orvak/SkinEngine/Model/CModelEntry.h"
#include "Orvak/SkinEngine/Model/ISkinDynamicObjectsDictionary.h"
#include "Orvak/SkinEngine/Model/ISkinModel.h"

#include <type_traits>

namespace Orvak::SkinEngine
{
template <class CI>
struct TWritableOf;
template <>
struct TWritableOf<CConstParamObject>
{
    using Type = CParamObject;
};
template <>
struct TWritableOf<CConstCurveObject>
{
    using Type = CCurveObject;
};
template <>
struct TWritableOf<CConstSurfaceObject>
{
    using Type = CSurfaceObject;
};
template <>
struct TWritableOf<CConstStringObject>
{
    using Type = CStringObject;
};

// Files the interface in the entry under its member name; the entry never deletes the object.
template <class T>
void AddEntryMember(CModelEntry& entry, T* object)
{
    entry.AddMember(TModelInterface<T>::kMember, object);
}

// The entry of a value object: its value-changed event and read-only side, plus the writable side and
// the refresh time when given.
template <class CI>
CModelEntry* MakeModelEntry(CI* object, typename TWritableOf<CI>::Type* writable, Core::IRefreshTime* refreshTime)
{
    auto* entry = new CModelEntry;
    AddEntryMember<Core::IValueChangedEventProvider>(*entry, object);
    AddEntryMember<CI>(*entry, object);
    if (writable != nullptr)
        AddEntryMember(*entry, writable);
    if (refreshTime != nullptr)
        AddEntryMember(*entry, refreshTime);
    return entry;
}
CModelEntry* MakeModelEntry(DataModel::Objects::IConstAction* action);
// The writable side may be null.
CModelEntry* MakeModelEntry(DataModel::IConstCollection* collection, DataModel::ICollection* writable);
// A description sub-object.
CModelEntry* MakeModelEntry(const DataModel::Objects::IConstParamInfo& info);

// ".info" of a parameter, ".x_info" and ".y_info" of a curve, and ".z_info" too of a surface; strings
// have none. The first refusal stops and answers false.
bool AddInfoObjects(CConstParamObject* param, const char* id, ISkinDynamicObjectsDictionary& objects);
bool AddInfoObjects(CConstCurveObject* curve, const char* id, ISkinDynamicObjectsDictionary& objects);
bool AddInfoObjects(CConstSurfaceObject* surface, const char* id, ISkinDynamicObjectsDictionary& objects);
inline bool AddInfoObjects(CConstStringObject* /*text*/, const char* /*id*/, ISkinDynamicObjectsDictionary& /*objects*/)
{
    return true;
}

// ".default", ".min" and ".max" as the flags ask (4, 8, 16); the model owns the ones registered. The
// parameter's own description is writable through them; any other parameter's limits are read-only.
bool AddParamLimitObjects(ISkinModel& model, const char* id, DataModel::Objects::CCaptureParam* param, int flags);
bool AddParamLimitObjects(ISkinModel& model, const char* id, CConstParamObject* param, int flags);

// Registers a value object of read-only interface CI, passed as Object: its entry (flags 1), its
// descriptions (2) and a parameter's limits (4, 8, 16). An owned object becomes the model's, or is
// deleted at once with flags 0.
template <class CI, class Object>
bool AddModelObject(ISkinModel& model, const char* id, Object* object, bool owned, int flags)
{
    using WI = typename TWritableOf<CI>::Type;
    CI* readOnly = object;
    WI* writable = nullptr;
    if constexpr (std::is_convertible_v<Object*, WI*>)
        writable = object;
    Core::IRefreshTime* refreshTime = nullptr;
    if constexpr (std::is_convertible_v<Object*, Core::IRefreshTime*>)
        refreshTime = object;

    ISkinDynamicObjectsDictionary& objects = model.GetObjects();
    bool result = true;
    if ((flags & 1) != 0)
        result = objects.AddObject(id, MakeModelEntry<CI>(readOnly, writable, refreshTime), 1);
    const bool registered = result;
    if (registered && (flags & 2) != 0)
        result = AddInfoObjects(readOnly, id, objects);
    if (owned)
    {
        if (flags != 0)
            model.TakeOwnership(new CoreUtilities::TDestroyAdapter<Object>(object));
        else
            delete object;
    }
    if constexpr (std::is_same_v<CI, CConstParamObject>)
    {
        if (result && flags != 0)
        {
            if constexpr (std::is_same_v<Object, DataModel::Objects::CCaptureParam>)
                result = AddParamLimitObjects(model, id, object, flags);
            else
                result = AddParamLimitObjects(model, id, readOnly, flags);
        }
    }
    return result;
}
} // namespace Orvak::SkinEngine
