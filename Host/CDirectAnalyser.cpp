#include "Host/CDirectAnalyser.h"

#include "Host/HostFileKinds.h"
#include "Host/HostFileRead.h"
#include "Host/HostOptions.h"
#include "Host/HostRun.h"
#include "Host/HostText.h"
#include "Host/ParamValueText.h"
#include "Host/StateDocumentDamage.h"
#include "Orvak/Audio/DSP/AudioLoadTimeRows.h"
#include "Orvak/Audio/DSP/CRenderRoad.h"
#include "Orvak/Audio/Plugin/CAudioPluginInternals.h"
#include "Orvak/Audio/Plugin/CAudioPluginFilePaths.h"
#include "Orvak/Audio/Plugin/CAudioPluginRoadInstance.h"
#include "Orvak/Audio/Plugin/ParamValueRange.h"
#include "Orvak/Audio/Plugin/PluginLoadTimeRows.h"
#include "Orvak/Audio/Plugin/TAudioPluginConfig.h"
#include "Orvak/DataModel/Objects/IParamInfo.h"
#include "Orvak/Math/MathLoadTimeRows.h"
#include "Orvak/Runtime/ModuleStartup.h"
#include "Orvak/Serialization/CXmlDataObject.h"
#include "Orvak/Serialization/FoundationLoadTimeRows.h"
#include "Orvak/System/CFilePath.h"
#include "Orvak/System/GetPreferencesFolder.h"
#include "PluginsFilters/CLumetraPro.h"

#include <initializer_list>
#include <memory>

namespace Host
{
namespace
{
using Orvak::Audio::Plugin::CAudioPluginDllFilePaths;
using Orvak::System::CFilePath;

// The file is the document as an instance keeps it in its chunk, so the same bound holds, both ways.
constexpr size_t kMaxDirectFileBytes = kMaxDirectStateFileBytes;
static_assert(kMaxDirectFileBytes == static_cast<size_t>(Orvak::Audio::Plugin::CAudioPluginInternalsBase::kMaxStateDocumentSize),
              "a state file of --direct is what an instance's chunk takes");

// The plug-in's files as the host's own copy of the plug-in finds them: the shared files in the
// data folder given, the global settings in the user's folder of the maker named after the host,
// as a plug-in names its folder after its module. Without a preferences folder the settings path
// stays empty, as the plug-in's own does.
class CHostFilePaths final : public Orvak::Audio::Plugin::CAudioPluginFilePathsBase
{
public:
    explicit CHostFilePaths(const std::string& dataFolder)
    {
        if (!dataFolder.empty())
            SetSharedDataFolder(dataFolder.c_str());
        char* preferences = nullptr;
        Orvak::System::GetPreferencesFolder(preferences);
        const std::unique_ptr<char[]> owned(preferences);
        if (preferences == nullptr)
            return;
        CFilePath user(preferences);
        user.Append(CAudioPluginDllFilePaths::kMakerFolderName);
        user.Append(kProgram);
        SetUserDataFolder(user.GetString());
    }
};

// The framework's rows of the bundle's start-up. The product's own rows stay out: its description
// tables, which the module would build and destroy with its analysers, serve this process from their
// first use, and its entry row hands the editor's boxes to the native layer, which has no editor here.
std::unique_ptr<Orvak::Runtime::CModuleStartup> StartFrameworkRows()
{
    return std::make_unique<Orvak::Runtime::CModuleStartup>(
        std::initializer_list<Orvak::Runtime::SLoadTimeRows>{Orvak::Serialization::GetFoundationLoadTimeRows(),
                                                             Orvak::Math::GetMathLoadTimeRows(),
                                                             Orvak::Audio::DSP::GetAudioLoadTimeRows(),
                                                             Orvak::Audio::Plugin::GetPluginLoadTimeRows()});
}
} // namespace

CDirectAnalyser::CDirectAnalyser(double outputRefreshRate, const std::string& dataFolder)
    : m_startup(StartFrameworkRows()),
      m_configuration(std::make_unique<Orvak::Audio::Plugin::TAudioPluginConfig<CHostFilePaths>>(dataFolder)),
      m_internals(std::make_unique<Orvak::Audio::Plugin::CAudioPluginInternalsBase>(
          new PluginsFilters::CLumetraPro(), outputRefreshRate, nullptr, &PluginsFilters::GetProductInfo(),
          m_configuration.get())),
      m_inputs(std::make_unique<CHostParameters>(m_internals->GetInputParamsInfo())),
      m_outputs(std::make_unique<CHostParameters>(m_internals->GetOutputParamsInfo()))
{
    m_internals->Connect(m_inputs.get(), m_outputs.get());
}

CDirectAnalyser::~CDirectAnalyser()
{
    m_road.reset();
    m_instance.reset();
    m_internals->Disconnect();
}

bool CDirectAnalyser::ReadState(const std::string& path, std::string& error)
{
    std::string text;
    std::string reason;
    if (!ReadRegularFile(path.c_str(), kMaxDirectFileBytes, text, reason))
    {
        error = "cannot read the state '" + path + "': " + FileReasonInWords(reason);
        return false;
    }
    if (KindOfFileStart(text) == EFileKind::BundleState)
    {
        error = "'" + path + "' is a state of a run through the bundle (its chunks), which --direct does not read: "
                "give it without --direct";
        return false;
    }
    // Said in the words of the bundle's road, which finds the damage so too.
    std::string damage = FindStateDocumentDamage(text, m_internals->GetInputParamsInfo().GetCount(),
                                                 m_internals->GetOutputParamsInfo().GetCount());
    Orvak::Serialization::CXmlDataObject document(kStateDocumentRoot,
                                                  Orvak::Serialization::CXmlBaseDataObject::kNamedElements);
    if (damage.empty() && (!document.LoadFromText(text.c_str(), static_cast<int>(text.size())) ||
                           !document.HasRoot(kStateDocumentRoot) || !m_internals->DeSerialize(document)))
        damage = "the instance does not take the state it holds";
    if (!damage.empty())
    {
        error = "the state '" + path + "' is damaged: " + damage + "; nothing of it was applied";
        return false;
    }
    return true;
}

bool CDirectAnalyser::ApplyParameters(const CHostOptions& options, std::string&)
{
    for (const CParameterSetting& setting : options.parameters)
        m_inputs->GetItem(setting.index).SetValue(setting.value);
    return true;
}

bool CDirectAnalyser::SaveState(std::string& bytes, std::string& reason)
{
    Orvak::Serialization::CXmlDataObject document(kStateDocumentRoot,
                                                  Orvak::Serialization::CXmlBaseDataObject::kNamedElements);
    if (!m_internals->Serialize(document))
        return reason = "the analyser could not save its state", false;
    return document.SaveToBytes(bytes, static_cast<long>(kMaxDirectFileBytes), reason);
}

bool CDirectAnalyser::Start(double sampleRate, std::string&)
{
    m_instance = std::make_unique<Orvak::Audio::Plugin::CAudioPluginRoadInstance>(*m_internals);
    // The transfers follow the rate of the internals' settings, as the plug-in's adapter lays its road.
    m_road = std::make_unique<Orvak::Audio::DSP::CRenderRoad>(*m_instance, sampleRate,
                                                              m_internals->GetOutputDataSync().GetRefreshRate());
    return true;
}

// Control changes reach the analyser through a bundle's MIDI input only; the command line refuses
// them without one.
void CDirectAnalyser::SendControlChange(const CControlChangeSetting&)
{
}

// Hands the host-side values to the road, as the host adapter reads its controls at every block:
// object 0 is the master bypass, object i the filter's input i - 1. Values set before the first
// block hold from its first frame, as they do in an instance a host set up before playing.
void CDirectAnalyser::ReadControls()
{
    m_road->SetBypass(m_inputs->GetItem(0).GetValue() >= 0.5f);
    for (int i = 1; i < m_inputs->GetCount(); ++i)
        m_road->SetHostValue(i - 1, m_inputs->GetItem(i).GetValue());
}

void CDirectAnalyser::RenderBlock(const float* left, const float* right, int frames)
{
    ReadControls();
    const float* channels[] = {left, right};
    // The analyser has no audio outputs, and this host nowhere to play them.
    m_road->Render(channels, 2, nullptr, 0, frames);
}

bool CDirectAnalyser::Stop(std::string&)
{
    return true;
}

std::vector<std::string> CDirectAnalyser::GetOutputNames() const
{
    std::vector<std::string> names;
    const auto& outputs = m_internals->GetOutputParamsInfo();
    for (int i = 0; i < outputs.GetCount(); ++i)
    {
        const char* name = outputs.GetItem(i).GetName();
        names.emplace_back(name != nullptr ? name : "");
    }
    return names;
}

void CDirectAnalyser::ReadOutputs(std::vector<COutputValue>& values)
{
    const auto& outputs = m_internals->GetOutputParamsInfo();
    const auto& transferred = m_road->GetOutputs();
    values.resize(static_cast<size_t>(outputs.GetCount()));
    for (int i = 0; i < outputs.GetCount(); ++i)
    {
        // Read as a host reads an instance's outputs, through controls that span each output's range:
        // a transformed position past it (the transform is not clamped) reads the range's end, as it
        // does through the bundle.
        const float value = Orvak::Audio::Plugin::ClampToParamRange(outputs.GetItem(i), transferred.GetValue(i));
        values[static_cast<size_t>(i)].number = value;
        values[static_cast<size_t>(i)].text = ParamValueText(outputs.GetItem(i), value);
    }
}
} // namespace Host
