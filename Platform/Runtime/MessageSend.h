#pragma once

#include "Platform/Runtime/Runtime.h"

#include <cstddef>
#include <type_traits>

// Typed message sends. The shape of the call (result and argument types) is the shape of the
// method: Send<void>(view, sel, event) runs a "v@:@" method, Send<signed char>(view, sel) a "c@:"
// one. Arguments take the type they have at the call; write Send<R, float>(obj, sel, 1) to pass a
// literal as another type. A null literal passes as an object. In debug builds the call's shape is
// checked against the method's encoding; a mismatch is reported as misuse and nothing is called.
namespace Platform::Runtime
{
namespace Detail
{
// The implementation the receiver runs for the selector, looking up from `start` (the receiver's
// class when null), after checking the shape; null when there is nothing to call.
Imp ResolveSend(Object* receiver, const Class* start, bool fromSuperclass, Selector selector,
                const char* const* shape, std::size_t count);

template <class T>
using SendArg = std::conditional_t<std::is_same_v<std::decay_t<T>, std::nullptr_t>, Object*, std::decay_t<T>>;

template <class R, class... A>
R Dispatch(Object* receiver, const Class* start, bool fromSuperclass, Selector selector, A... args)
{
    static constexpr const char* shape[] = {EncodingOf<R>(), "@", ":", EncodingOf<A>()...};
    const Imp imp = ResolveSend(receiver, start, fromSuperclass, selector, shape, 3 + sizeof...(A));
    if (imp == nullptr)
        return R();
    return reinterpret_cast<R (*)(Object*, Selector, A...)>(imp)(receiver, selector, args...);
}
} // namespace Detail

// Sends a message. A null receiver runs nothing and answers zero (R()); so does a message the
// receiver does not understand, after reporting misuse.
template <class R, class... A>
R Send(Object* receiver, Selector selector, A... args)
{
    return Detail::Dispatch<R, Detail::SendArg<A>...>(receiver, nullptr, false, selector, args...);
}

// Sends a message to the receiver, but runs the implementation found from `startClass` upwards,
// as a method calls its superclass's version. A null receiver or class answers zero.
template <class R, class... A>
R SendSuper(Object* receiver, const Class* startClass, Selector selector, A... args)
{
    return Detail::Dispatch<R, Detail::SendArg<A>...>(receiver, startClass, true, selector, args...);
}
} // namespace Platform::Runtime
