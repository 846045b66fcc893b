#pragma once

#include "Orvak/Core/TOwnership.h"

#include <utility>

namespace Orvak::Containers
{
// Converters turn a stored element into the item an adapter or iterator hands out, as I. They are
// stateless: static Convert for a writable and for a read-only element.

// Hands out the element itself, seen as I (the element's own type or one of its bases).
template <class I>
struct TIdentityConverter
{
    template <class S>
    static I& Convert(S& element)
    {
        return element;
    }

    template <class S>
    static const I& Convert(const S& element)
    {
        return element;
    }
};

// Hands out the object held by a TOwnership element, by value or by pointer, or by the value of a
// map entry (name to holder). The held object is reached through the holder's pointer, so a
// read-only holder still gives the object itself; callers that must not write take it as const I.
// The holder must hold an object.
template <class I>
struct THeldObjectConverter
{
    template <class H>
    static I& Convert(const Core::TOwnership<H>& holder)
    {
        return *holder.GetObject();
    }

    template <class H>
    static I& Convert(const Core::TOwnership<H>* holder)
    {
        return *holder->GetObject();
    }

    template <class K, class H>
    static I& Convert(const std::pair<K, H>& entry)
    {
        return Convert(entry.second);
    }
};
} // namespace Orvak::Containers
