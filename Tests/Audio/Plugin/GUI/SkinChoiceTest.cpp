#include "Audio/Plugin/GUI/EditorTestSupport.h"

#include "Orvak/Audio/Plugin/CAudioPluginModel.h"
#include "Orvak/Serialization/CMemDataObject.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/Runtime/MessageSend.h"
#include "Support/EventCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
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
        // The choice kept: "global" for the global skin, else the name of the preset's own file.
        std::string choice;
        std::string savedGlobal;  // the same names; "" for nothing saved
    };
    const std::string forPreset = "Choose skin for current preset";
    const std::string forGlobal = "Choose global skin";
    const SCase cases[] = {
        {"deleted preset skin, cancel", true, true, kGood, {}, {kChooseValid, kLoadingGlobal}, {forPreset}, "global",
         "gone", "global"},
        {"deleted preset skin, a valid choice", true, true, kGood, {"chosen"}, {kChooseValid}, {forPreset}, "chosen",
         "chosen", ""},
        {"deleted preset skin, cancel, broken global", true, false, kGood, {},
         {kChooseValid, kLoadingGlobal, kGlobalFailed}, {forPreset}, "default", "gone", "default"},
        {"broken global, cancel", false, false, kGood, {}, {kChooseValid}, {forGlobal}, "default", "global",
         "default"},
        {"broken global, a valid choice", false, false, kGood, {"chosen"}, {kChooseValid}, {forGlobal}, "chosen",
         "global", "chosen"},
        {"broken global, a broken choice, cancel", false, false, kGood, {"bad"}, {kChooseValid, kChooseValid},
         {forGlobal, forGlobal}, "default", "global", "default"},
        {"broken global and factory default", false, false, kBroken, {}, {kChooseValid, kReinstall}, {forGlobal}, "",
         "global", ""},
        {"broken global, missing factory default", false, false, kMissing, {}, {kChooseValid, kReinstall},
         {forGlobal}, "", "global", ""},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.title);
        Driver::Reset();
        std::filesystem::remove(m_paths.globalSettings);
        const std::string global = c.globalLoads ? GoodSkin("global.xml") : BrokenSkin("global.xml");
        const std::string chosen = GoodSkin("chosen.xml");
        const std::string bad = BrokenSkin("bad.xml");
        const std::string gone = m_folder.Path() + "/gone.xml";
        if (c.defaultSkin == kGood)
            GoodSkin("default.xml");
        else if (c.defaultSkin == kBroken)
            BrokenSkin("default.xml");
        else
            std::filesystem::remove(m_paths.defaultSkin);
        const std::map<std::string, std::string> paths = {{"global", global}, {"default", m_paths.defaultSkin},
                                                          {"chosen", chosen}, {"bad", bad},
                                                          {"gone", gone},     {"", ""}};
        std::vector<std::string> answers;
        for (const std::string& answer : c.answers)
            answers.push_back(paths.at(answer));
        AnswerPanels(answers);

        m_settings->SetSkinFile(global.c_str());
        NewEditor();
        if (c.deletedPresetSkin)
        {
            Orvak::Serialization::CMemDataObject preset;
            preset.WriteBool("useDefault", false);
            preset.WriteString("skinFile", gone.c_str());
            m_editor->DeSerialize(preset);
        }
        EXPECT_TRUE(m_editor->Open(m_parent));
        EXPECT_EQ(AlertTexts(), c.alerts);
        EXPECT_EQ(PanelTitles(), c.panels);
        EXPECT_EQ(ShownSkin(), paths.at(c.shown));
        EXPECT_EQ(m_editor->IsUsingGlobalSkin(), c.choice == "global");
        if (c.choice != "global")
        {
            EXPECT_EQ(m_editor->GetSkinFile(), paths.at(c.choice));
        }
        if (!c.savedGlobal.empty())
        {
            EXPECT_EQ(SavedGlobalSkin(), paths.at(c.savedGlobal));
        }
        else
            EXPECT_FALSE(std::filesystem::exists(m_paths.globalSettings)) << "nothing saved";
    }
}

// A global skin past the bounds of a parse, whether its includes fan out (twenty files, each including
// the next four times), its height, a position or a table row's height lies past any number a skin
// holds, its width is none or it makes more widgets than a skin may hold, is refused at once with a
// report naming the bound, and the factory skin is shown in its place.
TEST_F(SkinChoice, ASkinPastTheBoundsOfAParseIsNamedAndTheFactorySkinShown)
{
    for (int i = 1; i < 20; ++i)
    {
        std::string includes;
        for (int k = 0; k < 4; ++k)
            includes += "<INCLUDE file=\"f" + std::to_string(i + 1) + ".xml\"/>";
        Write("f" + std::to_string(i) + ".xml", "<DUMMY>" + includes + "</DUMMY>");
    }
    Write("f20.xml", "<DUMMY/>");
    // Repeats produce too few elements to pass the bound of widgets: these are written out.
    std::string images;
    for (int i = 0; i < 65536; ++i)
        images += "<IMAGE/>";
    const std::string fewer = images.substr(0, images.size() - 2 * std::strlen("<IMAGE/>"));
    const struct
    {
        std::string skin;
        std::string report;
    } cases[] = {
        {Write("fan-out.xml", R"(<SKIN><INCLUDE file="f1.xml"/></SKIN>)"),
         ".xml: not read: one parse reads at most 1024 files, each inclusion counting"},
        {Write("tall.xml", R"(<SKIN width="200" height="1655555555550"/>)"),
         R"(SKIN: height="1655555555550" is out of range)"},
        {Write("low.xml", R"(<SKIN width="200" height="100"><ROW v_position="-2147483648"/></SKIN>)"),
         R"(ROW: v_position="-2147483648" is out of range)"},
        {Write("narrow.xml", R"(<SKIN width="-5" height="100"/>)"), R"(SKIN: width="-5" is out of range)"},
        // Summed, the rows of a table would leave a skin sized by its content no size at all.
        {Write("rows.xml", R"(<SKIN><TABLE><TABLE_ROW height="2147483647"><TEXT value="a"/></TABLE_ROW>
            <TABLE_ROW height="2147483647"><TEXT value="b"/></TABLE_ROW></TABLE></SKIN>)"),
         R"(TABLE_ROW: height="2147483647" is out of range)"},
        // With the skin's own content widget, one more than the bound.
        {Write("crowded.xml", "<SKIN>" + images + "</SKIN>"),
         "too many widgets: one skin makes at most 65536 widgets, the items of its collections included; the parse "
         "stops here"},
        // The items of a collection count with the skin's own widgets: the second item passes the bound.
        {Write("crowded-items.xml", "<SKIN>" + fewer + R"(<COLLECTION id="c" count="2"><IMAGE/></COLLECTION></SKIN>)"),
         "too many widgets: one skin makes at most 65536 widgets, the items of its collections included; the skin is "
         "refused"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.skin);
        Driver::Reset();
        m_presenter.errors.clear();
        m_settings->SetSkinFile(c.skin.c_str());
        NewEditor();
        EXPECT_TRUE(m_editor->Open(m_parent));
        ASSERT_EQ(m_presenter.errors.size(), 1u);
        EXPECT_NE(m_presenter.errors[0].find(c.report), std::string::npos) << m_presenter.errors[0];
        EXPECT_EQ(AlertTexts(), std::vector<std::string>{kChooseValid});
        EXPECT_EQ(ShownSkin(), m_paths.defaultSkin);
    }
}

// A skin of exactly as many widgets as a skin may hold loads, its collection's items counted with its own.
TEST_F(SkinChoice, ASkinOfExactlyTheWidgetBoundLoadsItsItemsIncluded)
{
    std::string images;
    for (int i = 0; i < 65533; ++i)
        images += "<IMAGE/>";
    // The skin's own content widget, 65,533 images and two items of one image: 65,536.
    const std::string skin =
        Write("full.xml", R"(<SKIN name="full.xml">)" + images + R"(<COLLECTION id="c" count="2"><IMAGE/></COLLECTION></SKIN>)");
    m_settings->SetSkinFile(skin.c_str());
    NewEditor();
    EXPECT_TRUE(m_editor->Open(m_parent));
    EXPECT_EQ(m_presenter.errors, std::vector<std::string>{});
    EXPECT_EQ(ShownSkin(), skin);
}

TEST_F(SkinChoice, AnEditorLeftEmptyLoadsAgainAtTheNextOpenInTheNewView)
{
    m_settings->SetSkinFile(BrokenSkin("global.xml").c_str());
    m_editor->SetConnections(&m_record);
    BrokenSkin("default.xml");
    ASSERT_TRUE(m_editor->Open(m_parent));
    ASSERT_FALSE(SkinShown());
    ASSERT_NE(m_editor->GetNativeView(), nullptr) << "open, without a skin";

    GoodSkin("default.xml");
    NativeObject* other = NewParentView();
    ASSERT_TRUE(m_editor->Open(other));
    EXPECT_TRUE(SkinShown());
    EXPECT_EQ(m_editor->GetSkinFile(), m_paths.defaultSkin);
    EXPECT_EQ(Platform::Runtime::Send<NativeObject*>(static_cast<NativeObject*>(m_editor->GetNativeView()),
                                                     Orvak::GUI::NativeSelector::Register("superview")),
              other);
}

// A host measures the editor in a view outside any window, then shows it in its window: one opening.
// An editor that found no skin in it searched once, with one round of boxes and panels, and shows its
// message in the window.
TEST_F(SkinChoice, AnEditorMeasuredOutsideAWindowSearchesForASkinOnce)
{
    m_settings->SetSkinFile(BrokenSkin("global.xml").c_str());
    m_editor->SetConnections(&m_record);
    BrokenSkin("default.xml");
    NativeObject* measured = Keep(OrvakTest::MakeNativeView(NSMakeRect(0, 0, 10, 10)));
    ASSERT_TRUE(m_editor->Open(measured));
    ASSERT_FALSE(SkinShown());
    const std::vector<std::string> alerts = AlertTexts();
    const std::vector<std::string> panels = PanelTitles();
    const size_t reports = m_presenter.errors.size();
    ASSERT_FALSE(alerts.empty());

    NativeObject* shown = NewParentView();
    ASSERT_TRUE(m_editor->Open(shown));
    EXPECT_EQ(AlertTexts(), alerts) << "no second search";
    EXPECT_EQ(PanelTitles(), panels);
    EXPECT_EQ(m_presenter.errors.size(), reports);
    EXPECT_FALSE(SkinShown());
    const char* message = m_editor->GetShownMessage();
    ASSERT_NE(message, nullptr);
    EXPECT_NE(std::string(message).find("Could not load factory default skin"), std::string::npos) << message;
    EXPECT_EQ(Platform::Runtime::Send<NativeObject*>(static_cast<NativeObject*>(m_editor->GetNativeView()),
                                                     Orvak::GUI::NativeSelector::Register("superview")),
              shown);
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
    OrvakTest::CEventCounter loadedChanged(m_editor->GetSkinWindow().GetLoadedEventProvider());
    const std::string before = m_editor->GetSkinFile();
    ASSERT_FALSE(m_history.CanUndo());
    m_editor->SetPresetSkin();
    EXPECT_EQ(PanelTitles(), std::vector<std::string>{"Choose skin for current preset"});
    EXPECT_FALSE(m_editor->IsUsingGlobalSkin());
    EXPECT_EQ(m_editor->GetSkinFile(), before);
    EXPECT_EQ(loadedChanged.GetCount(), 0) << "not reloaded";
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
    OrvakTest::CEventCounter loadedChanged(m_editor->GetSkinWindow().GetLoadedEventProvider());

    m_editor->UseGlobalSkin();
    EXPECT_TRUE(m_editor->IsUsingGlobalSkin());
    EXPECT_EQ(loadedChanged.GetCount(), 0) << "not reloaded";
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

namespace
{
// The preset's skin choice that the editor saves: "global", or its own file.
std::string SavedChoice(Orvak::Audio::Plugin::CAudioPluginSkinGUI& editor)
{
    Orvak::Serialization::CMemDataObject saved;
    editor.Serialize(saved);
    bool useDefault = false;
    if (saved.ReadBool("useDefault", useDefault) && useDefault)
        return "global";
    char* file = nullptr;
    const bool read = saved.ReadString("skinFile", file);
    std::string text = read && file != nullptr ? file : "(none)";
    delete[] file;
    return text;
}

void Restore(Orvak::Audio::Plugin::CAudioPluginSkinGUI& editor, const std::string& ownSkin)
{
    Orvak::Serialization::CMemDataObject state;
    state.WriteBool("useDefault", false);
    state.WriteString("skinFile", ownSkin.c_str());
    editor.DeSerialize(state);
}
} // namespace

// A state made where another skin was installed: restored into the open editor, it gets the fallbacks
// of an opening and never an empty editor; what is saved keeps the state's own choice, and later loads
// of the same choice show the same stand-in without asking again.
TEST_F(SkinChoice, AStateWhoseOwnSkinCannotBeLoadedShowsAFallbackAndKeepsItsChoice)
{
    const std::string global = GoodSkin("global.xml");
    m_settings->SetSkinFile(global.c_str());
    NewEditor();
    ASSERT_TRUE(m_editor->Open(m_parent));
    std::filesystem::create_directory(m_folder.Path() + "/folder.xml");
    const struct
    {
        const char* title;
        std::string path;
    } cases[] = {
        {"missing", m_folder.Path() + "/gone.xml"},
        {"a folder", m_folder.Path() + "/folder.xml"},
        {"damaged", BrokenSkin("damaged.xml")},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.title);
        Driver::Reset();
        Restore(*m_editor, c.path);
        EXPECT_EQ(AlertTexts(), (std::vector<std::string>{kChooseValid, kLoadingGlobal}));
        EXPECT_EQ(PanelTitles(), std::vector<std::string>{"Choose skin for current preset"});
        EXPECT_EQ(ShownSkin(), global) << "never an empty editor";
        EXPECT_EQ(SavedChoice(*m_editor), c.path);
        EXPECT_FALSE(m_editor->IsUsingGlobalSkin());

        Driver::Reset();
        OrvakTest::CEventCounter loadedChanged(m_editor->GetSkinWindow().GetLoadedEventProvider());
        Restore(*m_editor, c.path);
        m_editor->Close();
        ASSERT_TRUE(m_editor->Open(m_parent));
        EXPECT_TRUE(Driver::Alerts().empty()) << "asked once";
        EXPECT_TRUE(Driver::Panels().empty());
        EXPECT_EQ(ShownSkin(), global);
        EXPECT_EQ(loadedChanged.GetCount(), 2) << "the same state again reloads nothing; the reopening does";
        EXPECT_EQ(SavedChoice(*m_editor), c.path);
    }

    // Picking another skin for the preset is what changes the choice.
    const std::string chosen = GoodSkin("chosen.xml");
    AnswerPanels(chosen);
    m_editor->SetPresetSkin();
    EXPECT_EQ(ShownSkin(), chosen);
    EXPECT_EQ(SavedChoice(*m_editor), chosen);
}

TEST_F(SkinChoice, ASkinPickedInPlaceOfAStateSkinThatFailsTooLeavesTheStandInShown)
{
    const std::string global = GoodSkin("global.xml");
    m_settings->SetSkinFile(global.c_str());
    NewEditor();
    ASSERT_TRUE(m_editor->Open(m_parent));
    const std::string gone = m_folder.Path() + "/gone.xml";
    Restore(*m_editor, gone);
    ASSERT_EQ(ShownSkin(), global);

    Driver::Reset();
    AnswerPanels(BrokenSkin("bad.xml"));
    m_editor->SetPresetSkin();
    EXPECT_EQ(AlertTexts(), std::vector<std::string>{kChooseValid});
    EXPECT_EQ(ShownSkin(), global) << "back to the skin shown before, not to the state's missing file";
    EXPECT_EQ(SavedChoice(*m_editor), gone);

    m_editor->UseGlobalSkin();
    EXPECT_EQ(ShownSkin(), global);
    EXPECT_EQ(SavedChoice(*m_editor), "global");
}

// Opening the editor writes the global settings back only when it changed the global skin, and never over
// a file of a later version: a damaged file or a later version's stays as the user has it.
TEST_F(SkinChoice, OpeningTheEditorRewritesNoSettingsFileItDidNotChange)
{
    const std::string global = GoodSkin("global.xml");
    const std::string broken = BrokenSkin("broken.xml");
    const auto later = [](const std::string& skin) {
        return "<GlobalSettings><version>99</version><skinFile>" + skin +
               "</skinFile><futureSetting>1</futureSetting></GlobalSettings>";
    };
    const struct
    {
        const char* title;
        std::string text;
        std::string shown;
    } cases[] = {
        {"damaged", "garbage \x01<<", m_paths.defaultSkin},
        {"a later version", later(global), global},
        {"a later version naming a broken skin", later(broken), m_paths.defaultSkin},
    };
    std::filesystem::create_directories(std::filesystem::path(m_paths.globalSettings).parent_path());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.title);
        std::ofstream(m_paths.globalSettings, std::ios::binary | std::ios::trunc) << c.text;
        m_settings->Load();
        NewEditor();
        ASSERT_TRUE(m_editor->Open(m_parent));
        EXPECT_EQ(ShownSkin(), c.shown);
        std::ifstream file(m_paths.globalSettings, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()), c.text);
    }
}

// An editor that could load no skin at all, the factory default included, is never left blank: it
// shows why in its own view, with what every model file that failed said, until a skin loads.
TEST_F(SkinChoice, AnEditorWithoutAnySkinSaysWhyInItsView)
{
    // A model file of this test's install that cannot be opened: a link that leads round in a loop.
    const std::string loop = m_folder.Path() + "/model.model";
    std::filesystem::create_symlink(loop, loop);
    PluginGUITests::CTestPaths install;
    install.model = loop;
    Orvak::Audio::Plugin::CGUIConnections withInstall = m_record;
    withInstall.filePaths = &install;
    Orvak::Audio::Plugin::CAudioPluginModel model;
    model.SetConnections(&withInstall);
    const std::vector<std::string> failures = Orvak::Audio::Plugin::GetFailedModelLoads();
    const auto failure = std::find_if(failures.begin(), failures.end(),
                                      [&](const std::string& said) { return said.find(loop) != std::string::npos; });
    ASSERT_NE(failure, failures.end()) << "the model's failed load is kept";

    m_settings->SetSkinFile(BrokenSkin("global.xml").c_str());
    m_editor->SetConnections(&m_record);
    BrokenSkin("default.xml");
    ASSERT_TRUE(m_editor->Open(m_parent));
    ASSERT_FALSE(SkinShown());
    const std::string shown = m_editor->GetShownMessage();
    EXPECT_EQ(shown.rfind("Could not load factory default skin. Please reinstall the software.", 0), 0u) << shown;
    EXPECT_NE(shown.find(*failure), std::string::npos) << shown;
    const Orvak::Core::C2DSize size = m_editor->GetSize();
    EXPECT_GE(size.width, 400);
    EXPECT_GE(size.height, 100);
    // Shown as a host shows an editor it opened.
    m_editor->SetVisible(true);
    Driver::DisplayAll();
    int dark = 0;
    int light = 0;
    for (int y = 0; y < 160; y += 2)
        for (int x = 0; x < 400; x += 2)
        {
            const uint32_t blue = Driver::PixelAt(m_parentWindow, x, y) & 0xFFu;
            dark += blue < 0x60u ? 1 : 0;
            light += blue >= 0xE0u ? 1 : 0;
        }
    EXPECT_GT(dark, 20) << "the text is drawn";
    EXPECT_GT(light, 200 * 80 / 2) << "on the view's light background";

    GoodSkin("default.xml");
    ASSERT_TRUE(m_editor->Open(NewParentView()));
    EXPECT_TRUE(SkinShown());
    EXPECT_STREQ(m_editor->GetShownMessage(), "") << "gone with the skin that loaded";
}
