#pragma once

#include "Orvak/Core/ICommand.h"

namespace Orvak::Core
{
class INotify
{
public:
    virtual void Notify() const = 0;
    virtual ~INotify() = default;
};

// The listener registry of an event. Listeners are never owned by the provider: AddListener takes
// no ownership and only the flagged RemoveListener deletes.
class IEventProvider
{
public:
    // Appends the listener, without a duplicate check: a command added twice runs twice.
    virtual void AddListener(ICommand& listener) = 0;
    // As the reference form; the pointer must not be null.
    virtual void AddListener(ICommand* listener) = 0;
    // Removes every entry of the command. A null pointer does nothing at all; with deleteListener
    // the command is then deleted and the caller's pointer set to null.
    virtual void RemoveListener(ICommand*& listener, bool deleteListener) = 0;
    // Removes every entry of the command; an unknown command changes nothing.
    virtual void RemoveListener(const ICommand& listener) = 0;
    virtual ~IEventProvider() = default;
};

template <class A>
class TIArgNotify
{
public:
    virtual void Notify(A argument) const = 0;
    virtual ~TIArgNotify() = default;
};

// The listener registry of an event that hands one argument to its listeners; the operations are
// those of IEventProvider.
template <class A>
class TIArgEventProvider
{
public:
    virtual void AddListener(TIArgCommand<A>& listener) = 0;
    virtual void AddListener(TIArgCommand<A>* listener) = 0;
    virtual void RemoveListener(TIArgCommand<A>*& listener, bool deleteListener) = 0;
    virtual void RemoveListener(const TIArgCommand<A>& listener) = 0;
    virtual ~TIArgEventProvider() = default;
};
} // namespace Orvak::Core
