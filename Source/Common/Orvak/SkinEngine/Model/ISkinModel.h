#pragma once

#include "Orvak/Core/IEnable.h"
#include "Orvak/DataModel/TICaptureObjectProxy.h"
#include "Orvak/DataModel/TICaptureObjectTimerProxy.h"
#include "Orvak/DataModel/TICaptureObjectWrapper.h"
#include "Orvak/Serialization/ISerializable.h"
#include "Orvak/SkinEngine/Model/ModelInterfaces.h"

namespace Orvak::Core
{
class CEventProvider;
class IDestroy;
class IDisconnect;
} // namespace Orvak::Core

namespace Orvak::System
{
class ITimerProvider;
class IThreadInvoker;
} // namespace Orvak::System

namespace Orvak::DataModel
{
class IDisconnectAndPause;
}

namespace Orvak::DataModel::Objects
{
class CCaptureParam;
class IAction;
} // namespace Orvak::DataModel::Objects

namespace Orvak::SkinEngine
{
class CSkinCollection;
class ISkinDynamicObjectsDictionary;
class ISkinModelExposure;

// The registry through which the plug-in, model files and skins share model objects by identifier.
//
// The add operations take the identifier, the object, the flags (the masks of ISkinModelExposure: 1
// registers the object, 2 its description sub-objects, 4, 8 and 16 a parameter's ".default", ".min" and
// ".max") and `owned`. An owned object is the model's from then on: kept until Reset, even when its
// registration failed, and deleted at once when the flags are 0. The result tells whether everything
// asked for was registered; a taken identifier is logged by the objects dictionary. The interface an
// object is passed through decides what it is registered as: the writable interfaces register both
// sides, wrappers are disconnected by Clear, proxies are brought up to date before a state is applied,
// timer proxies also offer their refresh time.
class ISkinModel : public virtual Serialization::ISerializable, public virtual Core::IEnable
{
public:
    template <class CI>
    using TConstProxy = DataModel::TIConstCaptureObjectProxy<CI>;
    template <class CI, class I>
    using TProxy = DataModel::TICaptureObjectProxy<CI, I>;
    template <class CI>
    using TConstTimerProxy = DataModel::TIConstCaptureObjectTimerProxy<CI>;
    template <class CI, class I>
    using TTimerProxy = DataModel::TICaptureObjectTimerProxy<CI, I>;
    template <class V, class Info>
    using TConstWrapper = DataModel::TIConstCaptureObjectWrapper<V, Info>;
    template <class V, class Info>
    using TWrapper = DataModel::TICaptureObjectWrapper<V, Info>;
    using ParamInfo = DataModel::Objects::IConstParamInfo;
    using CurveInfo = DataModel::Objects::IConstCurveInfo;
    using SurfaceInfo = DataModel::Objects::IConstSurfaceInfo;
    using StringInfo = DataModel::Objects::IConstStringInfo;

    ~ISkinModel() override = default;

    [[nodiscard]] virtual const char* GetName() const = 0;
    virtual void SetName(const char* name) = 0;

    // Stand-ins for objects that an identifier did not resolve to: "?", described as not found.
    virtual CParamObject* GetNotFoundParam() = 0;
    virtual CCurveObject* GetNotFoundCurve() = 0;
    virtual CStringObject* GetNotFoundString() = 0;
    virtual CSurfaceObject* GetNotFoundSurface() = 0;
    virtual DataModel::Objects::IAction* GetNotFoundAction() = 0;

    // What objects made for this model tick and post work on; not owned.
    virtual System::ITimerProvider* GetTimerProvider() = 0;
    virtual System::IThreadInvoker* GetThreadInvoker() = 0;

    // Its ".default", ".min" and ".max" set the parameter's own limits; every other parameter's are
    // read-only.
    virtual bool AddParam(const char* id, DataModel::Objects::CCaptureParam* param, int flags, bool owned) = 0;
    virtual bool AddParam(const char* id, TWrapper<float, ParamInfo>* param, int flags, bool owned) = 0;
    virtual bool AddParam(const char* id, TProxy<CConstParamObject, CParamObject>* param, int flags, bool owned) = 0;
    virtual bool AddParam(const char* id, TTimerProxy<CConstParamObject, CParamObject>* param, int flags,
                          bool owned) = 0;
    virtual bool AddParam(const char* id, CConstParamObject* param, int flags, bool owned) = 0;
    virtual bool AddParam(const char* id, TConstWrapper<float, ParamInfo>* param, int flags, bool owned) = 0;
    virtual bool AddParam(const char* id, TConstProxy<CConstParamObject>* param, int flags, bool owned) = 0;
    virtual bool AddParam(const char* id, TConstTimerProxy<CConstParamObject>* param, int flags, bool owned) = 0;

    virtual bool AddCurve(const char* id, CCurveObject* curve, int flags, bool owned) = 0;
    virtual bool AddCurve(const char* id, TProxy<CConstCurveObject, CCurveObject>* curve, int flags, bool owned) = 0;
    virtual bool AddCurve(const char* id, CConstCurveObject* curve, int flags, bool owned) = 0;
    virtual bool AddCurve(const char* id, TConstWrapper<const Math::IFunction&, CurveInfo>* curve, int flags,
                          bool owned) = 0;
    virtual bool AddCurve(const char* id, TConstProxy<CConstCurveObject>* curve, int flags, bool owned) = 0;
    virtual bool AddCurve(const char* id, TConstTimerProxy<CConstCurveObject>* curve, int flags, bool owned) = 0;

    virtual bool AddString(const char* id, CStringObject* text, int flags, bool owned) = 0;
    virtual bool AddString(const char* id, TWrapper<const char*, StringInfo>* text, int flags, bool owned) = 0;
    virtual bool AddString(const char* id, TProxy<CConstStringObject, CStringObject>* text, int flags,
                           bool owned) = 0;
    virtual bool AddString(const char* id, CConstStringObject* text, int flags, bool owned) = 0;
    virtual bool AddString(const char* id, TConstWrapper<const char*, StringInfo>* text, int flags, bool owned) = 0;
    virtual bool AddString(const char* id, TConstProxy<CConstStringObject>* text, int flags, bool owned) = 0;
    virtual bool AddString(const char* id, TConstTimerProxy<CConstStringObject>* text, int flags, bool owned) = 0;

    virtual bool AddSurface(const char* id, TProxy<CConstSurfaceObject, CSurfaceObject>* surface, int flags,
                            bool owned) = 0;
    virtual bool AddSurface(const char* id, CConstSurfaceObject* surface, int flags, bool owned) = 0;
    virtual bool AddSurface(const char* id, TConstWrapper<const Math::IBinaryFunction&, SurfaceInfo>* surface,
                            int flags, bool owned) = 0;
    virtual bool AddSurface(const char* id, TConstProxy<CConstSurfaceObject>* surface, int flags, bool owned) = 0;
    virtual bool AddSurface(const char* id, TConstTimerProxy<CConstSurfaceObject>* surface, int flags,
                            bool owned) = 0;

    // Actions and collections are always registered with flags 7; a registered collection is also
    // disconnected by Clear.
    virtual bool AddAction(const char* id, DataModel::Objects::IConstAction* action, bool owned) = 0;
    virtual bool AddCollection(const char* id, DataModel::IConstCollection* collection, bool owned) = 0;
    virtual bool AddCollection(const char* id, DataModel::ICollection* collection, bool owned) = 0;

    // Links and connections: paused while a state is applied, disconnected by Clear.
    virtual void AddDisconnectable(DataModel::IDisconnectAndPause* link, bool owned) = 0;
    // Connectors, collections and wrappers: disconnected by Clear.
    virtual void AddDisconnectable(Core::IDisconnect* object, bool owned) = 0;
    // The model destroys the holder at Reset, in the order of handing over.
    virtual void TakeOwnership(Core::IDestroy* object) = 0;

    virtual ISkinModelExposure& GetExposure() = 0;
    // False for an unregistered identifier or one already persistent. With notify, changes of the object
    // also fire the persistent-notify event.
    virtual bool MakePersistent(const char* id, bool notify) = 0;
    // False for an unregistered identifier or one already exposed.
    virtual bool ExposeObject(const char* id) = 0;
    [[nodiscard]] virtual const ISkinDynamicObjectsDictionary& GetExposedObjects() const = 0;
    virtual ISkinDynamicObjectsDictionary& GetExposedObjects() = 0;
    [[nodiscard]] virtual const ISkinDynamicObjectsDictionary& GetPersistentObjects() const = 0;
    virtual ISkinDynamicObjectsDictionary& GetPersistentObjects() = 0;
    [[nodiscard]] virtual const ISkinDynamicObjectsDictionary& GetObjects() const = 0;
    virtual ISkinDynamicObjectsDictionary& GetObjects() = 0;
    // Takes the identifier out of the three dictionaries; the object itself stays (with its owner), and
    // so do its sub-objects' entries.
    virtual void RemoveObject(const char* id) = 0;
    // A persistent object's value, or a persistent writable collection's count, changed.
    virtual Core::CEventProvider& GetPersistentChangedEventProvider() = 0;
    // An object made persistent with notify changed.
    virtual Core::CEventProvider& GetPersistentNotifyEventProvider() = 0;

    // The build's own steps, as the model's factory takes them once its objects exist. First, before
    // any count or link is set: each identifier the model will keep persistent.
    virtual void PrepareForLinks(const char* persistentId) = 0;
    // Then the counts of the model's collections, in the order they are written; the model sets them.
    virtual void SetBuildCount(CSkinCollection& collection, const char* id, int written) = 0;
};
} // namespace Orvak::SkinEngine
