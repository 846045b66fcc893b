#pragma once

#include "Orvak/Math/IConstant.h"

namespace Orvak::Math
{
// A settable constant: the formula language's named numeric variables and fixed numbers. Saved as
// the float "value".
class CConstant : public virtual IConstant
{
public:
    static constexpr const char* kTypeGUID = "{8794ACBA-1CC8-4ab8-902F-3A2C352E66CE}";

    explicit CConstant(float value = 0.0f) : m_value(value) {}
    CConstant(const CConstant&) = default;
    CConstant& operator=(const CConstant&) = default;
    ~CConstant() override;

    // Stores the value; nothing is notified.
    void SetValue(float value) { m_value = value; }

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    [[nodiscard]] const char* GetTypeName() const override;
    [[nodiscard]] float GetValue() const override;
    [[nodiscard]] IConstant* Clone() const override;
    // A missing "value" keeps the current one and gives false.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // The object-factory registrations of the class, under its own GUID and under IConstant's. Part
    // of the module's start-up, run once; true when both keys were new.
    static bool Register();

private:
    float m_value;
};
} // namespace Orvak::Math
