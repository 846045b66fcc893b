#pragma once

#include "Bundle/Tools/CDefaultParamObjects.h"
#include "Orvak/Audio/Plugin/CAudioPluginDefaultSettings.h"
#include "Orvak/Audio/Plugin/CAudioPluginFilePaths.h"
#include "Orvak/Audio/Plugin/CAudioPluginInternals.h"
#include "Orvak/Audio/Plugin/IAudioPluginStaticSettings.h"

#include <memory>
#include <string>
#include <vector>

namespace BundleDataTests
{
// A file of the built data folder: DataFile("Model/model.model").
std::string DataFile(const std::string& relative);

// The whole content of a file; empty when it cannot be read.
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& content);

// Runs a program with its arguments (no shell) and returns what it wrote on stdout; `status` takes
// its exit status (-1 when it could not run); what it writes on stderr is passed on unless discarded.
std::string RunProgram(const std::vector<std::string>& arguments, int& status, bool discardErrors = false);

// The shared files of a data folder (the built one, or a test's copy); no global settings file, so
// the user's saved settings never reach a test.
class CFolderPaths final : public Orvak::Audio::Plugin::CAudioPluginFilePathsBase
{
public:
    explicit CFolderPaths(const std::string& folder);
};

// The module's configuration over a data folder.
class CFolderConfiguration final : public Orvak::Audio::Plugin::IAudioPluginStaticSettings
{
public:
    explicit CFolderConfiguration(const std::string& folder = ORVAK_BUNDLE_DATA_DIR) : m_paths(folder) {}
    void Initialize(const Orvak::Containers::IConstVector<Orvak::DataModel::Objects::IConstParamInfo>* inputs,
                    const Orvak::Containers::IConstVector<Orvak::DataModel::Objects::IConstParamInfo>* outputs) override;
    Orvak::Audio::Plugin::CAudioPluginDefaultSettings& GetDefaultSettings() override { return m_settings; }
    Orvak::Audio::Plugin::IAudioPluginDataPath& GetFilePaths() override { return m_paths; }

private:
    CFolderPaths m_paths;
    Orvak::Audio::Plugin::CAudioPluginDefaultSettings m_settings{&m_paths};
    bool m_initialized = false;
};

// An instance of the analyser as the host adapter builds it, connected to parameter objects of its own.
struct SInstance
{
    explicit SInstance(CFolderConfiguration& configuration);
    ~SInstance();
    SInstance(const SInstance&) = delete;
    SInstance& operator=(const SInstance&) = delete;

    // The state document as the host's chunk holds it.
    [[nodiscard]] std::string Save() const;
    bool Load(const std::string& text);

    std::unique_ptr<Orvak::Audio::Plugin::CAudioPluginInternalsBase> internals;
    BundleTools::CDefaultParamObjects inputs;
    BundleTools::CDefaultParamObjects outputs;
};
} // namespace BundleDataTests
