// libFuzzer target over the editor's part of a plug-in state: the input is the "GUI" element of a
// state or preset (the choice of skin, "useDefault" and "skinFile", and the skin's saved state,
// "paramStates", "curveStates", "surfaceStates", "stringStates" and "collectionCountStates"), read by
// an open editor of the stand-in platform's Headless back end (built with ORVAK_FUZZ=ON and clang).
//
// The skins lie in the editor's shared data folder, where a saved "skinFile" is relative to:
// "editor.xml", the global skin, with persistent parameters, a curve, a string and a collection;
// "other.xml", a second skin with a parameter of the same name; "broken.xml", which never loads.
// Besides crashes, leaks, hangs and sanitizer findings, it checks what reading promises: every
// persistent parameter of a loaded skin is a number within its range, its collection's count within
// the skin's range, and the state the editor is left with is written, read back and written again to
// the same text.
//
//   fuzz_editor_state -dict=Tests/Fuzz/editor-state.dict -max_total_time=300 new-units/ Tests/Fuzz/corpus/editor-state

#include "FuzzHeadlessWindow.h"
#include "Orvak/Audio/Plugin/CAudioPluginDefaultSettings.h"
#include "Orvak/Audio/Plugin/CGUIConnections.h"
#include "Orvak/Audio/Plugin/GUI/CAudioPluginSkinGUI.h"
#include "Orvak/Audio/Plugin/IAudioPluginDataPath.h"
#include "Orvak/Audio/Plugin/IAudioPluginModel.h"
#include "Orvak/Audio/Plugin/PluginDataFolders.h"
#include "Orvak/Audio/Plugin/PluginLoadTimeRows.h"
#include "Orvak/Core/CEventProvider.h"
#include "Orvak/DataModel/ICollection.h"
#include "Orvak/DataModel/Objects/IParamInfo.h"
#include "Orvak/Math/MathLoadTimeRows.h"
#include "Orvak/Runtime/ModuleStartup.h"
#include "Orvak/Serialization/CXmlDataObject.h"
#include "Orvak/Serialization/FoundationLoadTimeRows.h"
#include "Orvak/SkinEngine/Model/FindDictionaryObject.h"
#include "Orvak/SkinEngine/Model/ModelInterfaces.h"
#include "Orvak/SkinEngine/Parser/ReportParsingLog.h"
#include "Platform/AppKit/Driver.h"

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace
{
namespace Runtime = Platform::Runtime;
using Orvak::Audio::Plugin::CAudioPluginSkinGUI;
using Orvak::Serialization::CXmlBaseDataObject;
using Orvak::Serialization::CXmlDataObject;

constexpr size_t kMaxStateBytes = 64 * 1024;
constexpr const char* kRoot = "GUI";

// The global skin: what the saved skin state fills.
constexpr const char* kEditorSkin = R"(<SKIN width="240" height="160" layout_type="column">
  <MODEL>
    <PARAM id="level" min="-10" max="10" default="0"/>
    <PARAM id="choice" type="enumeration" enum_values="A;B;C" max="2" default="1"/>
    <PARAM id="steps" type="integer" min="0" max="8" default="2"/>
    <CURVE id="shape"/>
    <STRING id="note" default="a note"/>
    <FORMULA_CURVE id="line" formula="x*2" persistent="true"/>
    <COLLECTION id="items" count="2" max_count="4"><PARAM id="$item_id$.gain" max="4" persistent="true"/></COLLECTION>
    <PERSISTENT_PARAMS param_ids="level;choice;steps"/>
    <PERSISTENT_OBJECTS object_ids="shape;note;items"/>
  </MODEL>
  <PARAM_TEXT param_id="level" width="80"/>
  <IMAGE_PARAM_KNOB param_id="choice" image="strip.png" images_count="4"/>
  <CURVE_GRAPH curve_id="shape" width="200" height="40"/>
  <TEXT string_id="note" width="200"/>
</SKIN>
)";
constexpr const char* kOtherSkin = R"(<SKIN width="120" height="80">
  <MODEL><PARAM id="level" min="0" max="1"/><PERSISTENT_PARAMS param_ids="level"/></MODEL>
  <PARAM_TEXT param_id="level"/>
</SKIN>
)";
constexpr const char* kBrokenSkin = "<SKIN><PARAM id=";

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// Written beside and renamed: fuzzing jobs that start together share the data folder.
void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    const std::filesystem::path part = path.string() + "." + std::to_string(getpid());
    std::ofstream(part, std::ios::binary | std::ios::trunc) << text;
    std::filesystem::rename(part, path);
}

std::string SharedDataFolder()
{
    char* folder = Orvak::Audio::Plugin::GetSharedDataFolder();
    std::string path = folder != nullptr ? folder : "";
    delete[] folder;
    return path;
}

class CPaths final : public Orvak::Audio::Plugin::IAudioPluginDataPath
{
public:
    [[nodiscard]] const char* GetModelFilePath() const override { return ""; }
    [[nodiscard]] const char* GetSharedModelFilePath() const override { return ""; }
    [[nodiscard]] const char* GetManualFilePath() const override { return ""; }
    [[nodiscard]] const char* GetGlobalSettingsFilePath() const override { return globalSettings.c_str(); }
    [[nodiscard]] const char* GetDefaultSkinFilePath() const override { return defaultSkin.c_str(); }
    [[nodiscard]] const char* GetFactoryPresetsFilePath() const override { return ""; }
    [[nodiscard]] const char* GetLegalFolderPath() const override { return ""; }

    std::string globalSettings;
    std::string defaultSkin;
};

// Parse reports go nowhere: a skin that fails to load is an input like any other.
class CQuietPresenter final : public Orvak::SkinEngine::IParsingReportPresenter
{
public:
    void ShowErrorMessageBox(Orvak::GUI::IWidget*, const char*, const char*) override {}
    void ShowWarningMessageBox(Orvak::GUI::IWidget*, const char*, const char*) override {}
    void ShowInfoMessageBox(Orvak::GUI::IWidget*, const char*, const char*) override {}
};

// A plug-in model without skin models of its own.
class CNoModel final : public Orvak::Audio::Plugin::IAudioPluginModel
{
public:
    [[nodiscard]] const Orvak::SkinEngine::ISkinModel* GetSkinModel() const override { return nullptr; }
    Orvak::SkinEngine::ISkinModel* GetSkinModel() override { return nullptr; }
    [[nodiscard]] const Orvak::SkinEngine::ISkinModel* GetSharedSkinModel() const override { return nullptr; }
    Orvak::SkinEngine::ISkinModel* GetSharedSkinModel() override { return nullptr; }
    Orvak::Core::IEventProvider& GetChangedEventProvider() override { return m_changed; }
    Orvak::Core::IEventProvider& GetStateChangedEventProvider() override { return m_stateChanged; }

private:
    Orvak::Core::CEventProvider m_changed;
    Orvak::Core::CEventProvider m_stateChanged;
};

struct SFixture
{
    explicit SFixture(const OrvakFuzz::CPrivateHome& privateHome) : home(privateHome)
    {
        OrvakFuzz::StartHeadlessPlatform(ORVAK_FUZZ_FONTS_CONF);
        Orvak::SkinEngine::SetParsingReportPresenter(&presenter);
        const std::filesystem::path data = SharedDataFolder();
        Require(!data.empty());
        std::filesystem::create_directories(data);
        WriteFile(data / "editor.xml", kEditorSkin);
        WriteFile(data / "other.xml", kOtherSkin);
        WriteFile(data / "broken.xml", kBrokenSkin);
        std::error_code ignored;
        std::filesystem::copy_file(std::filesystem::path(ORVAK_FUZZ_SKINUI_FILES) / "strip.png", data / "strip.png",
                                   std::filesystem::copy_options::overwrite_existing, ignored);

        paths.globalSettings = home.Path() + "/global.pref";
        paths.defaultSkin = (data / "editor.xml").string();
        settings = std::make_unique<Orvak::Audio::Plugin::CAudioPluginDefaultSettings>(&paths);
        settings->SetSkinFile(paths.defaultSkin.c_str());
        record.model = &model;
        record.defaultSettings = settings.get();

        window = OrvakFuzz::MakeShownWindow(320, 240);
        editor = std::make_unique<CAudioPluginSkinGUI>();
        editor->SetConnections(&record);
        Require(editor->Open(OrvakFuzz::ContentViewOf(window)));
        Require(editor->GetSkinWindow().IsLoaded());
        Platform::AppKit::Driver::Pump();
    }

    ~SFixture()
    {
        editor->Close();
        editor->SetConnections(nullptr);
        editor.reset();
        Platform::AppKit::Driver::Pump();
        Runtime::Release(window);
        Orvak::SkinEngine::SetParsingReportPresenter(nullptr);
    }

    std::string Save() const
    {
        CXmlDataObject document(kRoot, CXmlBaseDataObject::kNamedElements);
        Require(editor->Serialize(document));
        char* text = nullptr;
        Require(document.SaveToText(text));
        const std::unique_ptr<char[]> owned(text);
        return text;
    }

    void Load(const std::string& text) const
    {
        CXmlDataObject document(kRoot, CXmlBaseDataObject::kNamedElements);
        Require(document.LoadFromText(text.c_str(), static_cast<int>(text.size())));
        Require(editor->DeSerialize(document));
        Platform::AppKit::Driver::Pump();
    }

    // Every persistent parameter of the skin shown is a number within its range, and its collection
    // holds a count within the skin's range (at most 4 items).
    void CheckModel() const
    {
        Orvak::SkinEngine::CGUISkinWindow& skin = editor->GetSkinWindow();
        if (!skin.IsLoaded())
            return;
        if (const auto* items = Orvak::SkinEngine::FindDictionaryObject<Orvak::DataModel::IConstCollection>(
                skin.GetSkinData().GetModel().GetObjects(), "items", false))
            Require(items->GetCount() >= 0 && items->GetCount() <= 4);
        for (const char* id : {"level", "choice", "steps", "items[0].gain", "items[1].gain", "items[2].gain", "items[3].gain"})
        {
            const auto* param = Orvak::SkinEngine::FindDictionaryObject<Orvak::SkinEngine::CParamObject>(
                skin.GetSkinData().GetModel().GetObjects(), id, false);
            if (param == nullptr)
                continue;
            const float value = param->GetValue();
            const auto& info = param->GetInfo();
            Require(std::isfinite(value));
            Require(value >= std::fmin(info.GetMin(), info.GetMax()) && value <= std::fmax(info.GetMin(), info.GetMax()));
        }
    }

    const OrvakFuzz::CPrivateHome& home;
    CQuietPresenter presenter;
    CPaths paths;
    CNoModel model;
    std::unique_ptr<Orvak::Audio::Plugin::CAudioPluginDefaultSettings> settings;
    Orvak::Audio::Plugin::CGUIConnections record;
    Runtime::Object* window = nullptr;
    std::unique_ptr<CAudioPluginSkinGUI> editor;
};

SFixture& Fixture()
{
    // The classes that saved objects are made again by (the functions of saved curves among them),
    // registered as a module that holds this code registers them.
    static const Orvak::Runtime::CModuleStartup startup({Orvak::Serialization::GetFoundationLoadTimeRows(),
                                                        Orvak::Math::GetMathLoadTimeRows(),
                                                        Orvak::Audio::Plugin::GetPluginLoadTimeRows()});
    Require(startup.IsComplete());
    return OrvakFuzz::WindowFixture<SFixture>();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    (void)Fixture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A length of 0 would ask the reader for a text up to its NUL, which the input need not hold.
    if (size == 0 || size > kMaxStateBytes)
        return 0;
    SFixture& fixture = Fixture();
    CXmlDataObject document(kRoot, CXmlBaseDataObject::kNamedElements);
    if (!document.LoadFromText(reinterpret_cast<const char*>(data), static_cast<int>(size)))
        return 0;
    Require(fixture.editor->DeSerialize(document));
    Platform::AppKit::Driver::Pump();
    fixture.CheckModel();

    const std::string saved = fixture.Save();
    fixture.Load(saved);
    fixture.CheckModel();
    Require(fixture.Save() == saved);
    return 0;
}
