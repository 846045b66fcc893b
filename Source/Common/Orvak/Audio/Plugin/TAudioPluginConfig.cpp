/*
 * Instantiates the configuration for the DLL file paths and keeps its one instance in a
 * function-local static.
 */
#include "Orvak/Audio/Plugin/TAudioPluginConfig.h"

#include "Orvak/Audio/Plugin/CAudioPluginFilePaths.h"

namespace Orvak::Audio::Plugin
{
template class TAudioPluginConfig<CAudioPluginDllFilePaths>;

IAudioPluginStaticSettings& GetAudioPluginConfig()
{
    static TAudioPluginConfig<CAudioPluginDllFilePaths> config;
    return config;
}
} // namespace Orvak::Audio::Plugin
