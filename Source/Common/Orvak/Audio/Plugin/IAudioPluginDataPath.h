#pragma once

namespace Orvak::Audio::Plugin
{
// Where the plug-in's data files are. The shared data folder beside the module holds what is installed
// with the plug-in (models, skins, factory presets, manual, legal notices); the user data folder holds
// the global settings. Every path is a NUL-terminated text, "" when unknown, never null.
class IAudioPluginDataPath
{
public:
    [[nodiscard]] virtual const char* GetModelFilePath() const = 0;
    [[nodiscard]] virtual const char* GetSharedModelFilePath() const = 0;
    [[nodiscard]] virtual const char* GetManualFilePath() const = 0;
    [[nodiscard]] virtual const char* GetGlobalSettingsFilePath() const = 0;
    [[nodiscard]] virtual const char* GetDefaultSkinFilePath() const = 0;
    [[nodiscard]] virtual const char* GetFactoryPresetsFilePath() const = 0;
    [[nodiscard]] virtual const char* GetLegalFolderPath() const = 0;
    virtual ~IAudioPluginDataPath() = default;
};
} // namespace Orvak::Audio::Plugin
