#pragma once

#include "Orvak/Core/IRefreshTime.h"
#include "Orvak/DataModel/TICaptureObjectProxy.h"

// Proxies that deliver their source's changes on the ticks of a timer provider, at most once per
// tick, in the timer's thread. The refresh time is the tick period in milliseconds.

namespace Orvak::DataModel
{
template <class CI>
class TIConstCaptureObjectTimerProxy : public virtual TIConstCaptureObjectProxy<CI>, public virtual Core::IRefreshTime
{
public:
    ~TIConstCaptureObjectTimerProxy() override = default;
};

template <class CI, class I>
class TICaptureObjectTimerProxy : public virtual TIConstCaptureObjectTimerProxy<CI>,
                                  public virtual TICaptureObjectProxy<CI, I>
{
public:
    ~TICaptureObjectTimerProxy() override = default;
};
} // namespace Orvak::DataModel
