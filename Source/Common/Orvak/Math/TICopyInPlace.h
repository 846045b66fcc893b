#pragma once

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
} // namespace Orvak::Math
