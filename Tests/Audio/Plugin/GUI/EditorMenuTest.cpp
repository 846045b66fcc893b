/*
 * Checks the editor menu from outside: which entries it lists for a given set of connections, and
 * what choosing one does to presets, undo steps, documents, alerts and MIDI settings. A test
 * changes the record or the global settings, connects or opens the editor so that the change
 * counts, then picks an entry by its titles or calls the command directly. Results are read from
 * the fixture's counters and recordings and from the driver's lists of menus and alerts. The later
 * tests let a menu or a posted request outlive the editor's window, the editor itself or its
 * connections.
 */
#include "Audio/Plugin/GUI/EditorCommandsTestSupport.h"

#include "Orvak/Serialization/CMemDataObject.h"
#include "Orvak/SkinEngine/Model/FindDictionaryObject.h"
#include "Orvak/SkinEngine/Model/ModelInterfaces.h"
#include "Platform/AppKit/Driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using Orvak::Audio::Plugin::CMIDICCSettings;
using Orvak::Audio::Plugin::IMIDICCSetting;
using PluginGUITests::EditorCommandsTest;
namespace Driver = Platform::AppKit::Driver;

namespace
{
using EditorMenu = EditorCommandsTest;
using Lines = std::vector<std::string>;

// The menu items that every connection shows, from the first separator after the skin items on.
const Lines kSettingsAndPages = {"Preset Settings...", "Global Settings...", "-", "Check for Updates",
                                 "Get More Skins", "-", "About"};

// Takes the head by value, so the shared tail stays unchanged from case to case.
Lines Join(Lines head, const Lines& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// Channel, number and enabled flag of each setting.
std::vector<std::vector<int>> Assignments(const Orvak::Containers::IConstVector<IMIDICCSetting>& settings)
{
    // Plain numbers let settings from the controller and from the defaults be compared whole, and
    // a mismatch prints readably. An enabled output on number 33 gives its channel, then 33, then
    // 1.
    std::vector<std::vector<int>> result;
    for (int i = 0; i < settings.GetCount(); ++i)
    {
        const IMIDICCSetting& s = settings.GetItem(i);
        result.push_back({s.GetChannel(), s.GetNumber(), s.IsEnabled() ? 1 : 0});
    }
    return result;
}
} // namespace

// Expected lists are complete and in order, so a stray separator or an entry too many fails as
// surely as a missing one.
TEST_F(EditorMenu, TheMenuFollowsTheConnections)
{
    // Both documents really exist on disk, because the menu lists them only then: the case that
    // names missing ones expects neither "User Manual" nor "Legal Information".
    const std::string manual = Write("manual.pdf", "manual");
    const std::string legal = m_folder.Path() + "/Legal";
    std::filesystem::create_directory(legal);
    const std::string ownSkin = Write("own.xml", "<SKIN/>");
    struct SCase
    {
        const char* title;
        std::vector<std::string> presets;
        bool bank;
        bool history;
        bool state;
        bool paths;
        std::string manual;
        std::string legal;
        bool ownSkin;
        Lines expected;
    };
    // In the case without history, state and bank, the factory, undo, load and save entries are
    // gone although a preset "A" was added. The two separators that stood around the undo entries
    // remain, side by side.
    const SCase cases[] = {
        {"a fresh instance without presets or documents", {}, true, true, true, true, "", "", false,
         Join({"Set Preset Skin...", "Use Global Skin [x] (off)", "-", "Undo (off)", "Redo (off)", "-",
               "Load Preset...", "Save Preset..."},
              kSettingsAndPages)},
        {"three presets, a manual and a legal folder", {"A", "B", "C"}, true, true, true, true, manual, legal, false,
         {"Factory Presets", "  A", "  B", "  C", "-", "Set Preset Skin...", "Use Global Skin [x] (off)", "-",
          "Undo (off)", "Redo (off)", "-", "Load Preset...", "Save Preset...", "Preset Settings...",
          "Global Settings...", "-", "User Manual", "Check for Updates", "Get More Skins", "-",
          "Legal Information", "About"}},
        {"presets and the preset's own skin", {"A"}, true, true, true, true, "", "", true,
         Join({"Factory Presets", "  A", "-", "Set Preset Skin...", "Use Global Skin", "-", "Undo (off)",
               "Redo (off)", "-", "Load Preset...", "Save Preset..."},
              kSettingsAndPages)},
        {"no history, no state, no bank", {"A"}, false, false, false, true, "", "", false,
         Join({"Set Preset Skin...", "Use Global Skin [x] (off)", "-", "-"}, kSettingsAndPages)},
        {"documents named that are not on disk", {}, true, true, true, true, m_folder.Path() + "/none.pdf",
         m_folder.Path() + "/NoLegal", false,
         Join({"Set Preset Skin...", "Use Global Skin [x] (off)", "-", "Undo (off)", "Redo (off)", "-",
               "Load Preset...", "Save Preset..."},
              kSettingsAndPages)},
        {"documents on disk but no data paths connected", {}, true, true, true, false, manual, legal, false,
         Join({"Set Preset Skin...", "Use Global Skin [x] (off)", "-", "Undo (off)", "Redo (off)", "-",
               "Load Preset...", "Save Preset..."},
              kSettingsAndPages)},
    };
    // A copy of the complete record, from which each case starts again; otherwise a connection
    // removed by one case would still be missing in the next.
    const Orvak::Audio::Plugin::CGUIConnections full(m_record);
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.title);
        // Without clearing, the presets of earlier cases would stay in the bank and the new ones
        // would be numbered after them.
        m_presets.items.clear();
        AddPresets(c.presets);
        m_dataPaths.manual = c.manual;
        m_dataPaths.legal = c.legal;
        // Restores everything first; the lines below then take out what this case lacks, and
        // OpenEditor connects the result.
        m_record = full;
        m_record.presets = c.bank ? &m_presets : nullptr;
        m_record.history = c.history ? &m_steps : nullptr;
        m_record.state = c.state ? &m_state : nullptr;
        m_record.filePaths = c.paths ? &m_dataPaths : nullptr;
        ASSERT_TRUE(OpenEditor());
        // The skin choice as a preset gives it.
        Orvak::Serialization::CMemDataObject choice;
        // The path of the own skin is written in every case, so the flag alone has to decide. With
        // useDefault true the global skin stays in use and its entry is checked and disabled; with
        // false the entry is free to be chosen.
        ASSERT_TRUE(choice.WriteBool("useDefault", !c.ownSkin));
        ASSERT_TRUE(choice.WriteString("skinFile", ownSkin.c_str()));
        ASSERT_TRUE(m_gui->DeSerialize(choice));
        // Confirms that the choice was taken over, so that a wrong list below points to the menu
        // and not to the loading.
        ASSERT_EQ(m_gui->IsUsingGlobalSkin(), !c.ownSkin);
        // An empty path dismisses the menu, so listing it runs no command.
        EXPECT_EQ(ChooseInMenu(), c.expected);
    }
    m_record = full;

    // Undo follows the history; the menu made for the next opening shows it.
    ASSERT_TRUE(OpenEditor());
    // The value is changed before recording, so the history holds a step to undo. Nothing has been
    // undone yet, which keeps Redo off.
    m_state.value = 7;
    m_steps.Record();
    const Lines shown = ChooseInMenu();
    // Guards the two indices below. With no presets in the bank the list starts with two skin
    // entries and a separator, so Undo is at 3 and Redo at 4.
    ASSERT_GE(shown.size(), 5U);
    EXPECT_EQ(shown[3], "Undo");
    EXPECT_EQ(shown[4], "Redo (off)");
}

TEST_F(EditorMenu, AFactoryPresetChosenIsAppliedAsOneUndoStepAndOnlyInsideTheBank)
{
    AddPresets({"A", "B", "C"});
    ASSERT_TRUE(OpenEditor());
    ChooseInMenu({"Factory Presets", "B"});
    // "B" is the second preset, so its Apply writes index 1.
    EXPECT_EQ(m_applied, 1);
    EXPECT_EQ(m_steps.records, 1);

    // Back to a value that no preset writes, so that any Apply below would show.
    m_applied = -1;
    // Three presets make 0 to 2 valid: -1 lies just below, 3 just above and 100 far outside.
    for (int index : {-1, 3, 100})
    {
        m_gui->LoadFactoryPreset(index);
        EXPECT_EQ(m_applied, -1) << index;
    }
    m_record.presets = nullptr;
    m_gui->SetConnections(&m_record);
    // Index 0 was valid while the bank was connected, so only the missing bank can refuse it here.
    m_gui->LoadFactoryPreset(0);
    EXPECT_EQ(m_applied, -1);
    // The one step is still that of the menu choice: refused loads record nothing.
    EXPECT_EQ(m_steps.records, 1);
}

TEST_F(EditorMenu, PagesTheManualAndTheLegalFolderOpenWithOneArgumentEach)
{
    m_dataPaths.manual = Write("manual.pdf", "manual");
    m_dataPaths.legal = m_folder.Path() + "/Legal";
    std::filesystem::create_directory(m_dataPaths.legal);
    ASSERT_TRUE(OpenEditor());
    // One table serves both rounds: first the opener succeeds and must get exactly this target,
    // then it fails and the alert must name the same target.
    const struct
    {
        const char* item;
        std::string opened;
    } cases[] = {
        {"Check for Updates", "http://www.velmora-audio.example/?plugin"},
        {"Get More Skins", "http://www.velmora-audio.example/Skins/?plugin"},
        {"User Manual", m_dataPaths.manual},
        {"Legal Information", m_dataPaths.legal},
    };
    for (const auto& c : cases)
    {
        m_opener.opened.clear();
        ChooseInMenu({c.item});
        // Comparing the whole list proves one call for each choice, not merely that the target was
        // among several.
        EXPECT_EQ(m_opener.opened, Lines{c.opened}) << c.item;
    }
    EXPECT_TRUE(Driver::Alerts().empty()) << "what opens shows nothing more";

    // Without an opener, or without a program for the target, each item says it could not open it.
    m_opener.succeeds = false;
    for (const auto& c : cases)
    {
        // The driver keeps earlier alerts, so each choice is measured against the count before it.
        const size_t before = Driver::Alerts().size();
        ChooseInMenu({c.item});
        ASSERT_EQ(Driver::Alerts().size(), before + 1) << c.item;
        const Platform::AppKit::SAlertRequest& alert = Driver::Alerts().back();
        EXPECT_EQ(alert.message, "Open Error") << c.item;
        EXPECT_NE(alert.informative.find("Could not open "), std::string::npos) << alert.informative;
        EXPECT_NE(alert.informative.find(c.opened), std::string::npos) << alert.informative;
        EXPECT_EQ(alert.style, 2u) << "an error box";
    }
    // Opening a page or a document is no undo step, whether it succeeds or fails.
    EXPECT_EQ(m_steps.records, 0);
}

TEST_F(EditorMenu, ASkinsManualActionOpensThePathGivenEvenWithoutTheFile)
{
    // The menu leaves out a manual that is not on disk, but the skin's action hands the path on
    // unchecked. The space in the name shows that the path arrives as one argument and is not
    // split.
    m_dataPaths.manual = m_folder.Path() + "/missing manual.pdf";
    ASSERT_TRUE(OpenEditor(R"(<SKIN><INVISIBLE_ACTION_BUTTON action="OpenManual"/></SKIN>)"));
    const Lines shown = ChooseInMenu();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "User Manual"), 0);
    auto* action = EditorAction("OpenManual");
    ASSERT_NE(action, nullptr);
    action->Execute();
    EXPECT_EQ(m_opener.opened, Lines{m_dataPaths.manual});

    m_record.filePaths = nullptr;
    // Without data paths the command still reaches the opener once instead of returning early.
    m_gui->SetConnections(&m_record);
    m_opener.opened.clear();
    m_gui->OpenManual();
    EXPECT_EQ(m_opener.opened, Lines{""});
}

TEST_F(EditorMenu, TheAboutBoxNamesTheProductOrThisPlugInAndTheSkinsOwnTexts)
{
    // A maker's notice that says "Copyright" itself gets no second one.
    const Orvak::DataModel::Objects::CProductInfo noticed("Test Analyser", "2.1", "Copyright (c) 2026 The Makers", "");
    const Orvak::DataModel::Objects::CProductInfo wordOnly("Test Analyser", "2.1", "COPYRIGHT", "");
    // Only the whole word counts: a longer word that starts with it is the maker's own text.
    const Orvak::DataModel::Objects::CProductInfo longerWord("Test Analyser", "2.1", "Copyrighted by The Makers", "");
    struct SCase
    {
        const Orvak::DataModel::Objects::IConstProductInfo* product;
        std::string skin;
        std::string title;
        std::string text;
    };
    const SCase cases[] = {
        {&m_product, R"(<SKIN name="Dark" author="Ann"/>)", "About Test Analyser",
         "Test Analyser (v2.1)\nby Velmora Audio (www.velmora-audio.example)\n\nSkin: Dark\nSkin design: Ann"
         "\nSkinning engine version: 1.8\n\nCopyright 2026 The Makers"},
        {&noticed, "<SKIN/>", "About Test Analyser",
         "Test Analyser (v2.1)\nby Velmora Audio (www.velmora-audio.example)\n"
         "\nSkinning engine version: 1.8\n\nCopyright (c) 2026 The Makers"},
        {&wordOnly, "<SKIN/>", "About Test Analyser",
         "Test Analyser (v2.1)\nby Velmora Audio (www.velmora-audio.example)\n"
         "\nSkinning engine version: 1.8\n\nCOPYRIGHT"},
        {&longerWord, "<SKIN/>", "About Test Analyser",
         "Test Analyser (v2.1)\nby Velmora Audio (www.velmora-audio.example)\n"
         "\nSkinning engine version: 1.8\n\nCopyright Copyrighted by The Makers"},
        {nullptr, R"(<SKIN comment="Night"/>)", "About This Plug-in",
         "This Plug-in\nby Velmora Audio (www.velmora-audio.example)\n\nSkin comment: Night"
         "\nSkinning engine version: 1.8"},
        {nullptr, "<SKIN/>", "About This Plug-in",
         "This Plug-in\nby Velmora Audio (www.velmora-audio.example)\n\nSkinning engine version: 1.8"},
    };
    for (const SCase& c : cases)
    {
        // Titles repeat between the cases, so the expected text identifies the one that failed.
        SCOPED_TRACE(c.text);
        // Has to be set before OpenEditor, which connects the record again.
        m_record.productInfo = c.product;
        ASSERT_TRUE(OpenEditor(c.skin));
        const size_t before = Driver::Alerts().size();
        ChooseInMenu({"About"});
        ASSERT_EQ(Driver::Alerts().size(), before + 1);
        EXPECT_EQ(Driver::Alerts().back().message, c.title);
        EXPECT_EQ(Driver::Alerts().back().informative, c.text);
    }
}

TEST_F(EditorMenu, ResettingThePresetsMIDISettingsFollowsTheGlobalDefaultsAsOneStep)
{
    // The global defaults and the preset's values differ on purpose: input 1 has channel 5 here
    // and 9 in the preset, output 0 has number 33 here and 70 there. A copy in the wrong direction
    // would therefore show.
    CMIDICCSettings defaults(kInputs);
    defaults.GetItem(1).SetChannel(5);
    defaults.GetItem(1).SetNumber(20);
    m_settings->SetMIDIInputSettings(defaults);
    CMIDICCSettings outputDefaults(kOutputs);
    outputDefaults.GetItem(0).SetNumber(33);
    outputDefaults.GetItem(0).SetEnabled(true);
    m_settings->SetMIDIOutputSettings(outputDefaults);
    m_controller.GetMIDIInputSettings().GetItem(1).SetChannel(9);
    m_controller.GetMIDIOutputSettings().GetItem(0).SetNumber(70);
    // The automation output and its flag are the control group: both are set away from their start
    // values and must come through the reset unchanged.
    m_controller.GetAutomationOutputSettings().GetItem(0).SetEnabled(true);
    m_midiInputFollows.SetValue(false);
    m_midiOutputFollows.SetValue(false);
    m_automationFollows.SetValue(false);

    // Without a follows-defaults flag nothing happens.
    m_record.midiOutputUseDefaults = nullptr;
    // Only the output flag is missing, yet the input assignment must stay on channel 9 as well:
    // the reset does everything or nothing. No skin is opened in this test, since the command
    // needs only the connections.
    m_gui->SetConnections(&m_record);
    m_gui->ResetPresetMIDISettings();
    EXPECT_EQ(m_controller.GetMIDIInputSettings().GetItem(1).GetChannel(), 9);
    EXPECT_EQ(m_steps.records, 0);

    m_record.midiOutputUseDefaults = &m_midiOutputFollows;
    m_gui->SetConnections(&m_record);
    m_gui->ResetPresetMIDISettings();
    // Compares all the inputs, so input 0, which the test never changed, has to agree with the
    // defaults too.
    EXPECT_EQ(Assignments(m_controller.GetMIDIInputSettings()), Assignments(defaults));
    EXPECT_EQ(Assignments(m_controller.GetMIDIOutputSettings()), Assignments(outputDefaults));
    EXPECT_TRUE(m_midiInputFollows.GetValue());
    EXPECT_TRUE(m_midiOutputFollows.GetValue());
    EXPECT_FALSE(m_automationFollows.GetValue());
    EXPECT_TRUE(m_controller.GetAutomationOutputSettings().GetItem(0).IsEnabled());
    // Two sets of assignments and two flags changed, but a single undo takes them back together.
    EXPECT_EQ(m_steps.records, 1);
}

TEST_F(EditorMenu, EditingAMIDIAssignmentFromTheSkinClearsOnlyItsOwnFlag)
{
    // The skin asks for both parameters by id, which is how the lookup below can find them in its
    // model. Ids count from zero: input1 is the second input, output0 the only output.
    ASSERT_TRUE(OpenEditor(R"(<SKIN><EXPOSED_OBJECTS object_ids="midi.input1.cc;midi.output0.enabled"/></SKIN>)"));
    const auto param = [this](const char* id) {
        return Orvak::SkinEngine::FindDictionaryObject<Orvak::SkinEngine::CParamObject>(
            m_gui->GetSkinWindow().GetSkinData().GetModel().GetObjects(), id, false);
    };
    // Both lookups are proved here, because the edits below use the result without checking it
    // again.
    ASSERT_NE(param("midi.input1.cc"), nullptr);
    ASSERT_NE(param("midi.output0.enabled"), nullptr);
    param("midi.input1.cc")->SetValue(12.0f);
    EXPECT_FALSE(m_midiInputFollows.GetValue());
    // Checked between the two edits, while the output flag must still be set; after the second
    // edit a wrongly cleared flag could no longer be told from a rightly cleared one.
    EXPECT_TRUE(m_midiOutputFollows.GetValue());
    param("midi.output0.enabled")->SetValue(1.0f);
    EXPECT_FALSE(m_midiOutputFollows.GetValue());
    EXPECT_TRUE(m_automationFollows.GetValue());
}

// A menu that outlives what it was built from

TEST_F(EditorMenu, AMenuPostedToAnEditorThatClosedOrWentShowsNothing)
{
    ASSERT_TRUE(OpenEditor(R"(<SKIN><INVISIBLE_ACTION_BUTTON action="OpenMenu"/></SKIN>)"));
    auto* action = EditorAction("OpenMenu");
    ASSERT_NE(action, nullptr);
    // The action only posts a request, and Pump delivers it. In the gap between the two the editor
    // can close or be destroyed, which the rest of the test uses.
    action->Execute();
    EXPECT_TRUE(Driver::Menus().empty()) << "posted, not run inside the click";
    Driver::Pump();
    // The driver's list keeps every menu shown, so this 1 is the base for both later checks: it
    // must not grow.
    EXPECT_EQ(Driver::Menus().size(), 1U);

    action->Execute();
    // The window closes between post and delivery, while the editor object itself lives on.
    m_gui->Close();
    Driver::Pump();
    EXPECT_EQ(Driver::Menus().size(), 1U);

    ASSERT_TRUE(OpenEditor(R"(<SKIN><INVISIBLE_ACTION_BUTTON action="OpenMenu"/></SKIN>)"));
    // Looked up anew, since the earlier pointer came from the skin of the window that was closed.
    action = EditorAction("OpenMenu");
    ASSERT_NE(action, nullptr);
    action->Execute();
    // This time the editor itself is destroyed with the request still waiting, so delivery must
    // not reach into it. The state's pointer is cleared first, as in TearDown.
    m_state.gui = nullptr;
    m_gui.reset();
    Driver::Pump();
    EXPECT_EQ(Driver::Menus().size(), 1U);
}

TEST_F(EditorMenu, AnItemChosenAfterTheInstanceDisconnectedInsideTheMenuTouchesNothing)
{
    AddPresets({"A", "B"});
    // The three paths cover a command that uses the history, one that uses the preset bank and
    // lies in a sub-menu, and one that describes the product.
    for (const Lines& path : {Lines{"Undo"}, Lines{"Factory Presets", "B"}, Lines{"About"}})
    {
        SCOPED_TRACE(path.back());
        m_state.value = 4;
        // Also connects the record again after the previous round's chooser cut it off, and sets
        // the step count to 0, so that the Record below makes it 1.
        ASSERT_TRUE(OpenEditor());
        m_state.value = 5;
        // Gives the history a step, so that Undo is an entry that could really do something when
        // chosen.
        m_steps.Record();
        // ChooseInMenu would not do here: the connections must go while the menu is already up,
        // before the choice is returned.
        const auto choose = [&](const Platform::AppKit::SMenuModel& menu) -> std::optional<std::vector<int>> {
            // The host disconnects while the menu is up; the user then chooses.
            m_gui->SetConnections(nullptr);
            std::vector<int> indices;
            const Platform::AppKit::SMenuModel* level = &menu;
            for (const std::string& title : path)
            {
                for (size_t i = 0; i < level->entries.size(); ++i)
                {
                    if (level->entries[i].title == title)
                    {
                        indices.push_back(static_cast<int>(i));
                        break;
                    }
                }
                // Relies on each title of the path being present, since it follows the index just
                // found. After the last title the sub-menu may be null, which is harmless because
                // the loop ends there.
                level = level->entries[indices.back()].submenu.get();
            }
            return indices;
        };
        Driver::SetMenuChooser(choose);
        m_gui->OpenMenu();
        Driver::SetMenuChooser(nullptr);
        // Runs anything the choice may have posted, so that a late effect is caught by the checks
        // as well.
        Driver::Pump();
        EXPECT_EQ(m_applied, -1);
        EXPECT_EQ(m_state.value, 5) << "no undo ran";
        // The one step is the test's own Record; the chosen entry added none.
        EXPECT_EQ(m_steps.records, 1);
    }
}

// Right clicks in a row at one place of the skin, each answered in the menu it opens: every one opens
// the menu again, however soon it comes after the last (the menu in between takes the mouse).
TEST_F(EditorMenu, EachRightClickOnTheSkinOpensTheMenuAgainAfterAChoice)
{
    // A cell of 60 by 40 gives the skin an area for the clicks at 5, 5 to land on.
    ASSERT_TRUE(OpenEditor(R"(<SKIN><CELL width="60" height="40"/></SKIN>)"));
    m_gui->SetVisible(true);
    // One chooser answers all three menus. "Check for Updates" is picked because each choice
    // leaves exactly one entry with the recording opener.
    Driver::SetMenuChooser([](const Platform::AppKit::SMenuModel& menu) -> std::optional<std::vector<int>> {
        for (size_t i = 0; i < menu.entries.size(); ++i)
        {
            if (menu.entries[i].title == "Check for Updates")
                return std::vector<int>{static_cast<int>(i)};
        }
        return std::nullopt;
    });
    for (int click = 1; click <= 3; ++click)
    {
        Driver::MouseDown(m_parentWindow, 5, 5, 1);
        Driver::MouseUp(m_parentWindow, 5, 5, 1);
        // Lets the menu of this click run to its end before the next press arrives.
        Driver::Pump();
        // Both counts add up over the loop, so after the second click each must be 2. A click
        // swallowed as a repeat of the last one would leave them behind.
        EXPECT_EQ(Driver::Menus().size(), static_cast<size_t>(click));
        EXPECT_EQ(m_opener.opened.size(), static_cast<size_t>(click));
    }
    // The chooser belongs to the driver, not to the fixture, and would otherwise stay in place
    // after this test.
    Driver::SetMenuChooser(nullptr);
}
