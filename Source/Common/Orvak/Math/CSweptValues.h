#pragma once

#include "Orvak/Core/TDynamicVector.h"
#include "Orvak/Math/CSweptTimeRing.h"
#include "Orvak/Math/ISweptHistory.h"
#include "Orvak/Math/IFunction.h"

namespace Orvak::Math
{
// The recent history of a value, as a curve over time: the data model records a parameter into it on
// each timer tick. For x <= 0, f(x) is the value as it was -x seconds before the newest point,
// interpolated linearly in time between the points around that moment; x > 0 gives the newest value.
// A moment at or before the oldest point, or an object without points, gives the default value.
//
// Saved as "version" (1), "values" (the value ring, items "valueCount", "value0", ...), "times" (the
// time ring, "time..."), "currentIndex", "mask", "pointsCount", "duration", "pointsPerSecond" and
// "defaultValue". Every slot of the rings is saved, held or not.
class CSweptValues : public virtual IFunction, public ISweptHistory
{
public:
    static constexpr const char* kTypeGUID = "{852FDB81-5DDA-4440-9598-AF98A8CFBC3D}";

    // No slot yet (SetSize comes first), default value 0.
    CSweptValues();
    CSweptValues(const CSweptValues& source);
    CSweptValues& operator=(const CSweptValues&) = delete;
    ~CSweptValues() override;

    // Drops the history and makes room for n points, n rounded as CSweptTimeRing::RingSize rounds it.
    void SetSize(int n) override;
    // The length of the history in seconds, as the owner sees it; saved, not used to evaluate.
    void SetDuration(float seconds) override;
    void SetDefaultValue(float value);

    // Records value at time (seconds), overwriting the oldest point when the ring is full. False, and
    // nothing recorded, when time is not after the newest point's, and before the first SetSize.
    bool AddValue(float time, float value);

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    [[nodiscard]] const char* GetTypeName() const override;
    [[nodiscard]] float Evaluate(float x) const override;
    [[nodiscard]] IFunction* Clone() const override;
    // Reads everything back. A stream whose parts do not fit together (see
    // CSweptTimeRing::IsConsistent) leaves the object without slots and default 0, and gives false;
    // SetSize then makes it usable again. Otherwise true when every item was read.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // The object-factory registrations of the class, under its own GUID and under IFunction's. Part
    // of the module's start-up, run once; true when both keys were new.
    static bool Register();

private:
    float m_defaultValue;
    Core::TDynamicVector<float, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier> m_values;
    CSweptTimeRing m_ring;
};
} // namespace Orvak::Math
