// A module that holds the plug-in framework, for the tests of the plug-in's folder rules: the tests copy
// it under a name of their choice, load it with dlopen and ask it for the paths it computes for itself.

#include "Orvak/Audio/Plugin/IAudioPluginDataPath.h"
#include "Orvak/Audio/Plugin/TAudioPluginConfig.h"

#define PATHS_MODULE_EXPORT extern "C" __attribute__((visibility("default")))

// The seven data paths of the module's configuration, in the order of IAudioPluginDataPath.
PATHS_MODULE_EXPORT void PathsModuleGetPaths(const char* paths[7])
{
    const Orvak::Audio::Plugin::IAudioPluginDataPath& files =
        Orvak::Audio::Plugin::GetAudioPluginConfig().GetFilePaths();
    paths[0] = files.GetModelFilePath();
    paths[1] = files.GetSharedModelFilePath();
    paths[2] = files.GetManualFilePath();
    paths[3] = files.GetGlobalSettingsFilePath();
    paths[4] = files.GetDefaultSkinFilePath();
    paths[5] = files.GetFactoryPresetsFilePath();
    paths[6] = files.GetLegalFolderPath();
}

// The module's configuration object, to compare between calls.
PATHS_MODULE_EXPORT const void* PathsModuleGetConfig()
{
    return &Orvak::Audio::Plugin::GetAudioPluginConfig();
}
