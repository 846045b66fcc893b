/*
 * Keeps an ordered list of sub-functions and handles their ownership, cloning, saving and loading.
 * Two arrays run in parallel, one with the functions and one with their in-place copy interfaces,
 * and an index must mean the same slot in both. Place fills a slot in both, DeleteFunctions
 * empties a range of slots and ResizeSlots changes the number of slots; the other methods change
 * the arrays through these three. One ownership flag holds for the whole list and decides whether
 * a dropped function is deleted.
 */
#include "Orvak/Math/TNFunctionsAggregate.h"

#include "Orvak/Serialization/CTypeSerializer.h"
#include "Orvak/Serialization/IReadDataStream.h"
#include "Orvak/Serialization/IWriteDataStream.h"
#include "Orvak/Serialization/TRuntimeDeSerializer.h"
#include "Orvak/Serialization/TVectorSerializer.h"

namespace Orvak::Math
{
namespace
{
constexpr const char* kListKey = "functions";
constexpr const char* kItemPrefix = "item";

// The slots seen as a list of typed-pointer writers, for the list serializer.
template <class I, class Slots>
class TSlotWriters
{
public:
    // Only a reference is kept, so this view must not outlive the slots; Serialize uses it within
    // a single call.
    explicit TSlotWriters(const Slots& slots) : m_slots(slots) {}

    [[nodiscard]] int GetCount() const { return m_slots.GetCount(); }
    Serialization::CTypeSerializer operator[](int index) const
    {
        return Serialization::CTypeSerializer(m_slots[index]);
    }

private:
    const Slots& m_slots;
};
} // namespace

template <class I>
TNFunctionsAggregate<I>::TNFunctionsAggregate(int count, bool owned) : m_owned(owned)
{
    ResizeSlots(count, false);
}

template <class I>
TNFunctionsAggregate<I>::TNFunctionsAggregate(const TNFunctionsAggregate& source)
    : m_owned(true)
{
    const int count = source.GetCount();
    ResizeSlots(count, false);
    int cloned = 0;
    try
    {
        for (; cloned < count; ++cloned)
        {
            const I* function = source.m_functions[cloned];
            // The counter goes up only after the slot is filled, so if Clone throws for slot 2,
            // the handler deletes the clones in slots 0 and 1.
            Place(cloned, function != nullptr ? function->Clone() : nullptr);
        }
    }
    catch (...)
    {
        // No destructor runs for an object whose construction throws: the clones made so far go here.
        DeleteFunctions(0, cloned);
        throw;
    }
}

template <class I>
TNFunctionsAggregate<I>::~TNFunctionsAggregate()
{
    DeleteFunctions(0, GetCount());
}

template <class I>
void TNFunctionsAggregate<I>::DeleteFunctions(int from, int to)
{
    for (int i = from; i < to; ++i)
    {
        // Each slot deletes what it holds, so an owned function must not sit in two slots.
        if (m_owned)
            delete m_functions[i];
        m_functions[i] = nullptr;
        m_copyTargets[i] = nullptr;
    }
}

template <class I>
void TNFunctionsAggregate<I>::ResizeSlots(int count, bool shrink)
{
    const int oldCount = m_functions.GetCount();
    // The interfaces first: should growing fail there, the functions keep their count.
    m_copyTargets.Resize(count, shrink);
    // Nothing is deleted here. Slots about to be cut must go through DeleteFunctions first, or
    // their owned functions would leak.
    m_functions.Resize(count, shrink);
    // Slots within the arrays' capacity keep what they held; a new slot must start empty.
    for (int i = oldCount; i < m_functions.GetCount(); ++i)
    {
        m_functions[i] = nullptr;
        m_copyTargets[i] = nullptr;
    }
}

template <class I>
void TNFunctionsAggregate<I>::Place(int index, const I* function)
{
    // The former pointer is overwritten without being deleted; that is left to the caller.
    m_functions[index] = function;
    // Owned, so made by this aggregate and never shared: writable.
    m_copyTargets[index] =
        m_owned && function != nullptr ? dynamic_cast<TICopyInPlace<I>*>(const_cast<I*>(function)) : nullptr;
}

template <class I>
bool TNFunctionsAggregate<I>::Serialize(Serialization::IWriteDataStream& stream) const
{
    using Writers = TSlotWriters<I, decltype(m_functions)>;
    const Writers writers(m_functions);
    return stream.WriteObject(kListKey, Serialization::TVectorSerializer<Writers>(&writers, kItemPrefix));
}

template <class I>
bool TNFunctionsAggregate<I>::DeSerialize(const Serialization::IReadDataStream& stream)
{
    DeleteFunctions(0, GetCount());
    ResizeSlots(0, true);
    // Set only after the old functions are dropped, since DeleteFunctions goes by the flag they
    // were held under. Set earlier, it would delete functions the aggregate did not own.
    m_owned = true;

    using Reader = Serialization::TRuntimeDeSerializer<I>;
    Core::TDynamicVector<Reader, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier> readers;
    Serialization::TDynamicVectorDeSerializer<decltype(readers)> list(&readers, kItemPrefix);
    const bool read = stream.ReadObject(kListKey, list);
    if (!read)
    {
        // The objects read so far have not reached a slot, so the destructor would not find them
        // and they are deleted here. Deleting a null pointer has no effect.
        for (int i = 0; i < readers.GetCount(); ++i)
            delete readers[i].GetObject();
        return false;
    }
    ResizeSlots(readers.GetCount(), false);
    for (int i = 0; i < readers.GetCount(); ++i)
        Place(i, readers[i].GetObject());
    return true;
}

template <class I>
bool TNFunctionsAggregate<I>::CopyFunctionsInPlace(const TNFunctionsAggregate& source)
{
    // Without ownership the functions may be in use elsewhere, and copying into them would change
    // them there too.
    if (!m_owned || GetCount() != source.GetCount())
        return false;
    for (int i = 0; i < GetCount(); ++i)
    {
        const I* from = source.m_functions[i];
        if (from == nullptr || m_functions[i] == nullptr)
        {
            // Two empty slots match. If just one is empty, a copy would have to create or delete a
            // function, so it is refused.
            if (from != m_functions[i])
                return false;
            continue;
        }
        TICopyInPlace<I>* to = m_copyTargets[i];
        // The slots before i have been handled by now, so a false result does not mean that this
        // aggregate is unchanged.
        if (to == nullptr || !to->CopyInPlace(*from))
            return false;
    }
    return true;
}

template <class I>
int TNFunctionsAggregate<I>::GetCount() const
{
    return m_functions.GetCount();
}

template <class I>
void TNFunctionsAggregate<I>::SetCount(int count)
{
    const int newCount = count < 0 ? 0 : count;
    const int oldCount = GetCount();
    if (newCount == oldCount)
        return;
    // Going from 5 slots to 2 deletes slots 2 to 4 while they can still be reached. Going from 2
    // to 5 passes the range 5 to 2, for which the loop does nothing.
    DeleteFunctions(newCount, oldCount);
    ResizeSlots(newCount, false);
}

template <class I>
void TNFunctionsAggregate<I>::SetFunction(int index, const I* function)
{
    if (index < 0 || index >= GetCount())
        return;
    const I* old = m_functions[index];
    // Storing the function that the slot already holds must not delete it, or Place would keep a
    // dangling pointer.
    if (m_owned && old != function)
        delete old;
    Place(index, function);
}

template <class I>
const I* TNFunctionsAggregate<I>::GetFunction(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return m_functions[index];
}

template class TNFunctionsAggregate<IFunction>;
} // namespace Orvak::Math
