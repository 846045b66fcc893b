#pragma once

#include "Orvak/Math/IBinaryFunction.h"
#include "Orvak/Math/IConstant.h"
#include "Orvak/Math/IFunction.h"
#include "Orvak/Math/TICopyInPlace.h"

namespace Orvak::Math
{
// Two operands of one kind joined by a function of two variables: value = combine(func1, func2), with
// func1's value as the combine function's first argument. The formula language builds its operators
// of two operands this way. One owned flag covers all three functions: when on, the combination
// deletes them when it is destroyed and when it reads new ones; when off, it never deletes them.
//
// Saved as "func1", "func2" and "combineFunction", in this order, each a nested object holding one
// function in the runtime-typed form of a held pointer.
//
// Instances exist for IFunction, IBinaryFunction and IConstant; CFunctionsCombination,
// CBinaryFunctionsCombination and CConstantsCombination complete them.
template <class T>
class TNFunctionsCombination : public virtual T
{
public:
    // Holds the three functions unchanged. A combination always has three functions to call: a null
    // one is replaced by the default of its place (the shared identity, average or constant 0, or a
    // clone of it when the combination owns its functions).
    TNFunctionsCombination(const T* func1, const T* func2, const IBinaryFunction* combineFunction, bool owned);
    // Clones of the source's three functions, always owned.
    TNFunctionsCombination(const TNFunctionsCombination& source);
    TNFunctionsCombination& operator=(const TNFunctionsCombination&) = delete;
    ~TNFunctionsCombination() override;

    // All three items are written even after one has failed; true when all three were.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Drops the current functions (deleting them when owned), then reads the three items. An operand
    // that cannot be read, or that was saved as null, becomes CreateDefaultOperand's; a combine
    // function likewise becomes a clone of the shared average. Afterwards the combination owns all
    // three. True when all three items were read.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

protected:
    // A new default operand, owned by the caller.
    [[nodiscard]] virtual T* CreateDefaultOperand() const = 0;
    // The in-place copy of all three functions, for a concrete class's CopyInPlace (TICopyInPlace):
    // only when this combination owns them and each copies the source's in place. Allocates nothing.
    bool CopyFunctionsInPlace(const TNFunctionsCombination& source);

    const T* m_func1;
    const T* m_func2;
    const IBinaryFunction* m_combineFunction;
    bool m_owned;

private:
    void DeleteFunctions();

    TInPlaceTarget<T> m_func1Target;
    TInPlaceTarget<T> m_func2Target;
    TInPlaceTarget<IBinaryFunction> m_combineTarget;
    const T* ReadOperand(const Serialization::IReadDataStream& stream, const char* key, bool& result) const;
};

extern template class TNFunctionsCombination<IFunction>;
extern template class TNFunctionsCombination<IBinaryFunction>;
extern template class TNFunctionsCombination<IConstant>;
} // namespace Orvak::Math
