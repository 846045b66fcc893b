#pragma once

#include "Orvak/Containers/IValueVector.h"
#include "Orvak/Containers/IVector.h"

namespace Orvak::Core
{
class IDirty;
}
namespace Orvak::Math
{
class IFunction;
class IBinaryFunction;
}
namespace Orvak::DataModel::Objects
{
class IConstParamInfo;
class IConstStringInfo;
class IConstCurveInfo;
class IConstSurfaceInfo;
class IConstProductInfo;
}

namespace Orvak::Audio::DSP
{
struct CProcessBlock;
class IProcessInfo;
class IOutputDataSync;
class ILegacyPresets;

// The DSP filter as the plug-in framework drives it: initialised for a sample rate, fed parameter
// values and audio blocks, asked to refresh its outputs, and read for its descriptions and outputs.
//
// Threads: Process, ProcessSilence, SetParams and UpdateOutputs run on the audio thread; Initialize
// runs on the host's reset and sample-rate calls. The caller never runs two operations of one filter
// at once. References handed out stay valid for the filter's life.
class IFilter
{
public:
    virtual ~IFilter() = default;

    // A heap copy that the caller owns.
    [[nodiscard]] virtual IFilter* Clone() const = 0;
    [[nodiscard]] virtual const DataModel::Objects::IConstProductInfo& GetProductInfo() const = 0;
    // Prepares the filter for a sample rate. With `resetParams` true the parameter defaults are
    // applied; the filter may set the flag itself.
    virtual void Initialize(double sampleRate, bool& resetParams) = 0;
    // Keeps its place among the operations; does nothing.
    virtual void Reserved() = 0;

    [[nodiscard]] virtual const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetInputParamsInfo() const = 0;
    [[nodiscard]] virtual Containers::IVector<DataModel::Objects::IConstParamInfo>& GetInputParamsInfo() = 0;
    // One value per input parameter, in index order.
    virtual void SetParams(const Containers::IConstValueVector<float>& values) = 0;
    [[nodiscard]] virtual const IProcessInfo& GetProcessInfo() const = 0;
    // Samples of output after the input fell silent.
    [[nodiscard]] virtual int GetTailLength() const = 0;
    [[nodiscard]] virtual int GetLatency() const = 0;
    virtual void Process(const CProcessBlock& block) = 0;
    // A block whose inputs are silent. True while the filter still produces its tail.
    virtual bool ProcessSilence(const CProcessBlock& block) = 0;
    // The filter's own pacing of output transfers, or null for the framework's.
    [[nodiscard]] virtual IOutputDataSync* GetOutputDataSync() = 0;
    // Refreshes the output values, then the output curves.
    virtual void UpdateOutputs() = 0;

    [[nodiscard]] virtual const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetOutputParamsInfo() const = 0;
    [[nodiscard]] virtual Containers::IVector<DataModel::Objects::IConstParamInfo>& GetOutputParamsInfo() = 0;
    [[nodiscard]] virtual Containers::IValueVector<float>& GetOutputParams() = 0;

    [[nodiscard]] virtual const Containers::IConstVector<DataModel::Objects::IConstStringInfo>& GetOutputStringsInfo() const = 0;
    [[nodiscard]] virtual Containers::IVector<DataModel::Objects::IConstStringInfo>& GetOutputStringsInfo() = 0;
    [[nodiscard]] virtual Containers::IValueVector<const char*>& GetOutputStrings() = 0;

    [[nodiscard]] virtual const Containers::IConstVector<DataModel::Objects::IConstCurveInfo>& GetOutputCurvesInfo() const = 0;
    [[nodiscard]] virtual Containers::IVector<DataModel::Objects::IConstCurveInfo>& GetOutputCurvesInfo() = 0;
    [[nodiscard]] virtual Containers::IValueVector<const Math::IFunction&>& GetOutputCurves() = 0;
    // One flag per output curve: the filter sets it, the consumer clears it once it took the curve.
    [[nodiscard]] virtual Containers::IVector<Core::IDirty>& GetOutputCurvesDirty() = 0;

    [[nodiscard]] virtual const Containers::IConstVector<DataModel::Objects::IConstSurfaceInfo>& GetOutputSurfacesInfo() const = 0;
    [[nodiscard]] virtual Containers::IVector<DataModel::Objects::IConstSurfaceInfo>& GetOutputSurfacesInfo() = 0;
    [[nodiscard]] virtual Containers::IValueVector<const Math::IBinaryFunction&>& GetOutputSurfaces() = 0;
    [[nodiscard]] virtual Containers::IVector<Core::IDirty>& GetOutputSurfacesDirty() = 0;

    [[nodiscard]] virtual ILegacyPresets& GetLegacyPresets() = 0;
};
} // namespace Orvak::Audio::DSP
