// The bundle's entry file: what makes the bundle this product. It holds the module's start-up object,
// so that every load-time row is in place before the host's first call and torn down as the module
// unloads, the product's constants, and the factories of its process group and its instances.

#include "Orvak/Audio/DSP/AudioLoadTimeRows.h"
#include "Orvak/Audio/DSP/CProcessInfo.h"
#include "Orvak/Audio/Plugin/GUI/CAudioPluginSkinGUI.h"
#include "Orvak/Audio/Plugin/IPluginGUI.h"
#include "Orvak/Audio/Plugin/PluginLoadTimeRows.h"
#include "Orvak/DataModel/Objects/IConstProductInfo.h"
#include "Orvak/Math/MathLoadTimeRows.h"
#include "Orvak/Runtime/ModuleStartup.h"
#include "Orvak/Serialization/FoundationLoadTimeRows.h"
#include "Orvak/SkinEngine/Parser/ReportParsingLog.h"
#include "Orvak/SkinEngine/UI/NativeParsingReportPresenter.h"
#include "OrvakExt/RTASPlugin/CRTASEffectProcess.h"
#include "OrvakExt/RTASPlugin/CRTASProcessGroup.h"
#include "PlugInLibrary/PlugInLibraryLoadTimeRows.h"
#include "PluginsFilters/CLumetraPro.h"
#include "PluginsFilters/LumetraProDescription.h"
#include "PluginsFilters/PluginsFiltersLoadTimeRows.h"

#include <memory>

namespace
{
using Orvak::Audio::DSP::CProcessInfo;
using Orvak::Audio::DSP::IFilter;
using Orvak::Audio::DSP::IProcessInfo;
using Orvak::Audio::Plugin::IPluginGUI;
using Orvak::DataModel::Objects::IConstProductInfo;

constexpr uint32_t kProductID = 0x63353233; // 'c523'
constexpr int32_t kPlugInVersion = 1;
constexpr double kCreationSampleRate = 44100.0;

uint32_t GetProductID()
{
    return kProductID;
}

bool UsesMonoVariant()
{
    return false;
}

double GetDefaultOutputRefreshRate()
{
    return 50.0;
}

const IConstProductInfo& GetPlugInProductInfo()
{
    return PluginsFilters::GetProductInfo();
}

IFilter* CreateProductFilter()
{
    return new PluginsFilters::CLumetraPro();
}

// Every instance's editor: the skinned interface, opened when the host asks for the view.
IPluginGUI* CreateProductGUI()
{
    return new Orvak::Audio::Plugin::CAudioPluginSkinGUI();
}

// The analyser's audio inputs and outputs as a temporary analyser describes them, built once (the
// first call of any thread) and kept until the module goes.
const IProcessInfo& GetProductProcessInfo()
{
    static const std::unique_ptr<CProcessInfo> info = [] {
        const std::unique_ptr<IFilter> filter(CreateProductFilter());
        bool reset = true;
        filter->Initialize(kCreationSampleRate, reset);
        return std::make_unique<CProcessInfo>(filter->GetProcessInfo());
    }();
    return *info;
}

CProcess* CreatePlugInProcess()
{
    return OrvakExt::RTASPlugin::CreateRTASEffectProcess(CreateProductFilter(), GetDefaultOutputRefreshRate(),
                                                         CreateProductGUI(), &GetPlugInProductInfo());
}

// The parse reports of skins and of the plug-in's models reach the user in the native layer's boxes.
bool StartProduct()
{
    (void)GetPlugInProductInfo();
    Orvak::SkinEngine::SetParsingReportPresenter(&Orvak::SkinEngine::GetNativeParsingReportPresenter());
    return true;
}

void StopProduct()
{
    Orvak::SkinEngine::SetParsingReportPresenter(nullptr);
}

constexpr Orvak::Runtime::SLoadTimeRow kProductRows[] = {
    Orvak::Runtime::LoadTimeRoutines(Orvak::Runtime::ELoadTimeRow::ProductEntry, &StartProduct, &StopProduct),
};

const Orvak::Runtime::CModuleStartup g_startup({Orvak::Runtime::MakeLoadTimeRows(kProductRows),
                                               Orvak::Serialization::GetFoundationLoadTimeRows(),
                                               Orvak::Math::GetMathLoadTimeRows(),
                                               Orvak::Audio::DSP::GetAudioLoadTimeRows(),
                                               Orvak::Audio::Plugin::GetPluginLoadTimeRows(),
                                               PluginsFilters::GetPluginsFiltersLoadTimeRows(),
                                               GetPlugInLibraryLoadTimeRows()});
} // namespace

// A module that could not establish every load-time row offers no plug-in: its saved states could
// not be read back.
CProcessGroup* CProcessGroup::CreateProcessGroup()
{
    if (!g_startup.IsComplete())
        return nullptr;
    return OrvakExt::RTASPlugin::CreateRTASProcessGroup(GetProductID(), &CreatePlugInProcess, GetPlugInProductInfo(),
                                                        GetProductProcessInfo(), kPlugInVersion, UsesMonoVariant());
}
