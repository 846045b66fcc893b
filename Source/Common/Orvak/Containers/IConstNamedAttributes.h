#pragma once

#include "Orvak/Containers/IConstValueIterator.h"

namespace Orvak::Containers
{
// A set of text values keyed by name (byte-exact, case-sensitive), with no order: the attributes of
// a skin element, the skin's variables.
class IConstNamedAttributes
{
public:
    // The value's text, valid until the entry changes; the empty text for an empty value; null when
    // the name is null or absent.
    [[nodiscard]] virtual const char* GetValue(const char* name) const = 0;
    // New iterators, deleted by the caller, over the names and over the values. Both walk the entries
    // in the same order, so the n-th name belongs to the n-th value. They stay valid while values are
    // only replaced, not once entries are added, removed or cleared.
    [[nodiscard]] virtual IConstValueIterator<const char*>* CreateNamesIterator() const = 0;
    [[nodiscard]] virtual IConstValueIterator<const char*>* CreateValuesIterator() const = 0;
    virtual ~IConstNamedAttributes() = default;
};
} // namespace Orvak::Containers
