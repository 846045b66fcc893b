/*
 * Builds and takes down the fixture in which the plug-in editor's tests run, and gives them skins,
 * panel answers and ways to read the settings back. SetUp fills one record with pointers to the
 * fixture's own state, history, model and settings, and NewEditor connects a fresh editor to that
 * record. The skin writers put files in the private folder and return their paths, which tests
 * hand to the settings or to the panel responder. The state points back at the editor, so that
 * pointer is cleared before an editor is destroyed.
 */
#include "Audio/Plugin/GUI/EditorTestSupport.h"

#include "Orvak/Serialization/IReadDataStream.h"
#include "Orvak/Serialization/IWriteDataStream.h"
#include "Orvak/SkinEngine/Model/FindDictionaryObject.h"
#include "Platform/AppKit/Driver.h"

#include <algorithm>
#include <fstream>
#include <optional>

namespace PluginGUITests
{
namespace Driver = Platform::AppKit::Driver;

bool CTestState::Serialize(Orvak::Serialization::IWriteDataStream& stream) const
{
    // Each write stands to the left of its &&, so it runs even when an earlier one failed; the
    // result is true only when all the writes tried succeeded.
    bool written = stream.WriteInt("value", value);
    if (!text.empty())
        written = stream.WriteString("text", text.c_str()) && written;
    return gui != nullptr ? stream.WriteObject("GUI", *gui) && written : written;
}

bool CTestState::DeSerialize(const Orvak::Serialization::IReadDataStream& stream)
{
    const bool read = stream.ReadInt("value", value);
    // The editor's items are read even when reading the value failed, and the result needs both.
    // The text is not read back, so a load leaves it as it was.
    return gui != nullptr ? stream.ReadObject("GUI", *gui) && read : read;
}

void EditorTest::SetUp()
{
    CNativeTest::SetUp();
    ASSERT_FALSE(m_folder.Path().empty());
    // The variable is set before the settings and the editor are made, so that they already run
    // with the private folder as configuration home.
    m_home = std::make_unique<OrvakTest::CScopedEnvironment>("XDG_CONFIG_HOME", m_folder.Path().c_str());
    Orvak::SkinEngine::SetParsingReportPresenter(&m_presenter);
    m_paths.globalSettings = m_folder.Path() + "/Preferences/global.pref";
    m_paths.defaultSkin = GoodSkin("default.xml");
    m_settings = std::make_unique<Orvak::Audio::Plugin::CAudioPluginDefaultSettings>(&m_paths);
    m_record.state = &m_state;
    m_record.history = &m_history;
    m_record.model = &m_model;
    m_record.defaultSettings = m_settings.get();
    m_parent = NewParentView();
    // This comes last because the editor is handed the record, which has to be filled by then.
    NewEditor();
}

void EditorTest::NewEditor()
{
    // The state must not point at the old editor while that one is destroyed; the new one is
    // attached only once it is connected.
    m_state.gui = nullptr;
    m_editor.reset();
    m_editor = std::make_unique<CTestEditor>(m_menus);
    m_editor->SetConnections(&m_record);
    m_state.gui = m_editor.get();
}

void EditorTest::TearDown()
{
    m_state.gui = nullptr;
    m_editor.reset();
    // Runs what is still queued after the editor has gone, while the presenter and the private
    // home are still in place.
    Driver::Pump();
    Orvak::SkinEngine::SetParsingReportPresenter(nullptr);
    m_home.reset();
    CNativeTest::TearDown();
}

std::string EditorTest::Write(const std::string& name, const std::string& text) const
{
    const std::string path = m_folder.Path() + "/" + name;
    // The temporary stream closes at the end of this statement, so the file is complete when its
    // path is returned. A file of the same name is replaced.
    std::ofstream(path) << text;
    return path;
}

std::string EditorTest::GoodSkin(const std::string& name, const std::string& declared) const
{
    std::string buttons;
    for (size_t start = 0; start < declared.size();)
    {
        // The last name has no ";" after it: find then gives npos, which min cuts to the length.
        // "A;B" gives "A" with end 1, then "B" with end 3, and start 4 ends the loop. An empty
        // string makes no button.
        const size_t end = std::min(declared.find(';', start), declared.size());
        buttons += R"(<INVISIBLE_ACTION_BUTTON action=")" + declared.substr(start, end - start) + R"("/>)";
        start = end + 1;
    }
    return Write(name, "<SKIN name=\"" + name + "\">" + buttons + "</SKIN>");
}

std::string EditorTest::DeclaringSkin(const std::string& name, const std::string& declared) const
{
    return Write(name, R"(<SKIN><EXPOSED_OBJECTS object_ids=")" + declared + R"("/></SKIN>)");
}

bool EditorTest::OpenWithGlobalSkin(const std::string& declared)
{
    m_settings->SetSkinFile(GoodSkin("skin.xml", declared).c_str());
    m_editor->SetConnections(&m_record);
    return m_editor->Open(m_parent) && SkinShown();
}

std::string EditorTest::BrokenSkin(const std::string& name) const
{
    return Write(name, "<SKIN><PARAM id=");
}

NativeObject* EditorTest::NewParentView()
{
    m_parentWindow = Keep(OrvakTest::MakeKeyNativeWindow(NSMakeRect(0, 0, 400, 300), 0));
    return OrvakTest::ContentViewOf(m_parentWindow);
}

Orvak::DataModel::Objects::IConstAction* EditorTest::SkinAction(const char* name)
{
    return Orvak::SkinEngine::FindDictionaryObject<Orvak::DataModel::Objects::IConstAction>(
        m_editor->GetSkinWindow().GetSkinData().GetModel().GetObjects(), name, false);
}

std::vector<std::string> EditorTest::AlertTexts()
{
    std::vector<std::string> texts;
    for (const auto& alert : Driver::Alerts())
        texts.push_back(alert.message + ": " + alert.informative);
    return texts;
}

std::vector<std::string> EditorTest::PanelTitles()
{
    std::vector<std::string> titles;
    for (const auto& panel : Driver::Panels())
        titles.push_back(panel.title);
    return titles;
}

void EditorTest::AnswerPanels(std::vector<std::string> paths)
{
    // The position is shared through a pointer because the lambda cannot change its own captures
    // and may be copied. With two paths, the first two panels get them in order and the later ones
    // are cancelled; an empty list cancels from the start.
    auto next = std::make_shared<size_t>(0);
    Driver::SetPanelResponder([paths, next](const Platform::AppKit::SPanelRequest&) -> std::optional<std::string> {
        if (*next >= paths.size())
            return std::nullopt;
        return paths[(*next)++];
    });
}

std::string EditorTest::SavedGlobalSkin() const
{
    // A second settings object loads the file afresh, so the answer is what was saved and not what
    // m_settings holds in memory.
    Orvak::Audio::Plugin::CAudioPluginDefaultSettings saved(&m_paths);
    saved.Load();
    char* path = nullptr;
    saved.GetSkinFile(path);
    std::string result = path != nullptr ? path : "";
    delete[] path;
    return result;
}

std::string EditorTest::GlobalSkin() const
{
    char* path = nullptr;
    m_settings->GetSkinFile(path);
    // The caller owns the array it is given, so the path is copied before the array is deleted. No
    // path becomes "".
    std::string result = path != nullptr ? path : "";
    delete[] path;
    return result;
}

bool EditorTest::SkinShown()
{
    return m_editor->GetSkinWindow().IsLoaded() && m_editor->GetSkinWindow().GetNativeView() != nullptr;
}

std::string EditorTest::ShownSkin()
{
    return SkinShown() ? m_folder.Path() + "/" + m_editor->GetSkinWindow().GetName() : std::string();
}
} // namespace PluginGUITests
