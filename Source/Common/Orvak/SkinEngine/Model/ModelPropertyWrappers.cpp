/*
 * Emits the wrapper templates' code for every object and value type pair that the aliases in the
 * matching header name. The object classes are included in full because that header only declares
 * some of them, while the wrappers call their getters and setters.
 */
#include "Orvak/SkinEngine/Model/ModelPropertyWrappers.h"

#include "Orvak/DataModel/Objects/CCaptureParamConnection.h"
#include "Orvak/DataModel/Objects/CCaptureParamLink.h"
#include "Orvak/DataModel/Objects/CCaptureSurfaceFromCurveOverTime.h"
#include "Orvak/DataModel/Objects/CCurveFromParamOverTime.h"
#include "Orvak/DataModel/TCaptureValueWrapperImpl.h"
#include "Orvak/SkinEngine/Model/CSkinCollection.h"

namespace Orvak::DataModel
{
// Each use emits two classes, the read-only wrapper and the writable one, whose value type is
// passed twice just as in the header's alias.
#define ORVAK_PROPERTY_WRAPPER(Object, V)                                                                              \
    template class TConstCaptureValueWrapper<Object, Objects::IConstParamInfo, Objects::CParamInfo, V,               \
                                             Core::CEventProvider>;                                                    \
    template class TCaptureValueWrapper<Object, Objects::IConstParamInfo, Objects::CParamInfo, V, V,                 \
                                        Core::CEventProvider>;
// Names resolve from inside Orvak::DataModel, hence the bare IReverse and Objects::.
ORVAK_PROPERTY_WRAPPER(Core::IEnable, bool)
ORVAK_PROPERTY_WRAPPER(IReverse, bool)
ORVAK_PROPERTY_WRAPPER(Core::IRefreshTime, int)
ORVAK_PROPERTY_WRAPPER(SkinEngine::CSkinCollection, int)
ORVAK_PROPERTY_WRAPPER(Objects::CCaptureParamLink, bool)
ORVAK_PROPERTY_WRAPPER(Objects::CCaptureParamConnection, bool)
ORVAK_PROPERTY_WRAPPER(Objects::CCurveFromParamOverTime, bool)
ORVAK_PROPERTY_WRAPPER(Objects::CCaptureSurfaceFromCurveOverTime, bool)
#undef ORVAK_PROPERTY_WRAPPER
template class TConstCaptureValueWrapper<Core::IConstEnable, Objects::IConstParamInfo, Objects::CParamInfo, bool,
                                         Core::CEventProvider>;
// Written out without the macro, which would also emit a writable wrapper for an interface that is
// only read.
template class TConstCaptureValueWrapper<Containers::IConstCount, Objects::IConstParamInfo, Objects::CParamInfo, int,
                                         Core::CEventProvider>;
} // namespace Orvak::DataModel
