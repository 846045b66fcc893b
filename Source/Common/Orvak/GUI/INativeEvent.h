#pragma once

#include "Platform/Runtime/Runtime.h"

namespace Orvak::GUI
{
// A native message as it reached a framework object: the receiver, the selector and its argument.
// A handler that does not take the message runs the platform's own implementation of it through
// CallSuperclass, naming the class where the lookup starts.
class INativeEvent
{
public:
    // Sends the message again, with its own argument, from `cls` upwards; nothing when the class
    // is null or does not respond to the selector. Results of the send are kept by the event.
    virtual void CallSuperclass(const Platform::Runtime::Class* cls) = 0;
    [[nodiscard]] virtual Platform::Runtime::Object* GetReceiver() const = 0;
    [[nodiscard]] virtual Platform::Runtime::Selector GetSelector() const = 0;
    // The event object the message carried; null when it carried none.
    [[nodiscard]] virtual Platform::Runtime::Object* GetNSEvent() const = 0;
    // The address of the message's rectangle or point argument; null when it has none.
    [[nodiscard]] virtual const void* GetGeometry() const = 0;

    virtual ~INativeEvent() = default;
};
} // namespace Orvak::GUI
