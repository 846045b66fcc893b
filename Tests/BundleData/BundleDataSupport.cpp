/*
 * Supports the data folder tests with file access, a program runner and a live analyser over any
 * chosen folder. A test builds a CFolderConfiguration, whose paths all start at one folder, and
 * passes it to an SInstance, which connects the analyser to its own parameter objects. Save and
 * Load then carry the instance's state as XML text.
 */
#include "BundleData/BundleDataSupport.h"

#include "Orvak/Serialization/CXmlDataObject.h"
#include "PluginsFilters/CLumetraPro.h"
#include "PluginsFilters/LumetraProDescription.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace BundleDataTests
{
std::string DataFile(const std::string& relative)
{
    return std::string(ORVAK_BUNDLE_DATA_DIR) + "/" + relative;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

void WriteFile(const std::string& path, const std::string& content)
{
    // The temporary stream closes at the end of this statement, so a caller can read the file back
    // at once.
    std::ofstream(path, std::ios::binary) << content;
}

std::string RunProgram(const std::vector<std::string>& arguments, int& status, bool discardErrors)
{
    status = -1;
    int output[2];
    if (arguments.empty() || pipe(output) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0)
    {
        dup2(output[1], STDOUT_FILENO);
        if (discardErrors)
        {
            const int nothing = open("/dev/null", O_WRONLY);
            dup2(nothing, STDERR_FILENO);
        }
        close(output[0]);
        close(output[1]);
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // _exit skips the exit handlers and stdio buffers that fork copied from the test; the
        // caller gets 127 as status.
        _exit(127);
    }
    // While the parent holds the write end, read never reports end of file and the loop below
    // would hang.
    close(output[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = read(output[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(got));
    close(output[0]);
    // Waiting comes after draining, as a child blocked on a full pipe would never exit. A failed
    // fork or death by signal leaves status at -1.
    int wait = 0;
    if (child > 0 && waitpid(child, &wait, 0) == child && WIFEXITED(wait))
        status = WEXITSTATUS(wait);
    return text;
}

CFolderPaths::CFolderPaths(const std::string& folder)
{
    m_modelFile = (folder + "/Model/model.model").c_str();
    m_sharedModelFile = (folder + "/Model/shared.model").c_str();
    m_manualFile = (folder + "/manual.pdf").c_str();
    m_defaultSkinFile = (folder + "/Skins/default.xml").c_str();
    m_factoryPresetsFile = (folder + "/Presets/factory.presets").c_str();
    m_legalFolder = (folder + "/Legal").c_str();
}

void CFolderConfiguration::Initialize(
    const Orvak::Containers::IConstVector<Orvak::DataModel::Objects::IConstParamInfo>* inputs,
    const Orvak::Containers::IConstVector<Orvak::DataModel::Objects::IConstParamInfo>* outputs)
{
    if (m_initialized)
        return;
    m_initialized = true;
    m_settings.SetParamsInfo(*inputs, *outputs);
    m_settings.Load();
}

SInstance::SInstance(CFolderConfiguration& configuration)
    : internals(std::make_unique<Orvak::Audio::Plugin::CAudioPluginInternalsBase>(
          new PluginsFilters::CLumetraPro(), 50.0, nullptr, &PluginsFilters::GetProductInfo(), &configuration)),
      inputs(internals->GetInputParamsInfo()), outputs(internals->GetOutputParamsInfo())
{
    internals->Connect(&inputs, &outputs);
}

// The body runs before the members are destroyed, so inputs and outputs still exist during
// Disconnect.
SInstance::~SInstance()
{
    internals->Disconnect();
}

std::string SInstance::Save() const
{
    Orvak::Serialization::CXmlDataObject document("Preset", Orvak::Serialization::CXmlBaseDataObject::kNamedElements);
    char* text = nullptr;
    if (!internals->Serialize(document) || !document.SaveToText(text))
        return {};
    // Frees the array on return, after the result string has copied it.
    const std::unique_ptr<char[]> owned(text);
    return text;
}

bool SInstance::Load(const std::string& text)
{
    // Root name and element style match those in Save; text that fails to parse returns false
    // before DeSerialize runs.
    Orvak::Serialization::CXmlDataObject document("Preset", Orvak::Serialization::CXmlBaseDataObject::kNamedElements);
    return document.LoadFromText(text.c_str(), 0) && internals->DeSerialize(document);
}

} // namespace BundleDataTests
