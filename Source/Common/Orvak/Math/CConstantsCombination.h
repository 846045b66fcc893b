#pragma once

#include "Orvak/Math/TNFunctionsCombination.h"

namespace Orvak::Math
{
// c = combine(func1, func2): a value made of two constants.
class CConstantsCombination : public TNFunctionsCombination<IConstant>
{
public:
    static constexpr const char* kTypeGUID = "{5145420A-1DCF-449e-8AC4-0006CF96D0F2}";

    // The object factory's combination: a shared constant 0 twice joined by the shared average, none of
    // them owned.
    CConstantsCombination();
    // Holds the three functions; see TNFunctionsCombination for a null one.
    CConstantsCombination(const IConstant* func1, const IConstant* func2, const IBinaryFunction* combineFunction,
                          bool owned);
    // A deep copy that owns its clones.
    CConstantsCombination(const CConstantsCombination& source);
    ~CConstantsCombination() override;

    [[nodiscard]] float GetValue() const override;
    [[nodiscard]] IConstant* Clone() const override;
    [[nodiscard]] const char* GetTypeName() const override;

    // The object-factory registrations of the class, under its own GUID and under IConstant's. Part
    // of the module's start-up, run once; true when both keys were new.
    static bool Register();

protected:
    // A new constant 0.
    [[nodiscard]] IConstant* CreateDefaultOperand() const override;
};
} // namespace Orvak::Math
