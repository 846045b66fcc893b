/*
 * Works out a plug-in module's file paths once, at construction, and hands them out afterwards as
 * plain texts. The constructor of the DLL variant looks up the shared data folder and the user's
 * folder; the two folder setters join fixed names onto them through one helper and store the
 * results in the members. The getters only return those stored texts, so callers must not free
 * them or keep them beyond the object's life.
 */
#include "Orvak/Audio/Plugin/CAudioPluginFilePaths.h"

#include "Orvak/Audio/Plugin/PluginDataFolders.h"
#include "Orvak/System/CFilePath.h"

#include <memory>

namespace Orvak::Audio::Plugin
{
namespace
{
// With "Model" and "model.model" two parts are appended to the folder; with "Legal" alone, file
// stays null and the result names a direct child of the folder.
Core::CCharString JoinPath(const char* folder, const char* part, const char* file = nullptr)
{
    System::CFilePath path(folder);
    path.Append(part);
    if (file)
        path.Append(file);
    return Core::CCharString(path.Detach(), true);
}
} // namespace

CAudioPluginFilePathsBase::CAudioPluginFilePathsBase() = default;
CAudioPluginFilePathsBase::~CAudioPluginFilePathsBase() = default;

const char* CAudioPluginFilePathsBase::GetModelFilePath() const
{
    return m_modelFile.GetString();
}

const char* CAudioPluginFilePathsBase::GetSharedModelFilePath() const
{
    return m_sharedModelFile.GetString();
}

const char* CAudioPluginFilePathsBase::GetManualFilePath() const
{
    return m_manualFile.GetString();
}

const char* CAudioPluginFilePathsBase::GetGlobalSettingsFilePath() const
{
    return m_globalSettingsFile.GetString();
}

const char* CAudioPluginFilePathsBase::GetDefaultSkinFilePath() const
{
    return m_defaultSkinFile.GetString();
}

const char* CAudioPluginFilePathsBase::GetFactoryPresetsFilePath() const
{
    return m_factoryPresetsFile.GetString();
}

const char* CAudioPluginFilePathsBase::GetLegalFolderPath() const
{
    return m_legalFolder.GetString();
}

void CAudioPluginFilePathsBase::SetSharedDataFolder(const char* folder)
{
    m_modelFile = JoinPath(folder, "Model", "model.model");
    m_sharedModelFile = JoinPath(folder, "Model", "shared.model");
    m_manualFile = JoinPath(folder, "manual.pdf");
    m_legalFolder = JoinPath(folder, "Legal");
    m_defaultSkinFile = JoinPath(folder, "Skins", "default.xml");
    m_factoryPresetsFile = JoinPath(folder, "Presets", "factory.presets");
}

void CAudioPluginFilePathsBase::SetUserDataFolder(const char* folder)
{
    m_globalSettingsFile = JoinPath(folder, "global.pref");
}

CAudioPluginDllFilePaths::CAudioPluginDllFilePaths()
{
    // The unique_ptrs own the arrays both lookups return and free them when the constructor ends;
    // by then the setters have built the joined paths.
    const std::unique_ptr<char[]> shared(GetSharedDataFolder());
    // The folder is made when the settings are first saved.
    const std::unique_ptr<char[]> user(GetUserDataFolderPath(kMakerFolderName));
    SetSharedDataFolder(shared.get());
    if (user)
        SetUserDataFolder(user.get());
}

CAudioPluginDllFilePaths::~CAudioPluginDllFilePaths() = default;
} // namespace Orvak::Audio::Plugin
