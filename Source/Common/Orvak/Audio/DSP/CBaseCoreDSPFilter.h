#pragma once

#include "Orvak/Audio/DSP/IFilter.h"
#include "Orvak/Containers/TDynamicCollection.h"
#include "Orvak/DataModel/Objects/CCurveInfo.h"
#include "Orvak/DataModel/Objects/CParamInfo.h"
#include "Orvak/DataModel/Objects/CStringInfo.h"
#include "Orvak/DataModel/Objects/CSurfaceInfo.h"

#include <cstdint>

namespace Orvak::Audio::DSP
{
class IAudioStream;
class IParamsVariations;

// The base of concrete DSP filters. It implements IFilter except Clone, GetProductInfo and
// GetProcessInfo, owns copies of the filter's descriptions, and handles silence: after the input
// falls silent it keeps running the filter on zero input for GetTailLength samples, then skips the
// filter and clears the outputs. A concrete filter works through the protected hooks, which do
// nothing here.
//
// A filter that installs output descriptions overrides the matching value vectors (and, for curves
// and surfaces, the dirty flags) with vectors of the same length: the framework sizes everything by
// the descriptions, and the shared empty vectors of the base have no items.
//
// Process and ProcessSilence allocate nothing. The base takes no lock.
class CBaseCoreDSPFilter : public virtual IFilter
{
public:
    CBaseCoreDSPFilter();
    // Copies the rates, lengths, every description and the silence count: a clone continues the
    // countdown where its source stood.
    CBaseCoreDSPFilter(const CBaseCoreDSPFilter& source);
    CBaseCoreDSPFilter& operator=(const CBaseCoreDSPFilter&) = delete;
    ~CBaseCoreDSPFilter() override;

    // Stores the rate, runs OnInitialize, applies the parameter defaults when the (possibly changed)
    // flag asks for it, restarts the silence count, runs OnReset and UpdateOutputs.
    void Initialize(double sampleRate, bool& resetParams) override;
    void Reserved() override;

    [[nodiscard]] const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetInputParamsInfo() const override;
    [[nodiscard]] Containers::IVector<DataModel::Objects::IConstParamInfo>& GetInputParamsInfo() override;
    // Does nothing.
    void SetParams(const Containers::IConstValueVector<float>& values) override;
    [[nodiscard]] int GetTailLength() const override;
    [[nodiscard]] int GetLatency() const override;
    // Restarts the silence count; runs ProcessBlock when the block has inputs and outputs, then
    // OnBlockProcessed in any case.
    void Process(const CProcessBlock& block) override;
    // Without outputs: false, nothing else. Within the tail: ProcessBlock on silent inputs, true.
    // After it: applies the block's first parameter values, runs OnSkipBlock, clears the outputs,
    // false.
    bool ProcessSilence(const CProcessBlock& block) override;
    // Null: the framework paces the outputs.
    [[nodiscard]] IOutputDataSync* GetOutputDataSync() override;
    void UpdateOutputs() override;

    [[nodiscard]] const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetOutputParamsInfo() const override;
    [[nodiscard]] Containers::IVector<DataModel::Objects::IConstParamInfo>& GetOutputParamsInfo() override;
    [[nodiscard]] Containers::IValueVector<float>& GetOutputParams() override;

    [[nodiscard]] const Containers::IConstVector<DataModel::Objects::IConstStringInfo>& GetOutputStringsInfo() const override;
    [[nodiscard]] Containers::IVector<DataModel::Objects::IConstStringInfo>& GetOutputStringsInfo() override;
    [[nodiscard]] Containers::IValueVector<const char*>& GetOutputStrings() override;

    [[nodiscard]] const Containers::IConstVector<DataModel::Objects::IConstCurveInfo>& GetOutputCurvesInfo() const override;
    [[nodiscard]] Containers::IVector<DataModel::Objects::IConstCurveInfo>& GetOutputCurvesInfo() override;
    [[nodiscard]] Containers::IValueVector<const Math::IFunction&>& GetOutputCurves() override;
    [[nodiscard]] Containers::IVector<Core::IDirty>& GetOutputCurvesDirty() override;

    [[nodiscard]] const Containers::IConstVector<DataModel::Objects::IConstSurfaceInfo>& GetOutputSurfacesInfo() const override;
    [[nodiscard]] Containers::IVector<DataModel::Objects::IConstSurfaceInfo>& GetOutputSurfacesInfo() override;
    [[nodiscard]] Containers::IValueVector<const Math::IBinaryFunction&>& GetOutputSurfaces() override;
    [[nodiscard]] Containers::IVector<Core::IDirty>& GetOutputSurfacesDirty() override;

    // An empty bank.
    [[nodiscard]] ILegacyPresets& GetLegacyPresets() override;

protected:
    // Each block skipped on the silent path.
    virtual void OnSkipBlock(int frameCount);
    virtual void UpdateOutputParams();
    // Recomputes the curves and sets their dirty flags.
    virtual void UpdateOutputCurves();
    // Right after Initialize stored the rate; may set or clear the flag.
    virtual void OnInitialize(bool& resetParams);
    // After the parameters in Initialize: clears the processing state.
    virtual void OnReset();
    // After every block that reached the filter.
    virtual void OnBlockProcessed(const CProcessBlock& block);
    // The per-sample work. `inputs` and `outputs` are never null here.
    virtual void ProcessBlock(Containers::IVector<IAudioStream>* inputs, Containers::IVector<IAudioStream>* outputs,
                              int frameCount, IParamsVariations* variations);

    // Install copies of a derived filter's descriptions, replacing what was there.
    void SetInputParamsInfo(const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& source);
    void SetOutputParamsInfo(const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& source);
    void SetOutputCurvesInfo(const Containers::IConstVector<DataModel::Objects::IConstCurveInfo>& source);

    [[nodiscard]] double GetSampleRate() const { return m_sampleRate; }
    void SetTailLength(int samples) { m_tailLength = samples; }
    void SetLatency(int samples) { m_latency = samples; }
    [[nodiscard]] int64_t GetSilenceCounter() const { return m_silenceCounter; }

private:
    // Curve and surface descriptions have no empty constructor; the collections need one.
    class CCurveInfoSlot : public DataModel::Objects::CCurveInfo
    {
    public:
        CCurveInfoSlot() : CCurveInfo(nullptr, nullptr) {}
        CCurveInfoSlot(const CCurveInfoSlot&) = default;
        CCurveInfoSlot& operator=(const CCurveInfoSlot&) = default;
        CCurveInfoSlot& operator=(const DataModel::Objects::IConstCurveInfo& source)
        {
            CCurveInfo::operator=(source);
            return *this;
        }
    };

    class CSurfaceInfoSlot : public DataModel::Objects::CSurfaceInfo
    {
    public:
        CSurfaceInfoSlot() : CSurfaceInfo(nullptr, nullptr) {}
        CSurfaceInfoSlot(const CSurfaceInfoSlot&) = default;
        CSurfaceInfoSlot& operator=(const CSurfaceInfoSlot&) = default;
        CSurfaceInfoSlot& operator=(const DataModel::Objects::IConstSurfaceInfo& source)
        {
            CSurfaceInfo::operator=(source);
            return *this;
        }
    };

    using CParamInfos = Containers::TDynamicCollection<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo>;
    using CStringInfos = Containers::TDynamicCollection<DataModel::Objects::CStringInfo, DataModel::Objects::IConstStringInfo>;
    using CCurveInfos = Containers::TDynamicCollection<CCurveInfoSlot, DataModel::Objects::IConstCurveInfo>;
    using CSurfaceInfos = Containers::TDynamicCollection<CSurfaceInfoSlot, DataModel::Objects::IConstSurfaceInfo>;

    double m_sampleRate;
    int m_tailLength;
    int m_latency;
    CParamInfos m_inputParamsInfo;
    CParamInfos m_outputParamsInfo;
    CStringInfos m_outputStringsInfo;
    CCurveInfos m_outputCurvesInfo;
    CSurfaceInfos m_outputSurfacesInfo;
    int64_t m_silenceCounter;
};
} // namespace Orvak::Audio::DSP
