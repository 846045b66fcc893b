#pragma once

#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/TOwnership.h"
#include "Orvak/DataModel/IReverse.h"
#include "Orvak/DataModel/TBaseCaptureObjectLink.h"

namespace Orvak::DataModel::Objects
{
// The link from one parameter to another through a mapping function f (the identity unless set):
// - plain: the target gets f(x), or target min + target max - f(x) when reversed; the target
//   clamps it;
// - normalised: x is normalised over the source's range, goes through f, is mirrored (1 - y) when
//   reversed, kept within [0, 1] (NaN gives 0) and spread over the target's range;
// - difference mode: the target moves by the change of the mapped source value since the last
//   synchronisation, wherever the target stands.
// Ranges are read from the descriptions at every write.
//
// Changing the function, response curve, normalised, reversed or (switching off) difference mode
// writes the target at once unless modify-only, whether the link is enabled or paused or not.
class CCaptureParamLink : public TCaptureObjectLink<CaptureParamSource, CaptureParamTarget>, public virtual IReverse
{
public:
    CCaptureParamLink(CaptureParamSource* source, CaptureParamTarget* target);
    // Deletes an owned mapping function.
    ~CCaptureParamLink() override;

    // With owned 1 the link deletes the function once replaced or destroyed; any other value lends
    // it. Installing the current function again changes only its flag. Null stands for the identity.
    void SetFunction(const Math::IFunction* function, int owned);
    // The shaping function of a response-curve code (6 linear), shared and not owned.
    void SetResponseCurve(int code);
    void SetNormalized(bool normalized);
    void SetDiffMode(bool diffMode);
    [[nodiscard]] bool IsDiffMode() const;

    // Re-synchronises, then fires reversed changed, on a change only.
    void SetReversed(bool reversed) override;
    [[nodiscard]] bool IsReversed() const override;
    Core::IEventProvider& GetReversedChangedEventProvider() override;

protected:
    void Synchronize() override;
    // Starts the difference from the source's current value.
    void OnEnabled() override;

private:
    [[nodiscard]] float MapValue(float value) const;
    void Resynchronize();

    Core::TOwnership<const Math::IFunction> m_function;
    bool m_reversed;
    Core::CEventProvider m_reversedChanged;
    bool m_normalized;
    bool m_diffMode;
    // The source value at the last synchronisation or enabling.
    float m_lastSourceValue;
};
} // namespace Orvak::DataModel::Objects
