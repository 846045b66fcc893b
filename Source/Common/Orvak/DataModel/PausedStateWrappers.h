/*
 * Turns the pause switch of a timer proxy into a parameter type and keeps the generated code out
 * of the units that include it. One alias template fixes every argument but the proxy, and the
 * named aliases apply it to five proxies. The extern declarations suppress implicit instantiation,
 * so the code comes from the matching definitions in the library. Another proxy handled the same
 * way needs an alias, two extern declarations and two definitions.
 */
#pragma once

#include "Orvak/DataModel/Objects/CCaptureParamTimerProxy.h"
#include "Orvak/DataModel/TCaptureValueWrapper.h"
#include "Orvak/DataModel/TConstCaptureObjectTimerProxy.h"

// The paused state of a timer proxy as a parameter (1 paused, 0 running). The proxies have no event for it,
// so every SetValue of the wrapper fires its value-changed event, and a change made by another route goes
// unreported.

namespace Orvak::DataModel
{
// The extern declarations spell these arguments out again and must agree with them exactly: with
// one argument changed, the alias would name another specialization, which they do not cover and
// which each using unit would instantiate for itself.
template <class Proxy>
using TPausedStateWrapper =
    TCaptureValueWrapper<Proxy, Objects::IConstParamInfo, Objects::CParamInfo, bool, bool, Core::CEventProvider>;

using CCaptureParamTimerProxyPausedWrapper = TPausedStateWrapper<Objects::CCaptureParamTimerProxy>;
using CConstCaptureParamTimerProxyPausedWrapper = TPausedStateWrapper<Objects::CConstCaptureParamTimerProxy>;
using CCurveTimerProxyPausedWrapper = TPausedStateWrapper<CCurveTimerProxy>;
using CStringTimerProxyPausedWrapper = TPausedStateWrapper<CStringTimerProxy>;
using CSurfaceTimerProxyPausedWrapper = TPausedStateWrapper<CSurfaceTimerProxy>;

// The const wrapper is declared separately, as an extern declaration covers just the
// specialization it names.
extern template class TConstCaptureValueWrapper<Objects::CCaptureParamTimerProxy, Objects::IConstParamInfo,
                                                Objects::CParamInfo, bool, Core::CEventProvider>;
extern template class TCaptureValueWrapper<Objects::CCaptureParamTimerProxy, Objects::IConstParamInfo,
                                           Objects::CParamInfo, bool, bool, Core::CEventProvider>;
extern template class TConstCaptureValueWrapper<Objects::CConstCaptureParamTimerProxy, Objects::IConstParamInfo,
                                                Objects::CParamInfo, bool, Core::CEventProvider>;
extern template class TCaptureValueWrapper<Objects::CConstCaptureParamTimerProxy, Objects::IConstParamInfo,
                                           Objects::CParamInfo, bool, bool, Core::CEventProvider>;
// Curve, string and surface proxies use the parameter info types too, because the wrapped value is
// the paused flag and not what the proxy relays.
extern template class TConstCaptureValueWrapper<CCurveTimerProxy, Objects::IConstParamInfo, Objects::CParamInfo, bool,
                                                Core::CEventProvider>;
extern template class TCaptureValueWrapper<CCurveTimerProxy, Objects::IConstParamInfo, Objects::CParamInfo, bool, bool,
                                           Core::CEventProvider>;
extern template class TConstCaptureValueWrapper<CStringTimerProxy, Objects::IConstParamInfo, Objects::CParamInfo, bool,
                                                Core::CEventProvider>;
extern template class TCaptureValueWrapper<CStringTimerProxy, Objects::IConstParamInfo, Objects::CParamInfo, bool, bool,
                                           Core::CEventProvider>;
extern template class TConstCaptureValueWrapper<CSurfaceTimerProxy, Objects::IConstParamInfo, Objects::CParamInfo, bool,
                                                Core::CEventProvider>;
extern template class TCaptureValueWrapper<CSurfaceTimerProxy, Objects::IConstParamInfo, Objects::CParamInfo, bool,
                                           bool, Core::CEventProvider>;
} // namespace Orvak::DataModel
