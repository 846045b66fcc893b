#pragma once

#include "Orvak/Serialization/ITypeSerializable.h"

namespace Orvak::Math
{
// A function of one variable: the form in which curves travel through the system. Implementations
// compute in single precision and never fail: arguments outside the useful domain give whatever the
// formula gives, infinities and NaN included. Every reading operation works on a const object.
class IFunction : public virtual Serialization::ITypeSerializable
{
public:
    static constexpr const char* kTypeGUID = "{EC7456EE-AA8C-421c-B49E-3E5CA6519665}";

    ~IFunction() override = default;

    [[nodiscard]] virtual float Evaluate(float x) const = 0;
    // A new heap copy that the caller owns and deletes through this interface; never this object nor
    // a shared instance.
    [[nodiscard]] virtual IFunction* Clone() const = 0;
};
} // namespace Orvak::Math
