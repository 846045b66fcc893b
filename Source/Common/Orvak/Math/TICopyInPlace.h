#pragma once

#include <typeinfo>

namespace Orvak::Math
{
// A function object that can take the value of another object of exactly its own class without
// allocating, into the storage it already has: how a thread that must not allocate (the audio thread)
// refreshes copies made beforehand instead of cloning. I is the function interface (IFunction or
// IBinaryFunction).
template <class I>
class TICopyInPlace
{
public:
    virtual ~TICopyInPlace() = default;
    // True when this object now holds source's value. False when source is of another class or needs
    // more storage than this object has; this object's value is then unspecified, and the caller
    // replaces it by a clone.
    virtual bool CopyInPlace(const I& source) = 0;
};

// For CopyInPlace: source as class T when it and self are both exactly of class T (not of a class
// derived from it), else null. The address comes from the most-derived object, not from a walk of
// the class graph, which would cost more than many a copy.
template <class T, class I>
const T* AsExactClass(const T& self, const I& source)
{
    if (typeid(self) != typeid(T) || typeid(source) != typeid(T))
        return nullptr;
    return static_cast<const T*>(dynamic_cast<const void*>(&source));
}
} // namespace Orvak::Math
