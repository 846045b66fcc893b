#pragma once

#include "Orvak/Math/CSweptTimeRing.h"
#include "Orvak/Math/ISweptHistory.h"
#include "Orvak/Math/IBinaryFunction.h"
#include "Orvak/Math/IFunction.h"
#include "Orvak/Math/TICopyInPlace.h"

#include <memory>
#include <vector>

namespace Orvak::Math
{
// The recent history of a curve, as a surface over time: the data model records a curve into it on
// each timer tick. For x <= 0, f(x, y) is the curve as it was -x seconds before the newest one,
// evaluated at y and interpolated linearly in time between the two curves around that moment; x > 0
// gives the newest curve. A moment at or before the oldest curve, or an object without curves, gives
// the default function at y.
//
// Saved as CSweptValues is, with each curve slot and the default function ("defaultValue") in the
// runtime-typed form of a held pointer; an empty slot as a saved null.
class CSweptCurvesFunction : public virtual IBinaryFunction,
                             public ISweptHistory,
                             public virtual TICopyInPlace<IBinaryFunction>
{
public:
    static constexpr const char* kTypeGUID = "{D4E5AB2C-72BD-446e-BC18-BA7745DCA94A}";

    // No slot yet (SetSize comes first); the default function is a constant 0.
    CSweptCurvesFunction();
    // Clones of the source's curves and default function. A clone that throws leaves nothing behind.
    CSweptCurvesFunction(const CSweptCurvesFunction& source);
    CSweptCurvesFunction& operator=(const CSweptCurvesFunction&) = delete;
    ~CSweptCurvesFunction() override;

    // Drops the history, deleting its curves, and makes room for n curves, n rounded as
    // CSweptTimeRing::RingSize rounds it.
    void SetSize(int n) override;
    // The length of the history in seconds, as the owner sees it; saved, not used to evaluate.
    void SetDuration(float seconds) override;
    // Keeps a clone of the function in place of the current default.
    void SetDefaultFunction(const IFunction& function);
    // Deletes every curve and frees both rings; the indexes are left as they are.
    void Clear();

    // Records a clone of the curve at time (seconds), deleting the oldest curve when the ring is full.
    // False, and nothing recorded, when time is not after the newest curve's, and before the first
    // SetSize.
    bool AddCurve(float time, const IFunction& curve);

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    [[nodiscard]] const char* GetTypeName() const override;
    // x is the time argument, y the curve argument. A slot without a curve (read from a stream that
    // held one as null) counts as the default function.
    [[nodiscard]] float Evaluate(float x, float y) const override;
    [[nodiscard]] IBinaryFunction* Clone() const override;
    // Between histories of exactly this class with as many slots, each empty where the source's is
    // and copying the source's curve in place, as the default function must too.
    bool CopyInPlace(const IBinaryFunction& source) override;
    // Reads everything back. The curves are kept only when the whole list was read. A default function
    // that cannot be read, or was saved as null, becomes a constant 0. A stream whose parts do not fit
    // together (see CSweptTimeRing::IsConsistent) leaves the object without slots and with a constant
    // 0 as its default, and gives false; SetSize then makes it usable again. Otherwise true when every
    // item but "version" was read.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // The object-factory registrations of the class, under its own GUID and under IBinaryFunction's.
    // Part of the module's start-up, run once; true when both keys were new.
    static bool Register();

private:
    [[nodiscard]] float EvaluateCurve(int slot, float y) const;

    // Never null.
    std::unique_ptr<const IFunction> m_defaultFunction;
    // One slot per ring slot; an empty slot holds null.
    std::vector<std::unique_ptr<const IFunction>> m_curves;
    CSweptTimeRing m_ring;
    // The in-place copy interfaces of the default function and of each slot's curve; as many as
    // there are slots in a copy (the only object copied into in place), none elsewhere.
    TInPlaceTarget<IFunction> m_defaultTarget;
    std::vector<TInPlaceTarget<IFunction>> m_curveTargets;
};
} // namespace Orvak::Math
