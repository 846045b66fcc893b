#pragma once

#include "Orvak/Serialization/ITypeSerializable.h"

namespace Orvak::Math
{
// A value without a variable.
class IConstant : public virtual Serialization::ITypeSerializable
{
public:
    static constexpr const char* kTypeGUID = "{EAD44198-7EE3-4880-BC12-476597EF40AA}";

    ~IConstant() override = default;

    [[nodiscard]] virtual float GetValue() const = 0;
    // A new heap copy that the caller owns.
    [[nodiscard]] virtual IConstant* Clone() const = 0;
};
} // namespace Orvak::Math
