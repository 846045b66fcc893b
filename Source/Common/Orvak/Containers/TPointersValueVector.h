#pragma once

#include "Orvak/Containers/IValueVector.h"
#include "Orvak/Core/TDynamicVector.h"

namespace Orvak::Containers
{
// Objects of type T (clonable: Clone returns a new copy) reached through pointers that the owner
// fills in directly and keeps alive; the vector never deletes those. SetValue stores a clone of
// what it is given: the vector owns the clones it made and deletes each one once SetValue has
// replaced it and no slot points to it any more, and all of them when it is destroyed. A pointer
// read out of a slot that holds such a clone is valid only that long.
template <class T>
class TPointersValueVector : public virtual IValueVector<const T&>
{
public:
    using Pointers = Core::TDynamicVector<T*, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>;

    TPointersValueVector() = default;

    // A copy would share the clones (deleted twice) and the owner's pointers (usually into the
    // owner itself); an owner that is copied fills its copy's pointers again.
    TPointersValueVector(const TPointersValueVector&) = delete;
    TPointersValueVector& operator=(const TPointersValueVector&) = delete;

    ~TPointersValueVector() override
    {
        for (int i = 0; i < m_clones.GetCount(); ++i)
            delete m_clones[i];
    }

    [[nodiscard]] int GetCount() const override { return m_pointers.GetCount(); }
    [[nodiscard]] const T& GetValue(int index) const override { return *m_pointers[index]; }

    // The object the slot pointed to before is left alone unless it is a clone made here that no
    // other slot points to.
    void SetValue(int index, const T& value) override
    {
        T* clone = value.Clone();
        try
        {
            Remember(clone);
        }
        catch (...)
        {
            delete clone;
            throw;
        }
        T* previous = m_pointers[index];
        m_pointers[index] = clone;
        ReleaseIfUnused(previous);
    }

    [[nodiscard]] Pointers& GetPointers() { return m_pointers; }
    [[nodiscard]] const Pointers& GetPointers() const { return m_pointers; }

private:
    void Remember(T* clone)
    {
        const int count = m_clones.GetCount();
        m_clones.Resize(count + 1, false);
        m_clones[count] = clone;
    }

    void ReleaseIfUnused(T* object)
    {
        const int clone = FindClone(object);
        if (clone < 0 || IsInASlot(object))
            return;
        const int last = m_clones.GetCount() - 1;
        m_clones[clone] = m_clones[last];
        m_clones.Resize(last, false);
        delete object;
    }

    [[nodiscard]] int FindClone(const T* object) const
    {
        for (int i = 0; i < m_clones.GetCount(); ++i)
        {
            if (m_clones[i] == object)
                return i;
        }
        return -1;
    }

    // Slots past the count but within the capacity show again when the owner grows the count back,
    // so they count as well.
    [[nodiscard]] bool IsInASlot(const T* object) const
    {
        for (int i = 0; i < m_pointers.GetCapacity(); ++i)
        {
            if (m_pointers[i] == object)
                return true;
        }
        return false;
    }

    Pointers m_pointers;
    Pointers m_clones;
};
} // namespace Orvak::Containers
