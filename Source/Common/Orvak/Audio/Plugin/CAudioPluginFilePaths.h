#pragma once

#include "Orvak/Audio/Plugin/IAudioPluginDataPath.h"
#include "Orvak/Core/CCharString.h"

namespace Orvak::Audio::Plugin
{
// The seven paths held as texts, all empty until a subclass sets them.
class CAudioPluginFilePathsBase : public IAudioPluginDataPath
{
public:
    CAudioPluginFilePathsBase();
    ~CAudioPluginFilePathsBase() override;

    [[nodiscard]] const char* GetModelFilePath() const override;
    [[nodiscard]] const char* GetSharedModelFilePath() const override;
    [[nodiscard]] const char* GetManualFilePath() const override;
    [[nodiscard]] const char* GetGlobalSettingsFilePath() const override;
    [[nodiscard]] const char* GetDefaultSkinFilePath() const override;
    [[nodiscard]] const char* GetFactoryPresetsFilePath() const override;
    [[nodiscard]] const char* GetLegalFolderPath() const override;

protected:
    // The paths of the shared files in the data folder given: the models in "Model", the skins in
    // "Skins", the factory presets in "Presets", the legal notices in "Legal", the manual beside them.
    void SetSharedDataFolder(const char* folder);
    // The global settings file in the user's folder given.
    void SetUserDataFolder(const char* folder);

    Core::CCharString m_modelFile;
    Core::CCharString m_sharedModelFile;
    Core::CCharString m_manualFile;
    Core::CCharString m_globalSettingsFile;
    Core::CCharString m_defaultSkinFile;
    Core::CCharString m_factoryPresetsFile;
    Core::CCharString m_legalFolder;
};

// The paths of the module that holds this code: the shared files in its data folder, the global
// settings in the user's folder for this maker and module (created on the way). Without a user
// preferences folder the global settings path stays empty, so nothing is read or written in whatever
// folder the host happens to run in.
class CAudioPluginDllFilePaths : public CAudioPluginFilePathsBase
{
public:
    static constexpr const char* kMakerFolderName = "Velmora Audio";

    CAudioPluginDllFilePaths();
    ~CAudioPluginDllFilePaths() override;
};
} // namespace Orvak::Audio::Plugin
