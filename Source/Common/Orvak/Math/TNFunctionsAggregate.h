#pragma once

#include "Orvak/Containers/ICount.h"
#include "Orvak/Core/TDynamicVector.h"
#include "Orvak/Math/IFunction.h"
#include "Orvak/Math/TICopyInPlace.h"

namespace Orvak::Math
{
// The common base of function objects made of an ordered list of sub-functions (compositions,
// operations over several curves, joined functions). A slot may be empty. With the owned flag on, the
// aggregate deletes a sub-function when it is destroyed, cut off by SetCount, overwritten by
// SetFunction, or dropped at the start of DeSerialize; with it off, it never deletes one.
//
// Saved as "functions": the list of slots under the item name "item" ("itemCount", "item0", ...),
// each slot in the runtime-typed form of a held pointer, an empty slot as a saved null.
//
// Only the IFunction instance exists.
template <class I>
class TNFunctionsAggregate : public virtual I, public virtual Containers::ICount
{
public:
    // count empty slots (a negative count gives none).
    TNFunctionsAggregate(int count, bool owned);
    // As many slots as the source, each holding a clone of the source's function; always owned.
    TNFunctionsAggregate(const TNFunctionsAggregate& source);
    TNFunctionsAggregate& operator=(const TNFunctionsAggregate&) = delete;
    ~TNFunctionsAggregate() override;

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Drops the current sub-functions, then reads the list; the aggregate owns what it read. All items
    // are read even after one has failed; on any failure nothing read is kept and the aggregate stays
    // empty (still owning).
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // A deep copy as an aggregate (the copy constructor of the concrete class).
    [[nodiscard]] TNFunctionsAggregate* Clone() const override = 0;

    [[nodiscard]] int GetCount() const override;
    // Cut slots lose their function (deleted when owned); new slots are empty. The current count
    // changes nothing.
    void SetCount(int count) override;

    // Stores the function (null empties the slot), first deleting the one there when owned; the
    // aggregate takes the function over when owned. An index outside the slots changes nothing.
    void SetFunction(int index, const I* function);
    // The function of a slot; null for an empty slot and for an index outside the slots.
    [[nodiscard]] const I* GetFunction(int index) const;

protected:
    // The in-place copy of every slot, for a concrete class's CopyInPlace (TICopyInPlace): only an
    // owning aggregate, whose functions are its own, with as many slots as the source, each empty
    // where the source's is and able to copy the source's function in place. Allocates nothing.
    bool CopyFunctionsInPlace(const TNFunctionsAggregate& source);

private:
    void DeleteFunctions(int from, int to);
    // Both lists to count slots; new slots empty.
    void ResizeSlots(int count, bool shrink);
    // Stores a function in a slot, with its in-place copy interface when the aggregate owns it.
    void Place(int index, const I* function);

    Core::TDynamicVector<const I*, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier> m_functions;
    // Each owned function's in-place copy interface (null where it has none), found once when the
    // function is placed: finding it crosses the class graph by name, too slow for every copy.
    Core::TDynamicVector<TICopyInPlace<I>*, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier> m_copyTargets;
    bool m_owned;
};

extern template class TNFunctionsAggregate<IFunction>;
} // namespace Orvak::Math
