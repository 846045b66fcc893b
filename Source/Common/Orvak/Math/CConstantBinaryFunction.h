#pragma once

#include "Orvak/Math/IBinaryFunction.h"
#include "Orvak/Math/TICopyInPlace.h"

namespace Orvak::Math
{
// A surface with one settable value for every pair of arguments, NaN included: the formula language's
// numeric variables in formulas of two variables. Saved as the float "value".
class CConstantBinaryFunction : public virtual IBinaryFunction, public virtual TICopyInPlace<IBinaryFunction>
{
public:
    static constexpr const char* kTypeGUID = "{D21815E0-885C-4996-B493-90E08E953055}";

    explicit CConstantBinaryFunction(float value = 0.0f) : m_value(value) {}
    CConstantBinaryFunction(const CConstantBinaryFunction&) = default;
    CConstantBinaryFunction& operator=(const CConstantBinaryFunction&) = default;
    ~CConstantBinaryFunction() override;

    // Stores the value; nothing is notified.
    void SetValue(float value) { m_value = value; }

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    [[nodiscard]] const char* GetTypeName() const override;
    [[nodiscard]] float Evaluate(float x, float y) const override;
    [[nodiscard]] IBinaryFunction* Clone() const override;
    bool CopyInPlace(const IBinaryFunction& source) override;
    // A missing "value" keeps the current one and gives false.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // The object-factory registrations of the class, under its own GUID and under IBinaryFunction's.
    // Part of the module's start-up, run once; true when both keys were new.
    static bool Register();

private:
    float m_value;
};
} // namespace Orvak::Math
