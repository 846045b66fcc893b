#pragma once

#include "Orvak/Math/IFunction.h"
#include "Orvak/Math/TICopyInPlace.h"

namespace Orvak::Math
{
// A function with one settable value for every argument, NaN included: the default curve of a curve
// description and the segments of the audio engine's joined functions. Saved as the float "value".
class CConstantFunction : public virtual IFunction, public virtual TICopyInPlace<IFunction>
{
public:
    static constexpr const char* kTypeGUID = "{72E2E475-5248-41cb-BBE2-9E1F1E4BAF30}";

    explicit CConstantFunction(float value = 0.0f) : m_value(value) {}
    CConstantFunction(const CConstantFunction&) = default;
    CConstantFunction& operator=(const CConstantFunction&) = default;
    ~CConstantFunction() override;

    // Stores the value; nothing is notified.
    void SetValue(float value) { m_value = value; }

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    [[nodiscard]] const char* GetTypeName() const override;
    [[nodiscard]] float Evaluate(float x) const override;
    [[nodiscard]] IFunction* Clone() const override;
    bool CopyInPlace(const IFunction& source) override;
    // A missing "value" keeps the current one and gives false.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // The object-factory registrations of the class, under its own GUID and under IFunction's. Part
    // of the module's start-up, run once; true when both keys were new.
    static bool Register();

private:
    float m_value;
};
} // namespace Orvak::Math
