/*
 * Formats a position as a percentage with a side letter and hands the text to the caller through
 * `out`.
 */
#include "Orvak/Audio/DSP/CPanningValueToText.h"

#include "Orvak/Core/CCharString.h"

namespace Orvak::Audio::DSP::Algorithm
{
CPanningValueToText::CPanningValueToText(float fullScale) : m_fullScale(fullScale)
{
}

CPanningValueToText::~CPanningValueToText() = default;

void CPanningValueToText::GetText(float value, char** out) const
{
    // With full scale 2, a value of 0.5 gives 25 and -2 gives -100.
    const float percent = (100.0f / m_fullScale) * value;
    // Sized for the usual texts; Format grows it for any longer one.
    Core::CCharString text("-100% L");
    // Only NaN differs from itself; without this test it would reach the right-hand branch.
    if (percent == 0.0f || percent != percent)
        text = "C";
    else if (percent < 0.0f)
        text.Format("%.0f%% L", static_cast<double>(-percent));
    else
        text.Format("%.0f%% R", static_cast<double>(percent));
    *out = text.Detach();
}

DataModel::Objects::IParamValueToText* CPanningValueToText::Clone() const
{
    return new CPanningValueToText(*this);
}
} // namespace Orvak::Audio::DSP::Algorithm
