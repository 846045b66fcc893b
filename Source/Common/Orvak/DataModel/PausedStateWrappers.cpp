/*
 * Builds the paused-state wrappers of the five timer proxies once, so that units using them link
 * against this code instead of generating their own. Each proxy takes two definitions, the const
 * wrapper and the writable one. An explicit instantiation emits only members whose definitions are
 * visible at that point, so the includes must come first.
 */
#include "Orvak/DataModel/PausedStateWrappers.h"

#include "Orvak/DataModel/TCaptureValueWrapperImpl.h"

namespace Orvak::DataModel
{
// Pairs with the extern declaration of the same arguments in the header; a declaration left
// without its definition here can surface as an unresolved symbol when a user of it links.
template class TConstCaptureValueWrapper<Objects::CCaptureParamTimerProxy, Objects::IConstParamInfo,
                                         Objects::CParamInfo, bool, Core::CEventProvider>;
template class TCaptureValueWrapper<Objects::CCaptureParamTimerProxy, Objects::IConstParamInfo, Objects::CParamInfo,
                                    bool, bool, Core::CEventProvider>;
template class TConstCaptureValueWrapper<Objects::CConstCaptureParamTimerProxy, Objects::IConstParamInfo,
                                         Objects::CParamInfo, bool, Core::CEventProvider>;
template class TCaptureValueWrapper<Objects::CConstCaptureParamTimerProxy, Objects::IConstParamInfo,
                                    Objects::CParamInfo, bool, bool, Core::CEventProvider>;
template class TConstCaptureValueWrapper<CCurveTimerProxy, Objects::IConstParamInfo, Objects::CParamInfo, bool,
                                         Core::CEventProvider>;
template class TCaptureValueWrapper<CCurveTimerProxy, Objects::IConstParamInfo, Objects::CParamInfo, bool, bool,
                                    Core::CEventProvider>;
template class TConstCaptureValueWrapper<CStringTimerProxy, Objects::IConstParamInfo, Objects::CParamInfo, bool,
                                         Core::CEventProvider>;
template class TCaptureValueWrapper<CStringTimerProxy, Objects::IConstParamInfo, Objects::CParamInfo, bool, bool,
                                    Core::CEventProvider>;
template class TConstCaptureValueWrapper<CSurfaceTimerProxy, Objects::IConstParamInfo, Objects::CParamInfo, bool,
                                         Core::CEventProvider>;
template class TCaptureValueWrapper<CSurfaceTimerProxy, Objects::IConstParamInfo, Objects::CParamInfo, bool, bool,
                                    Core::CEventProvider>;
} // namespace Orvak::DataModel
