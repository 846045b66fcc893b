#pragma once

#include "Orvak/DataModel/TICaptureObject.h"

// The interfaces under which model objects are filed in the entries of a model's dictionaries: for
// each, the entry member that holds it and the kind named in lookup messages.

namespace Orvak::Math
{
class IFunction;
class IBinaryFunction;
} // namespace Orvak::Math

namespace Orvak::Core
{
class IRefreshTime;
class IValueChangedEventProvider;
} // namespace Orvak::Core

namespace Orvak::DataModel
{
class IConstCollection;
class ICollection;
} // namespace Orvak::DataModel

namespace Orvak::DataModel::Objects
{
class IConstAction;
class IConstCurveInfo;
class IConstParamInfo;
class IConstStringInfo;
class IConstSurfaceInfo;
} // namespace Orvak::DataModel::Objects

namespace Orvak::SkinEngine
{
using CConstParamObject = DataModel::TIConstCaptureObject<float, DataModel::Objects::IConstParamInfo>;
using CParamObject = DataModel::TICaptureObject<float, DataModel::Objects::IConstParamInfo>;
using CConstCurveObject = DataModel::TIConstCaptureObject<const Math::IFunction&, DataModel::Objects::IConstCurveInfo>;
using CCurveObject = DataModel::TICaptureObject<const Math::IFunction&, DataModel::Objects::IConstCurveInfo>;
using CConstSurfaceObject =
    DataModel::TIConstCaptureObject<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo>;
using CSurfaceObject = DataModel::TICaptureObject<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo>;
using CConstStringObject = DataModel::TIConstCaptureObject<const char*, DataModel::Objects::IConstStringInfo>;
using CStringObject = DataModel::TICaptureObject<const char*, DataModel::Objects::IConstStringInfo>;

// Specialised for every interface a model entry can hold: kMember, the entry member's name, and
// kKind, the kind word of lookup messages (null for the interfaces nobody looks up by kind).
template <class T>
struct TModelInterface;

#define ORVAK_MODEL_INTERFACE(Interface)                                                                 \
    template <>                                                                                                        \
    struct TModelInterface<Interface>                                                                                  \
    {                                                                                                                  \
        static const char* const kMember;                                                                              \
        static const char* const kKind;                                                                                \
    };
ORVAK_MODEL_INTERFACE(CConstParamObject)
ORVAK_MODEL_INTERFACE(CParamObject)
ORVAK_MODEL_INTERFACE(CConstCurveObject)
ORVAK_MODEL_INTERFACE(CCurveObject)
ORVAK_MODEL_INTERFACE(CConstSurfaceObject)
ORVAK_MODEL_INTERFACE(CSurfaceObject)
ORVAK_MODEL_INTERFACE(CConstStringObject)
ORVAK_MODEL_INTERFACE(CStringObject)
ORVAK_MODEL_INTERFACE(DataModel::IConstCollection)
ORVAK_MODEL_INTERFACE(DataModel::ICollection)
ORVAK_MODEL_INTERFACE(DataModel::Objects::IConstParamInfo)
ORVAK_MODEL_INTERFACE(DataModel::Objects::IConstAction)
ORVAK_MODEL_INTERFACE(Core::IValueChangedEventProvider)
ORVAK_MODEL_INTERFACE(Core::IRefreshTime)
#undef ORVAK_MODEL_INTERFACE
} // namespace Orvak::SkinEngine
