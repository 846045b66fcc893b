/*
 * Adapts the untyped listener list to commands that take an A. Notify hands the list the address
 * of its own parameter, and the callback restores both types for each listener. The address stays
 * valid because the list runs the listeners before Notify returns.
 */
#pragma once

#include "Orvak/Core/CListenerList.h"
#include "Orvak/Core/IEventProvider.h"

#include <memory>
#include <type_traits>

namespace Orvak::Core
{
// An event whose listeners receive one argument; the same list, order and re-entrancy rules as
// CEventProvider.
template <class A>
class TArgEventProvider : public virtual TIArgEventProvider<A>, public virtual TIArgNotify<A>
{
public:
    using Listener = TIArgCommand<A>;

    TArgEventProvider() = default;
    TArgEventProvider(const TArgEventProvider&) = delete;
    TArgEventProvider& operator=(const TArgEventProvider&) = delete;
    ~TArgEventProvider() override = default;

    void AddListener(Listener& listener) override { m_listeners.Add(&listener); }

    void AddListener(Listener* listener) override { AddListener(*listener); }

    void RemoveListener(Listener*& listener, bool deleteListener) override
    {
        if (listener == nullptr)
            return;
        RemoveListener(*listener);
        if (deleteListener)
        {
            delete listener;
            listener = nullptr;
        }
    }

    void RemoveListener(const Listener& listener) override { m_listeners.Remove(&listener); }

    void Notify(A argument) const override
    {
        using Value = std::remove_reference_t<A>;
        // With A = const int&, Value is const int: the const_cast only gets the address through
        // void*, and the callback puts const back. With A = int, each listener receives a fresh
        // copy, so one that changes its argument does not affect the next.
        m_listeners.Notify(
            [](void* listener, void* context)
            { static_cast<Listener*>(listener)->Execute(static_cast<A>(*static_cast<Value*>(context))); },
            const_cast<void*>(static_cast<const void*>(std::addressof(argument))));
    }

private:
    CListenerList m_listeners;
};
} // namespace Orvak::Core
