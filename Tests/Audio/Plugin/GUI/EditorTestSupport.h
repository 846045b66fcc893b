#pragma once

#include "GUI/Mac/NativeTestSupport.h"
#include "Support/CScopedEnvironment.h"
#include "Support/TemporaryFolder.h"

#include "Orvak/Audio/Plugin/CAudioPluginDefaultSettings.h"
#include "Orvak/Audio/Plugin/CGUIConnections.h"
#include "Orvak/Audio/Plugin/GUI/CAudioPluginSkinGUI.h"
#include "Orvak/Audio/Plugin/IAudioPluginDataPath.h"
#include "Orvak/Audio/Plugin/IAudioPluginModel.h"
#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Serialization/CIncrementalHistoryManager.h"
#include "Orvak/Serialization/ISerializable.h"
#include "Orvak/SkinEngine/Parser/ReportParsingLog.h"

#include <memory>
#include <string>
#include <vector>

namespace PluginGUITests
{
using OrvakTest::NativeObject;

// The data files of a test plug-in: the global settings and the factory default skin in a private
// folder; the rest unknown.
class CTestPaths final : public Orvak::Audio::Plugin::IAudioPluginDataPath
{
public:
    [[nodiscard]] const char* GetModelFilePath() const override { return model.c_str(); }
    [[nodiscard]] const char* GetSharedModelFilePath() const override { return sharedModel.c_str(); }
    [[nodiscard]] const char* GetManualFilePath() const override { return ""; }
    [[nodiscard]] const char* GetGlobalSettingsFilePath() const override { return globalSettings.c_str(); }
    [[nodiscard]] const char* GetDefaultSkinFilePath() const override { return defaultSkin.c_str(); }
    [[nodiscard]] const char* GetFactoryPresetsFilePath() const override { return ""; }
    [[nodiscard]] const char* GetLegalFolderPath() const override { return ""; }

    std::string model;
    std::string sharedModel;
    std::string globalSettings;
    std::string defaultSkin;
};

// The plug-in state of the tests: one number, a text written only when there is one, and, as in the
// plug-in's own, the editor's items.
class CTestState final : public Orvak::Serialization::ISerializable
{
public:
    bool Serialize(Orvak::Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Orvak::Serialization::IReadDataStream& stream) override;
    int value = 0;
    std::string text;
    Orvak::Audio::Plugin::CAudioPluginSkinGUI* gui = nullptr;
};

// A plug-in model without skin models, whose two events the test fires.
class CTestModel final : public Orvak::Audio::Plugin::IAudioPluginModel
{
public:
    [[nodiscard]] const Orvak::SkinEngine::ISkinModel* GetSkinModel() const override { return nullptr; }
    Orvak::SkinEngine::ISkinModel* GetSkinModel() override { return nullptr; }
    [[nodiscard]] const Orvak::SkinEngine::ISkinModel* GetSharedSkinModel() const override { return nullptr; }
    Orvak::SkinEngine::ISkinModel* GetSharedSkinModel() override { return nullptr; }
    Orvak::Core::IEventProvider& GetChangedEventProvider() override { return changed; }
    Orvak::Core::IEventProvider& GetStateChangedEventProvider() override { return stateChanged; }

    Orvak::Core::CEventProvider changed;
    Orvak::Core::CEventProvider stateChanged;
};

// Counts the menu openings in a counter that outlives the editor.
class CTestEditor final : public Orvak::Audio::Plugin::CAudioPluginSkinGUI
{
public:
    explicit CTestEditor(int& menus) : m_menus(menus) {}

protected:
    void OpenMenu() override { ++m_menus; }

private:
    int& m_menus;
};

// Keeps the parse reports off the screen.
class CQuietPresenter final : public Orvak::SkinEngine::IParsingReportPresenter
{
public:
    void ShowErrorMessageBox(Orvak::GUI::IWidget*, const char* text, const char* title) override
    {
        titles.emplace_back(title);
        errors.emplace_back(text);
    }
    void ShowWarningMessageBox(Orvak::GUI::IWidget*, const char*, const char* title) override { titles.emplace_back(title); }
    void ShowInfoMessageBox(Orvak::GUI::IWidget*, const char*, const char* title) override { titles.emplace_back(title); }
    std::vector<std::string> titles;
    // The text of each error report.
    std::vector<std::string> errors;
};

// An editor connected to a record of test objects (state, undo history, model, global settings),
// shown in native windows of the stand-in platform. Skins and settings live in a private folder that
// is also the configuration home.
class EditorTest : public OrvakTest::CNativeTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a file into the private folder and answers its path.
    std::string Write(const std::string& name, const std::string& text) const;
    // A skin that loads, named after its file, with an action button for each of the names given
    // (";"-separated).
    std::string GoodSkin(const std::string& name, const std::string& declared = "") const;
    // A skin that loads whichever of the names given (";"-separated) exist: it declares them as objects
    // to expose, which binds none of them.
    std::string DeclaringSkin(const std::string& name, const std::string& declared) const;
    // Makes a skin with those action buttons the global skin, reconnects the editor and opens it: true
    // when the skin is shown.
    bool OpenWithGlobalSkin(const std::string& declared);
    // A skin that never loads: its XML ends before its root does.
    std::string BrokenSkin(const std::string& name) const;
    // The content view of a host window.
    NativeObject* NewParentView();
    // The skin's action of that name, or null.
    Orvak::DataModel::Objects::IConstAction* SkinAction(const char* name);
    // "title: text" of each alert so far.
    static std::vector<std::string> AlertTexts();
    static std::vector<std::string> PanelTitles();
    // Answers the skin dialogs with the paths in turn, then cancels.
    static void AnswerPanels(std::vector<std::string> paths);
    static void AnswerPanels(const std::string& path) { AnswerPanels(std::vector<std::string>{path}); }
    // The global skin as saved in the settings file.
    std::string SavedGlobalSkin() const;
    std::string GlobalSkin() const;
    [[nodiscard]] bool SkinShown();
    // The path of the skin shown (a GoodSkin), or "" when none is.
    [[nodiscard]] std::string ShownSkin();
    // Replaces the editor with a new one, connected to the record, as a new instance's.
    void NewEditor();

    OrvakTest::CTemporaryFolder m_folder;
    std::unique_ptr<OrvakTest::CScopedEnvironment> m_home;
    CQuietPresenter m_presenter;
    CTestPaths m_paths;
    CTestState m_state;
    Orvak::Serialization::CIncrementalHistoryManager m_history{&m_state};
    CTestModel m_model;
    std::unique_ptr<Orvak::Audio::Plugin::CAudioPluginDefaultSettings> m_settings;
    Orvak::Audio::Plugin::CGUIConnections m_record;
    int m_menus = 0;
    std::unique_ptr<CTestEditor> m_editor;
    NativeObject* m_parent = nullptr;
    // The window of the last parent view made, shown.
    NativeObject* m_parentWindow = nullptr;
};
} // namespace PluginGUITests
