#pragma once

#include "Orvak/Core/IDisconnect.h"
#include "Orvak/DataModel/TICaptureObject.h"

namespace Orvak::DataModel
{
// A model object that takes its value from other objects and can be cut loose from them:
// Disconnect removes the listeners it registered on its sources' events and forgets the sources.
template <class V, class Info>
class TIConstCaptureObjectWrapper : public virtual Core::IDisconnect, public virtual TIConstCaptureObject<V, Info>
{
public:
    ~TIConstCaptureObjectWrapper() override = default;
};

template <class V, class Info>
class TICaptureObjectWrapper : public virtual TIConstCaptureObjectWrapper<V, Info>,
                               public virtual TICaptureObject<V, Info>
{
public:
    ~TICaptureObjectWrapper() override = default;
};
} // namespace Orvak::DataModel
