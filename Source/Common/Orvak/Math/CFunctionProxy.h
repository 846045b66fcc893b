#pragma once

#include "Orvak/Core/TOwnership.h"
#include "Orvak/Math/TICopyInPlace.h"
#include "Orvak/Math/IFunction.h"

namespace Orvak::Math
{
// A placeholder function that forwards every evaluation, unchanged, to the function it holds, which
// can be replaced at any time: the formula language binds curve parameters through it. A proxy always
// holds a function; without one it holds the shared identity, never owned, never deleted.
//
// Saved as "value": the held function in its runtime-typed form.
class CFunctionProxy : public virtual IFunction, public virtual TICopyInPlace<IFunction>
{
public:
    static constexpr const char* kTypeGUID = "{709DCE8B-8C2B-44c4-AF00-EF02D7F53121}";

    // Holds the function, deleting it later when owned; null holds the default, not owned.
    explicit CFunctionProxy(const IFunction* function = nullptr, bool owned = false);
    // Holds, and owns, a clone of the source's function, whether the source owns it or not.
    CFunctionProxy(const CFunctionProxy& source);
    CFunctionProxy& operator=(const CFunctionProxy&) = delete;
    ~CFunctionProxy() override;

    // Deletes the held function when owned, then holds the new one (null: the default, not owned).
    // Holding again the function already held deletes nothing.
    void SetValue(const IFunction* function, bool owned);

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    [[nodiscard]] const char* GetTypeName() const override;
    [[nodiscard]] float Evaluate(float x) const override;
    [[nodiscard]] IFunction* Clone() const override;
    // Between proxies of exactly this class, when the held function is owned and copies in place.
    bool CopyInPlace(const IFunction& source) override;
    // A function that cannot be read, or a saved null, leaves the proxy on its default; only a
    // missing or unreadable "value" gives false.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // The object-factory registrations of the class, under its own GUID and under IFunction's.
    // Part of the module's start-up, run once; true when both keys were new.
    static bool Register();

private:
    Core::TOwnershipWithClone<const IFunction> m_value;
    TInPlaceTarget<IFunction> m_valueTarget;
};
} // namespace Orvak::Math
