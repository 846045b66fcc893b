#pragma once

#include "Orvak/Serialization/ITypeSerializable.h"

namespace Orvak::Math
{
// A function of two variables: the form in which surfaces travel through the system. The order of the
// arguments is part of the contract: x is the first. Evaluation never fails (see IFunction).
class IBinaryFunction : public virtual Serialization::ITypeSerializable
{
public:
    static constexpr const char* kTypeGUID = "{C3FE0CFA-7AAC-413b-B803-A9B885B86EE1}";

    ~IBinaryFunction() override = default;

    [[nodiscard]] virtual float Evaluate(float x, float y) const = 0;
    // A new heap copy that the caller owns; never this object nor a shared instance.
    [[nodiscard]] virtual IBinaryFunction* Clone() const = 0;
};
} // namespace Orvak::Math
