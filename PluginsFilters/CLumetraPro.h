#pragma once

#include "Orvak/Audio/DSP/Algorithm/CEnvelopeTransformFunction.h"
#include "Orvak/Audio/DSP/Algorithm/TExpAverager.h"
#include "Orvak/Audio/DSP/CBaseCoreDSPFilter.h"
#include "Orvak/Audio/DSP/CParamsValues.h"
#include "Orvak/Containers/TDynamicCollection.h"
#include "Orvak/Containers/TPointersValueVector.h"
#include "Orvak/Core/CDirty.h"
#include "Orvak/Math/CJoinedFunctions.h"
#include "PluginsFilters/CPositionHistogram.h"
#include "PluginsFilters/LumetraProDescription.h"

namespace PluginsFilters
{
// The product's filter: a stereo image analyser with the inputs "Left" and "Right" and no audio
// outputs. Every sample is placed between left and right under one of three pan laws and feeds a
// histogram of positions; three averagers follow L·R, L·L and R·R for the correlation. At each
// output update the histogram becomes the curves "Instant", "Max", "Average" (and the fixed
// "Zones") and the values "Position", "Min Position", "Max Position", their transformed forms and
// "Correlation" (row order: LumetraProDescription.h).
//
// Each block applies the parameter values of its first frame; ramps within a block are not followed.
// Parameter values are kept within their rows' ranges (a NaN takes the row's default), and the last
// values are applied again when the sample rate changes, so that every time constant follows the
// rate. A sample pair that is not finite, or whose energy overflows, is analysed as silence.
//
// Processing and output updates allocate nothing and take no lock.
class CLumetraPro : public Orvak::Audio::DSP::CBaseCoreDSPFilter
{
public:
    CLumetraPro();
    // Copies the averagers, the curve flags, the output values and the reset states; the histogram
    // starts empty and fills at the copy's next SetParams.
    CLumetraPro(const CLumetraPro& source);
    CLumetraPro& operator=(const CLumetraPro&) = delete;
    ~CLumetraPro() override;

    [[nodiscard]] IFilter* Clone() const override;
    [[nodiscard]] const Orvak::DataModel::Objects::IConstProductInfo& GetProductInfo() const override;
    // Values beyond the vector's count keep their last value (the row's default at first).
    void SetParams(const Orvak::Containers::IConstValueVector<float>& values) override;
    [[nodiscard]] const Orvak::Audio::DSP::IProcessInfo& GetProcessInfo() const override;
    // The longest of six averager lengths, 6.5 release times and the time the peaks take to fall by 1
    // (a thousandth longer, so that they reach 0 before the analysis stops).
    [[nodiscard]] int GetTailLength() const override;
    [[nodiscard]] Orvak::Containers::IValueVector<float>& GetOutputParams() override;
    [[nodiscard]] Orvak::Containers::IValueVector<const Orvak::Math::IFunction&>& GetOutputCurves() override;
    [[nodiscard]] Orvak::Containers::IVector<Orvak::Core::IDirty>& GetOutputCurvesDirty() override;

    // For inspection: the histogram and the three averagers.
    [[nodiscard]] const CPositionHistogram& GetHistogram() const { return m_histogram; }
    [[nodiscard]] float GetProductAverage() const { return m_product.value; }
    [[nodiscard]] float GetLeftPowerAverage() const { return m_leftPower.value; }
    [[nodiscard]] float GetRightPowerAverage() const { return m_rightPower.value; }

protected:
    void UpdateOutputParams() override;
    void UpdateOutputCurves() override;
    void OnInitialize(bool& resetParams) override;
    void OnReset() override;
    void ProcessBlock(Orvak::Containers::IVector<Orvak::Audio::DSP::IAudioStream>* inputs,
                      Orvak::Containers::IVector<Orvak::Audio::DSP::IAudioStream>* outputs, int frameCount,
                      Orvak::Audio::DSP::IParamsVariations* variations) override;

private:
    using CCurveFlags = Orvak::Containers::TDynamicCollection<Orvak::Core::CDirty, Orvak::Core::IDirty>;
    using CAverager = CPositionHistogram::CAverager;

    void SetUpCurves();
    void ApplyParams();
    void AnalyseBlock(const float* left, int leftStride, const float* right, int rightStride, int frames);
    [[nodiscard]] float GetCorrelation() const;

    CPositionHistogram m_histogram;
    CAverager m_product;
    CAverager m_leftPower;
    CAverager m_rightPower;
    Orvak::Containers::TPointersValueVector<Orvak::Math::IFunction> m_curves;
    CCurveFlags m_curvesDirty;
    Orvak::Audio::DSP::CParamsValues m_outputValues;
    bool m_resetAverageState;
    bool m_resetPeakState;
    Orvak::Math::CJoinedFunctions m_zones;
    Orvak::Audio::DSP::Algorithm::CEnvelopeTransformFunction m_transforms[3];
    // The last parameter values received, within their ranges.
    float m_params[kLumetraProInputCount];
    bool m_paramsReceived;
};
} // namespace PluginsFilters
