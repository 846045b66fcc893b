#pragma once

#include "Orvak/Math/TNFunctionsCombination.h"

namespace Orvak::Math
{
// f(x, y) = combine(func1(x, y), func2(x, y)): a surface made of two surfaces.
class CBinaryFunctionsCombination : public TNFunctionsCombination<IBinaryFunction>, public virtual TICopyInPlace<IBinaryFunction>
{
public:
    static constexpr const char* kTypeGUID = "{A8FBFEF4-0FFE-41a6-83AC-D8B94B84AABF}";

    // The object factory's combination: the shared average in all three places, none of them owned.
    CBinaryFunctionsCombination();
    // Holds the three functions; see TNFunctionsCombination for a null one.
    CBinaryFunctionsCombination(const IBinaryFunction* func1, const IBinaryFunction* func2,
                                const IBinaryFunction* combineFunction, bool owned);
    // A deep copy that owns its clones.
    CBinaryFunctionsCombination(const CBinaryFunctionsCombination& source);
    ~CBinaryFunctionsCombination() override;

    [[nodiscard]] float Evaluate(float x, float y) const override;
    [[nodiscard]] IBinaryFunction* Clone() const override;
    // Between combinations of exactly this class, as the combination's in-place copy allows.
    bool CopyInPlace(const IBinaryFunction& source) override;
    [[nodiscard]] const char* GetTypeName() const override;

    // The object-factory registrations of the class, under its own GUID and under IBinaryFunction's. Part
    // of the module's start-up, run once; true when both keys were new.
    static bool Register();

protected:
    // A clone of the shared average.
    [[nodiscard]] IBinaryFunction* CreateDefaultOperand() const override;
};
} // namespace Orvak::Math
