/*
 * Tests saving and loading preset files through the editor's commands, and the dialogs that edit
 * the settings of the preset or the global ones. A scripted responder answers the file panels, and
 * RunDialog takes a command, a step to run inside the dialog and whether to confirm it. Results
 * are read from the state, the alerts, the recorded steps, the notifications and the settings
 * calls. SettingsDialogs puts a recording wrapper between the editor and the real settings, so a
 * test can change the real ones directly without adding to the recorded calls.
 */
#include "Audio/Plugin/GUI/EditorCommandsTestSupport.h"

#include "Orvak/Audio/Plugin/CAudioPluginInternals.h"
#include "Orvak/Audio/Plugin/GUI/CGeneralSettingsPane.h"
#include "Orvak/Audio/Plugin/GUI/CMIDICCSettingsPane.h"
#include "Orvak/Audio/Plugin/GUI/SettingsBindings.h"
#include "Orvak/DataModel/GUIWidgets/CGUIParamTextControl.h"
#include "Orvak/DataModel/GUIWidgets/CGUISysParamCheckBox.h"
#include "Orvak/DataModel/GUIWidgets/CGUISysParamDropDownList.h"
#include "Orvak/GUI/LightWidgets/CLightWidgetAdapter.h"
#include "Orvak/GUI/Mac/CWindowRoot.h"
#include "Orvak/GUI/Widgets/CButton.h"
#include "Orvak/Serialization/CMemDataObject.h"
#include "Orvak/Serialization/CXmlDataObject.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/Foundation/Types.h"
#include "Platform/Runtime/MessageSend.h"
#include "Support/CountingCommand.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using Orvak::Audio::Plugin::CAudioPluginSkinGUI;
using Orvak::Audio::Plugin::CGeneralSettingsPane;
using Orvak::Audio::Plugin::CMIDICCSettingsPane;
using Orvak::Audio::Plugin::CMIDICCSettings;
using Orvak::Audio::Plugin::CPluginSettingsDialog;
using Orvak::Audio::Plugin::IAutomationSetting;
using Orvak::Audio::Plugin::IMIDICCSetting;
using Orvak::Containers::IConstVector;
using Orvak::Containers::IVector;
using PluginGUITests::EditorCommandsTest;
using Lines = std::vector<std::string>;
namespace Driver = Platform::AppKit::Driver;

namespace
{
// A file that cannot be opened gives empty text, just as an empty file does, so a test for which
// the difference matters checks that the file exists first.
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The global settings, with the calls that write or save them recorded in order.
class CRecordingSettings final : public Orvak::Audio::Plugin::IAudioPluginDefaultSettings
{
public:
    // The wrapped settings are not owned and must outlive this object.
    explicit CRecordingSettings(Orvak::Audio::Plugin::IAudioPluginDefaultSettings& inner) : m_inner(inner) {}

    void Load() override { m_inner.Load(); }
    void Save() override
    {
        // The name is noted before the call is passed on, so calls that a listener makes in the
        // meantime are listed after the one that caused them.
        calls.emplace_back("Save");
        m_inner.Save();
    }
    void SetSkinFile(const char* path) override
    {
        calls.emplace_back("SetSkinFile");
        m_inner.SetSkinFile(path);
    }
    void SetMIDIInputSettings(const IConstVector<IMIDICCSetting>& settings) override
    {
        calls.emplace_back("SetMIDIInputSettings");
        m_inner.SetMIDIInputSettings(settings);
    }
    void SetMIDIOutputSettings(const IConstVector<IMIDICCSetting>& settings) override
    {
        calls.emplace_back("SetMIDIOutputSettings");
        m_inner.SetMIDIOutputSettings(settings);
    }
    void SetAutomationOutputSettings(const IConstVector<IAutomationSetting>& settings) override
    {
        calls.emplace_back("SetAutomationOutputSettings");
        m_inner.SetAutomationOutputSettings(settings);
    }
    void SetOutputRefreshRate(double rate) override
    {
        calls.emplace_back("SetOutputRefreshRate");
        m_inner.SetOutputRefreshRate(rate);
    }
    // Getters, resets and Load pass through unrecorded: the resets fill the caller's list and
    // leave the settings alone, so the record holds nothing but writes and saves.
    void GetSkinFile(char*& path) const override { m_inner.GetSkinFile(path); }
    void GetMIDIInputSettings(IVector<IMIDICCSetting>& target) const override { m_inner.GetMIDIInputSettings(target); }
    void GetMIDIOutputSettings(IVector<IMIDICCSetting>& target) const override
    {
        m_inner.GetMIDIOutputSettings(target);
    }
    void GetAutomationOutputSettings(IVector<IAutomationSetting>& target) const override
    {
        m_inner.GetAutomationOutputSettings(target);
    }
    [[nodiscard]] double GetOutputRefreshRate() const override { return m_inner.GetOutputRefreshRate(); }
    void GetDefaultSkinFile(char*& path) const override { m_inner.GetDefaultSkinFile(path); }
    void ResetMIDIInputSettings(IVector<IMIDICCSetting>& target) const override { m_inner.ResetMIDIInputSettings(target); }
    void ResetMIDIOutputSettings(IVector<IMIDICCSetting>& target) const override
    {
        m_inner.ResetMIDIOutputSettings(target);
    }
    void ResetAutomationOutputSettings(IVector<IAutomationSetting>& target) const override
    {
        m_inner.ResetAutomationOutputSettings(target);
    }
    [[nodiscard]] double GetDefaultOutputRefreshRate() const override { return m_inner.GetDefaultOutputRefreshRate(); }
    // The providers are those of the wrapped settings, so listeners added through the wrapper also
    // hear of changes made directly on the settings inside.
    Orvak::Core::IEventProvider& GetMIDIInputSettingsChangedEventProvider() override
    {
        return m_inner.GetMIDIInputSettingsChangedEventProvider();
    }
    Orvak::Core::IEventProvider& GetMIDIOutputSettingsChangedEventProvider() override
    {
        return m_inner.GetMIDIOutputSettingsChangedEventProvider();
    }
    Orvak::Core::IEventProvider& GetAutomationOutputSettingsChangedEventProvider() override
    {
        return m_inner.GetAutomationOutputSettingsChangedEventProvider();
    }
    Orvak::Core::IEventProvider& GetSkinFileChangedEventProvider() override
    {
        return m_inner.GetSkinFileChangedEventProvider();
    }
    Orvak::Core::IEventProvider& GetOutputRefreshRateChangedEventProvider() override
    {
        return m_inner.GetOutputRefreshRateChangedEventProvider();
    }

    // The names of the setters called, and "Save", in call order. Tests compare the whole list, so
    // a missing, extra or misplaced call fails.
    Lines calls;

private:
    Orvak::Audio::Plugin::IAudioPluginDefaultSettings& m_inner;
};

class PresetFiles : public EditorCommandsTest
{
protected:
    void SetUp() override
    {
        EditorCommandsTest::SetUp();
        ASSERT_TRUE(OpenEditor());
    }

    // "title: text" of the alerts since the mark.
    static Lines AlertsSince(size_t mark)
    {
        // The mark is the number of alerts counted before the action under test. Alerts add up
        // over a test, so an action that raises none gives an empty list even after earlier ones.
        Lines texts;
        for (size_t i = mark; i < Driver::Alerts().size(); ++i)
            texts.push_back(Driver::Alerts()[i].message + ": " + Driver::Alerts()[i].informative);
        return texts;
    }
};

// Runs the settings dialogs over recorded global settings, with a count of the editor's
// notifications. Each test starts with the editor open on the global skin and all counts at zero.
class SettingsDialogs : public EditorCommandsTest
{
protected:
    void SetUp() override
    {
        EditorCommandsTest::SetUp();
        // The wrapper has to be in the record before Reopen hands the record to the editor, or the
        // editor would go on writing to the settings unrecorded.
        m_recording = std::make_unique<CRecordingSettings>(*m_settings);
        m_record.defaultSettings = m_recording.get();
        m_globalSkin = GoodSkin("global.xml");
        m_settings->SetSkinFile(m_globalSkin.c_str());
        // The listener stays registered over the reconnects that tests make, so it is added once
        // here and taken off in TearDown.
        m_gui->GetNotificationEventProvider().AddListener(m_notified);
        ASSERT_TRUE(Reopen());
    }

    void TearDown() override
    {
        // The listener is a member of the fixture, so it is removed while the editor that holds
        // the provider still exists.
        if (m_gui != nullptr)
            m_gui->GetNotificationEventProvider().RemoveListener(m_notified);
        // The state lets go of the editor before the editor is destroyed, and the wrapper goes
        // after the editor that uses it but before the base class takes down the settings it
        // refers to.
        m_state.gui = nullptr;
        m_gui.reset();
        m_recording.reset();
        EditorCommandsTest::TearDown();
    }

    // Reconnects and opens on the global skin, as a preset that follows it; the counts start again
    // from there.
    bool Reopen()
    {
        m_gui->SetConnections(&m_record);
        // The choice is given as saved data, the way a loaded state would give it, so nothing goes
        // through a dialog or a command.
        Orvak::Serialization::CMemDataObject choice;
        (void)choice.WriteBool("useDefault", true);
        (void)m_gui->DeSerialize(choice);
        const bool shown = m_gui->Open(m_parent) && m_gui->GetSkinWindow().IsLoaded();
        // Cleared only after the editor has opened, so that nothing done by connecting, loading
        // the choice or opening is counted against the test.
        m_steps.records = 0;
        m_notified.runs = 0;
        m_recording->calls.clear();
        return shown;
    }

    // Gives the preset a skin of its own, as a preset that names one does.
    void UseOwnSkin(const std::string& path)
    {
        // An assertion that fails in here only leaves this helper; the test itself goes on with
        // its next line.
        Orvak::Serialization::CMemDataObject choice;
        ASSERT_TRUE(choice.WriteBool("useDefault", false));
        ASSERT_TRUE(choice.WriteString("skinFile", path.c_str()));
        ASSERT_TRUE(m_gui->DeSerialize(choice));
        ASSERT_FALSE(m_gui->IsUsingGlobalSkin());
        // Only the step count starts again. Notifications and recorded settings calls carry on
        // from where they were.
        m_steps.records = 0;
    }

    // Presses the box as a user would, so it toggles: a page that follows the global settings
    // stops following them, and one that does not starts to. The step has no effect until the
    // dialog is confirmed.
    static void PressUseGlobal(CPluginSettingsDialog& dialog, int page)
    {
        auto* pane = Page<Orvak::Audio::Plugin::CSettingsPane>(dialog, page);
        ASSERT_NE(pane, nullptr);
        ASSERT_NE(pane->GetUseGlobalBox(), nullptr);
        Press(*pane->GetUseGlobalBox());
    }

    std::unique_ptr<CRecordingSettings> m_recording;
    OrvakTest::CCountingCommand m_notified;
    std::string m_globalSkin;
};

// Pointers to the two commands, so that a test can loop over both dialogs and tell them apart by
// comparing with kPreset.
constexpr auto kPreset = &CAudioPluginSkinGUI::ShowPresetSettings;
constexpr auto kGlobal = &CAudioPluginSkinGUI::ShowGlobalSettings;

// A view's pixels in its window's content, top-left origin.
struct SPixels
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Converts two opposite corner pixels of the view to window coordinates and then turns the
// vertical axis over, since the window counts from the bottom and the pixel reader from the top.
SPixels PixelsOf(OrvakTest::NativeObject* view)
{
    using Platform::Runtime::Send;
    using Orvak::GUI::Widgets::Sel;
    const NSRect bounds = Send<NSRect>(view, Sel("bounds"));
    const bool flipped = Send<signed char>(view, Sel("isFlipped")) != 0;
    // One less than the size, because the edges returned are the last pixels inside the view: a
    // view 100 wide at column 10 runs from 10 to 109.
    const float w = bounds.size.width - 1.0f;
    const float h = bounds.size.height - 1.0f;
    // In a flipped view y grows downwards, so the top is at the origin; otherwise the top is at
    // the far end.
    const NSPoint topLeft{bounds.origin.x, flipped ? bounds.origin.y : bounds.origin.y + h};
    const NSPoint bottomRight{bounds.origin.x + w, flipped ? bounds.origin.y + h : bounds.origin.y};
    const auto* none = static_cast<OrvakTest::NativeObject*>(nullptr);
    // A null target view makes AppKit convert to the coordinates of the window.
    const NSPoint a = Send<NSPoint>(view, Sel("convertPoint:toView:"), topLeft, none);
    const NSPoint b = Send<NSPoint>(view, Sel("convertPoint:toView:"), bottomRight, none);
    OrvakTest::NativeObject* content = Send<OrvakTest::NativeObject*>(Send<OrvakTest::NativeObject*>(view, Sel("window")),
                                                                      Sel("contentView"));
    const float height = Send<NSRect>(content, Sel("frame")).size.height;
    // For an unflipped content view 300 high, the top corner has y 299 and becomes row 0, and the
    // bottom corner has y 0 and becomes row 299.
    return {static_cast<int>(a.x), static_cast<int>(height - 1.0f - a.y), static_cast<int>(b.x),
            static_cast<int>(height - 1.0f - b.y)};
}

// The runs of columns that hold text (dark pixels) in a band of the window, split where at least
// `gap` columns hold none: one run per label when labels stand further apart than their words.
std::vector<std::pair<int, int>> TextRuns(OrvakTest::NativeObject* window, const SPixels& band, int gap)
{
    std::vector<std::pair<int, int>> runs;
    // Starting with a full gap makes the first dark column open a run. Starting at zero would
    // reach runs.back() with no run in the list.
    int blank = gap;
    for (int x = band.left; x <= band.right; ++x)
    {
        bool ink = false;
        // One dark pixel is enough for a column to count, so the scan down the column stops there.
        for (int y = band.top; y <= band.bottom && !ink; ++y)
        {
            const uint32_t pixel = Driver::PixelAt(window, x, y);
            // All three colour channels have to be low, so a strongly coloured pixel such as pure
            // red does not pass for text. The top byte is ignored.
            ink = ((pixel >> 16) & 0xFFu) < 100u && ((pixel >> 8) & 0xFFu) < 100u && (pixel & 0xFFu) < 100u;
        }
        if (!ink)
        {
            ++blank;
            continue;
        }
        // With a gap of 12, ink in columns 10 to 20, 26 to 30 and 50 gives two runs: the 5 blank
        // columns join the first two stretches, the 19 after them split off the last. The result
        // is (10, 30) and (50, 50).
        if (blank >= gap)
            runs.emplace_back(x, x);
        // The end is inclusive and moves only on dark columns, so blank columns after a label
        // never widen its run.
        runs.back().second = x;
        blank = 0;
    }
    return runs;
}
} // namespace

// Preset files

TEST_F(PresetFiles, ANameWithoutExtensionIsSavedAsAPresetFileThatLoadsBack)
{
    // The value is 9 when saved and is set to 1 before the load, so the 9 found at the end can
    // only have come from the file.
    m_state.value = 9;
    AnswerPanels(m_folder.Path() + "/mine");
    ChooseInMenu({"Save Preset..."});
    ASSERT_FALSE(Driver::Panels().empty());
    const Platform::AppKit::SPanelRequest& panel = Driver::Panels().back();
    EXPECT_TRUE(panel.save);
    EXPECT_EQ(panel.title, "Save Preset As");
    EXPECT_EQ(panel.types, Lines{"preset"});
    // The panel answered "mine", so the extension here was added by the save.
    const std::string saved = m_folder.Path() + "/mine.preset";
    ASSERT_TRUE(std::filesystem::exists(saved));
    // Loading the file as XML shows that it is well formed; the search below then looks for the
    // root element by name.
    Orvak::Serialization::CXmlDataObject document("x", Orvak::Serialization::CXmlBaseDataObject::kNamedElements);
    ASSERT_TRUE(document.LoadFromFile(saved.c_str()));
    EXPECT_NE(ReadFile(saved).find("<Preset>"), std::string::npos) << ReadFile(saved);
    // Saving does not change the state and so records no step, while the load further down records
    // one.
    EXPECT_EQ(m_steps.records, 0);

    m_state.value = 1;
    AnswerPanels(saved);
    ChooseInMenu({"Load Preset..."});
    // Runs whatever the menu choice queued before the outcome is read.
    Driver::Pump();
    EXPECT_EQ(Driver::Panels().back().title, "Load Preset");
    EXPECT_FALSE(Driver::Panels().back().save);
    EXPECT_EQ(Driver::Panels().back().types, Lines{"preset"});
    EXPECT_EQ(m_state.value, 9);
    EXPECT_EQ(m_steps.records, 1);
    EXPECT_TRUE(Driver::Alerts().empty());
}

TEST_F(PresetFiles, ASaveThatFailsSaysSo)
{
    // The folder in the path does not exist, so the file cannot be created. Comparing the whole
    // list also shows that the failure is reported once.
    const size_t mark = Driver::Alerts().size();
    AnswerPanels(m_folder.Path() + "/no such folder/mine.preset");
    m_gui->SavePreset();
    EXPECT_EQ(AlertsSince(mark), Lines{"Save Preset Error: Could not save preset file."});
    EXPECT_EQ(m_steps.records, 0);
}

TEST_F(PresetFiles, AFileThatIsNoPresetLeavesTheStateAndStillRecordsAStep)
{
    // The box names the file and what is wrong with it after the editor's own words.
    const struct
    {
        const char* title;
        std::string text;
        const char* why;
    } cases[] = {
        {"not XML", "this is not a preset", "it holds no whole XML document"},
        {"XML without the state's items", "<Other><thing>1</thing></Other>", "its root element is not <Preset>"},
        {"a state's items under another root", "<Other><value>1</value><GUI/></Other>",
         "its root element is not <Preset>"},
        {"empty", "", "it is empty"},
        {"a tag renamed", "<Preset>\n<value>1</valve>\n</Preset>",
         "its XML is broken at line 2, column 9: the end tag there, </valve>, is not the one of the element it "
         "closes"},
        {"a damaged item", "<Preset><version>2</version><bypass>off</bypass></Preset>",
         "the item 'bypass' is not a number"},
        {"none of a state's items", "<Preset><thing>1</thing></Preset>",
         "it holds none of the items of a plug-in state"},
        {"a state the plug-in does not take", "<Preset><version>2</version></Preset>",
         "the plug-in does not take the preset it holds"},
    };
    // Every case writes the same file name, so only the reason in the message differs. For the
    // renamed tag, the second line is <value>1</valve>: seven characters of start tag and one
    // digit put the end tag at column 9.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.title);
        m_state.value = 6;
        m_steps.records = 0;
        // Taken anew in each round, as the alerts of earlier rounds stay in the driver's list.
        const size_t mark = Driver::Alerts().size();
        const std::string path = Write("bad.preset", c.text);
        AnswerPanels(path);
        m_gui->LoadPreset();
        EXPECT_EQ(AlertsSince(mark), Lines{"Load Preset Error: Could not load preset file. Invalid preset file.\n\n" +
                                           path + ": " + c.why + "."});
        EXPECT_EQ(m_state.value, 6);
        // A refused file still counts one step, even though the value keeps the 6 it had before.
        EXPECT_EQ(m_steps.records, 1);
    }

    // Cancelled: nothing at all.
    const size_t mark = Driver::Alerts().size();
    m_steps.records = 0;
    // An empty list cancels every panel. The type is spelled out so that the overload taking a
    // list is chosen and not the one taking a single path.
    AnswerPanels(std::vector<std::string>{});
    m_gui->LoadPreset();
    m_gui->SavePreset();
    EXPECT_EQ(AlertsSince(mark), Lines{});
    EXPECT_EQ(m_steps.records, 0);
}

// A preset holds what a state chunk holds and is bounded as its text is: a file past the bound is
// refused unread, as a damaged one is, and a state that would print past it is not saved, leaving
// the file chosen as it was.
TEST_F(PresetFiles, PresetFilesAreBoundedAsStatesAre)
{
    // The limit is read from the plug-in's own constant, so the sizes tested move with it.
    constexpr size_t kMaxFile = Orvak::Audio::Plugin::CAudioPluginInternalsBase::kMaxStateDocumentSize;
    // Fills the pad element until the text has exactly the size asked for. With a one-digit value
    // the text is 50 characters long unpadded, so a size of 60 adds ten letters. A size below the
    // unpadded length must not be asked for, as the unsigned subtraction would wrap round.
    const auto presetOfSize = [](int value, size_t size) {
        std::string text = "<Preset><value>" + std::to_string(value) + "</value><GUI/><pad></pad></Preset>";
        return text.insert(text.find("</pad>"), size - text.size(), 'p');
    };
    const struct
    {
        const char* title;
        size_t size;
        bool loads;
    } cases[] = {
        {"at the bound", kMaxFile, true},
        {"a byte past it", kMaxFile + 1, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.title);
        m_state.value = 6;
        m_steps.records = 0;
        const size_t mark = Driver::Alerts().size();
        const std::string path = Write("sized.preset", presetOfSize(7, c.size));
        // The two cases differ by a single byte, so the size on disk has to be exact for either to
        // mean anything.
        ASSERT_EQ(std::filesystem::file_size(path), c.size);
        AnswerPanels(path);
        m_gui->LoadPreset();
        // The file holds 7 and the state 6, so the value tells whether the file was taken.
        EXPECT_EQ(m_state.value, c.loads ? 7 : 6);
        EXPECT_EQ(AlertsSince(mark),
                  c.loads ? Lines{}
                          : Lines{"Load Preset Error: Could not load preset file. Invalid preset file.\n\n" + path +
                                  ": it is larger than the " + std::to_string(kMaxFile) + " bytes it can hold."});
        EXPECT_EQ(m_steps.records, 1);
    }

    const std::string kept = Write("kept.preset", "<Preset><value>3</value></Preset>");
    // The text alone fills the whole limit, so with the tags around it the document must come out
    // larger.
    m_state.text.assign(kMaxFile, 't');
    const size_t mark = Driver::Alerts().size();
    AnswerPanels(kept);
    m_gui->SavePreset();
    EXPECT_EQ(AlertsSince(mark), Lines{"Save Preset Error: Could not save preset file."});
    // Compared inside a plain truth check, so that a failure does not print a file that may be as
    // long as the limit.
    EXPECT_TRUE(ReadFile(kept) == "<Preset><value>3</value></Preset>") << "the file chosen is left as it was";
}

TEST_F(PresetFiles, APanelAnsweredAfterTheInstanceDisconnectedReadsAndWritesNothing)
{
    const std::string preset = Write("good.preset", "<Preset><value>3</value></Preset>");
    for (const bool save : {true, false})
    {
        SCOPED_TRACE(save ? "save" : "load");
        // The round before left the editor disconnected, so each round opens it again.
        ASSERT_TRUE(OpenEditor());
        m_state.value = 8;
        const std::string path = save ? m_folder.Path() + "/late.preset" : preset;
        // The instance disconnects while the panel is up, and only then does the panel return a
        // path. The command therefore gets a valid answer at a time when it may no longer act on
        // it.
        Driver::SetPanelResponder([this, path](const Platform::AppKit::SPanelRequest&) -> std::optional<std::string> {
            m_gui->SetConnections(nullptr);
            return path;
        });
        if (save)
            m_gui->SavePreset();
        else
            m_gui->LoadPreset();
        // Taken off at once, so that no later panel disconnects the editor again.
        Driver::SetPanelResponder(nullptr);
        EXPECT_FALSE(std::filesystem::exists(m_folder.Path() + "/late.preset"));
        // The preset file holds 3, so a value still at 8 shows that it was not read.
        EXPECT_EQ(m_state.value, 8);
        EXPECT_EQ(m_steps.records, 0);
        EXPECT_TRUE(Driver::Alerts().empty());
    }
}

TEST_F(PresetFiles, ALoadPostedFromTheSkinRunsAfterTheClickAndNeverOnAGoneEditor)
{
    const std::string preset = Write("good.preset", "<Preset><value>3</value></Preset>");
    ASSERT_TRUE(OpenEditor(R"(<SKIN><INVISIBLE_ACTION_BUTTON action="LoadPreset"/></SKIN>)"));
    // Looks the action up afresh for each use, so no pointer to it is kept across a load.
    const auto action = [this] { return EditorAction("LoadPreset"); };
    ASSERT_NE(action(), nullptr);
    AnswerPanels(preset);
    action()->Execute();
    // Running the action only queues the load: no panel may open until the queue is run.
    EXPECT_TRUE(Driver::Panels().empty());
    Driver::Pump();
    EXPECT_EQ(m_state.value, 3);

    m_state.value = 0;
    action()->Execute();
    // The editor is destroyed with its second load still queued. Running the queue must then drop
    // that load, which is why the panel count stays at the 1 of the first load and the value at 0.
    m_state.gui = nullptr;
    m_gui.reset();
    Driver::Pump();
    EXPECT_EQ(Driver::Panels().size(), 1U);
    EXPECT_EQ(m_state.value, 0);
}

// The settings dialogs

TEST_F(SettingsDialogs, EachDialogIsTitledWithTheProductAndRunsItsWriteBackOnlyOnOk)
{
    struct SCase
    {
        bool product;
        void (CAudioPluginSkinGUI::*command)();
        const char* title;
    };
    const SCase cases[] = {
        {true, kPreset, "Test Analyser Current Preset Settings"},
        {false, kPreset, "Current Preset Settings"},
        {true, kGlobal, "Test Analyser Global Settings"},
        {false, kGlobal, "Global Settings"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.title);
        // The product's name leads the title when the record has product information. Reopen
        // follows because it hands the changed record to the editor.
        m_record.productInfo = c.product ? &m_product : nullptr;
        ASSERT_TRUE(Reopen());
        std::string title;
        // The last argument leaves the dialog without Ok, so no step, notification or settings
        // call may follow.
        RunDialog(c.command, [&](CPluginSettingsDialog& dialog) { title = dialog.GetTitle(); }, false);
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(m_steps.records, 0);
        EXPECT_EQ(m_notified.runs, 0);
        EXPECT_EQ(m_recording->calls, Lines{});
    }
}

TEST_F(SettingsDialogs, PresetSettingsConfirmedUnchangedRecordAStepAndNotifyWithoutReloadingTheSkin)
{
    // A reload would now fail, with its messages.
    std::filesystem::remove(m_globalSkin);
    const size_t alerts = Driver::Alerts().size();
    // No step is given, so the dialog is confirmed just as it opened.
    RunDialog(kPreset, nullptr, true);
    EXPECT_EQ(m_steps.records, 1);
    EXPECT_EQ(m_notified.runs, 1);
    EXPECT_EQ(Driver::Alerts().size(), alerts);
    EXPECT_TRUE(m_gui->GetSkinWindow().IsLoaded());
    EXPECT_TRUE(m_gui->IsUsingGlobalSkin());
    // The preset dialog must not touch the global settings, even when it is confirmed.
    EXPECT_EQ(m_recording->calls, Lines{});
}

TEST_F(SettingsDialogs, TheUseGlobalSkinChoiceSwitchesToTheGlobalSkinOrKeepsThePathShown)
{
    const std::string own = GoodSkin("own.xml");
    UseOwnSkin(own);
    // The preset has its own skin here, so this press ticks the box, and Ok moves the preset to
    // the global skin.
    RunDialog(kPreset, [](CPluginSettingsDialog& dialog) { PressUseGlobal(dialog, 0); }, true);
    EXPECT_TRUE(m_gui->IsUsingGlobalSkin());
    EXPECT_EQ(m_gui->GetSkinFile(), m_globalSkin);
    EXPECT_EQ(m_steps.records, 1);

    // The same press now clears the box. The preset stops following but keeps the path on show,
    // which is still that of the global skin, so only IsUsingGlobalSkin tells the two states
    // apart.
    RunDialog(kPreset, [](CPluginSettingsDialog& dialog) { PressUseGlobal(dialog, 0); }, true);
    EXPECT_FALSE(m_gui->IsUsingGlobalSkin());
    EXPECT_EQ(m_gui->GetSkinFile(), m_globalSkin) << "the path the dialog showed";
    EXPECT_TRUE(m_gui->GetSkinWindow().IsLoaded());
}

TEST_F(SettingsDialogs, MIDISettingsFollowingTheDefaultsTakeThemWhateverWasEdited)
{
    // Channel 4 and number 21 mark the defaults and channel 11 the preset's own value, so the
    // checks can tell which one the preset ended up with.
    CMIDICCSettings defaults(kInputs);
    defaults.GetItem(1).SetChannel(4);
    defaults.GetItem(1).SetNumber(21);
    m_settings->SetMIDIInputSettings(defaults);
    // The preset's own values until now.
    m_controller.GetMIDIInputSettings().GetItem(1).SetChannel(11);
    // Both kinds of MIDI settings stop following, so that the output page, which is left alone,
    // can show that choosing the defaults on one page does not affect another.
    m_midiInputFollows.SetValue(false);
    m_midiOutputFollows.SetValue(false);

    // An assignment edited, then the defaults chosen again on the same page.
    RunDialog(kPreset,
              [](CPluginSettingsDialog& dialog) {
                  auto* page = Page<CMIDICCSettingsPane>(dialog, 1);
                  ASSERT_NE(page, nullptr);
                  ASSERT_GE(page->GetRows().size(), 2U);
                  // This edit is made first and must be lost, because the choice made next
                  // replaces the whole page with the defaults on Ok.
                  Press(*page->GetRows()[1].enable);
                  PressUseGlobal(dialog, 1);
              },
              true);
    const IMIDICCSetting& input = m_controller.GetMIDIInputSettings().GetItem(1);
    EXPECT_EQ(input.GetChannel(), 4);
    EXPECT_EQ(input.GetNumber(), 21);
    // The enable box was pressed, so a row that is still disabled shows that the edit was dropped.
    EXPECT_FALSE(input.IsEnabled());
    EXPECT_TRUE(m_midiInputFollows.GetValue());
    EXPECT_FALSE(m_midiOutputFollows.GetValue());
    EXPECT_TRUE(m_automationFollows.GetValue());

    // An edit of a preset with its own settings is the preset's.
    m_midiInputFollows.SetValue(false);
    RunDialog(kPreset,
              [](CPluginSettingsDialog& dialog) {
                  auto* page = Page<CMIDICCSettingsPane>(dialog, 1);
                  ASSERT_NE(page, nullptr);
                  Press(*page->GetRows()[1].enable);
              },
              true);
    EXPECT_TRUE(m_controller.GetMIDIInputSettings().GetItem(1).IsEnabled());
    // The channel is still the 4 taken over from the defaults above: it has become the preset's
    // own value, and only the enable box was pressed this time.
    EXPECT_EQ(m_controller.GetMIDIInputSettings().GetItem(1).GetChannel(), 4);
    EXPECT_FALSE(m_midiInputFollows.GetValue());
}

// Each row of a preset's own MIDI assignments takes back on Ok the response curve, the minimum and
// the maximum edited in the dialog, on the input page and on the output page alike.
TEST_F(SettingsDialogs, PresetSettingsWriteBackEachRowsCurveMinimumAndMaximum)
{
    struct SRowValues
    {
        float curve;
        float min;
        float max;
    };
    const struct
    {
        const char* what;
        int page;
        int row;
        // The getter of the list to test, so that one loop body can check inputs and outputs
        // alike.
        IVector<IMIDICCSetting>& (Orvak::Audio::Plugin::CMIDIController::*settings)();
    } cases[] = {
        {"MIDI input", 1, kInputs - 1, &Orvak::Audio::Plugin::CMIDIController::GetMIDIInputSettings},
        {"MIDI output", 2, kOutputs - 1, &Orvak::Audio::Plugin::CMIDIController::GetMIDIOutputSettings},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Reopen());
        // Rows must belong to the preset, since a page that follows the defaults would take those
        // on Ok and drop the edits.
        m_midiInputFollows.SetValue(false);
        m_midiOutputFollows.SetValue(false);
        // A range of its own, so that the edited minimum and maximum differ from what the row held.
        (c.page == 1 ? m_inputs : m_outputs).items.at(c.row)->GetInfo() = Orvak::Audio::Plugin::MakeSettingInfo(
            Orvak::DataModel::Objects::kParamTypeContinuous, -6.0f, 10.0f, 4.0f);
        // The reference stays on the live setting while its values are copied next, so the same
        // name reads the old values before the dialog and the written ones after it.
        const IMIDICCSetting& kept = (m_controller.*c.settings)().GetItem(c.row);
        const SRowValues before{static_cast<float>(kept.GetCurve()), kept.GetMin(), kept.GetMax()};
        // Stays empty when an assertion in the step fails, as that only leaves the lambda; the
        // check after the dialog then stops the test.
        std::optional<SRowValues> edited;
        RunDialog(kPreset,
                  [&](CPluginSettingsDialog& dialog) {
                      auto* page = Page<CMIDICCSettingsPane>(dialog, c.page);
                      ASSERT_NE(page, nullptr);
                      ASSERT_GT(page->GetRows().size(), static_cast<size_t>(c.row));
                      const CMIDICCSettingsPane::SRow& row = page->GetRows()[c.row];
                      // Each dragged as the user drags it, to a place none of them held.
                      const auto drag = [](Orvak::DataModel::Controls::CParamControl& control, float position) {
                          // Capture and Release enclose the change as the start and end of a mouse
                          // drag would. The value returned is the parameter's own, not the
                          // position set.
                          control.Capture();
                          control.SetPosition(position);
                          control.Release();
                          return control.GetParam().GetValue();
                      };
                      // Braced values are evaluated from left to right, so the curve, the minimum
                      // and the maximum are dragged in that order. A quarter and three quarters
                      // keep the minimum below the maximum.
                      edited = SRowValues{drag(row.response->GetControl(), 0.0f), drag(row.min->GetControl(), 0.25f),
                                          drag(row.max->GetControl(), 0.75f)};
                  },
                  true);
        ASSERT_TRUE(edited.has_value());
        // If a drag ended on the old value, the comparisons after these would pass without any
        // write-back, so the values have to differ first.
        EXPECT_NE(edited->curve, before.curve);
        EXPECT_NE(edited->min, before.min);
        EXPECT_NE(edited->max, before.max);
        EXPECT_EQ(static_cast<float>(kept.GetCurve()), edited->curve);
        EXPECT_EQ(kept.GetMin(), edited->min);
        EXPECT_EQ(kept.GetMax(), edited->max);
    }
}

TEST_F(SettingsDialogs, GlobalSettingsAreWrittenInOrderAndSavedOnEveryConfirm)
{
    // The second round confirms with nothing changed and expects the full list again: writing does
    // not depend on a difference.
    for (int round = 0; round < 2; ++round)
    {
        m_recording->calls.clear();
        RunDialog(kGlobal, nullptr, true);
        // The parentheses around the list are needed because the macro would otherwise split it at
        // its commas.
        EXPECT_EQ(m_recording->calls, (Lines{"SetMIDIInputSettings", "SetMIDIOutputSettings",
                                            "SetAutomationOutputSettings", "SetSkinFile", "SetOutputRefreshRate",
                                            "Save"}))
            << round;
    }
    // Read from the settings file by a separate object, so this shows that Save reached the disk.
    EXPECT_EQ(SavedGlobalSkin(), m_globalSkin);
    EXPECT_EQ(m_steps.records, 0) << "nothing changed for the preset";
    EXPECT_EQ(m_notified.runs, 0);
}

TEST_F(SettingsDialogs, AChangedGlobalSkinLoadsAtOnceOnlyForAPresetThatFollowsIt)
{
    const std::string own = GoodSkin("own.xml");
    for (const bool follows : {false, true})
    {
        SCOPED_TRACE(follows ? "follows the global skin" : "has its own skin");
        // The round before left another global skin in place, so the known one is put back before
        // the editor reopens.
        m_settings->SetSkinFile(m_globalSkin.c_str());
        ASSERT_TRUE(Reopen());
        if (!follows)
            UseOwnSkin(own);
        // Each round chooses a file of its own, so a path left from the other round cannot pass
        // for the new one.
        const std::string chosen = GoodSkin(follows ? "new global a.xml" : "new global b.xml");
        // Has to be in place before the dialog opens, as "Browse..." asks for the path from inside
        // it.
        AnswerPanels(chosen);
        RunDialog(kGlobal,
                  [](CPluginSettingsDialog& dialog) {
                      auto* general = Page<CGeneralSettingsPane>(dialog, 0);
                      ASSERT_NE(general, nullptr);
                      ASSERT_NE(general->GetBrowseButton(), nullptr);
                      Press(*general->GetBrowseButton());
                  },
                  true);
        EXPECT_EQ(SavedGlobalSkin(), chosen);
        EXPECT_EQ(m_gui->GetSkinFile(), follows ? chosen : own);
        // The new global skin is saved in both cases, but it changes the preset, and so records a
        // step, only when the preset follows it.
        EXPECT_EQ(m_steps.records, follows ? 1 : 0);
        EXPECT_TRUE(m_gui->GetSkinWindow().IsLoaded());
    }
}

TEST_F(SettingsDialogs, EachDialogReopensOnThePageItLastClosedOn)
{
    // One dialog is cancelled and the other confirmed, on different pages, so the page must be
    // remembered either way and separately for each dialog.
    RunDialog(kPreset, [](CPluginSettingsDialog& dialog) { dialog.GetTabWidget().SetSelectedIndex(2); }, false);
    RunDialog(kGlobal, [](CPluginSettingsDialog& dialog) { dialog.GetTabWidget().SetSelectedIndex(3); }, true);
    // No page has the index -1, so a step that never ran fails the checks below.
    int preset = -1;
    int global = -1;
    RunDialog(kPreset, [&](CPluginSettingsDialog& dialog) { preset = dialog.GetTabWidget().GetSelectedIndex(); }, true);
    RunDialog(kGlobal, [&](CPluginSettingsDialog& dialog) { global = dialog.GetTabWidget().GetSelectedIndex(); }, false);
    EXPECT_EQ(preset, 2);
    EXPECT_EQ(global, 3);
}

TEST_F(SettingsDialogs, ADisconnectFromInsideADialogClosesItAndWritesNothing)
{
    for (const auto command : {kPreset, kGlobal})
    {
        ASSERT_TRUE(Reopen());
        m_midiInputFollows.SetValue(false);
        // Together with the flag set to false, channel 11 marks the preset's own settings; a
        // write-back from the dialog would replace both.
        m_controller.GetMIDIInputSettings().GetItem(1).SetChannel(11);
        RunDialog(command,
                  [this, command](CPluginSettingsDialog& dialog) {
                      // Leaves an unconfirmed change in the preset dialog, so that there is
                      // something that could be written when the connection goes.
                      if (command == kPreset)
                          PressUseGlobal(dialog, 1);
                      // Disconnecting has to close the dialog before it returns, which the next
                      // line checks while the step is still running.
                      m_gui->SetConnections(nullptr);
                      EXPECT_FALSE(dialog.IsCreated());
                  },
                  true);
        EXPECT_EQ(OpenDialog(), nullptr);
        EXPECT_EQ(m_controller.GetMIDIInputSettings().GetItem(1).GetChannel(), 11);
        EXPECT_FALSE(m_midiInputFollows.GetValue());
        EXPECT_EQ(m_steps.records, 0);
        EXPECT_EQ(m_notified.runs, 0);
        EXPECT_EQ(m_recording->calls, Lines{});
    }
}

TEST_F(SettingsDialogs, CommandsWithoutWhatTheyNeedShowNothing)
{
    // Counts the settings dialogs among all native windows. A window that belongs to no such
    // dialog fails the cast and counts as 0.
    const auto dialogs = [] {
        int count = 0;
        for (OrvakTest::NativeObject* window : Driver::Windows())
            count += dynamic_cast<CPluginSettingsDialog*>(Orvak::GUI::CWindowRoot::GetWindowOfNativeWindow(window)) ? 1 : 0;
        return count;
    };
    // No modal step is scripted: a dialog run would be reported as misuse.
    m_record.midiController = nullptr;
    // Without a MIDI controller, neither of the two dialogs may open.
    ASSERT_TRUE(Reopen());
    m_gui->ShowPresetSettings();
    m_gui->ShowGlobalSettings();
    m_record.midiController = &m_controller;
    // The controller is back and only the global settings are missing, so the refusal that follows
    // is due to them alone.
    m_record.defaultSettings = nullptr;
    m_gui->SetConnections(&m_record);
    m_gui->ShowGlobalSettings();
    EXPECT_EQ(dialogs(), 0);
    // Without a state there is nothing to save or load, so not even a file panel may appear.
    m_record.state = nullptr;
    m_gui->SetConnections(&m_record);
    m_gui->SavePreset();
    m_gui->LoadPreset();
    EXPECT_TRUE(Driver::Panels().empty());
    EXPECT_EQ(m_steps.records, 0);
    EXPECT_EQ(m_notified.runs, 0);
}

// Both dialogs open drawn whole: a labelled tab per page along the top, each label selecting its own
// page, and the first page below the row over the whole page area with all its controls in view.
TEST_F(SettingsDialogs, EachDialogOpensWithLabelledTabsAndItsFirstPageWholeBelowThem)
{
    for (const auto command : {kPreset, kGlobal})
    {
        SCOPED_TRACE(command == kPreset ? "preset settings" : "global settings");
        RunDialog(command,
                  [&](CPluginSettingsDialog& dialog) {
                      using Platform::Runtime::Send;
                      using Orvak::GUI::Widgets::Sel;
                      OrvakTest::NativeObject* window = dialog.GetNativeWindow();
                      // ORVAK_TEST_PICTURES names a folder to keep the pictures of each page in.
                      const auto keep = [&](int page) {
                          // With the variable unset nothing is written, so an ordinary run leaves
                          // no pictures behind.
                          const char* folder = std::getenv("ORVAK_TEST_PICTURES");
                          if (folder == nullptr)
                              return;
                          const std::vector<unsigned char> png = Driver::SnapshotPng(window);
                          std::ofstream(std::string(folder) + (command == kPreset ? "/preset" : "/global") +
                                            "-settings-page" + std::to_string(page) + ".png",
                                        std::ios::binary)
                              .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
                      };
                      // The checks below read pixels, so everything has to be drawn first.
                      Driver::DisplayAll();
                      keep(0);
                      OrvakTest::NativeObject* tabView = dialog.GetTabWidget().GetNativeView();
                      const SPixels tabs = PixelsOf(tabView);
                      auto* general = Page<CGeneralSettingsPane>(dialog, 0);
                      ASSERT_NE(general, nullptr);
                      const SPixels page = PixelsOf(general->GetNativeView());
                      // Leaves at least 20 pixel rows above the page for the tabs, which the page
                      // would otherwise cover.
                      EXPECT_GE(page.top, tabs.top + 20) << "the page covers the row of tabs";
                      EXPECT_LE(page.bottom, tabs.bottom);
                      EXPECT_LE(tabs.left, page.left);
                      EXPECT_LE(page.right, tabs.right);
                      EXPECT_GE(page.right - page.left, 600) << "the page is not laid out to the tab view";
                      EXPECT_GE(page.bottom - page.top, 450);
                      // What the page holds is inside it, "Browse..." and the rate's "Hz" last.
                      const Orvak::Core::C2DSize held = general->GetContentAdapter()->GetSize();
                      // Both edges are inclusive, so the size is their difference plus one: edges
                      // 0 and 599 are 600 columns.
                      EXPECT_LE(held.width, page.right - page.left + 1);
                      EXPECT_LE(held.height, page.bottom - page.top + 1);
                      const SPixels browse = PixelsOf(general->GetBrowseButton()->GetNativeView());
                      EXPECT_GE(browse.top, page.top);
                      EXPECT_LE(browse.right, page.right);

                      // One label per page in the row, in page order: a click on each selects its page.
                      const SPixels row{tabs.left, tabs.top, tabs.right, page.top - 1};
                      // Blank stretches shorter than 12 columns count as spaces within a label, so
                      // a label of several words stays one run.
                      const auto labels = TextRuns(window, row, 12);
                      const int pages = Send<int>(tabView, Sel("numberOfTabViewItems"));
                      ASSERT_EQ(pages, 4);
                      ASSERT_EQ(static_cast<int>(labels.size()), pages) << "labels drawn in the row of tabs";
                      // Goes from the last label to the first because page 0 is already selected:
                      // clicking it first would prove nothing, while in this order every click has
                      // to change the page.
                      for (int index = pages - 1; index >= 0; --index)
                      {
                          // Aims at the middle of the label's own run, so a label drawn over the
                          // wrong tab selects the wrong page and fails.
                          Driver::Click(window, (labels[index].first + labels[index].second) / 2,
                                        (row.top + row.bottom) / 2);
                          EXPECT_EQ(dialog.GetTabWidget().GetSelectedIndex(), index);
                          keep(index);
                      }
                  },
                  false);
    }
}

// Every file panel opens over the window it belongs to: the editor's for the skin and the preset
// files, the settings dialog's for its "Browse..."; the preset settings dialog is a child of the
// editor's window.
TEST_F(SettingsDialogs, EveryFilePanelOpensOverTheWindowItBelongsTo)
{
    using Platform::Runtime::Send;
    using Orvak::GUI::Widgets::Sel;
    OrvakTest::NativeObject* editorWindow = m_gui->GetSkinWindow().GetHostWindow();
    ASSERT_NE(editorWindow, nullptr);
    const int editor = Send<int>(editorWindow, Sel("windowNumber"));
    // Gives -1 when no panel has opened, so a command that shows none fails the comparison and
    // does not read an empty list.
    const auto ownerOfLast = [] { return Driver::Panels().empty() ? -1 : Driver::Panels().back().ownerWindow; };
    // Every panel in this test is cancelled, as only the window it opens over matters.
    AnswerPanels(std::vector<std::string>{});

    m_gui->SavePreset();
    EXPECT_EQ(ownerOfLast(), editor) << "Save Preset";
    m_gui->LoadPreset();
    EXPECT_EQ(ownerOfLast(), editor) << "Load Preset";
    ChooseInMenu({"Set Preset Skin..."});
    EXPECT_EQ(ownerOfLast(), editor) << "the skin chosen";
    EXPECT_EQ(Driver::Panels().back().title, "Choose skin for current preset");

    for (const auto command : {kPreset, kGlobal})
    {
        SCOPED_TRACE(command == kPreset ? "preset settings" : "global settings");
        int dialogNumber = 0;
        OrvakTest::NativeObject* parent = nullptr;
        RunDialog(command,
                  [&](CPluginSettingsDialog& dialog) {
                      // The number and the parent are read while the dialog is open and compared
                      // after it has closed.
                      dialogNumber = Send<int>(dialog.GetNativeWindow(), Sel("windowNumber"));
                      parent = Send<OrvakTest::NativeObject*>(dialog.GetNativeWindow(), Sel("parentWindow"));
                      auto* general = Page<CGeneralSettingsPane>(dialog, 0);
                      ASSERT_NE(general, nullptr);
                      // "Use global skin" disables "Browse..." in the preset dialog.
                      if (general->GetUseGlobalBox() != nullptr && general->GetUseGlobalBox()->IsChecked())
                          Press(*general->GetUseGlobalBox());
                      Press(*general->GetBrowseButton());
                  },
                  false);
        // Still 0 if the step never ran, in which case the checks that follow would look at an
        // older panel.
        ASSERT_NE(dialogNumber, 0);
        // The panel of "Browse..." has no title, unlike the one for the preset's skin opened
        // before, so this shows that the button opened one of its own.
        ASSERT_EQ(Driver::Panels().back().title, "") << "no panel of Browse...";
        EXPECT_EQ(ownerOfLast(), dialogNumber) << "Browse...";
        EXPECT_EQ(parent, editorWindow);
    }
}
