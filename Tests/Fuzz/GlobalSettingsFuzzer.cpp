// libFuzzer target over the global settings file ("global.pref") as the first instance of a process
// loads it.
//
// Besides crashes, leaks, hangs and sanitizer findings, it checks what every instance relies on: the
// output refresh rate read is one the settings dialog offers, or the factory rate; no setting list
// changes size; unchanged settings are not written back; and what was read writes and loads back the
// same.
//
//   fuzz_global_settings -dict=Tests/Fuzz/settings.dict -max_len=65536 -max_total_time=300
//       new-units/ Tests/Fuzz/corpus/settings

#include "Orvak/Audio/Plugin/CAudioPluginDefaultSettings.h"
#include "Orvak/Audio/Plugin/CAudioPluginFilePaths.h"
#include "Orvak/Containers/TDynamicCollection.h"
#include "Orvak/DataModel/Objects/CParamInfo.h"
#include "Orvak/Serialization/CXmlDataObject.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace
{
using Orvak::Audio::Plugin::CAudioPluginDefaultSettings;
using Orvak::DataModel::Objects::CParamInfo;
using Orvak::DataModel::Objects::IConstParamInfo;
using CInfos = Orvak::Containers::TDynamicCollection<CParamInfo, IConstParamInfo>;

constexpr int kInputs = 3;
constexpr int kOutputs = 2;

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

std::string TemporaryPath(const char* name)
{
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/orvak-fuzz-settings-" +
           std::to_string(getpid()) + "-" + name;
}

class CFuzzPaths final : public Orvak::Audio::Plugin::CAudioPluginFilePathsBase
{
public:
    explicit CFuzzPaths(const std::string& settingsFile) { m_globalSettingsFile = settingsFile.c_str(); }
};

CInfos MakeInfos(int count)
{
    CInfos infos(count);
    for (int i = 0; i < count; ++i)
        infos.GetElements()[i] = CParamInfo(2, float(i), float(i + 10), float(i), "p", "", "", nullptr, 1);
    return infos;
}

std::unique_ptr<CAudioPluginDefaultSettings> Load(const CFuzzPaths& paths)
{
    auto settings = std::make_unique<CAudioPluginDefaultSettings>(&paths);
    settings->SetParamsInfo(MakeInfos(kInputs), MakeInfos(kOutputs));
    settings->Load();
    return settings;
}

// The settings as one text, lists sized one beyond the settings' own so that a change of size shows.
// The skin path is left out: it is stored relative to the data folder and read back absolute, which
// normalises it.
std::string Describe(const CAudioPluginDefaultSettings& settings)
{
    Orvak::Audio::Plugin::CMIDICCSettings inputs(kInputs + 1);
    Orvak::Audio::Plugin::CMIDICCSettings outputs(kOutputs + 1);
    Orvak::Audio::Plugin::CAutomationSettings automation(kOutputs + 1);
    settings.GetMIDIInputSettings(inputs);
    settings.GetMIDIOutputSettings(outputs);
    settings.GetAutomationOutputSettings(automation);
    std::string text;
    char item[128];
    for (const auto* list : {&inputs, &outputs})
    {
        for (int i = 0; i < list->GetCount(); ++i)
        {
            const auto& s = list->GetItem(i);
            std::snprintf(item, sizeof item, "%d,%d,%d,%d,%a,%a;", s.GetChannel(), s.GetNumber(), s.IsEnabled(),
                          int(s.GetCurve()), double(s.GetMin()), double(s.GetMax()));
            text += item;
        }
    }
    for (int i = 0; i < automation.GetCount(); ++i)
        text += automation.GetItem(i).IsEnabled() ? '1' : '0';
    std::snprintf(item, sizeof item, "|%a", settings.GetOutputRefreshRate());
    return text + item;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string input = TemporaryPath("global.pref");
    std::FILE* file = std::fopen(input.c_str(), "wb");
    Require(file != nullptr);
    Require(std::fwrite(data, 1, size, file) == size);
    Require(std::fclose(file) == 0);

    const CFuzzPaths paths(input);
    const auto settings = Load(paths);
    const double rate = settings->GetOutputRefreshRate();
    Require(rate == CAudioPluginDefaultSettings::kFactoryOutputRefreshRate ||
            (rate >= CAudioPluginDefaultSettings::kMinOutputRefreshRate &&
             rate <= CAudioPluginDefaultSettings::kMaxOutputRefreshRate));
    // The element past each list's own stays as the copy made it: no list grew.
    const std::string read = Describe(*settings);
    const std::string unchanged = "0,0,0,6,0x0p+0,0x0p+0;";
    Require(read.find(unchanged) != std::string::npos);

    // Unchanged settings are not saved: the file stays as it was.
    settings->Save();
    Require(Describe(*Load(paths)) == read);
    // What was read, written as a save writes it, loads back the same.
    Orvak::Serialization::CXmlDataObject written("GlobalSettings",
                                                 Orvak::Serialization::CXmlBaseDataObject::kNamedElements);
    Require(settings->Serialize(written) && written.SaveToFile(input.c_str()));
    Require(Describe(*Load(paths)) == read);
    std::remove(input.c_str());
    return 0;
}
