#pragma once

#include "Orvak/Containers/IVector.h"
#include "Orvak/DataModel/Objects/IParamInfo.h"

namespace Orvak::Audio::Plugin
{
class CAudioPluginDefaultSettings;
class IAudioPluginDataPath;

// What one loaded plug-in module shares between its instances: the data file paths and the global
// settings. The plug-in internals know it as their static settings.
class IAudioPluginStaticSettings
{
public:
    // The first call sizes the global settings for these parameter lists (inputs with the bypass
    // first) and loads the global settings file; later calls do nothing. A null list counts as empty.
    virtual void Initialize(const Containers::IConstVector<DataModel::Objects::IConstParamInfo>* inputs,
                            const Containers::IConstVector<DataModel::Objects::IConstParamInfo>* outputs) = 0;
    virtual CAudioPluginDefaultSettings& GetDefaultSettings() = 0;
    virtual IAudioPluginDataPath& GetFilePaths() = 0;
    virtual ~IAudioPluginStaticSettings() = default;
};
} // namespace Orvak::Audio::Plugin
