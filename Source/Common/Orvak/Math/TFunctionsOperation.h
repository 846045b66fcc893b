#pragma once

#include "Orvak/Math/TBinaryFunction.h"
#include "Orvak/Math/TNFunctionsAggregate.h"

namespace Orvak::Math
{
// The class GUID of each operation.
template <BinaryLibraryFunction F>
struct TFunctionsOperationGUID;

// One curve folded out of several: the value of slot 0, then F(value so far, slot i) for each later
// slot in order, so that Difference gives f0 - f1 - f2 ... and Division f0 / f1 / f2 ... . An empty slot
// is skipped, an empty slot 0 starts the fold at 0, and an operation without slots is 0. Nothing
// guards a zero divisor: infinities and NaN pass through. The data model's link of several curves
// computes its curve with one.
//
// The saved form is the aggregate's; which F applies is told by the class GUID alone.
//
// Instances exist for FunctionsLibrary's Sum, Difference, Product and Division.
template <BinaryLibraryFunction F>
class TFunctionsOperation : public TNFunctionsAggregate<IFunction>, public virtual TICopyInPlace<IFunction>
{
public:
    static constexpr const char* kTypeGUID = TFunctionsOperationGUID<F>::kValue;

    // count empty slots. Made empty and not owning by the object factory.
    explicit TFunctionsOperation(int count = 0, bool owned = false);
    // The aggregate's deep copy: clones of the source's functions, owned.
    TFunctionsOperation(const TFunctionsOperation& source);
    ~TFunctionsOperation() override;

    [[nodiscard]] float Evaluate(float x) const override;
    [[nodiscard]] TFunctionsOperation* Clone() const override;
    // Between operations of exactly this class, as the aggregate's in-place copy allows.
    bool CopyInPlace(const IFunction& source) override;
    [[nodiscard]] const char* GetTypeName() const override;

    // Registers the operation with the object factory under its own class GUID and under IFunction's.
    // Each operation has its own row of the module's start-up; true when both keys were new.
    static bool Register();
};

#define ORVAK_FUNCTIONS_OPERATION_GUID(name, guid) \
    template <> \
    struct TFunctionsOperationGUID<&FunctionsLibrary::name> \
    { \
        static constexpr const char* kValue = guid; \
    }; \
    extern template class TFunctionsOperation<&FunctionsLibrary::name>;

ORVAK_FUNCTIONS_OPERATION_GUID(Sum, "{B8280134-87FF-44ae-809E-1B645160B214}")
ORVAK_FUNCTIONS_OPERATION_GUID(Difference, "{F95377FF-6828-4a2d-8CB9-2A63C47EA65D}")
ORVAK_FUNCTIONS_OPERATION_GUID(Product, "{3D5E106B-C306-476c-8817-24E755168A5C}")
ORVAK_FUNCTIONS_OPERATION_GUID(Division, "{41B8F3B2-540C-4c85-B874-FFA435C71129}")

#undef ORVAK_FUNCTIONS_OPERATION_GUID
} // namespace Orvak::Math
