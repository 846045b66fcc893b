#pragma once

#include "Orvak/Core/TOwnership.h"
#include "Orvak/Math/IBinaryFunction.h"
#include "Orvak/Math/IFunction.h"
#include "Orvak/Math/TICopyInPlace.h"

namespace Orvak::Math
{
// A function of one variable applied to a function of two: f(x, y) = function(binaryFunction(x, y)).
// Each of the two is held with its own owned flag; an owned one is deleted when it is replaced and
// when the composition is destroyed.
//
// Saved as "function", then "binaryFunction": nested objects, each holding one function in the
// runtime-typed form of a held pointer.
class CBinaryFunctionComposition : public virtual IBinaryFunction, public virtual TICopyInPlace<IBinaryFunction>
{
public:
    static constexpr const char* kTypeGUID = "{D9BEEC6F-C530-46c7-A19C-FF009E5E2C26}";

    // The object factory's composition: the shared identity over the shared average, neither owned.
    CBinaryFunctionComposition();
    // Holds both, each with the given flag. A null function is replaced by its default, the shared
    // identity or the shared average, never owned.
    CBinaryFunctionComposition(const IFunction* function, const IBinaryFunction* binaryFunction, bool owned);
    // Holds, and owns, clones of the source's functions.
    CBinaryFunctionComposition(const CBinaryFunctionComposition& source);
    CBinaryFunctionComposition& operator=(const CBinaryFunctionComposition&) = delete;
    ~CBinaryFunctionComposition() override;

    // Both items are written even after the first has failed; true when both were.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    [[nodiscard]] const char* GetTypeName() const override;
    [[nodiscard]] float Evaluate(float x, float y) const override;
    [[nodiscard]] IBinaryFunction* Clone() const override;
    // Between compositions of exactly this class, when both held functions are owned and copy in place.
    bool CopyInPlace(const IBinaryFunction& source) override;
    // Reads both items, replacing the held functions. What was read is owned; an item that cannot be
    // read, or that was saved as null, leaves the shared identity or average in its place, not owned.
    // True when both items were read.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // The object-factory registrations of the class, under its own GUID and under IBinaryFunction's.
    // Part of the module's start-up, run once; true when both keys were new.
    static bool Register();

private:
    Core::TOwnershipWithClone<const IFunction> m_function;
    Core::TOwnershipWithClone<const IBinaryFunction> m_binaryFunction;
    TInPlaceTarget<IFunction> m_functionTarget;
    TInPlaceTarget<IBinaryFunction> m_binaryFunctionTarget;
};
} // namespace Orvak::Math
