#pragma once

#include "Orvak/DataModel/Objects/IParamValueToText.h"

// The analyser's transfer functions keep their namespace, Algorithm, but this one is a data-model
// formatter: it stands with the filter framework, above the data model, while the rest of Algorithm
// stands below it.
namespace Orvak::Audio::DSP::Algorithm
{
// Shows a position as a share of full scale toward one side: "C" at the centre (and for NaN),
// "<n>% L" left of it and "<n>% R" right of it, n rounded to a whole percent. With full scale 1,
// -0.5 shows "50% L" and 1.5 "150% R"; 0.001 shows "0% R", being off centre.
class CPanningValueToText : public virtual DataModel::Objects::IParamValueToText
{
public:
    // The value shown as 100 %.
    explicit CPanningValueToText(float fullScale);
    CPanningValueToText(const CPanningValueToText&) = default;
    CPanningValueToText& operator=(const CPanningValueToText&) = default;
    ~CPanningValueToText() override;

    // Any value gives its whole text, however long.
    void GetText(float value, char** out) const override;
    [[nodiscard]] IParamValueToText* Clone() const override;

private:
    float m_fullScale;
};
} // namespace Orvak::Audio::DSP::Algorithm
