#pragma once

#include "Orvak/DataModel/IProxyValueUpdate.h"
#include "Orvak/DataModel/TICaptureObject.h"

// Proxies are model objects that show another model object (their source) and announce its changes
// later, in the proxy's own thread: the source's events only mark the proxy, and UpdateValue fires
// the proxy's value-changed event for what was marked. Reading a proxy reads its source.
//
// CI is the read-only model-object interface (a TIConstCaptureObject), I the writable one of the
// same value and description types.

namespace Orvak::DataModel
{
template <class CI>
class TIConstCaptureObjectProxy : public virtual CI, public virtual IProxyValueUpdate
{
public:
    ~TIConstCaptureObjectProxy() override = default;
};

template <class CI, class I>
class TICaptureObjectProxy : public virtual TIConstCaptureObjectProxy<CI>, public virtual I
{
public:
    ~TICaptureObjectProxy() override = default;
};
} // namespace Orvak::DataModel
