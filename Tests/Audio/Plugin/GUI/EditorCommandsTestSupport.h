#pragma once

#include "Audio/Plugin/GUI/EditorTestSupport.h"

#include "Orvak/Audio/Plugin/CMIDIController.h"
#include "Orvak/Audio/Plugin/GUI/CPluginSettingsDialog.h"
#include "Orvak/Audio/Plugin/IPreset.h"
#include "Orvak/Core/TValue.h"
#include "Orvak/DataModel/Objects/CCaptureParam.h"
#include "Orvak/DataModel/Objects/CProductInfo.h"
#include "Platform/AppKit/Backend/Backend.h"
#include "Platform/Foundation/DocumentOpener.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace PluginGUITests
{
// The editor with its menu and commands reachable, as the actions and the menu reach them.
class CCommandsEditor final : public Orvak::Audio::Plugin::CAudioPluginSkinGUI
{
public:
    using CAudioPluginSkinGUI::DisplayAbout;
    using CAudioPluginSkinGUI::LoadPreset;
    using CAudioPluginSkinGUI::OnMIDIInputSettingsEdited;
    using CAudioPluginSkinGUI::OnMIDIOutputSettingsEdited;
    using CAudioPluginSkinGUI::OpenManual;
    using CAudioPluginSkinGUI::OpenMenu;
    using CAudioPluginSkinGUI::ResetPresetMIDISettings;
    using CAudioPluginSkinGUI::SavePreset;
};

// Counts the undo steps recorded.
class CCountingHistory final : public Orvak::Serialization::CIncrementalHistoryManager
{
public:
    using CIncrementalHistoryManager::CIncrementalHistoryManager;
    void Record() override
    {
        ++records;
        CIncrementalHistoryManager::Record();
    }
    int records = 0;
};

// Remembers what would have been opened, each as the one argument it got, and answers as told (an
// opener that is missing, or that finds nothing to open the target with, fails).
class CRecordingOpener final : public Platform::Foundation::IDocumentOpener
{
public:
    bool Open(const char* target) override
    {
        opened.emplace_back(target != nullptr ? target : "(null)");
        return succeeds;
    }
    std::vector<std::string> opened;
    bool succeeds = true;
};

// A factory preset that writes its index into the state when applied.
class CTestPreset final : public Orvak::Audio::Plugin::IPreset
{
public:
    CTestPreset(std::string name, int index, int& applied) : m_name(std::move(name)), m_index(index), m_applied(applied)
    {
    }
    [[nodiscard]] const char* GetName() override { return m_name.c_str(); }
    void Apply() override { m_applied = m_index; }

private:
    std::string m_name;
    int m_index;
    int& m_applied;
};

template <class Item, class Interface>
class TTestItems final : public Orvak::Containers::IVector<Interface>
{
public:
    [[nodiscard]] int GetCount() const override { return static_cast<int>(items.size()); }
    [[nodiscard]] const Interface& GetItem(int index) const override { return *items[index]; }
    [[nodiscard]] Interface& GetItem(int index) override { return *items[index]; }
    std::deque<std::unique_ptr<Item>> items;
};

using CTestPresets = TTestItems<CTestPreset, Orvak::Audio::Plugin::IPreset>;
using CTestParams =
    TTestItems<Orvak::DataModel::Objects::CCaptureParam,
               Orvak::DataModel::TICaptureObject<float, Orvak::DataModel::Objects::IConstParamInfo>>;

// Data files whose manual and legal folder the test chooses.
class CCommandPaths final : public Orvak::Audio::Plugin::IAudioPluginDataPath
{
public:
    [[nodiscard]] const char* GetModelFilePath() const override { return ""; }
    [[nodiscard]] const char* GetSharedModelFilePath() const override { return ""; }
    [[nodiscard]] const char* GetManualFilePath() const override { return manual.c_str(); }
    [[nodiscard]] const char* GetGlobalSettingsFilePath() const override { return ""; }
    [[nodiscard]] const char* GetDefaultSkinFilePath() const override { return ""; }
    [[nodiscard]] const char* GetFactoryPresetsFilePath() const override { return ""; }
    [[nodiscard]] const char* GetLegalFolderPath() const override { return legal.c_str(); }

    std::string manual;
    std::string legal;
};

using CFlag = Orvak::Core::TValue<bool, Orvak::Core::CEventProvider>;

// The editor connected to a whole instance record: product description, two input parameters (the
// bypass first) and one output, a MIDI controller, the three follows-defaults flags, a preset bank,
// data paths and a history that counts its steps. What is opened is recorded, never launched.
class EditorCommandsTest : public EditorTest
{
protected:
    static constexpr int kInputs = 2;
    static constexpr int kOutputs = 1;

    void SetUp() override;
    void TearDown() override;

    // Reconnects to the record and opens the editor on a global skin of that text; true when shown.
    // The undo step count starts again from there.
    bool OpenEditor(const std::string& skin = "<SKIN/>");
    void AddPresets(const std::vector<std::string>& names);
    // The action of that name that the editor gave its skin, or null.
    Orvak::DataModel::Objects::IConstAction* EditorAction(const char* name);

    // The editor menu as shown, one text per entry: "-" for a separator, the title otherwise, then
    // " [x]" when checked and " (off)" when disabled; a sub-menu's entries follow, indented by "  ".
    static std::vector<std::string> Describe(const Platform::AppKit::SMenuModel& menu);
    // Opens the menu and chooses the entry at that title path (none: dismisses); the menu as shown.
    std::vector<std::string> ChooseInMenu(const std::vector<std::string>& path = {});

    // The settings dialog of the modal run going on.
    static Orvak::Audio::Plugin::CPluginSettingsDialog* OpenDialog();
    // The dialog's page at the index, as the type it is.
    template <class Pane>
    static Pane* Page(Orvak::Audio::Plugin::CPluginSettingsDialog& dialog, int index)
    {
        return dynamic_cast<Pane*>(PageWidget(dialog, index));
    }
    static Orvak::GUI::IWidget* PageWidget(Orvak::Audio::Plugin::CPluginSettingsDialog& dialog, int index);
    // A native button or check box clicked as the user does.
    static void Press(Orvak::GUI::IWidget& control);
    // Runs the settings dialog command with each step inside its modal run, then "Ok" or "Cancel".
    void RunDialog(void (Orvak::Audio::Plugin::CAudioPluginSkinGUI::*command)(),
                   const std::function<void(Orvak::Audio::Plugin::CPluginSettingsDialog&)>& edit, bool confirm);

    CRecordingOpener m_opener;
    std::unique_ptr<Platform::Foundation::CScopedDocumentOpener> m_openerScope;
    CCountingHistory m_steps{&m_state};
    Orvak::DataModel::Objects::CProductInfo m_product{"Test Analyser", "2.1", "2026 The Makers", ""};
    CTestParams m_inputs;
    CTestParams m_outputs;
    Orvak::Audio::Plugin::CMIDIController m_controller{kInputs, kOutputs};
    CFlag m_midiInputFollows{true};
    CFlag m_midiOutputFollows{true};
    CFlag m_automationFollows{true};
    CTestPresets m_presets;
    int m_applied = -1;
    CCommandPaths m_dataPaths;
    std::unique_ptr<CCommandsEditor> m_gui;
};
} // namespace PluginGUITests
