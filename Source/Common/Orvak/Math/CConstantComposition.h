#pragma once

#include "Orvak/Core/TOwnership.h"
#include "Orvak/Math/IConstant.h"
#include "Orvak/Math/IFunction.h"

namespace Orvak::Math
{
// A function of one variable applied to a constant: c = function(constFunction). Each of the two is
// held with its own owned flag; an owned one is deleted when it is replaced and when the composition
// is destroyed.
//
// Saved as "function", then "constFunction": nested objects, each holding one object in the
// runtime-typed form of a held pointer.
class CConstantComposition : public virtual IConstant
{
public:
    static constexpr const char* kTypeGUID = "{83F37E7C-0ABF-4083-9F35-DD6310CC0951}";

    // The object factory's composition: a clone of the shared identity over a new constant 0, both
    // owned.
    CConstantComposition();
    // Holds both, each with the given flag. A null function is replaced by the shared identity, not
    // owned; a null constant by a new constant 0, owned.
    CConstantComposition(const IFunction* function, const IConstant* constFunction, bool owned);
    // Holds, and owns, clones of the source's function and constant.
    CConstantComposition(const CConstantComposition& source);
    CConstantComposition& operator=(const CConstantComposition&) = delete;
    ~CConstantComposition() override;

    // Both items are written even after the first has failed; true when both were.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    [[nodiscard]] const char* GetTypeName() const override;
    [[nodiscard]] float GetValue() const override;
    [[nodiscard]] IConstant* Clone() const override;
    // Reads both items, replacing the held objects. What was read is owned. A "function" that cannot be
    // read, or that was saved as null, leaves the shared identity, not owned; such a "constFunction" a
    // new constant 0, owned. True when both items were read.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // The object-factory registrations of the class, under its own GUID and under IConstant's. Part
    // of the module's start-up, run once; true when both keys were new.
    static bool Register();

private:
    Core::TOwnershipWithClone<const IFunction> m_function;
    Core::TOwnershipWithClone<const IConstant> m_constFunction;
};
} // namespace Orvak::Math
