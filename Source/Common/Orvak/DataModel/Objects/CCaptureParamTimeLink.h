#pragma once

#include "Orvak/DataModel/TCaptureObjectTimeLink.h"

namespace Orvak::DataModel::Objects
{
// The time link between two parameters: the target glides to the source's value, clamped to the
// target's range, in single precision.
class CCaptureParamTimeLink : public TCaptureObjectTimeLink<CaptureParamSource, CaptureParamTarget>
{
public:
    // Disabled; either parameter may be null.
    CCaptureParamTimeLink(System::ITimerProvider* timerProvider, CaptureParamSource* source,
                          CaptureParamTarget* target);
    ~CCaptureParamTimeLink() override;

protected:
    // From the target's value to the source's, the end clamped to the target's range (NaN gives
    // the maximum); nothing to move when they are equal or a parameter is missing.
    bool BeginTransition() override;
    // Ends when the target already holds the end value, whoever wrote it; the last step writes
    // the end value exactly.
    bool StepTransition(double fraction) override;

private:
    float m_startValue;
    float m_endValue;
};
} // namespace Orvak::DataModel::Objects
