#include "Audio/Plugin/GUI/EditorTestSupport.h"

#include "Orvak/Serialization/CMemDataObject.h"
#include "Platform/AppKit/Driver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>

using OrvakTest::NativeObject;
using PluginGUITests::EditorTest;
namespace Driver = Platform::AppKit::Driver;

namespace
{
using SkinChoice = EditorTest;

const std::string kChooseValid = "Error: Could not load skin. Please choose a valid skin file.";
const std::string kLoadingGlobal = "Information: Loading global skin.";
const std::string kGlobalFailed = "Error: Could not load global skin. Loading factory default skin instead.";
const std::string kReinstall = "Error: Could not load factory default skin. Please reinstall the software.";
} // namespace

TEST_F(SkinChoice, EachFailureFallsBackInTurnWithItsMessages)
{
    enum EDefault
    {
        kGood,
        kBroken,
        kMissing
    };
    struct SCase
    {
        const char* title;
        bool deletedPresetSkin;
        bool globalLoads;
        EDefault defaultSkin;
        std::vector<std::string> answers;  // "chosen", "bad", in turn; then cancel
        std::vector<std::string> alerts;
        std::vector<std::string> panels;
        std::string shown;  // "global", "default", "chosen" or "" for none
        std::string savedGlobal;  // the same names; "" for nothing saved
    };
    const std::string forPreset = "Choose skin for current preset";
    const std::string forGlobal = "Choose global skin";
    const SCase cases[] = {
        {"deleted preset skin, cancel", true, true, kGood, {}, {kChooseValid, kLoadingGlobal}, {forPreset}, "global",
         "global"},
        {"deleted preset skin, a valid choice", true, true, kGood, {"chosen"}, {kChooseValid}, {forPreset}, "chosen",
         ""},
        {"deleted preset skin, cancel, broken global", true, false, kGood, {},
         {kChooseValid, kLoadingGlobal, kGlobalFailed}, {forPreset}, "default", "default"},
        {"broken global, cancel", false, false, kGood, {}, {kChooseValid}, {forGlobal}, "default", "default"},
        {"broken global, a valid choice", false, false, kGood, {"chosen"}, {kChooseValid}, {forGlobal}, "chosen",
         "chosen"},
        {"broken global, a broken choice, cancel", false, false, kGood, {"bad"}, {kChooseValid, kChooseValid},
         {forGlobal, forGlobal}, "default", "default"},
        {"broken global and factory default", false, false, kBroken, {}, {kChooseValid, kReinstall}, {forGlobal}, "",
         ""},
        {"broken global, missing factory default", false, false, kMissing, {}, {kChooseValid, kReinstall},
         {forGlobal}, "", ""},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.title);
        Driver::Reset();
        std::filesystem::remove(m_paths.globalSettings);
        const std::string global = c.globalLoads ? GoodSkin("global.xml") : BrokenSkin("global.xml");
        const std::string chosen = GoodSkin("chosen.xml");
        const std::string bad = BrokenSkin("bad.xml");
        if (c.defaultSkin == kGood)
            GoodSkin("default.xml");
        else if (c.defaultSkin == kBroken)
            BrokenSkin("default.xml");
        else
            std::filesystem::remove(m_paths.defaultSkin);
        const std::map<std::string, std::string> paths = {
            {"global", global}, {"default", m_paths.defaultSkin}, {"chosen", chosen}, {"bad", bad}, {"", ""}};
        std::vector<std::string> answers;
        for (const std::string& answer : c.answers)
            answers.push_back(paths.at(answer));
        AnswerPanels(answers);

        m_settings->SetSkinFile(global.c_str());
        m_editor->SetConnections(&m_record);
        if (c.deletedPresetSkin)
        {
            const std::string gone = GoodSkin("gone.xml");
            std::filesystem::remove(gone);
            Orvak::Serialization::CMemDataObject preset;
            preset.WriteBool("useDefault", false);
            preset.WriteString("skinFile", gone.c_str());
            m_editor->DeSerialize(preset);
        }
        EXPECT_TRUE(m_editor->Open(m_parent));
        EXPECT_EQ(AlertTexts(), c.alerts);
        EXPECT_EQ(PanelTitles(), c.panels);
        EXPECT_EQ(SkinShown(), !c.shown.empty());
        if (!c.shown.empty())
        {
            EXPECT_EQ(m_editor->GetSkinFile(), paths.at(c.shown));
        }
        if (!c.savedGlobal.empty())
        {
            EXPECT_EQ(SavedGlobalSkin(), paths.at(c.savedGlobal));
        }
        else
            EXPECT_FALSE(std::filesystem::exists(m_paths.globalSettings)) << "nothing saved";
        m_editor->SetConnections(nullptr);
    }
}

TEST_F(SkinChoice, ADeletedPresetSkinThatTheUserReplacesStaysThePresetsOwn)
{
    const std::string chosen = GoodSkin("chosen.xml");
    AnswerPanels(chosen);
    Orvak::Serialization::CMemDataObject preset;
    preset.WriteBool("useDefault", false);
    preset.WriteString("skinFile", (m_folder.Path() + "/gone.xml").c_str());
    m_editor->DeSerialize(preset);
    ASSERT_TRUE(m_editor->Open(m_parent));
    EXPECT_FALSE(m_editor->IsUsingGlobalSkin());
    EXPECT_EQ(m_editor->GetSkinFile(), chosen);
    ASSERT_EQ(Driver::Panels().size(), 1u);
    EXPECT_EQ(Driver::Panels()[0].file.find("gone"), std::string::npos) << "no start at a missing file";
}

TEST_F(SkinChoice, SetPresetSkinCancelledAtOnceOnlyClearsTheFlag)
{
    ASSERT_TRUE(m_editor->Open(m_parent));
    NativeObject* view = m_editor->GetSkinWindow().GetNativeView();
    const std::string before = m_editor->GetSkinFile();
    ASSERT_FALSE(m_history.CanUndo());
    m_editor->SetPresetSkin();
    EXPECT_EQ(PanelTitles(), std::vector<std::string>{"Choose skin for current preset"});
    EXPECT_FALSE(m_editor->IsUsingGlobalSkin());
    EXPECT_EQ(m_editor->GetSkinFile(), before);
    EXPECT_EQ(m_editor->GetSkinWindow().GetNativeView(), view) << "not reloaded";
    EXPECT_FALSE(m_history.CanUndo()) << "no undo step";
}

TEST_F(SkinChoice, SetPresetSkinWithABrokenChoiceGoesBackToTheSkinShownBefore)
{
    ASSERT_TRUE(m_editor->Open(m_parent));
    const std::string before = m_editor->GetSkinFile();
    AnswerPanels(BrokenSkin("bad.xml"));
    m_editor->SetPresetSkin();
    EXPECT_EQ(AlertTexts(), std::vector<std::string>{kChooseValid});
    EXPECT_EQ(m_editor->GetSkinFile(), before);
    EXPECT_TRUE(m_editor->IsUsingGlobalSkin());
    EXPECT_TRUE(SkinShown());
}

TEST_F(SkinChoice, UseGlobalSkinOnThePresetsOwnCopyOfTheGlobalFileOnlySetsTheFlag)
{
    const std::string global = GoodSkin("global.xml");
    m_settings->SetSkinFile(global.c_str());
    m_editor->SetConnections(&m_record);
    ASSERT_TRUE(m_editor->Open(m_parent));
    AnswerPanels(global);
    m_editor->SetPresetSkin();
    ASSERT_FALSE(m_editor->IsUsingGlobalSkin());
    ASSERT_TRUE(m_history.CanUndo()) << "choosing a skin is an undo step";
    NativeObject* view = m_editor->GetSkinWindow().GetNativeView();

    m_editor->UseGlobalSkin();
    EXPECT_TRUE(m_editor->IsUsingGlobalSkin());
    EXPECT_EQ(m_editor->GetSkinWindow().GetNativeView(), view) << "not reloaded";
    m_history.Undo();
    EXPECT_FALSE(m_history.CanUndo()) << "no undo step of its own";
}

TEST_F(SkinChoice, UseGlobalSkinSwitchesFromThePresetsOwnSkinAsOneUndoStep)
{
    const std::string own = GoodSkin("own.xml");
    ASSERT_TRUE(m_editor->Open(m_parent));
    AnswerPanels(own);
    m_editor->SetPresetSkin();
    ASSERT_EQ(m_editor->GetSkinFile(), own);
    m_editor->UseGlobalSkin();
    EXPECT_EQ(m_editor->GetSkinFile(), GlobalSkin());
    EXPECT_TRUE(SkinShown());
    m_history.Undo();
    EXPECT_FALSE(m_editor->IsUsingGlobalSkin()) << "undo brings the preset's own skin back";
    EXPECT_EQ(m_editor->GetSkinFile(), own);
    EXPECT_TRUE(SkinShown());
}
