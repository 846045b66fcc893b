/*
 * Loads a model file into a model, and lets one model offer the exposed objects of another. The
 * plain import registers the source's own entries in the destination, while the MT import
 * registers a new proxy for each object, built on the thread invokers of both models. Both walk
 * the source's exposed dictionary through one helper, which prefixes each identifier with the
 * source's name, and both skip what the optional exposure does not ask for. Removal works by
 * identifier alone, on a copied list.
 */
#include "Orvak/SkinEngine/Model/ModelLoading.h"

#include "Orvak/Containers/IConstValueIterator.h"
#include "Orvak/CoreUtilities/CMemMessageLog.h"
#include "Orvak/DataModel/TCaptureValueMTProxy.h"
#include "Orvak/DataModel/TConstCaptureValueMTProxy.h"
#include "Orvak/DataModel/TConstObjectMTProxy.h"
#include "Orvak/DataModel/TObjectMTProxy.h"
#include "Orvak/Runtime/IDynamicObject.h"
#include "Orvak/Runtime/MemberNames.h"
#include "Orvak/SkinEngine/Model/CSkinModelFactory.h"
#include "Orvak/SkinEngine/Model/ISkinDynamicObjectsDictionary.h"
#include "Orvak/SkinEngine/Model/ISkinModel.h"
#include "Orvak/SkinEngine/Model/ISkinModelExposure.h"
#include "Orvak/SkinEngine/Parser/CSkinParser.h"

#include <cstring>
#include <memory>
#include <string>

namespace Orvak::SkinEngine
{
namespace
{
// A source named "amp" gives "amp.gain" for "gain"; a source without a name gives plain "gain",
// with no leading dot.
Core::CCharString ImportKey(const ISkinModel& source, const char* id)
{
    Core::CCharString key(source.GetName());
    if (key.GetLength() > 0)
        key.Append(".", true);
    key.Append(id, true);
    return key;
}

// Walks the source's exposed entries with their import keys.
template <class Visit>
void ForEachExposed(ISkinModel& source, Visit&& visit)
{
    // Entries and identifiers come from two separate iterators moved in step, so the pairing
    // relies on both running in the same order. The key is a temporary that ends with the call: a
    // visitor must not keep its characters.
    ISkinDynamicObjectsDictionary& exposed = source.GetExposedObjects();
    std::unique_ptr<Containers::IIterator<Runtime::IDynamicObject>> entries(exposed.GetIterator());
    std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(exposed.GetIdsIterator());
    for (entries->MoveToFirst(), ids->MoveToFirst(); !entries->IsAtEnd() && !ids->IsAtEnd();
         entries->MoveToNext(), ids->MoveToNext())
        visit(ImportKey(source, ids->GetValue()), entries->GetItem());
}

// The cast is not checked at run time, so T has to be the very interface filed under that member
// name. Null stays null, which lets the import below use the result as its test.
template <class T>
T* MemberOf(Runtime::IDynamicObject& entry, const char* name)
{
    return static_cast<T*>(entry.GetMember(name));
}

// The flags of one import: the exposure's answer, or 7 without an exposure. Strings are wanted or not.
template <class Query>
int FlagsOf(const ISkinModelExposure* exposure, Query&& query)
{
    // 7 is 1 + 2 + 4: the object, its descriptions and a parameter's ".default". The ".min" (8)
    // and ".max" (16) are therefore imported only when an exposure asks for them.
    return exposure != nullptr ? query(*exposure) : 7;
}
} // namespace

bool LoadModelFile(const char* path, ISkinModel& model, CoreUtilities::CMemMessageLog* log)
{
    CSkinParser parser(log);
    bool result = false;
    {
        // The inner block ends the factory before the parser it points to, and before the result
        // is returned.
        CSkinModelFactory factory(log, &parser, &model, nullptr, nullptr);
        result = factory.Parse(path, true);
    }
    return result;
}

bool ImportModelObjects(ISkinModel& destination, ISkinModel& source, const ISkinModelExposure* exposure)
{
    bool result = true;
    ISkinDynamicObjectsDictionary& objects = destination.GetObjects();
    ForEachExposed(source, [&](const Core::CCharString& key, Runtime::IDynamicObject& entry) {
        // One query for every kind: the key itself or one of its axis descriptions.
        if (exposure != nullptr && exposure->GetCurveInfoMask(key.GetString()) == 0)
            return;
        // The call stands left of the && so that it runs for each wanted entry. With result first,
        // one failure would keep all later entries from being registered. An entry skipped by the
        // exposure does not count as a failure.
        result = objects.AddObject(key.GetString(), &entry, 0) && result;
    });
    return result;
}

bool ImportModelObjectsMT(ISkinModel& destination, ISkinModel& source, const ISkinModelExposure* exposure)
{
    System::IThreadInvoker* destinationThread = destination.GetThreadInvoker();
    System::IThreadInvoker* sourceThread = source.GetThreadInvoker();
    bool result = true;
    // Each entry is imported once, under the first interface it offers. The writable one has to be
    // tested before its read-only partner: a writable object offers both, and the other order
    // would import it as read-only. An entry with none of these eight members, such as an action,
    // is passed over and leaves the result as it is.
    ForEachExposed(source, [&](const Core::CCharString& key, Runtime::IDynamicObject& entry) {
        const char* id = key.GetString();
        const auto surfaceMask = [id](const ISkinModelExposure& e) { return e.GetSurfaceInfoMask(id); };
        const auto curveMask = [id](const ISkinModelExposure& e) { return e.GetCurveInfoMask(id); };
        const auto paramMask = [id](const ISkinModelExposure& e) { return e.GetMask(id); };
        const auto stringMask = [id](const ISkinModelExposure& e) { return e.IsRequired(id) ? 7 : 0; };
        int flags = 0;
        if (auto* surface = MemberOf<CSurfaceObject>(entry, Runtime::MemberNames::kSurface))
        {
            // Flags of 0 mean that nothing is wanted, so no proxy is made. Otherwise the proxy is
            // handed over as owned: the destination keeps it until Reset even when registering it
            // fails, so nothing is deleted here.
            if ((flags = FlagsOf(exposure, surfaceMask)) != 0)
                result = destination.AddSurface(id, new DataModel::CWritableSurfaceMTProxy(surface, destinationThread, sourceThread),
                                                flags, true) && result;
        }
        else if (auto* constSurface = MemberOf<CConstSurfaceObject>(entry, Runtime::MemberNames::kConstSurface))
        {
            if ((flags = FlagsOf(exposure, surfaceMask)) != 0)
                result = destination.AddSurface(id, new DataModel::CSurfaceMTProxy(constSurface, destinationThread, sourceThread),
                                                flags, true) && result;
        }
        else if (auto* curve = MemberOf<CCurveObject>(entry, Runtime::MemberNames::kCurve))
        {
            if ((flags = FlagsOf(exposure, curveMask)) != 0)
                result = destination.AddCurve(id, new DataModel::CWritableCurveMTProxy(curve, destinationThread, sourceThread),
                                              flags, true) && result;
        }
        else if (auto* constCurve = MemberOf<CConstCurveObject>(entry, Runtime::MemberNames::kConstCurve))
        {
            if ((flags = FlagsOf(exposure, curveMask)) != 0)
                result = destination.AddCurve(id, new DataModel::CCurveMTProxy(constCurve, destinationThread, sourceThread),
                                              flags, true) && result;
        }
        else if (auto* param = MemberOf<CParamObject>(entry, Runtime::MemberNames::kParameter))
        {
            // A parameter's mask can hold all five bits: 5, for example, registers the parameter
            // and its ".default" but no descriptions or limits.
            if ((flags = FlagsOf(exposure, paramMask)) != 0)
                result = destination.AddParam(id, new DataModel::CWritableParamMTProxy(param, destinationThread, sourceThread),
                                              flags, true) && result;
        }
        else if (auto* constParam = MemberOf<CConstParamObject>(entry, Runtime::MemberNames::kConstParameter))
        {
            if ((flags = FlagsOf(exposure, paramMask)) != 0)
                result = destination.AddParam(id, new DataModel::CParamMTProxy(constParam, destinationThread, sourceThread),
                                              flags, true) && result;
        }
        else if (auto* text = MemberOf<CStringObject>(entry, Runtime::MemberNames::kString))
        {
            // For strings the query answers only yes or no, so the add call gets a fixed 7 and the
            // flags variable stays unused.
            if (FlagsOf(exposure, stringMask) != 0)
                result = destination.AddString(id, new DataModel::CWritableStringMTProxy(text, destinationThread, sourceThread),
                                               7, true) && result;
        }
        else if (auto* constText = MemberOf<CConstStringObject>(entry, Runtime::MemberNames::kConstString))
        {
            if (FlagsOf(exposure, stringMask) != 0)
                result = destination.AddString(id, new DataModel::CStringMTProxy(constText, destinationThread, sourceThread),
                                               7, true) && result;
        }
    });
    // False when at least one wanted object was not fully registered; the others are in the
    // destination all the same.
    return result;
}

// Identifiers are used as the other model spells them, with no name prefix added, and the objects
// behind them are not compared.
void RemoveModelObjects(ISkinModel& model, const ISkinModel& other)
{
    // The identifiers are copied first, one after another in one text: the two models may share entries,
    // and every item of a collection that goes calls this.
    std::string ids;
    // Only a starting size; the text grows when the identifiers need more.
    ids.reserve(256);
    std::unique_ptr<Containers::IConstValueIterator<const char*>> walk(other.GetObjects().GetIdsIterator());
    for (walk->MoveToFirst(); !walk->IsAtEnd(); walk->MoveToNext())
        ids.append(walk->GetValue()).push_back('\0');
    // Each step skips one identifier and its closing zero. "gain" and "mix" fill 9 characters, so
    // the loop visits 0 and 5 and stops at 9. The text does not change here, so the pointers
    // passed on stay valid during each removal.
    for (size_t at = 0; at < ids.size(); at += std::strlen(ids.c_str() + at) + 1)
        model.RemoveObject(ids.c_str() + at);
}
} // namespace Orvak::SkinEngine
