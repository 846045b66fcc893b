/*
 * Builds an editor wired to a complete instance record and drives it the way a user would, through
 * its menu, its commands and its settings dialog. SetUp fills the record from the fixture's own
 * members and TearDown takes the editor down before them. OpenEditor loads a skin and restarts the
 * undo count. ChooseInMenu and RunDialog install their callback first and only then run the
 * command, because the choice or the edit takes place inside that run.
 */
#include "Audio/Plugin/GUI/EditorCommandsTestSupport.h"

#include "Orvak/Containers/TDynamicCollection.h"
#include "Orvak/DataModel/Objects/CParamInfo.h"
#include "Orvak/GUI/Mac/CWidgetRoot.h"
#include "Orvak/GUI/Mac/CWindowRoot.h"
#include "Orvak/GUI/Widgets/NativeControlSupport.h"
#include "Orvak/SkinEngine/Model/FindDictionaryObject.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/Runtime/MessageSend.h"

#include <gtest/gtest.h>

#include <optional>

namespace PluginGUITests
{
namespace Driver = Platform::AppKit::Driver;
using Orvak::Audio::Plugin::CPluginSettingsDialog;
using Orvak::GUI::Widgets::Sel;

void EditorCommandsTest::SetUp()
{
    EditorTest::SetUp();
    // The recording opener is in place before the editor exists, and TearDown removes it only
    // after the last pump, so an opening that was posted late is still recorded.
    m_openerScope = std::make_unique<Platform::Foundation::CScopedDocumentOpener>(m_opener);
    // The fixture's own editor counts menus instead of showing them: this one shows them.
    m_state.gui = nullptr;
    m_editor.reset();
    const Orvak::Containers::TDynamicCollection<Orvak::DataModel::Objects::CParamInfo,
                                               Orvak::DataModel::Objects::IConstParamInfo>
        inputInfos(kInputs), outputInfos(kOutputs);
    // Sized from the same constants as m_controller, 2 inputs and 1 output, so global defaults and
    // the preset's own assignments match index by index.
    m_settings->SetParamsInfo(inputInfos, outputInfos);
    for (int i = 0; i < kInputs; ++i)
        m_inputs.items.push_back(std::make_unique<Orvak::DataModel::Objects::CCaptureParam>());
    for (int i = 0; i < kOutputs; ++i)
        m_outputs.items.push_back(std::make_unique<Orvak::DataModel::Objects::CCaptureParam>());
    m_record.productInfo = &m_product;
    m_record.inputParams = &m_inputs;
    m_record.outputParams = &m_outputs;
    m_record.history = &m_steps;
    m_record.midiController = &m_controller;
    m_record.midiInputUseDefaults = &m_midiInputFollows;
    m_record.midiOutputUseDefaults = &m_midiOutputFollows;
    m_record.automationOutputUseDefaults = &m_automationFollows;
    m_record.presets = &m_presets;
    m_record.filePaths = &m_dataPaths;
    m_gui = std::make_unique<CCommandsEditor>();
    // A test that changes m_record or a pointer in it afterwards connects again, directly or
    // through OpenEditor.
    m_gui->SetConnections(&m_record);
    m_state.gui = m_gui.get();
}

void EditorCommandsTest::TearDown()
{
    // The state's pointer goes first, so it never names a destroyed editor.
    m_state.gui = nullptr;
    m_gui.reset();
    // Runs what the editor left posted while the record's members and the opener still exist.
    Driver::Pump();
    m_openerScope.reset();
    EditorTest::TearDown();
}

bool EditorCommandsTest::OpenEditor(const std::string& skin)
{
    m_settings->SetSkinFile(Write("skin.xml", skin).c_str());
    m_gui->SetConnections(&m_record);
    if (!m_gui->Open(m_parent))
        return false;
    // Cleared only after a successful Open, so a step recorded while opening does not count
    // against the test.
    m_steps.records = 0;
    return m_gui->GetSkinWindow().IsLoaded() && m_gui->GetSkinWindow().GetNativeView() != nullptr;
}

void EditorCommandsTest::AddPresets(const std::vector<std::string>& names)
{
    for (const std::string& name : names)
    {
        // The index is the position in the whole bank, so a further call goes on numbering: after
        // three presets the next one gets 3.
        const int index = static_cast<int>(m_presets.items.size());
        m_presets.items.push_back(std::make_unique<CTestPreset>(name, index, m_applied));
    }
}

Orvak::DataModel::Objects::IConstAction* EditorCommandsTest::EditorAction(const char* name)
{
    return Orvak::SkinEngine::FindDictionaryObject<Orvak::DataModel::Objects::IConstAction>(
        m_gui->GetSkinWindow().GetSkinData().GetModel().GetObjects(), name, false);
}

std::vector<std::string> EditorCommandsTest::Describe(const Platform::AppKit::SMenuModel& menu)
{
    std::vector<std::string> lines;
    for (const auto& entry : menu.entries)
    {
        if (entry.separator)
        {
            lines.emplace_back("-");
            continue;
        }
        std::string line = entry.title;
        // The check mark is added before the disabled mark, which gives "Use Global Skin [x]
        // (off)" when both apply.
        if (entry.state != 0)
            line += " [x]";
        if (!entry.enabled)
            line += " (off)";
        lines.push_back(line);
        if (entry.submenu != nullptr)
        {
            // Each level of the recursion adds its own two spaces, so an entry two sub-menus down
            // starts with four.
            for (const std::string& inner : Describe(*entry.submenu))
                lines.push_back("  " + inner);
        }
    }
    return lines;
}

std::vector<std::string> EditorCommandsTest::ChooseInMenu(const std::vector<std::string>& path)
{
    // Stays empty when OpenMenu shows no menu, since only the chooser fills it.
    std::vector<std::string> shown;
    Driver::SetMenuChooser([&](const Platform::AppKit::SMenuModel& menu) -> std::optional<std::vector<int>> {
        shown = Describe(menu);
        std::vector<int> indices;
        const Platform::AppKit::SMenuModel* level = &menu;
        for (const std::string& title : path)
        {
            // The whole level is searched without stopping, so of two entries with the same title
            // the last is chosen. A path that goes on below an entry without a sub-menu finds
            // level null, skips the search and is reported as a missing entry.
            int found = -1;
            for (size_t i = 0; level != nullptr && i < level->entries.size(); ++i)
            {
                if (!level->entries[i].separator && level->entries[i].title == title)
                    found = static_cast<int>(i);
            }
            if (found < 0)
            {
                ADD_FAILURE() << "no menu entry " << title;
                return std::nullopt;
            }
            indices.push_back(found);
            level = level->entries[found].submenu.get();
        }
        if (indices.empty())
            return std::nullopt;
        return indices;
    });
    m_gui->OpenMenu();
    // The chooser refers to locals of this call and must not outlive it.
    Driver::SetMenuChooser(nullptr);
    return shown;
}

CPluginSettingsDialog* EditorCommandsTest::OpenDialog()
{
    for (OrvakTest::NativeObject* window : Driver::Windows())
    {
        if (auto* dialog = dynamic_cast<CPluginSettingsDialog*>(Orvak::GUI::CWindowRoot::GetWindowOfNativeWindow(window)))
            return dialog;
    }
    return nullptr;
}

Orvak::GUI::IWidget* EditorCommandsTest::PageWidget(CPluginSettingsDialog& dialog, int index)
{
    OrvakTest::NativeObject* tabView = dialog.GetTabWidget().GetNativeView();
    // Goes through the native tab view: the index gives the tab item, the item its view, and the
    // view the widget that owns it.
    auto* item = Platform::Runtime::Send<OrvakTest::NativeObject*>(tabView, Sel("tabViewItemAtIndex:"), index);
    auto* view = Platform::Runtime::Send<OrvakTest::NativeObject*>(item, Sel("view"));
    return Orvak::GUI::CWidgetRoot::GetWidgetOfNativeView(view);
}

void EditorCommandsTest::Press(Orvak::GUI::IWidget& control)
{
    Platform::Runtime::Send<void>(control.GetNativeView(), Sel("performClick:"),
                                  static_cast<OrvakTest::NativeObject*>(nullptr));
}

void EditorCommandsTest::RunDialog(void (Orvak::Audio::Plugin::CAudioPluginSkinGUI::*command)(),
                                   const std::function<void(CPluginSettingsDialog&)>& edit, bool confirm)
{
    bool shown = false;
    Driver::OnNextModal([&] {
        CPluginSettingsDialog* dialog = OpenDialog();
        // A failed assertion leaves only this callback, with shown still false, so the check after
        // the command fails too.
        ASSERT_NE(dialog, nullptr);
        shown = true;
        if (edit)
            edit(*dialog);
        // The edit may have ended the run already.
        if (OpenDialog() == dialog)
            Press(confirm ? static_cast<Orvak::GUI::IWidget&>(dialog->GetOkButton()) : dialog->GetCancelButton());
    });
    ((*m_gui).*command)();
    // Catches a command that opened no dialog, in which case none of the edit's own checks ran.
    EXPECT_TRUE(shown);
}
} // namespace PluginGUITests
