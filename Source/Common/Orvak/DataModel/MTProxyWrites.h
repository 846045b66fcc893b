#pragma once

#include "Orvak/Core/ICapture.h"
#include "Orvak/Core/TArgCommandWrapper.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/Core/TIValue.h"
#include "Orvak/System/IThreadInvoker.h"

// The writes of the writable multi-thread proxies: each runs the source's own operation on the
// source's thread and returns once it ran. The value is passed as the caller gave it (a text or a
// function by address), valid for as long as the caller waits.

namespace Orvak::DataModel::MTProxyWrites
{
template <class V>
void SetOnSourceThread(System::IThreadInvoker* sourceThread, Core::TIValue<V>* source, V value)
{
    using CSetter = Core::TArgCommand<Core::TIValue<V>, V>;
    sourceThread->InvokeAndWait(
        new Core::TArgCommandWrapper<CSetter>(CSetter(source, &Core::TIValue<V>::SetValue), value), true);
}

inline void CaptureOnSourceThread(System::IThreadInvoker* sourceThread, Core::ICapture* source, bool capture)
{
    sourceThread->InvokeAndWait(
        new Core::TCommand<Core::ICapture>(source, capture ? &Core::ICapture::Capture : &Core::ICapture::Release),
        true);
}
} // namespace Orvak::DataModel::MTProxyWrites
