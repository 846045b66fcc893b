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

// The in-place copy interface of a sub-function that an object holds, looked up again only when the
// object holds another one (or, at the same address, one of another class): the lookup crosses the
// class graph by name, too slow for every copy. A copy of the holder starts without it.
template <class I>
class TInPlaceTarget
{
public:
    TInPlaceTarget() = default;
    TInPlaceTarget(const TInPlaceTarget& /*source*/) {}
    TInPlaceTarget& operator=(const TInPlaceTarget& /*source*/) { return *this; }

    // Copies `from` into `held`, a sub-function its holder owns (`owned`); a lent one is a copy only of
    // itself. False when the two cannot be made equal without a new object.
    bool Copy(const I* held, bool owned, const I* from)
    {
        if (!owned || held == nullptr || from == nullptr)
            return held == from;
        if (held != m_object || typeid(*held) != *m_type)
        {
            m_object = held;
            m_type = &typeid(*held);
            m_target = dynamic_cast<TICopyInPlace<I>*>(const_cast<I*>(held));
        }
        return m_target != nullptr && m_target->CopyInPlace(*from);
    }

private:
    const I* m_object = nullptr;
    const std::type_info* m_type = nullptr;
    TICopyInPlace<I>* m_target = nullptr;
};
} // namespace Orvak::Math
