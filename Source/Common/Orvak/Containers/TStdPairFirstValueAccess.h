#pragma once

#include "Orvak/Containers/ValueOf.h"

namespace Orvak::Containers
{
// Accessors read a value of type T out of a stored element, for TStdConstValueIterator. Over a map,
// the first gives the entry's key and the second its mapped value; a framework string reads as its
// C string, which stays valid while the entry exists and is unchanged.
template <class T>
struct TStdPairFirstValueAccess
{
    template <class P>
    static T GetValue(const P& entry)
    {
        return ValueOf(entry.first);
    }
};

template <class T>
struct TStdPairSecondValueAccess
{
    template <class P>
    static T GetValue(const P& entry)
    {
        return ValueOf(entry.second);
    }
};
} // namespace Orvak::Containers
