#pragma once

#include "Orvak/Core/TDynamicVector.h"
#include "Orvak/Math/TNFunctionsAggregate.h"

namespace Orvak::Math
{
// A piecewise function: n sub-functions joined at n - 1 ascending x positions, the junctions. Segment
// i covers (junction i - 1, junction i]: an x on a junction belongs to the segment that ends there,
// below the first junction (and for NaN) the first function applies, above the last the last one. The
// chosen function gets x itself; nothing is clamped or blended.
//
// Only the functions are saved (the aggregate's form); the junctions are not, so a restored joined
// function evaluates with its first function until its owner sets junctions again.
class CJoinedFunctions : public TNFunctionsAggregate<IFunction>, public virtual TICopyInPlace<IFunction>
{
public:
    static constexpr const char* kTypeGUID = "{FEC6B81A-965B-4a54-81E8-17EE06F6E35E}";

    // count empty slots and max(count - 1, 0) junctions at 0.
    explicit CJoinedFunctions(int count = 0, bool owned = false);
    // The aggregate's deep copy (owned) and the same junctions.
    CJoinedFunctions(const CJoinedFunctions& source);
    ~CJoinedFunctions() override;

    // An index outside the junctions changes nothing. Nothing sorts or checks the order.
    void SetJunction(int index, float x);

    // The aggregate's SetCount, then max(count - 1, 0) junctions: existing ones keep their values,
    // added ones start at 0.
    void SetCount(int count) override;

    // An empty slot, or no slot at all, passes x through unchanged. Junctions beyond the functions
    // present (after a read) lead to the last function.
    [[nodiscard]] float Evaluate(float x) const override;
    [[nodiscard]] CJoinedFunctions* Clone() const override;
    // Between joined functions of exactly this class: the junctions within the storage this object
    // has, and every function as the aggregate's in-place copy allows (an owning object, a clone).
    bool CopyInPlace(const IFunction& source) override;
    [[nodiscard]] const char* GetTypeName() const override;

    // The object-factory registrations of the class, under its own GUID and under IFunction's. Part
    // of the module's start-up, run once; true when both keys were new.
    static bool Register();

private:
    void ResizeJunctions(int functionCount);

    Core::TDynamicVector<float, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier> m_junctions;
};
} // namespace Orvak::Math
