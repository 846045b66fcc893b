#pragma once

#include "Orvak/Core/TOwnership.h"
#include "Orvak/Math/TICopyInPlace.h"
#include "Orvak/Math/IBinaryFunction.h"

namespace Orvak::Math
{
// A placeholder function that forwards every evaluation, unchanged, to the function it holds, which
// can be replaced at any time: the formula language binds surface parameters through it. A proxy
// always holds a function; without one it holds the shared average, (x + y)·0.5, never owned, never
// deleted.
//
// Saved as "value": the held function in its runtime-typed form.
class CBinaryFunctionProxy : public virtual IBinaryFunction, public virtual TICopyInPlace<IBinaryFunction>
{
public:
    static constexpr const char* kTypeGUID = "{3F409A8F-20F5-4531-80DA-99441215C125}";

    // Holds the function, deleting it later when owned; null holds the default, not owned.
    explicit CBinaryFunctionProxy(const IBinaryFunction* function = nullptr, bool owned = false);
    // Holds, and owns, a clone of the source's function, whether the source owns it or not.
    CBinaryFunctionProxy(const CBinaryFunctionProxy& source);
    CBinaryFunctionProxy& operator=(const CBinaryFunctionProxy&) = delete;
    ~CBinaryFunctionProxy() override;

    // Deletes the held function when owned, then holds the new one (null: the default, not owned).
    // Holding again the function already held deletes nothing.
    void SetValue(const IBinaryFunction* function, bool owned);

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    [[nodiscard]] const char* GetTypeName() const override;
    [[nodiscard]] float Evaluate(float x, float y) const override;
    [[nodiscard]] IBinaryFunction* Clone() const override;
    // Between proxies of exactly this class, when the held function is owned and copies in place.
    bool CopyInPlace(const IBinaryFunction& source) override;
    // A function that cannot be read, or a saved null, leaves the proxy on its default; only a
    // missing or unreadable "value" gives false.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // The object-factory registrations of the class, under its own GUID and under IBinaryFunction's.
    // Part of the module's start-up, run once; true when both keys were new.
    static bool Register();

private:
    Core::TOwnershipWithClone<const IBinaryFunction> m_value;
    TInPlaceTarget<IBinaryFunction> m_valueTarget;
};
} // namespace Orvak::Math
