#pragma once

#include "Orvak/Core/IVoid.h"

namespace Orvak::Core
{
// A pointer with an ownership flag: with ownership 1 the holder deletes the object, through its
// virtual destructor, when the object is replaced or the holder destroyed; any other value lends
// the object, which must then outlive the holder. A null object is never deleted.
//
// A holder cannot be copied, since two owners of one object would both delete it; it can be moved,
// which hands the object and the flag over and leaves the source empty. TOwnershipWithClone copies
// by cloning.
template <class T>
class TOwnership : public virtual IVoid
{
public:
    // Holds nothing; the state a holder is left in once destroyed or reset.
    TOwnership() : m_object(nullptr), m_ownership(1) {}
    TOwnership(T* object, int ownership) : m_object(object), m_ownership(ownership) {}

    TOwnership(const TOwnership&) = delete;
    TOwnership& operator=(const TOwnership&) = delete;

    TOwnership(TOwnership&& source) noexcept : IDestroy(), IVoid(), m_object(source.m_object), m_ownership(source.m_ownership)
    {
        source.m_object = nullptr;
        source.m_ownership = 1;
    }

    TOwnership& operator=(TOwnership&& source) noexcept
    {
        if (this != &source)
        {
            Replace(source.m_object, source.m_ownership);
            source.m_object = nullptr;
            source.m_ownership = 1;
        }
        return *this;
    }

    ~TOwnership() override { Reset(); }

    void* GetPointer() override { return const_cast<void*>(static_cast<const void*>(m_object)); }
    [[nodiscard]] const void* GetConstPointer() const override { return m_object; }

    [[nodiscard]] T* GetObject() const { return m_object; }
    [[nodiscard]] int GetOwnership() const { return m_ownership; }
    // Hands the object over (1) or lends it (any other value) without deleting anything now.
    void SetOwnership(int ownership) { m_ownership = ownership; }

    // Deletes the current object when it is owned, then holds the new one. Holding again the object
    // already held deletes nothing and only takes the new flag.
    void Replace(T* object, int ownership)
    {
        if (m_ownership == 1 && m_object != nullptr && m_object != object)
            delete m_object;
        m_object = object;
        m_ownership = ownership;
    }

    // Deletes an owned object and leaves the holder empty, with ownership 1.
    void Reset() { Replace(nullptr, 1); }

private:
    T* m_object;
    int m_ownership;
};

// The holder of a clonable object (T offers Clone, returning a new copy). A copy of the holder
// holds, and owns, a new clone of the source's object, or nothing when the source holds nothing.
template <class T>
class TOwnershipWithClone : public TOwnership<T>
{
public:
    TOwnershipWithClone() = default;
    TOwnershipWithClone(T* object, int ownership) : TOwnership<T>(object, ownership) {}

    TOwnershipWithClone(const TOwnershipWithClone& source) : IDestroy(), IVoid(), TOwnership<T>(CloneOf(source), 1) {}

    TOwnershipWithClone& operator=(const TOwnershipWithClone& source)
    {
        if (this != &source)
            this->Replace(CloneOf(source), 1);
        return *this;
    }

    TOwnershipWithClone(TOwnershipWithClone&&) noexcept = default;
    TOwnershipWithClone& operator=(TOwnershipWithClone&&) noexcept = default;
    ~TOwnershipWithClone() override = default;

private:
    static T* CloneOf(const TOwnershipWithClone& source)
    {
        T* object = source.GetObject();
        return object != nullptr ? object->Clone() : nullptr;
    }
};
} // namespace Orvak::Core
