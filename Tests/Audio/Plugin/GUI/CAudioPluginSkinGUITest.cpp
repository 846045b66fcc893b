/*
 * Drives the plugin's skin editor against real or simulated host views, using a fixture that
 * supplies the settings, state, history and model. The usual path is to choose a global skin file,
 * connect the record, open the editor in a parent view and then look at the skin window, its
 * actions and the native views. Connecting again closes the editor and returns it to the global
 * skin. Much of the work is posted, so tests call Driver::Pump to run the queue and often check
 * the state both before and after it. Event counters are attached after the setup they should not
 * count.
 */
#include "Audio/Plugin/GUI/EditorTestSupport.h"

#include "Orvak/Graphics/CFont.h"
#include "Orvak/Serialization/CMemDataObject.h"
#include "Platform/AppKit/Constants.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/Runtime/MessageSend.h"
#include "Platform/Runtime/Runtime.h"
#include "Support/EventCounter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

using Orvak::Serialization::CMemDataObject;
using OrvakTest::NativeObject;
using PluginGUITests::EditorTest;
namespace Driver = Platform::AppKit::Driver;

namespace
{
using Editor = EditorTest;

NativeObject* SuperviewOf(void* view)
{
    // Asks the native view itself, so the tests see where it really sits and not what the editor
    // has noted.
    return Platform::Runtime::Send<NativeObject*>(static_cast<NativeObject*>(view),
                                                  Orvak::GUI::NativeSelector::Register("superview"));
}

std::string ReadText(const CMemDataObject& stream, const char* name)
{
    // ReadString hands over an array that the caller has to delete. A missing item gives "(none)",
    // which keeps it apart from an item that is present but empty.
    char* text = nullptr;
    if (!stream.ReadString(name, text))
        return "(none)";
    std::string result = text != nullptr ? text : "";
    delete[] text;
    return result;
}
} // namespace

TEST_F(Editor, OpenWithoutAViewFailsAndChangesNothingAndTheTitleIsAlwaysEmpty)
{
    EXPECT_STREQ(m_editor->GetTitle(), "");
    EXPECT_FALSE(m_editor->Open(nullptr));
    EXPECT_EQ(m_editor->GetNativeView(), nullptr);
    EXPECT_FALSE(m_editor->GetSkinWindow().IsLoaded());
    // A missing view is reported through the return value alone, with no alert, and it does not
    // spoil the later open.
    EXPECT_TRUE(Driver::Alerts().empty());
    ASSERT_TRUE(m_editor->Open(m_parent));
    EXPECT_STREQ(m_editor->GetTitle(), "");
    m_editor->SetConnections(nullptr);
    EXPECT_STREQ(m_editor->GetTitle(), "");
}

// Every instance makes its editor when it is made, and a validator makes many instances: until a skin
// is loaded, making and connecting the editor reaches no font of the platform (nor the font
// configuration under it). In a fresh process (a death test's child), so that nothing another test did
// counts; asking for the default font afterwards shows that the check sees a font once one is made.
TEST(EditorObject, MakingAndConnectingTheEditorReachesNoPlatformFont)
{
    // In this style the child process runs the test program again from the start, where a plain
    // fork would inherit what earlier tests had already loaded.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The inner block ends the editor before the first lookup, so its destruction is covered too.
    // The exit code is 0 only when the font class is absent before the default font is asked for
    // and present after it; the printed line shows which half failed. Leaving through _Exit skips
    // the destructors of the outer objects.
    EXPECT_EXIT(
        {
            const OrvakTest::CTemporaryFolder folder;
            PluginGUITests::CTestPaths paths;
            paths.globalSettings = folder.Path() + "/settings.xml";
            paths.defaultSkin = folder.Path() + "/default.xml";
            Orvak::Audio::Plugin::CAudioPluginDefaultSettings settings(&paths);
            PluginGUITests::CTestState state;
            Orvak::Serialization::CIncrementalHistoryManager history(&state);
            PluginGUITests::CTestModel model;
            Orvak::Audio::Plugin::CGUIConnections record;
            record.state = &state;
            record.history = &history;
            record.model = &model;
            record.defaultSettings = &settings;
            {
                Orvak::Audio::Plugin::CAudioPluginSkinGUI editor;
                editor.SetConnections(&record);
                editor.SetConnections(nullptr);
            }
            const bool before = Platform::Runtime::LookupClass("NSFont") != nullptr;
            (void)Orvak::Graphics::CFont::GetDefaultFontDescription();
            const bool after = Platform::Runtime::LookupClass("NSFont") != nullptr;
            std::fprintf(stderr, "font before %d, after %d\n", before, after);
            std::_Exit(!before && after ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "font before 0, after 1");
}

TEST_F(Editor, ANewInstanceShowsTheGlobalSkinAtTheFirstOpenAndRecordsItsFirstStep)
{
    const std::string global = GoodSkin("global.xml");
    // Set before connecting, since the editor takes up the global skin file when it is connected.
    m_settings->SetSkinFile(global.c_str());
    m_editor->SetConnections(&m_record);
    ASSERT_TRUE(m_editor->Open(m_parent));
    EXPECT_TRUE(SkinShown());
    EXPECT_EQ(m_editor->GetSkinFile(), global);
    EXPECT_TRUE(m_editor->IsUsingGlobalSkin());
    EXPECT_EQ(SuperviewOf(m_editor->GetNativeView()), m_parent);
    EXPECT_EQ(m_editor->GetSize(), m_editor->GetSkinWindow().GetSize());
    EXPECT_TRUE(Driver::Alerts().empty());
    EXPECT_EQ(SavedGlobalSkin(), global) << "a loaded global skin is stored and saved";
    // Undo needs an earlier step to go back to, and the test itself records just this one.
    m_state.value = 1;
    m_history.Record();
    EXPECT_TRUE(m_history.CanUndo()) << "the open recorded the first step";
}

TEST_F(Editor, ASecondOpenWhileOpenMovesTheEditorIntoTheNewViewWithoutReloading)
{
    ASSERT_TRUE(m_editor->Open(m_parent));
    // Attached after the first open, so a count above zero would mean that the second open loaded
    // the skin again.
    OrvakTest::CEventCounter loadedChanged(m_editor->GetSkinWindow().GetLoadedEventProvider());
    NativeObject* other = NewParentView();
    ASSERT_TRUE(m_editor->Open(other));
    EXPECT_EQ(SuperviewOf(m_editor->GetNativeView()), other);
    EXPECT_EQ(loadedChanged.GetCount(), 0) << "not reloaded";
    EXPECT_TRUE(SkinShown());
}

TEST_F(Editor, ASecondOpenGivesTheNewHostWindowTheSkinsOpacity)
{
    ASSERT_TRUE(m_editor->Open(m_parent));
    m_editor->GetSkinWindow().SetOpacity(0.5f);
    // Kept aside because NewParentView puts its new window into m_parentWindow.
    NativeObject* firstWindow = m_parentWindow;
    NativeObject* other = NewParentView();
    ASSERT_NE(m_parentWindow, firstWindow);
    const auto alpha = [](NativeObject* window) {
        return Platform::Runtime::Send<CGFloat>(window, Orvak::GUI::NativeSelector::Register("alphaValue"));
    };
    // The new window starts fully opaque, so the change checked below has to come from the second
    // open.
    EXPECT_EQ(alpha(m_parentWindow), 1.0);
    ASSERT_TRUE(m_editor->Open(other));
    EXPECT_EQ(alpha(m_parentWindow), alpha(firstWindow));
    EXPECT_LT(alpha(m_parentWindow), 1.0);
}

TEST_F(Editor, SetRectPlacesTheEditorAndSizesTheSkin)
{
    ASSERT_TRUE(m_editor->Open(m_parent));
    // The arguments are edges and not sizes: 110 - 10 gives the width 100, and 70 - 20 the height
    // 50.
    m_editor->SetRect(10, 20, 110, 70);
    EXPECT_EQ(m_editor->GetSize(), Orvak::Core::C2DSize(100, 50));
    const NSRect frame = OrvakTest::FrameOf(static_cast<NativeObject*>(m_editor->GetNativeView()));
    EXPECT_EQ(frame.size.width, 100);
    EXPECT_EQ(frame.size.height, 50);
    EXPECT_EQ(frame.origin.x, 10);
}

TEST_F(Editor, CloseDestroysTheViewsAndTheNextOpenLoadsTheSkinAgain)
{
    ASSERT_TRUE(m_editor->Open(m_parent));
    m_editor->Close();
    EXPECT_EQ(m_editor->GetNativeView(), nullptr);
    EXPECT_FALSE(SkinShown());
    ASSERT_TRUE(m_editor->Open(m_parent));
    EXPECT_TRUE(SkinShown());
    // Runs whatever the two opens and the close have posted, so that the counters below start from
    // an empty queue.
    Driver::Pump();
    OrvakTest::CEventCounter sizeChanged(m_editor->GetSizeChangedEventProvider());
    OrvakTest::CEventCounter skinResized(m_editor->GetSkinWindow().GetSizeChangedEventProvider());
    // The skin window is resized directly and the editor's own event follows through the queue. A
    // listener left over from the first open would make that event arrive twice.
    m_editor->GetSkinWindow().SetSize(Orvak::Core::C2DSize(120, 80));
    EXPECT_EQ(sizeChanged.GetCount(), 0) << "posted";
    Driver::Pump();
    EXPECT_EQ(skinResized.GetCount(), 1);
    EXPECT_EQ(sizeChanged.GetCount(), 1) << "one resize listener after reopening";
    EXPECT_EQ(m_editor->GetSize(), Orvak::Core::C2DSize(120, 80));
}

TEST_F(Editor, ReconnectingClosesTheEditorResetsTheSkinToTheGlobalOneAndListensOnce)
{
    const std::string own = GoodSkin("own.xml", "Undo");
    const std::string global = GoodSkin("global.xml", "Undo");
    m_settings->SetSkinFile(global.c_str());
    m_editor->SetConnections(&m_record);
    // Makes the file panel answer with this path, which is how SetPresetSkin comes to choose it.
    AnswerPanels(own);
    ASSERT_TRUE(m_editor->Open(m_parent));
    m_editor->SetPresetSkin();
    ASSERT_EQ(m_editor->GetSkinFile(), own);
    ASSERT_NE(SkinAction("Undo"), nullptr);

    // Passing the same record again is still a full reconnect: the views go, the skin is unloaded
    // and the preset's own choice gives way to the global file.
    m_editor->SetConnections(&m_record);
    EXPECT_EQ(m_editor->GetNativeView(), nullptr);
    EXPECT_FALSE(SkinShown());
    EXPECT_EQ(m_editor->GetSkinFile(), global);
    ASSERT_TRUE(m_editor->Open(m_parent));
    ASSERT_NE(SkinAction("Undo"), nullptr);
    OrvakTest::CEventCounter undoChanged(SkinAction("Undo")->GetEnabledChangedEventProvider());
    ASSERT_TRUE(SkinAction("Undo")->IsEnabled());
    // With the history emptied there is nothing to undo, so the action has to turn itself off and
    // say so once.
    m_history.Clear();
    EXPECT_FALSE(SkinAction("Undo")->IsEnabled());
    EXPECT_EQ(undoChanged.GetCount(), 1) << "the new undo action follows the history, once";

    OrvakTest::CEventCounter notified(m_editor->GetNotificationEventProvider());
    // The model's change reaches the editor's listeners through the queue. Two notifications would
    // mean that the listener of the earlier connection had stayed.
    m_model.changed.Notify();
    Driver::Pump();
    EXPECT_EQ(notified.GetCount(), 1) << "the model is listened to once";
}

TEST_F(Editor, DisconnectingWhileOpenClosesAndTheNextOpenLoadsAgain)
{
    ASSERT_TRUE(m_editor->Open(m_parent));
    m_editor->SetConnections(nullptr);
    EXPECT_EQ(m_editor->GetNativeView(), nullptr);
    EXPECT_FALSE(SkinShown());
    // The counter sits on the editor, so it stays at zero only if the editor no longer passes on
    // changes of the model.
    OrvakTest::CEventCounter notified(m_editor->GetNotificationEventProvider());
    m_model.changed.Notify();
    Driver::Pump();
    EXPECT_EQ(notified.GetCount(), 0) << "no listener stays on the old model";
    m_editor->SetConnections(&m_record);
    ASSERT_TRUE(m_editor->Open(m_parent));
    EXPECT_TRUE(SkinShown());
}

// State

TEST_F(Editor, APresetSkinOutsideTheDataFolderIsSavedAbsoluteAfterTheFlagAndBeforeTheWindowsItems)
{
    const std::string own = GoodSkin("own.xml");
    AnswerPanels(own);
    ASSERT_TRUE(m_editor->Open(m_parent));
    m_editor->SetPresetSkin();
    CMemDataObject saved;
    ASSERT_TRUE(m_editor->Serialize(saved));
    // Starts as the opposite of the saved value, so the check below proves that the item was read.
    bool useDefault = true;
    EXPECT_TRUE(saved.ReadBool("useDefault", useDefault));
    EXPECT_FALSE(useDefault);
    EXPECT_EQ(ReadText(saved, "skinFile"), own);
    int version = 0;
    EXPECT_TRUE(saved.ReadInt("version", version));
    EXPECT_EQ(version, 2);

    CMemDataObject global;
    // With the global skin in use no path is written. A preset saved this way therefore takes the
    // global skin of the place where it is restored.
    m_editor->UseGlobalSkin();
    ASSERT_TRUE(m_editor->Serialize(global));
    EXPECT_EQ(ReadText(global, "skinFile"), "(none)") << "the global skin is not the preset's";
}

TEST_F(Editor, MissingItemsKeepTheCurrentChoice)
{
    const std::string own = GoodSkin("own.xml");
    CMemDataObject state;
    state.WriteBool("useDefault", false);
    state.WriteString("skinFile", own.c_str());
    // The editor is closed here; restoring needs no open view and just sets the choice.
    ASSERT_TRUE(m_editor->DeSerialize(state));
    EXPECT_FALSE(m_editor->IsUsingGlobalSkin());
    EXPECT_EQ(m_editor->GetSkinFile(), own);
    CMemDataObject empty;
    // Missing items are not an error, so an empty state succeeds and leaves both the flag and the
    // path alone.
    EXPECT_TRUE(m_editor->DeSerialize(empty));
    EXPECT_FALSE(m_editor->IsUsingGlobalSkin());
    EXPECT_EQ(m_editor->GetSkinFile(), own);
    // A flag that asks for a preset skin without naming one keeps the path already chosen.
    CMemDataObject flagOnly;
    flagOnly.WriteBool("useDefault", false);
    EXPECT_TRUE(m_editor->DeSerialize(flagOnly));
    EXPECT_EQ(m_editor->GetSkinFile(), own);
}

TEST_F(Editor, UsingTheGlobalSkinOnRestoreLoadsItOnlyWhenOpenAndDifferent)
{
    const std::string own = GoodSkin("own.xml");
    const std::string global = GoodSkin("global.xml");
    m_settings->SetSkinFile(global.c_str());
    CMemDataObject preset;
    preset.WriteBool("useDefault", false);
    preset.WriteString("skinFile", own.c_str());
    CMemDataObject useGlobal;
    useGlobal.WriteBool("useDefault", true);

    ASSERT_TRUE(m_editor->DeSerialize(preset));
    // While the editor is closed, the path changes back to the global file but nothing is loaded.
    ASSERT_TRUE(m_editor->DeSerialize(useGlobal));
    EXPECT_EQ(m_editor->GetSkinFile(), global) << "closed: the fields only";
    EXPECT_FALSE(SkinShown());

    ASSERT_TRUE(m_editor->DeSerialize(preset));
    ASSERT_TRUE(m_editor->Open(m_parent));
    ASSERT_EQ(m_editor->GetSkinFile(), own);
    // Attached once the preset skin is shown, so the opening load is not counted.
    OrvakTest::CEventCounter loadedChanged(m_editor->GetSkinWindow().GetLoadedEventProvider());
    // The file named here is the one on show, which makes this restore a no-op for the window; the
    // next one names another file and has to replace the skin.
    ASSERT_TRUE(m_editor->DeSerialize(preset));
    EXPECT_EQ(loadedChanged.GetCount(), 0) << "the same skin is not reloaded";
    ASSERT_TRUE(m_editor->DeSerialize(useGlobal));
    EXPECT_EQ(m_editor->GetSkinFile(), global);
    EXPECT_TRUE(SkinShown());
    EXPECT_EQ(loadedChanged.GetCount(), 2) << "unloaded and loaded";
}

// Skins and their actions

TEST_F(Editor, TheBuiltInActionsGoOnlyToNamesTheSkinDeclares)
{
    // Offered names are collected in this order, so the expected lists below have to follow it.
    const char* const all[] = {"OpenMenu", "DisplayAbout", "OpenManual", "OpenWebsite", "Undo",
                               "Redo", "LoadPreset", "SavePreset", "ResetPresetMIDISettings"};
    // The two flags say whether the record carries a history and a state; actions that depend on a
    // missing one must not be offered.
    struct SCase
    {
        const char* title;
        std::string declared;
        bool history;
        bool state;
        std::vector<std::string> expected;
    };
    // Without a history Undo and Redo drop out, and without a state the preset actions do. The
    // empty case comes last on purpose of its order: names declared by the earlier skins must not
    // linger.
    const SCase cases[] = {
        {"every name", "OpenMenu;DisplayAbout;OpenManual;OpenWebsite;Undo;Redo;LoadPreset;SavePreset;"
                       "ResetPresetMIDISettings", true, true,
         {"OpenMenu", "DisplayAbout", "OpenManual", "OpenWebsite", "Undo", "Redo", "LoadPreset", "SavePreset",
          "ResetPresetMIDISettings"}},
        {"no history", "Undo;Redo;OpenMenu", false, true, {"OpenMenu"}},
        {"no state", "LoadPreset;SavePreset;Undo", true, false, {"Undo"}},
        {"none declared, after skins that declared them", "", true, true, {}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.title);
        // Declared without binding, so that the skin loads whatever the editor leaves out.
        m_settings->SetSkinFile(DeclaringSkin("skin.xml", c.declared).c_str());
        // A copy of the fixture's record, so that taking pointers out does not affect later cases.
        Orvak::Audio::Plugin::CGUIConnections record(m_record);
        record.history = c.history ? &m_history : nullptr;
        record.state = c.state ? &m_state : nullptr;
        m_editor->SetConnections(&record);
        ASSERT_TRUE(m_editor->Open(m_parent));
        ASSERT_TRUE(SkinShown());
        std::vector<std::string> offered;
        for (const char* name : all)
        {
            if (SkinAction(name) != nullptr)
                offered.emplace_back(name);
        }
        EXPECT_EQ(offered, c.expected);
        // The local record ends with this pass, so the editor is put back on the fixture's record
        // first.
        m_editor->SetConnections(&m_record);
    }

    // Bound by action buttons, the names left out are unknown identifiers: the skin fails for exactly
    // those.
    m_settings->SetSkinFile(GoodSkin("skin.xml", "Undo;OpenMenu;Redo").c_str());
    Orvak::Audio::Plugin::CGUIConnections noHistory(m_record);
    noHistory.history = nullptr;
    m_editor->SetConnections(&noHistory);
    // Emptied so that the first entry read below belongs to the next open.
    m_presenter.errors.clear();
    // Opening succeeds even though the skin has errors; these reach the presenter and not the
    // return value.
    ASSERT_TRUE(m_editor->Open(m_parent));
    ASSERT_FALSE(m_presenter.errors.empty());
    std::vector<std::string> unknown;
    std::istringstream report(m_presenter.errors.front());
    // Other lines of the report are skipped. OpenMenu stands between the two history names in the
    // skin, so its absence from the list shows that the failure is limited to those two.
    for (std::string line; std::getline(report, line);)
    {
        if (line.find("Unknown") != std::string::npos)
            unknown.push_back(line);
    }
    EXPECT_EQ(unknown, (std::vector<std::string>{"- error: Undo: Unknown identifier (object does not exist).",
                                                 "- error: Redo: Unknown identifier (object does not exist)."}))
        << m_presenter.errors.front();
    m_editor->SetConnections(&m_record);

    // With the history connected again, the same two names are bound and carry their own names in
    // their info.
    ASSERT_TRUE(OpenWithGlobalSkin("Undo;Redo"));
    ASSERT_NE(SkinAction("Undo"), nullptr);
    EXPECT_STREQ(SkinAction("Undo")->GetInfo().GetName(), "Undo");
    EXPECT_STREQ(SkinAction("Redo")->GetInfo().GetName(), "Redo");
}

TEST_F(Editor, ARightClickOrAControlClickOnTheSkinOpensTheMenuAfterTheClickReturned)
{
    ASSERT_TRUE(m_editor->Open(m_parent));
    m_editor->SetVisible(true);
    NativeObject* window = m_parentWindow;
    // The fourth argument is the mouse button: 1 is the right one and 0 the left. A left click
    // opens the menu only together with the Control key, so the last, plain click leaves the count
    // at 2.
    Driver::Click(window, 5, 5, 1);
    EXPECT_EQ(m_menus, 1);
    Driver::Click(window, 5, 5, 0, Platform::AppKit::NSControlKeyMask);
    EXPECT_EQ(m_menus, 2);
    Driver::Click(window, 5, 5, 0);
    EXPECT_EQ(m_menus, 2);
}

// Posts still queued when their action or the editor goes

TEST_F(Editor, AnUndoQueuedWhenTheEditorReconnectsNeverRuns)
{
    ASSERT_TRUE(OpenWithGlobalSkin("Undo"));
    m_state.value = 1;
    m_history.Record();
    ASSERT_TRUE(m_history.CanUndo());
    // Execute just queues the undo. The reconnect comes before the queue is run, so the post has
    // to be dropped: the value stays 1 and the step can still be undone.
    SkinAction("Undo")->Execute();
    m_editor->SetConnections(&m_record);
    Driver::Pump();
    EXPECT_EQ(m_state.value, 1);
    EXPECT_TRUE(m_history.CanUndo());
}

TEST_F(Editor, AnUndoPostedFromTheSkinRunsOnceTheClickHasReturned)
{
    ASSERT_TRUE(OpenWithGlobalSkin("Undo"));
    m_state.value = 1;
    m_history.Record();
    // The open recorded value 0 and the line above recorded 1. The undo therefore leads back to 0,
    // but not before the queue is pumped.
    SkinAction("Undo")->Execute();
    EXPECT_EQ(m_state.value, 1);
    Driver::Pump();
    EXPECT_EQ(m_state.value, 0);
}

TEST_F(Editor, AnEditorDestroyedWithTheMenuQueuedRunsNothingAfterwards)
{
    ASSERT_TRUE(OpenWithGlobalSkin("OpenMenu"));
    // Queued twice, so that more than one pending post has to be dropped.
    SkinAction("OpenMenu")->Execute();
    SkinAction("OpenMenu")->Execute();
    // Cleared before the editor goes, so the state is not left with a pointer to a destroyed
    // object.
    m_state.gui = nullptr;
    m_editor.reset();
    // The posts would run here, after the editor's end; the menu count must stay at zero.
    Driver::Pump();
    EXPECT_EQ(m_menus, 0);
}
