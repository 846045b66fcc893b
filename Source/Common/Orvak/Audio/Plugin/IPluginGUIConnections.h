#pragma once

#include "Orvak/Containers/IVector.h"

// What the plug-in's own model, its editor and its preset banks reach of one plug-in instance: a record
// of pointers into the instance, filled when the host adapter connects it and valid until it disconnects.

namespace Orvak::Core
{
template <class T>
class TIValue;
} // namespace Orvak::Core

namespace Orvak::Math
{
class IFunction;
class IBinaryFunction;
} // namespace Orvak::Math

namespace Orvak::Serialization
{
class CIncrementalHistoryManager;
class ISerializable;
} // namespace Orvak::Serialization

namespace Orvak::DataModel
{
template <class V, class Info>
class TICaptureObject;
template <class T, class I>
class TIConstCaptureObjectFactory;
} // namespace Orvak::DataModel

namespace Orvak::DataModel::Objects
{
class IConstCurveInfo;
class IConstParamInfo;
class IConstProductInfo;
class IConstStringInfo;
class IConstSurfaceInfo;
} // namespace Orvak::DataModel::Objects

namespace Orvak::Audio::DSP
{
class IProcessInfo;
}

namespace Orvak::Audio::Plugin
{
class IAudioPluginDataPath;
class IAudioPluginDefaultSettings;
class IAudioPluginModel;
class IMIDIController;
class IPreset;

using IParamObjects = Containers::IVector<DataModel::TICaptureObject<float, DataModel::Objects::IConstParamInfo>>;
using ICurveFactories = Containers::IVector<
    DataModel::TIConstCaptureObjectFactory<const Math::IFunction&, DataModel::Objects::IConstCurveInfo>>;
using IStringFactories =
    Containers::IVector<DataModel::TIConstCaptureObjectFactory<const char*, DataModel::Objects::IConstStringInfo>>;
using ISurfaceFactories = Containers::IVector<
    DataModel::TIConstCaptureObjectFactory<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo>>;
using IPresets = Containers::IVector<IPreset>;

// Every entry is null until the instance is connected. Input parameter objects are indexed as the host's
// input controls: the master bypass first, then the filter's inputs.
class IPluginGUIConnections
{
public:
    [[nodiscard]] virtual const DataModel::Objects::IConstProductInfo* GetProductInfo() const = 0;
    [[nodiscard]] virtual const DSP::IProcessInfo* GetProcessInfo() const = 0;
    [[nodiscard]] virtual IParamObjects* GetInputParams() const = 0;
    [[nodiscard]] virtual IParamObjects* GetOutputParams() const = 0;
    [[nodiscard]] virtual ICurveFactories* GetOutputCurves() const = 0;
    [[nodiscard]] virtual IStringFactories* GetOutputStrings() const = 0;
    [[nodiscard]] virtual ISurfaceFactories* GetOutputSurfaces() const = 0;
    [[nodiscard]] virtual IAudioPluginModel* GetModel() const = 0;
    // The whole plug-in state document.
    [[nodiscard]] virtual Serialization::ISerializable* GetState() const = 0;
    [[nodiscard]] virtual Serialization::CIncrementalHistoryManager* GetHistory() const = 0;
    [[nodiscard]] virtual IMIDIController* GetMIDIController() const = 0;
    [[nodiscard]] virtual IAudioPluginDefaultSettings* GetDefaultSettings() const = 0;
    // True while the instance's settings of that kind follow the global defaults.
    [[nodiscard]] virtual Core::TIValue<bool>* GetMIDIInputUseDefaults() const = 0;
    [[nodiscard]] virtual Core::TIValue<bool>* GetMIDIOutputUseDefaults() const = 0;
    [[nodiscard]] virtual Core::TIValue<bool>* GetAutomationOutputUseDefaults() const = 0;
    // The factory preset bank.
    [[nodiscard]] virtual IPresets* GetPresets() const = 0;
    [[nodiscard]] virtual IAudioPluginDataPath* GetFilePaths() const = 0;
    virtual ~IPluginGUIConnections() = default;
};
} // namespace Orvak::Audio::Plugin
