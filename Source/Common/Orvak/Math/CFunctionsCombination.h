#pragma once

#include "Orvak/Math/TNFunctionsCombination.h"

namespace Orvak::Math
{
// f(x) = combine(func1(x), func2(x)): a curve made of two curves.
class CFunctionsCombination : public TNFunctionsCombination<IFunction>, public virtual TICopyInPlace<IFunction>
{
public:
    static constexpr const char* kTypeGUID = "{FA439331-DF20-4e00-8922-1FEEE83F9B39}";

    // The object factory's combination: the shared identity twice joined by the shared average, none of
    // them owned.
    CFunctionsCombination();
    // Holds the three functions; see TNFunctionsCombination for a null one.
    CFunctionsCombination(const IFunction* func1, const IFunction* func2, const IBinaryFunction* combineFunction,
                          bool owned);
    // A deep copy that owns its clones.
    CFunctionsCombination(const CFunctionsCombination& source);
    ~CFunctionsCombination() override;

    [[nodiscard]] float Evaluate(float x) const override;
    [[nodiscard]] IFunction* Clone() const override;
    // Between combinations of exactly this class, as the combination's in-place copy allows.
    bool CopyInPlace(const IFunction& source) override;
    [[nodiscard]] const char* GetTypeName() const override;

    // The object-factory registrations of the class, under its own GUID and under IFunction's. Part
    // of the module's start-up, run once; true when both keys were new.
    static bool Register();

protected:
    // A clone of the shared identity.
    [[nodiscard]] IFunction* CreateDefaultOperand() const override;
};
} // namespace Orvak::Math
