#pragma once

#include "Orvak/Math/TNFunctionsAggregate.h"

namespace Orvak::Math
{
// A chain of functions applied one after the other, slot 0 first: f(x) = fn-1(...f1(f0(x))...). The
// formula language calls a function of one argument as a chain of two: the argument's function, then
// the called one. An empty slot passes its value on, so a chain without slots, or with only empty
// ones, is the identity.
//
// The saved form is the aggregate's.
class CFunctionsComposition : public TNFunctionsAggregate<IFunction>, public virtual TICopyInPlace<IFunction>
{
public:
    static constexpr const char* kTypeGUID = "{C6B18AB7-10C4-46c3-975E-91255060ECA9}";

    // count empty slots. Made empty and not owning by the object factory.
    explicit CFunctionsComposition(int count = 0, bool owned = false);
    // The aggregate's deep copy: clones of the source's functions, owned.
    CFunctionsComposition(const CFunctionsComposition& source);
    ~CFunctionsComposition() override;

    [[nodiscard]] float Evaluate(float x) const override;
    [[nodiscard]] CFunctionsComposition* Clone() const override;
    // Between compositions of exactly this class, as the aggregate's in-place copy allows.
    bool CopyInPlace(const IFunction& source) override;
    [[nodiscard]] const char* GetTypeName() const override;

    // The object-factory registrations of the class, under its own GUID and under IFunction's. Part
    // of the module's start-up, run once; true when both keys were new.
    static bool Register();
};
} // namespace Orvak::Math
