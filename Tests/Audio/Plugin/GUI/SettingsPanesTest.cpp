/*
 * Drives the settings panes and the settings dialog through native windows, with simulated clicks,
 * keys, menus and file panels, and checks both the stored settings and what the controls show. The
 * shared fixture owns a window, a parent widget, the records and the current pane; the MIDI and
 * dialog fixtures add a message source advanced by a fake timer. A test fills the records first,
 * then shows a pane or opens a dialog over them, acts as a user would and reads the records back.
 * Panes and dialogs refer to those records, so they have to be destroyed before the records are
 * resized or go out of scope.
 */
#include "GUI/Mac/NativeTestSupport.h"
#include "Support/TemporaryFolder.h"

#include "Orvak/Audio/Plugin/CAutomationSetting.h"
#include "Orvak/Audio/Plugin/GUI/CAutomationSettingsPane.h"
#include "Orvak/Audio/Plugin/GUI/CGeneralSettingsPane.h"
#include "Orvak/Audio/Plugin/GUI/CMIDICCSettingsPane.h"
#include "Orvak/Audio/Plugin/GUI/CPluginSettingsDialog.h"
#include "Orvak/Serialization/CMemDataObject.h"
#include "Orvak/Audio/Plugin/CConstMIDICCMessageTimerProxy.h"
#include "Orvak/Audio/Plugin/CMIDICCMessage.h"
#include "Orvak/Audio/Plugin/CMIDICCSetting.h"
#include "Orvak/DataModel/GUIWidgets/CGUIParamTextControl.h"
#include "Orvak/DataModel/GUIWidgets/CGUISysParamDropDownList.h"
#include "Support/FakeTimerProvider.h"
#include "Orvak/DataModel/CCaptureText.h"
#include "Orvak/DataModel/GUIWidgets/CGUISysParamCheckBox.h"
#include "Orvak/DataModel/GUIWidgets/CGUISysParamTextEditBox.h"
#include "Orvak/GUI/Widgets/CButton.h"
#include "Orvak/GUI/Widgets/CTextEditBoxBase.h"
#include "Orvak/GUI/LightWidgets/CLightWidgetAdapter.h"
#include "Orvak/GUI/LightWidgets/CTextLightWidget.h"
#include "Orvak/GUI/Mac/OSXCursors.h"
#include "Orvak/GUI/Widgets/NativeControlSupport.h"
#include "Orvak/Graphics/CFontDescription.h"
#include "Orvak/Graphics/NativeGraphics.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/Foundation/String.h"
#include "Platform/Foundation/Thread.h"
#include "Platform/Runtime/MessageSend.h"

#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>

using namespace Orvak::Audio::Plugin;
using Orvak::DataModel::Objects::CCaptureParam;
using Orvak::GUI::Widgets::Sel;
using Platform::AppKit::SKey;
namespace Driver = Platform::AppKit::Driver;

namespace
{
// Owns concrete items but offers them through the interface type the panes take. Tests reach the
// concrete type through the public container. A deque can grow at its end without moving its
// elements, so the item type need not be movable.
template <class Item, class Interface>
class TItems : public Orvak::Containers::IVector<Interface>
{
public:
    explicit TItems(int count = 0) { Resize(count); }
    // Discards the old items even when the count stays the same, so values set earlier are lost
    // and references to items become invalid. Tests therefore resize first, then set values, then
    // build the pane.
    void Resize(int count)
    {
        items.clear();
        for (int i = 0; i < count; ++i)
            items.emplace_back();
    }
    [[nodiscard]] int GetCount() const override { return static_cast<int>(items.size()); }
    [[nodiscard]] const Interface& GetItem(int index) const override { return items[index]; }
    [[nodiscard]] Interface& GetItem(int index) override { return items[index]; }
    std::deque<Item> items;
};

// An automation setting whose events tell whether anyone still listens.
class CWatchedSetting final : public IAutomationSetting
{
public:
    // The using declaration makes HasListeners public here, so that a test can ask whether a
    // destroyed pane has unsubscribed.
    class CWatchedEvent final : public Orvak::Core::CEventProvider
    {
    public:
        using CEventProvider::HasListeners;
    };

    [[nodiscard]] bool IsEnabled() const override { return m_enabled; }
    void SetEnabled(bool enabled) override
    {
        // An unchanged value sends no event. A test that wants the listeners called has to change
        // the state, not just write it again.
        if (enabled == m_enabled)
            return;
        m_enabled = enabled;
        enabledChanged.Notify();
        changed.Notify();
    }
    Orvak::Core::IEventProvider& GetEnabledChangedEventProvider() override { return enabledChanged; }
    Orvak::Core::IEventProvider& GetChangedEventProvider() override { return changed; }

    CWatchedEvent enabledChanged;
    CWatchedEvent changed;

private:
    bool m_enabled = false;
};

using CParams = TItems<CCaptureParam, Orvak::DataModel::TICaptureObject<float, IConstParamInfo>>;
using CSettings = TItems<CAutomationSetting, IAutomationSetting>;

class SettingsPanesTest : public OrvakTest::CNativeTest
{
protected:
    void SetUp() override
    {
        CNativeTest::SetUp();
        m_window = Keep(OrvakTest::MakeKeyNativeWindow(NSMakeRect(100, 100, 700, 400), 1));
        m_parent = std::make_unique<Orvak::GUI::CCustomWidget>();
        m_parent->SetSize({700, 400});
        // A fatal failure in SetUp keeps the test body from running, so no test works with a
        // parent that has no native view.
        ASSERT_TRUE(m_parent->CreateCustomView(OrvakTest::ContentViewOf(m_window)));
    }

    void TearDown() override
    {
        // The pane goes first because it was created inside the parent, and the parent goes before
        // the base class clears up, because it lives in the native window.
        m_pane.reset();
        m_parent.reset();
        CNativeTest::TearDown();
    }

    template <class Pane>
    Pane& Show(std::unique_ptr<Pane> pane)
    {
        // Taken before the move, since the local pointer is null afterwards. The reference stays
        // valid until m_pane is reset or the next Show replaces the pane.
        Pane& shown = *pane;
        m_pane = std::move(pane);
        m_pane->SetSize({700, 400});
        // EXPECT and not ASSERT, because gtest's fatal assertions return without a value and
        // cannot be used in a function that returns one.
        EXPECT_TRUE(m_pane->Create(static_cast<Orvak::GUI::IWidget&>(*m_parent)));
        Driver::Pump();
        return shown;
    }

    // A click in the middle of a widget of the pane's content, as the user makes it.
    void ClickOn(Orvak::GUI::CWidget& widget)
    {
        // The widget's position is passed on as window coordinates, which works because window,
        // parent and pane share one area of 700 by 400. A widget at x 10 with width 80 is clicked
        // at x 50.
        const Orvak::Core::C2DPoint at = widget.GetPosition();
        const Orvak::Core::C2DSize size = widget.GetSize();
        const int x = at.x + size.width / 2;
        const int y = at.y + size.height / 2;
        // The release is queued before the press is sent, because a native control tracks the
        // mouse inside the press and returns only when the release arrives. Posting it afterwards
        // would leave the press waiting.
        Platform::Foundation::CThread::Main()->RunLoop().Post([this, x, y] { Driver::MouseUp(m_window, x, y); });
        Driver::MouseDown(m_window, x, y, 0, 0, 1);
    }

    void TypeInto(Orvak::GUI::Widgets::CTextEditBoxBase& box, const std::string& text)
    {
        // Selecting the old text makes the typed text replace it instead of being added to it;
        // Return then commits the entry to the parameter.
        box.SelectText();
        Driver::Type(m_window, text);
        Driver::Key(m_window, SKey::Named("Return"));
    }

    static std::string Shown(Orvak::GUI::Widgets::CTextEditBoxBase& box)
    {
        // Asks the native view for its text, so a test sees what is on the screen even where the
        // bound parameter holds something else, such as 33.4 shown as "33".
        return Platform::Foundation::StringText(
            Platform::Runtime::Send<OrvakTest::NativeObject*>(box.GetNativeView(), Sel("stringValue")));
    }

    OrvakTest::NativeObject* m_window = nullptr;
    std::unique_ptr<Orvak::GUI::CCustomWidget> m_parent;
    // The records outlive the pane.
    Orvak::DataModel::CCaptureText m_path{""};
    CSettingFlag m_useGlobal{false};
    CSettingNumber m_rate{20.0};
    CParams m_params;
    CSettings m_settings;
    // Declared after the records, so it would be destroyed before them. Members of derived
    // fixtures are destroyed before those of this class, however, so a pane that refers to them
    // has to be released in TearDown, while they still exist.
    std::unique_ptr<CSettingsPane> m_pane;
};

using GeneralPane = SettingsPanesTest;
using AutomationPane = SettingsPanesTest;

// A setting that counts the curve writes, so that a write of an unchanged curve shows.
class CCountedSetting final : public CMIDICCSetting
{
public:
    void SetCurve(int curve) override
    {
        // Counts each call, including those a test makes itself while preparing the rows; such a
        // test sets the counter back to zero before it shows the pane.
        ++curveWrites;
        CMIDICCSetting::SetCurve(curve);
    }
    int curveWrites = 0;
};

class MIDIPane : public SettingsPanesTest
{
protected:
    void TearDown() override
    {
        m_pane.reset();
        SettingsPanesTest::TearDown();
    }

    CMIDICCSettingsPane& ShowMIDI(bool output, int rows)
    {
        // Both lists are built anew, so the pane starts from default settings. A test that needs
        // stored values fills the lists itself and calls Show directly.
        m_params.Resize(rows);
        m_midi.Resize(rows);
        auto pane = std::make_unique<CMIDICCSettingsPane>(&m_proxy, m_params, m_midi, nullptr);
        // The direction is set before the pane is created, because it decides the contents: the
        // channel starts at 1 for output and at 0 for input.
        pane->SetOutput(output);
        return Show(std::move(pane));
    }

    // The last message as the audio side leaves it, seen by the editor after a tick.
    void Receive(int channel, int controller)
    {
        m_message.SetChannel(channel);
        m_message.SetController(controller);
        // Setting the message alone tells the editor nothing; the tick makes the proxy look at it
        // and pass the change on.
        m_timer.Tick();
    }

    void Choose(Orvak::DataModel::GUIWidgets::CGUISysParamDropDownList& list, int item)
    {
        // The chooser is installed before the click because the menu asks for its answer while the
        // click is being handled. It captures the item by value, as it outlives this call.
        Driver::SetMenuChooser([item](const Platform::AppKit::SMenuModel&) {
            return std::optional<std::vector<int>>(std::vector<int>{item});
        });
        ClickOn(list);
    }

    static int Selected(Orvak::DataModel::GUIWidgets::CGUISysParamDropDownList& list)
    {
        return Platform::Runtime::Send<int>(list.GetNativeView(), Sel("indexOfSelectedItem"));
    }

    static std::string SelectedTitle(Orvak::DataModel::GUIWidgets::CGUISysParamDropDownList& list)
    {
        using Platform::Runtime::Send;
        OrvakTest::NativeObject* item = Send<OrvakTest::NativeObject*>(list.GetNativeView(), Sel("itemAtIndex:"),
                                                                      Selected(list));
        return Platform::Foundation::StringText(Send<OrvakTest::NativeObject*>(item, Sel("title")));
    }

    // The labels of the pane's content by their text.
    std::map<std::string, Orvak::GUI::LightWidgets::CTextLightWidget*> Labels()
    {
        std::map<std::string, Orvak::GUI::LightWidgets::CTextLightWidget*> labels;
        // The iterator is handed over to the caller, and the unique_ptr frees it. It walks the
        // direct children of the root only, not deeper levels.
        const std::unique_ptr<Orvak::Containers::I2WaysIterator<Orvak::GUI::ILightWidget>> children(
            m_pane->GetContentAdapter()->GetRootLightWidget()->GetChildrenIterator());
        for (children->MoveToFirst(); !children->IsAtEnd(); children->MoveToNext())
        {
            // A later label with the same text replaces the earlier one, so a count of 1 means
            // that the text occurs at least once. The pointers belong to the pane and are not to
            // be used after it is gone.
            if (auto* label = dynamic_cast<Orvak::GUI::LightWidgets::CTextLightWidget*>(&children->GetItem()))
                labels[label->GetText().GetValue()] = label;
        }
        return labels;
    }

    CMIDICCMessage m_message;
    OrvakTest::CFakeTimerProvider m_timer;
    // Declared after the message and the timer because it takes their addresses; in reverse order
    // of destruction it also goes before them.
    CConstMIDICCMessageTimerProxy m_proxy{&m_message, &m_timer};
    TItems<CCountedSetting, IMIDICCSetting> m_midi;
};

// A dialog that counts the closings its operations ask for and can lose its window's content as the
// window is created.
class CWatchedDialog final : public CPluginSettingsDialog
{
public:
    using CPluginSettingsDialog::CPluginSettingsDialog;

    void DestroySystemObject() override
    {
        // Counts calls from the test as well as those of the dialog's own operations, so a test
        // that recreates the window resets the counter before the run it measures.
        ++closings;
        CPluginSettingsDialog::DestroySystemObject();
    }
    Orvak::GUI::IWidgetEventsTarget& GetEventsTarget() override { return m_events; }

    int closings = 0;
    bool dropContent = false;

private:
    class CEvents final : public Orvak::GUI::CWidgetEventsTarget
    {
    public:
        // Chains to the dialog's regular target. The qualified call matters: the virtual one would
        // return m_events, the very object being constructed here, and events would be forwarded
        // to itself.
        explicit CEvents(CWatchedDialog& dialog)
            : CWidgetEventsTarget(&dialog.CPluginSettingsDialog::GetEventsTarget()), m_dialog(dialog)
        {
        }
        [[nodiscard]] bool OnCreate(const Orvak::GUI::IWindowCreateEvent& event) override
        {
            // The content is removed before the event is forwarded, so the dialog's own creation
            // handler already finds a window without a content view.
            if (m_dialog.dropContent)
            {
                Platform::Runtime::Send<void>(m_dialog.GetNativeWindow(), Sel("setContentView:"),
                                              static_cast<OrvakTest::NativeObject*>(nullptr));
            }
            return CWidgetEventsTarget::OnCreate(event);
        }

    private:
        CWatchedDialog& m_dialog;
    };

    CEvents m_events{*this};
};

// Parameters that note the cursor shown whenever their count is asked for.
class CCursorWatchingParams final : public CParams
{
public:
    using CParams::CParams;
    [[nodiscard]] int GetCount() const override
    {
        // The dialog asks for the count while it builds its pages, so each query takes a sample of
        // the cursor at that moment. The list is mutable because GetCount is const.
        seen.push_back(Driver::CurrentCursor());
        return CParams::GetCount();
    }
    mutable std::vector<Platform::AppKit::ECursorShape> seen;
};

class SettingsDialog : public SettingsPanesTest
{
protected:
    void TearDown() override
    {
        // The dialog is released while the test window and the records it refers to still exist;
        // the base class then takes down the rest.
        m_dialog.reset();
        SettingsPanesTest::TearDown();
    }

    // A global-mode dialog over the given numbers of input and output parameters, created above the
    // test window.
    CWatchedDialog& Open(int inputs, int outputs, bool create = true)
    {
        m_inputs.Resize(inputs);
        m_inputCC.Resize(inputs);
        m_outputs.Resize(outputs);
        m_outputCC.Resize(outputs);
        m_settings.Resize(outputs);
        m_dialog.reset();
        auto dialog = std::make_unique<CWatchedDialog>(&m_proxy, &m_path, m_inputs, m_inputCC, m_outputs, m_outputCC,
                                                       m_settings, &m_rate, nullptr, nullptr, nullptr, nullptr);
        // Keeps the concrete type for the caller, since m_dialog holds the dialog as its base
        // class. The reference ends with the next Open, which destroys this dialog.
        CWatchedDialog& opened = *dialog;
        m_dialog = std::move(dialog);
        // Creation can be left to the test, for cases that must act on the dialog before its
        // window exists, such as reading a remembered page or arranging for the content to be
        // dropped.
        if (create)
        {
            EXPECT_TRUE(m_dialog->Create(m_window));
        }
        return opened;
    }

    static void Press(CPluginSettingsDialog& dialog, Orvak::GUI::Widgets::CButton& button)
    {
        const Orvak::Core::C2DPoint at = button.GetPosition();
        const Orvak::Core::C2DSize size = button.GetSize();
        const int x = at.x + size.width / 2;
        const int y = at.y + size.height / 2;
        // The native window is fetched once and captured by value, so the queued release does not
        // go through the dialog, which may be closing by then. Release and press are ordered as in
        // ClickOn.
        OrvakTest::NativeObject* window = dialog.GetNativeWindow();
        Platform::Foundation::CThread::Main()->RunLoop().Post([window, x, y] { Driver::MouseUp(window, x, y); });
        Driver::MouseDown(window, x, y, 0, 0, 1);
    }

    static std::vector<std::string> Pages(CPluginSettingsDialog& dialog)
    {
        using Platform::Runtime::Send;
        OrvakTest::NativeObject* tabs = dialog.GetTabWidget().GetNativeView();
        std::vector<std::string> labels;
        // Reads the labels from the native tab view in their order, so both a missing page and a
        // misplaced one show up.
        const int count = Send<int>(tabs, Sel("numberOfTabViewItems"));
        for (int i = 0; i < count; ++i)
        {
            OrvakTest::NativeObject* item = Send<OrvakTest::NativeObject*>(tabs, Sel("tabViewItemAtIndex:"), i);
            labels.push_back(Platform::Foundation::StringText(Send<OrvakTest::NativeObject*>(item, Sel("label"))));
        }
        return labels;
    }

    CMIDICCMessage m_message;
    OrvakTest::CFakeTimerProvider m_timer;
    CConstMIDICCMessageTimerProxy m_proxy{&m_message, &m_timer};
    CParams m_inputs;
    CParams m_outputs;
    TItems<CMIDICCSetting, IMIDICCSetting> m_inputCC;
    TItems<CMIDICCSetting, IMIDICCSetting> m_outputCC;
    std::unique_ptr<CPluginSettingsDialog> m_dialog;
};
} // namespace

TEST_F(GeneralPane, UseGlobalSkinDisablesThePathFromTheFirstShowAndUncheckingEnablesIt)
{
    Orvak::DataModel::CCaptureText& path = m_path;
    path.SetValue("skin.xml");
    CSettingFlag& useGlobal = m_useGlobal;
    // Set before the pane exists, so the disabled state has to come from reading the flag at
    // creation and not from a change event.
    useGlobal.SetValue(true);
    auto& pane = Show(std::make_unique<CGeneralSettingsPane>(&path, &useGlobal, nullptr));
    ASSERT_NE(pane.GetUseGlobalBox(), nullptr);
    EXPECT_EQ(pane.GetRefreshRateBox(), nullptr) << "preset mode has no refresh rate";
    EXPECT_TRUE(pane.GetUseGlobalBox()->IsChecked());
    EXPECT_FALSE(pane.GetPathBox()->IsEnabled());
    EXPECT_FALSE(pane.GetBrowseButton()->IsEnabled());

    ClickOn(*pane.GetUseGlobalBox());
    EXPECT_FALSE(useGlobal.GetValue());
    EXPECT_TRUE(pane.GetPathBox()->IsEnabled());
    EXPECT_TRUE(pane.GetBrowseButton()->IsEnabled());
    ClickOn(*pane.GetUseGlobalBox());
    EXPECT_TRUE(useGlobal.GetValue());
    EXPECT_FALSE(pane.GetPathBox()->IsEnabled());
    EXPECT_FALSE(pane.GetBrowseButton()->IsEnabled());
    // Two toggles of the box leave the path alone: it is disabled while the global skin is used,
    // not cleared.
    EXPECT_STREQ(path.GetValue(), "skin.xml");
}

TEST_F(GeneralPane, GlobalModeHasNoUseGlobalBoxAndShowsTheRateInWholeHertz)
{
    struct SCase
    {
        double rate;
        const char* shown;
    };
    // The shown rate is rounded to the nearest whole number, not cut: 499.6 appears as "500",
    // where truncation would give "499". The stored rate keeps its fraction.
    const SCase cases[] = {{20.0, "20"}, {33.4, "33"}, {499.6, "500"}};
    for (const SCase& c : cases)
    {
        Orvak::DataModel::CCaptureText path("");
        CSettingNumber rate(c.rate);
        auto& pane = Show(std::make_unique<CGeneralSettingsPane>(&path, nullptr, &rate));
        EXPECT_EQ(pane.GetUseGlobalBox(), nullptr);
        EXPECT_TRUE(pane.GetPathBox()->IsEnabled());
        EXPECT_TRUE(pane.GetBrowseButton()->IsEnabled());
        ASSERT_NE(pane.GetRefreshRateBox(), nullptr);
        EXPECT_EQ(Shown(*pane.GetRefreshRateBox()), c.shown) << c.rate;
        EXPECT_EQ(rate.GetValue(), c.rate) << "showing changes nothing";
        // The pane refers to the path and rate declared in this pass, so it is released before
        // they go out of scope.
        m_pane.reset();
    }
}

TEST_F(GeneralPane, EveryTypedRateEndsWithinItsRange)
{
    struct SCase
    {
        const char* typed;
        double stored;
    };
    // Numbers outside the range move to its nearer end: 1000 and 1e9 to 500, 0 and -40 to 1. A
    // leading number counts even with text after it, so "42.5 Hz" gives 42.5. Text without a
    // number ends at 20, which is both the value set before each case and the default.
    const SCase cases[] = {{"1000", 500.0}, {"0", 1.0}, {"-40", 1.0}, {"abc", 20.0}, {"", 20.0}, {"1e9", 500.0},
                           {"42.5 Hz", 42.5}};
    Orvak::DataModel::CCaptureText& path = m_path;
    CSettingNumber& rate = m_rate;
    auto& pane = Show(std::make_unique<CGeneralSettingsPane>(&path, nullptr, &rate));
    for (const SCase& c : cases)
    {
        rate.SetValue(20.0);
        TypeInto(*pane.GetRefreshRateBox(), c.typed);
        EXPECT_DOUBLE_EQ(rate.GetValue(), c.stored) << c.typed;
        EXPECT_GE(rate.GetValue(), 1.0);
        EXPECT_LE(rate.GetValue(), 500.0);
    }
    // Begins like a number on purpose: a path must not be parsed or clamped as the rate is.
    TypeInto(*pane.GetPathBox(), "-1 not a path");
    EXPECT_STREQ(path.GetValue(), "-1 not a path") << "the path is stored as typed";
}

TEST_F(GeneralPane, BrowseReplacesThePathOnlyWithAChosenFile)
{
    OrvakTest::CTemporaryFolder folder;
    const std::string existing = folder.Path() + "/current.xml";
    std::ofstream(existing) << "<SKIN/>";
    Orvak::DataModel::CCaptureText& path = m_path;
    path.SetValue(existing.c_str());
    auto& pane = Show(std::make_unique<CGeneralSettingsPane>(&path, nullptr, nullptr));

    // An empty optional stands for a cancelled panel. The request is still recorded, so the
    // folder, file and type it was opened with can be checked.
    Driver::SetPanelResponder([](const Platform::AppKit::SPanelRequest&) { return std::optional<std::string>(); });
    ClickOn(*pane.GetBrowseButton());
    ASSERT_EQ(Driver::Panels().size(), 1u);
    EXPECT_EQ(Driver::Panels().back().file, "current.xml") << "the panel opens on the current skin";
    EXPECT_EQ(Driver::Panels().back().folder, folder.Path() + "/");
    EXPECT_EQ(Driver::Panels().back().types, std::vector<std::string>{"xml"});
    EXPECT_EQ(path.GetValue(), existing) << "cancelled";

    Driver::SetPanelResponder([](const Platform::AppKit::SPanelRequest&) {
        return std::optional<std::string>("/elsewhere/other.xml");
    });
    ClickOn(*pane.GetBrowseButton());
    EXPECT_STREQ(path.GetValue(), "/elsewhere/other.xml");
    EXPECT_EQ(Shown(*pane.GetPathBox()), "/elsewhere/other.xml");

    // The file named now does not exist: the panel is not pointed at it.
    ClickOn(*pane.GetBrowseButton());
    // The responder still answers with the same path, so the third panel is the one opened while
    // "/elsewhere/other.xml" was current. Its empty file name shows that the missing file was not
    // offered.
    ASSERT_EQ(Driver::Panels().size(), 3u);
    EXPECT_EQ(Driver::Panels().back().file, "");
}

TEST_F(AutomationPane, OpeningChangesNothingAndAllParametersWritesOnlyWhenClicked)
{
    CParams& params = m_params;
    CSettings& settings = m_settings;
    params.Resize(4);
    settings.Resize(4);
    const bool stored[] = {true, false, true, false};
    for (int i = 0; i < 4; ++i)
        settings.items[i].SetEnabled(stored[i]);
    auto& pane = Show(std::make_unique<CAutomationSettingsPane>(params, settings, nullptr));
    ASSERT_EQ(pane.GetRowBoxes().size(), 4u);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(settings.items[i].IsEnabled(), stored[i]) << i;
        EXPECT_EQ(pane.GetRowBoxes()[i]->IsChecked(), stored[i]) << i;
        EXPECT_TRUE(pane.GetRowBoxes()[i]->IsEnabled());
    }
    // The box for all parameters starts unchecked although two rows are on: it does not summarise
    // the rows.
    EXPECT_FALSE(pane.GetAllParametersBox()->IsChecked());

    ClickOn(*pane.GetAllParametersBox());
    // Row 2 is switched off after the box for all switched everything on. That leaves on, on, off,
    // on, and the box for all stays checked because rows do not report back to it.
    ClickOn(*pane.GetRowBoxes()[2]);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(settings.items[i].IsEnabled(), i != 2) << i;
    EXPECT_TRUE(pane.GetAllParametersBox()->IsChecked());
    EXPECT_FALSE(pane.GetRowBoxes()[2]->IsChecked());

    // The box is still checked, so this click unchecks it and writes "off" to the rows. Row 2,
    // already off, stays so.
    ClickOn(*pane.GetAllParametersBox());
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FALSE(settings.items[i].IsEnabled()) << i;
        EXPECT_FALSE(pane.GetRowBoxes()[i]->IsChecked()) << i;
    }
}

TEST_F(AutomationPane, UseGlobalSettingDisablesEveryControl)
{
    CParams& params = m_params;
    CSettings& settings = m_settings;
    params.Resize(3);
    settings.Resize(3);
    CSettingFlag& useGlobal = m_useGlobal;
    useGlobal.SetValue(true);
    auto& pane = Show(std::make_unique<CAutomationSettingsPane>(params, settings, &useGlobal));
    ASSERT_NE(pane.GetUseGlobalBox(), nullptr);
    EXPECT_FALSE(pane.GetAllParametersBox()->IsEnabled());
    for (auto* box : pane.GetRowBoxes())
        EXPECT_FALSE(box->IsEnabled());
    // The box that switches the global setting must stay usable, or the user could never turn the
    // other controls on again.
    EXPECT_TRUE(pane.GetUseGlobalBox()->IsEnabled());

    ClickOn(*pane.GetUseGlobalBox());
    EXPECT_TRUE(pane.GetAllParametersBox()->IsEnabled());
    for (auto* box : pane.GetRowBoxes())
        EXPECT_TRUE(box->IsEnabled());
}

TEST_F(AutomationPane, RowsFollowTheSmallerCount)
{
    struct SCase
    {
        int settings;
        int params;
    };
    // Covers either list being the shorter one, and either being empty. A row needs both a
    // parameter and a setting, so 3 settings with 2 parameters give 2 rows.
    const SCase cases[] = {{3, 2}, {2, 3}, {0, 2}, {2, 0}};
    for (const SCase& c : cases)
    {
        CParams params(c.params);
        CSettings settings(c.settings);
        auto& pane = Show(std::make_unique<CAutomationSettingsPane>(params, settings, nullptr));
        EXPECT_EQ(static_cast<int>(pane.GetRowBoxes().size()), std::min(c.settings, c.params))
            << c.settings << " settings, " << c.params << " parameters";
        m_pane.reset();
    }
}

TEST_F(AutomationPane, ADestroyedPaneLeavesNoListenerBehind)
{
    CParams params(2);
    TItems<CWatchedSetting, IAutomationSetting> settings(2);
    CSettingFlag useGlobal(false);
    // Covers both ways to go: the native view destroyed before the pane object, and the pane
    // object destroyed with its view still there.
    for (bool closeViewFirst : {true, false})
    {
        auto& pane = Show(std::make_unique<CAutomationSettingsPane>(params, settings, &useGlobal));
        ClickOn(*pane.GetAllParametersBox());
        ClickOn(*pane.GetRowBoxes()[1]);
        // Both passes reach on, off here. The first starts with both settings off; the toggling at
        // its end leaves off, on, and the next pane's click on the box for all sets both on before
        // row 1 is switched off.
        ASSERT_TRUE(settings.items[0].IsEnabled());
        ASSERT_FALSE(settings.items[1].IsEnabled());
        if (closeViewFirst)
            m_pane->DestroySystemObject();
        m_pane.reset();
        for (auto& setting : settings.items)
        {
            EXPECT_FALSE(setting.enabledChanged.HasListeners()) << closeViewFirst;
            EXPECT_FALSE(setting.changed.HasListeners()) << closeViewFirst;
        }
        // Changes after the pane went reach nothing of it (a listener left behind would run in freed
        // memory).
        useGlobal.SetValue(true);
        // Back to off, so that the controls of the next pass's pane are enabled and take its
        // clicks.
        useGlobal.SetValue(false);
        // Each setting is inverted because CWatchedSetting sends events only for a real change;
        // writing the same value would not try the listeners.
        for (auto& setting : settings.items)
            setting.SetEnabled(!setting.IsEnabled());
    }
}

TEST_F(MIDIPane, TypedNumbersEndAsWholeNumbersWithinTheirRanges)
{
    struct SCase
    {
        bool output;
        bool controller;
        const char* typed;
        int stored;
    };
    // The channel's lower end depends on the direction: "0" becomes 1 on an output but stays 0 on
    // an input. Fractions are cut, so "3.7" gives 3, and large numbers stop at 16 for a channel
    // and 127 for a controller.
    const SCase cases[] = {
        {true, false, "0", 1},      {false, false, "0", 0},   {false, false, "3.7", 3},
        {true, false, "17", 16},    {false, true, "200", 127}, {false, true, "74", 74},
    };
    for (const SCase& c : cases)
    {
        auto& pane = ShowMIDI(c.output, 1);
        const CMIDICCSettingsPane::SRow& row = pane.GetRows().at(0);
        TypeInto(*(c.controller ? row.controller : row.channel), c.typed);
        const CCountedSetting& setting = m_midi.items[0];
        EXPECT_EQ(c.controller ? setting.GetNumber() : setting.GetChannel(), c.stored)
            << (c.output ? "output " : "input ") << (c.controller ? "cc " : "channel ") << c.typed;
        m_pane.reset();
    }
}

TEST_F(MIDIPane, ResponseListShowsTheStoredCurveAndStoresTheChosenOne)
{
    struct SCase
    {
        int stored;
        const char* shown;
    };
    for (const SCase& c : {SCase{6, "Linear"}, SCase{0, "Fast 5"}, SCase{12, "Slow 5"}})
    {
        m_params.Resize(1);
        m_midi.Resize(1);
        // Stored before the pane is built, so the selected entry must come from the setting
        // itself.
        m_midi.items[0].SetCurve(c.stored);
        auto& pane = Show(std::make_unique<CMIDICCSettingsPane>(&m_proxy, m_params, m_midi, nullptr));
        auto& list = *pane.GetRows().at(0).response;
        EXPECT_EQ(list.GetItemCount(), 13);
        EXPECT_EQ(SelectedTitle(list), c.shown) << c.stored;
        // Released before the next Resize destroys the setting and parameter the pane refers to.
        m_pane.reset();
    }
    auto& pane = ShowMIDI(false, 1);
    // The position in the list is the curve code, so choosing entry 12 stores 12.
    Choose(*pane.GetRows().at(0).response, 12);
    EXPECT_EQ(static_cast<int>(m_midi.items[0].GetCurve()), 12) << "Slow 5";
}

TEST_F(MIDIPane, LabelsAndListsTakeTheTableFonts)
{
    m_params.Resize(2);
    m_params.items[0].GetInfo().SetName("Gain");
    m_params.items[1].GetInfo().SetName("Width");
    m_midi.Resize(2);
    auto& pane = Show(std::make_unique<CMIDICCSettingsPane>(&m_proxy, m_params, m_midi, nullptr));
    auto labels = Labels();
    struct SCase
    {
        const char* text;
        bool bold;
        bool italic;
    };
    // "(0-16)" is the channel range of an input, the direction this pane has because SetOutput is
    // not called.
    const SCase cases[] = {{"Parameter Name", true, false}, {"Channel", true, false}, {"(0-16)", false, false},
                           {"(0-127)", false, false},       {"MIDI", true, false},    {"Response", true, false},
                           {"All Parameters ", true, true}, {"Gain", false, false},   {"Width", false, false}};
    for (const SCase& c : cases)
    {
        // Fatal, because labels[...] would insert a null pointer for a missing text and the next
        // line would dereference it.
        ASSERT_EQ(labels.count(c.text), 1u) << '"' << c.text << '"';
        const Orvak::Graphics::IFont& font = labels[c.text]->GetTextDrawer().GetFont();
        EXPECT_EQ(font.GetWidth(), 14) << c.text;
        EXPECT_EQ(font.GetWeight() == 700, c.bold) << c.text;
        EXPECT_EQ(font.IsItalic(), c.italic) << c.text;
    }
    EXPECT_EQ(labels.count("All Parameters"), 0u) << "the label keeps its trailing blank";

    // The lists carry the names' font down to the native pop-up.
    Orvak::Graphics::NativeFont names = labels["Gain"]->GetTextDrawer().GetFont().GetNativeFont();
    for (auto* list : {pane.GetAllParametersRow().response, pane.GetRows()[0].response, pane.GetRows()[1].response})
    {
        auto* shown = Platform::Runtime::Send<OrvakTest::NativeObject*>(list->GetNativeView(), Sel("font"));
        ASSERT_NE(shown, nullptr);
        // Compares the font objects themselves and not their descriptions: the list has to use the
        // very native font of the name label, not merely one that looks the same.
        EXPECT_EQ(shown, static_cast<OrvakTest::NativeObject*>(names));
        Orvak::Graphics::CFontDescription described;
        Orvak::Graphics::ReadNativeFontDescription(shown, described);
        EXPECT_EQ(described.GetWeight(), 400);
        EXPECT_FALSE(described.IsItalic());
    }
}

// Parameters that share a name (the three position transforms' rows) are told apart as the host's
// command line names them, in their order, the number after the name's last word; a name of its own
// stays as it is.
TEST_F(MIDIPane, RowsOfParametersSharingANameAreNumbered)
{
    // The repeated name ends in a blank, which must not be doubled when the number is added:
    // "Position Amount " becomes "Position Amount #1".
    const char* const names[] = {"Gain", "Position Amount ", "Position Amount ", "Position Amount "};
    m_params.Resize(4);
    for (int i = 0; i < 4; ++i)
        m_params.items[i].GetInfo().SetName(names[i]);
    m_midi.Resize(4);
    m_settings.Resize(4);
    for (const bool automation : {false, true})
    {
        SCOPED_TRACE(automation ? "the automation pane" : "a MIDI pane");
        if (automation)
            Show(std::make_unique<CAutomationSettingsPane>(m_params, m_settings, nullptr));
        else
            Show(std::make_unique<CMIDICCSettingsPane>(&m_proxy, m_params, m_midi, nullptr));
        const auto labels = Labels();
        for (const char* shown : {"Gain", "Position Amount #1", "Position Amount #2", "Position Amount #3"})
            EXPECT_EQ(labels.count(shown), 1u) << shown;
        EXPECT_EQ(labels.count("Position Amount "), 0u);
        if (automation)
            continue;
        // The cast holds because the automation pass has already left through the continue above,
        // so m_pane is a MIDI pane here.
        const auto& rows = static_cast<CMIDICCSettingsPane&>(*m_pane).GetRows();
        // Row 2 is the third parameter but the second of those sharing the name, hence "#2". The
        // number also reaches the names of the minimum and maximum controls.
        EXPECT_STREQ(rows.at(2).min->GetControl().GetParam().GetInfo().GetName(), "Min Position Amount #2");
        EXPECT_STREQ(rows.at(0).max->GetControl().GetParam().GetInfo().GetName(), "Max Gain");
        m_pane.reset();
    }
}

TEST_F(MIDIPane, RangeShowsTheUnitOnlyWhenTheParameterHasOne)
{
    m_params.Resize(2);
    for (auto& param : m_params.items)
    {
        // Replaces the whole description, so the unit of the second parameter has to be set after
        // this loop.
        param.GetInfo() = MakeSettingInfo(Orvak::DataModel::Objects::kParamTypeContinuous, 0.0f, 10.0f, 0.0f);
    }
    m_params.items[1].GetInfo().SetUnit("dB");
    m_midi.Resize(2);
    for (auto& setting : m_midi.items)
    {
        setting.SetMin(2.0f);
        setting.SetMax(8.0f);
    }
    auto& pane = Show(std::make_unique<CMIDICCSettingsPane>(&m_proxy, m_params, m_midi, nullptr));
    const std::string plainMin = pane.GetRows().at(0).min->GetViewer().GetValue();
    const std::string plainMax = pane.GetRows().at(0).max->GetViewer().GetValue();
    const std::string unitMin = pane.GetRows().at(1).min->GetViewer().GetValue();
    EXPECT_FALSE(plainMin.empty());
    // A trailing blank would be the gap before a unit that does not exist.
    EXPECT_NE(plainMin.back(), ' ') << plainMin;
    EXPECT_NE(plainMax.back(), ' ') << plainMax;
    EXPECT_EQ(unitMin.substr(unitMin.size() - 2), "dB") << unitMin;
}

// A reset (Alt-click, right-click, 'd') of a row's minimum or maximum goes to that end of the
// parameter's range, never to its default, which would collapse the row's range.
TEST_F(MIDIPane, ResettingAnEndOfTheRangeGoesToThatEndOfTheParameter)
{
    m_params.Resize(1);
    // The numbers all differ, so each outcome points to its source: range -6 to 10, default 4,
    // stored ends 2 and 8. A reset to the default would put both ends at 4 and leave a range of no
    // width.
    m_params.items[0].GetInfo() = MakeSettingInfo(Orvak::DataModel::Objects::kParamTypeContinuous, -6.0f, 10.0f, 4.0f);
    m_params.items[0].GetInfo().SetName("Gain");
    m_midi.Resize(1);
    m_midi.items[0].SetMin(2.0f);
    m_midi.items[0].SetMax(8.0f);
    auto& pane = Show(std::make_unique<CMIDICCSettingsPane>(&m_proxy, m_params, m_midi, nullptr));
    const CMIDICCSettingsPane::SRow& row = pane.GetRows().at(0);
    EXPECT_STREQ(row.min->GetControl().GetParam().GetInfo().GetName(), "Min Gain");
    EXPECT_STREQ(row.max->GetControl().GetParam().GetInfo().GetName(), "Max Gain");
    // The "Min" and "Max" names belong to the row's own descriptions. Had the pane renamed the
    // shared one, the parameter would now carry a prefix.
    EXPECT_STREQ(m_params.items[0].GetInfo().GetName(), "Gain") << "the parameter's own description stays";

    row.min->GetControl().ResetToDefault();
    // The other end is checked after each reset as well: the maximum stays at 8 until its own
    // reset moves it to 10.
    EXPECT_EQ(m_midi.items[0].GetMin(), -6.0f);
    EXPECT_EQ(m_midi.items[0].GetMax(), 8.0f);
    row.max->GetControl().ResetToDefault();
    EXPECT_EQ(m_midi.items[0].GetMin(), -6.0f);
    EXPECT_EQ(m_midi.items[0].GetMax(), 10.0f);
    EXPECT_EQ(row.min->GetControl().GetParam().GetInfo().GetMin(), -6.0f) << "the range is the parameter's";
    EXPECT_EQ(row.max->GetControl().GetParam().GetInfo().GetMax(), 10.0f);
}

TEST_F(MIDIPane, LearnTakesTheLastMessageAtOnceAndOneRowLearnsAtATime)
{
    // The message arrives before the pane exists, so pressing "Learn" has to read the last message
    // instead of waiting for an event.
    Receive(3, 74);
    auto& pane = ShowMIDI(false, 2);
    const auto& rows = pane.GetRows();
    EXPECT_FALSE(rows[0].learn->IsChecked());
    EXPECT_EQ(m_midi.items[0].GetChannel(), m_midi.items[1].GetChannel()) << "opening changes nothing";
    const int storedNumber = m_midi.items[1].GetNumber();

    // No tick follows this click: channel 3 and controller 74 are expected as soon as the button
    // is pressed.
    ClickOn(*rows[0].learn);
    EXPECT_TRUE(rows[0].learn->IsChecked());
    EXPECT_EQ(m_midi.items[0].GetChannel(), 3);
    EXPECT_EQ(m_midi.items[0].GetNumber(), 74);
    EXPECT_EQ(m_midi.items[1].GetNumber(), storedNumber);

    ClickOn(*rows[1].learn);
    EXPECT_FALSE(rows[0].learn->IsChecked()) << "only one row learns";
    EXPECT_TRUE(rows[1].learn->IsChecked());
    // Both rows have learnt by now, so this message shows which one still listens: row 1 takes 5
    // and 20 while row 0 keeps 3 and 74.
    Receive(5, 20);
    EXPECT_EQ(m_midi.items[1].GetChannel(), 5);
    EXPECT_EQ(m_midi.items[1].GetNumber(), 20);
    EXPECT_EQ(m_midi.items[0].GetChannel(), 3) << "row 0 stopped learning";
    EXPECT_EQ(m_midi.items[0].GetNumber(), 74);

    ClickOn(*rows[1].learn);
    EXPECT_FALSE(rows[1].learn->IsChecked());
    Receive(7, 9);
    EXPECT_EQ(m_midi.items[1].GetChannel(), 5) << "released learn keeps what was learnt";
    EXPECT_EQ(m_midi.items[1].GetNumber(), 20);
}

// Before any control change came the last message reads channel 0 ("none yet"): pressing "Learn"
// then keeps the row's channel and controller, on both panes, and the first message that comes while
// it is on is taken, and every one after it.
TEST_F(MIDIPane, LearnWithNoMessageYetKeepsTheRowUntilTheFirstComes)
{
    for (const bool output : {false, true})
    {
        SCOPED_TRACE(output ? "MIDI Output" : "MIDI Input");
        m_params.Resize(1);
        m_midi.Resize(1);
        // Values other than zero, so that taking over the empty message, channel 0 and controller
        // 0, would be noticed.
        m_midi.items[0].SetChannel(2);
        m_midi.items[0].SetNumber(7);
        // ShowMIDI is not used here because it resizes the lists and would lose the values just
        // stored.
        auto made = std::make_unique<CMIDICCSettingsPane>(&m_proxy, m_params, m_midi, nullptr);
        made->SetOutput(output);
        auto& pane = Show(std::move(made));
        const CMIDICCSettingsPane::SRow& row = pane.GetRows()[0];

        ClickOn(*row.learn);
        ASSERT_TRUE(row.learn->IsChecked());
        // A tick without a new message must not make the learning row take the empty one either.
        m_timer.Tick();
        EXPECT_EQ(m_midi.items[0].GetChannel(), 2);
        EXPECT_EQ(m_midi.items[0].GetNumber(), 7);
        EXPECT_EQ(Shown(*row.controller), "7");

        Receive(4, 11);
        EXPECT_EQ(m_midi.items[0].GetChannel(), 4) << "the first message is taken";
        EXPECT_EQ(m_midi.items[0].GetNumber(), 11);
        EXPECT_EQ(Shown(*row.controller), "11");
        Receive(4, 12);
        EXPECT_EQ(m_midi.items[0].GetNumber(), 12) << "and the next";

        // Ends learning before the pane is destroyed and the message is put back.
        ClickOn(*row.learn);
        m_pane.reset();
        // The next pane starts where the audio side left the message: no message again.
        m_message.SetChannel(0);
        m_message.SetController(0);
        // The proxy notices the emptied message only with a tick; without it the second pass could
        // still find controller 12 as the last message.
        m_timer.Tick();
    }
}

TEST_F(MIDIPane, ZeroMuxFunctionIsZeroForAnyValues)
{
    struct CValue final : Orvak::Core::TIConstValue<float>
    {
        explicit CValue(float v) : value(v) {}
        [[nodiscard]] float GetValue() const override { return value; }
        Orvak::Core::IEventProvider& GetValueChangedEventProvider() override { return changed; }
        float value;
        Orvak::Core::CEventProvider changed;
    };
    // An iterator that owns the values it walks. It starts at the first, and an empty one is at
    // its end at once.
    struct CValues final : Orvak::Containers::IConstIterator<Orvak::Core::TIConstValue<float>>
    {
        [[nodiscard]] bool IsAtEnd() const override { return at >= values.size(); }
        void MoveToEnd() override { at = values.size(); }
        void MoveToFirst() override { at = 0; }
        void MoveToNext() override { ++at; }
        [[nodiscard]] const Orvak::Core::TIConstValue<float>& GetItem() const override { return values[at]; }
        std::deque<CValue> values;
        size_t at = 0;
    };
    // The cases include no value at all and a pair whose first, last, sum, minimum and maximum all
    // differ from zero: -3 and 7.5 add up to 4.5. A function that returned any of these would
    // fail.
    for (const std::vector<float>& given : {std::vector<float>{}, {1.0f}, {0.0f, 1.0f, 1.0f}, {-3.0f, 7.5f}})
    {
        CValues values;
        for (float v : given)
            values.values.emplace_back(v);
        EXPECT_EQ(ZeroMuxFunction(values), 0.0f) << given.size();
    }
}

TEST_F(MIDIPane, AllParametersWriteEveryRowOnlyOnceUsed)
{
    m_midi.Resize(3);
    m_midi.items[0].SetChannel(4);
    m_midi.items[1].SetEnabled(true);
    m_midi.items[2].SetCurve(2);
    m_params.Resize(3);
    // Row 2 has already counted the curve set above. Clearing the counters before the pane is
    // shown also means that a write made by opening it would be counted.
    for (auto& setting : m_midi.items)
        setting.curveWrites = 0;
    auto& pane = Show(std::make_unique<CMIDICCSettingsPane>(&m_proxy, m_params, m_midi, nullptr));
    const CMIDICCSettingsPane::SRow& all = pane.GetAllParametersRow();
    EXPECT_EQ(m_midi.items[0].GetChannel(), 4) << "opening leaves every row as stored";
    EXPECT_TRUE(m_midi.items[1].IsEnabled());
    EXPECT_EQ(static_cast<int>(m_midi.items[2].GetCurve()), 2);
    // The row for all parameters shows its own starting values and not those of the rows: channel
    // 0 although row 0 has 4, and curve 6 although row 2 has 2.
    EXPECT_EQ(Shown(*all.channel), "0");
    EXPECT_FALSE(all.enable->IsChecked());
    EXPECT_EQ(Selected(*all.response), 6);

    // Entry 6 is already selected, so the list's value does not change. The choice itself must
    // trigger the writing, which brings row 2 from curve 2 to 6 and counts one write in each row.
    Choose(*all.response, 6);
    for (const auto& setting : m_midi.items)
    {
        EXPECT_EQ(static_cast<int>(setting.GetCurve()), 6);
        EXPECT_EQ(setting.curveWrites, 1);
    }
    Choose(*all.response, 6);
    for (const auto& setting : m_midi.items)
        EXPECT_EQ(setting.curveWrites, 2) << "the selected entry chosen again writes again";

    TypeInto(*all.channel, "9");
    for (const auto& setting : m_midi.items)
        EXPECT_EQ(setting.GetChannel(), 9);

    ClickOn(*all.enable);
    for (const auto& setting : m_midi.items)
        EXPECT_TRUE(setting.IsEnabled());
    ClickOn(*pane.GetRows()[1].enable);
    EXPECT_FALSE(m_midi.items[1].IsEnabled());
    EXPECT_TRUE(all.enable->IsChecked()) << "a row never changes the all box";
}

TEST_F(MIDIPane, TheOutputPaneStartsItsAllChannelAtOne)
{
    auto& pane = ShowMIDI(true, 1);
    // An input pane shows "0" here. An output channel has no 0, so its starting value is the lower
    // end, 1.
    EXPECT_EQ(Shown(*pane.GetAllParametersRow().channel), "1");
}

TEST_F(SettingsDialog, OnlyOkEndsTheRunWithTrue)
{
    enum class ERoad
    {
        ok,
        cancel,
        escape,
        closeButton
    };
    struct SCase
    {
        ERoad road;
        bool result;
    };
    const SCase cases[] = {{ERoad::ok, true}, {ERoad::cancel, false}, {ERoad::escape, false}, {ERoad::closeButton, false}};
    for (const SCase& c : cases)
    {
        CPluginSettingsDialog& dialog = Open(1, 1);
        // The action is registered first because ShowModal does not return until the run ends; it
        // is carried out inside that run. Capturing by reference works, since the run ends within
        // this pass.
        Driver::OnNextModal([&] {
            switch (c.road)
            {
            case ERoad::ok: Press(dialog, dialog.GetOkButton()); break;
            case ERoad::cancel: Press(dialog, dialog.GetCancelButton()); break;
            case ERoad::escape: Driver::Key(dialog.GetNativeWindow(), SKey::Named("Escape")); break;
            case ERoad::closeButton:
                // Asks the window to close as its title bar button does, which takes a different
                // way than the Cancel button.
                Platform::Runtime::Send<void>(dialog.GetNativeWindow(), Sel("performClose:"),
                                              static_cast<OrvakTest::NativeObject*>(nullptr));
                break;
            }
        });
        EXPECT_EQ(dialog.ShowModal(), c.result) << static_cast<int>(c.road);
        // The run takes the native window down before it returns, though the dialog object itself
        // lives on.
        EXPECT_FALSE(dialog.IsCreated());
    }
}

TEST_F(SettingsDialog, AfterANewWindowEachClickRunsItsOperationOnce)
{
    struct SCase
    {
        bool ok;
        int windows;
    };
    for (const SCase& c : {SCase{true, 2}, SCase{false, 2}, SCase{true, 3}, SCase{false, 1}})
    {
        CWatchedDialog& dialog = Open(1, 1);
        for (int i = 1; i < c.windows; ++i)
        {
            // Each pass replaces the window of the same dialog object. Handlers connected again at
            // every creation would add up, and with three windows a single click would run its
            // operation three times.
            dialog.DestroySystemObject();
            ASSERT_TRUE(dialog.Create(m_window));
        }
        // The loop above went through the counted DestroySystemObject too, so only the closings of
        // the run are left to count.
        dialog.closings = 0;
        Driver::OnNextModal([&] { Press(dialog, c.ok ? dialog.GetOkButton() : dialog.GetCancelButton()); });
        EXPECT_EQ(dialog.ShowModal(), c.ok) << c.windows << (c.ok ? " windows, Ok" : " windows, Cancel");
        EXPECT_EQ(dialog.closings, 1) << c.windows << (c.ok ? " windows, Ok" : " windows, Cancel");
        EXPECT_FALSE(dialog.IsCreated());
    }
}

TEST_F(SettingsDialog, TheWorkingCursorShowsWhileThePagesAreBuiltAndTheFormerOneAfter)
{
    // Puts up a cursor that differs from the arrow, so that both the switch to the working cursor
    // and the return to the former one can be seen.
    const auto showResizeCursor = [] {
        Orvak::GUI::SetNativeCursor(Orvak::GUI::GetSystemCursor(Orvak::GUI::eCursorSizeVertical));
        ASSERT_EQ(Driver::CurrentCursor(), Platform::AppKit::ECursorShape::ResizeUpDown);
    };
    CCursorWatchingParams inputs(1);
    TItems<CMIDICCSetting, IMIDICCSetting> inputCC(1);
    showResizeCursor();
    {
        CWatchedDialog dialog(&m_proxy, &m_path, inputs, inputCC, m_outputs, m_outputCC, m_settings, &m_rate, nullptr,
                              nullptr, nullptr, nullptr);
        ASSERT_TRUE(dialog.Create(m_window));
        // Without this check the loop below would pass even if the count had never been asked for
        // and no cursor had been sampled.
        ASSERT_FALSE(inputs.seen.empty());
        for (Platform::AppKit::ECursorShape shape : inputs.seen)
            EXPECT_EQ(shape, Platform::AppKit::ECursorShape::Arrow) << "this platform's working cursor";
        EXPECT_EQ(Driver::CurrentCursor(), Platform::AppKit::ECursorShape::ResizeUpDown);
    }

    // A window without content gets no pages and no buttons, and fails its creation.
    showResizeCursor();
    // Left uncreated so that dropContent can be set before the window is made.
    CWatchedDialog& dialog = Open(1, 1, false);
    dialog.dropContent = true;
    EXPECT_FALSE(dialog.Create(m_window));
    EXPECT_FALSE(dialog.IsCreated());
    // The former cursor has to come back on the failing path as well, not just after a successful
    // creation.
    EXPECT_EQ(Driver::CurrentCursor(), Platform::AppKit::ECursorShape::ResizeUpDown);
    EXPECT_FALSE(dialog.GetOkButton().IsCreated());
    EXPECT_FALSE(dialog.GetTabWidget().IsCreated());
    EXPECT_FALSE(dialog.ShowModal());
}

TEST_F(SettingsDialog, PagesFollowTheParametersPresent)
{
    struct SCase
    {
        int inputs;
        int outputs;
        std::vector<std::string> pages;
    };
    // Output parameters bring two pages, MIDI and automation, and input parameters bring one.
    // "General" is there even without any parameters, and the order is fixed.
    const SCase cases[] = {
        {2, 0, {"General", "MIDI Input"}},
        {0, 2, {"General", "MIDI Output", "Automation Output"}},
        {2, 2, {"General", "MIDI Input", "MIDI Output", "Automation Output"}},
        {0, 0, {"General"}},
    };
    for (const SCase& c : cases)
    {
        CPluginSettingsDialog& dialog = Open(c.inputs, c.outputs);
        EXPECT_EQ(Pages(dialog), c.pages) << c.inputs << " in, " << c.outputs << " out";
        EXPECT_EQ(dialog.GetTabWidget().GetSelectedIndex(), 0);
    }
}

TEST_F(SettingsDialog, ADialogNeverCreatedReturnsFalseAtOnce)
{
    CPluginSettingsDialog& dialog = Open(1, 1, false);
    // No action is registered for a modal run here, so a dialog that entered one would have
    // nothing to end it.
    EXPECT_FALSE(dialog.ShowModal());
}

TEST_F(SettingsDialog, TheSelectedPageIsRememberedThroughTheCallersMemory)
{
    Orvak::Serialization::CMemDataObject memory;
    {
        CPluginSettingsDialog& dialog = Open(1, 1);
        dialog.GetTabWidget().SetSelectedIndex(2);
        ASSERT_TRUE(dialog.Serialize(memory));
    }
    // Starts at -1, a value the dialog does not write, so the zero expected for the version must
    // come from the memory.
    int version = -1;
    int tab = -1;
    ASSERT_TRUE(memory.ReadInt("v", version));
    ASSERT_TRUE(memory.ReadInt("tab", tab));
    EXPECT_EQ(version, 0);
    EXPECT_EQ(tab, 2);

    CPluginSettingsDialog& reopened = Open(1, 1, false);
    // Read while no tab widget exists yet, so the dialog has to keep the index and apply it when
    // the window is created. The block after this reads it with the tabs already in place.
    EXPECT_TRUE(reopened.DeSerialize(memory));
    ASSERT_TRUE(reopened.Create(m_window));
    EXPECT_EQ(reopened.GetTabWidget().GetSelectedIndex(), 2) << "MIDI Output";
    CPluginSettingsDialog& created = Open(1, 1);
    EXPECT_TRUE(created.DeSerialize(memory));
    EXPECT_EQ(created.GetTabWidget().GetSelectedIndex(), 2) << "read after creation, as the opener does";

    // A memory that lacks either value selects nothing: the first page shows.
    Orvak::Serialization::CMemDataObject empty;
    Orvak::Serialization::CMemDataObject tabOnly;
    ASSERT_TRUE(tabOnly.WriteInt("tab", 2));
    Orvak::Serialization::CMemDataObject versionOnly;
    ASSERT_TRUE(versionOnly.WriteInt("v", 0));
    // Both values are required: a page without a version is ignored just as a version without a
    // page is, and DeSerialize reports false.
    for (const Orvak::Serialization::CMemDataObject* lacking : {&empty, &tabOnly, &versionOnly})
    {
        CPluginSettingsDialog& first = Open(1, 1, false);
        EXPECT_FALSE(first.DeSerialize(*lacking));
        ASSERT_TRUE(first.Create(m_window));
        EXPECT_EQ(first.GetTabWidget().GetSelectedIndex(), 0);
    }

    Orvak::Serialization::CMemDataObject beyond;
    ASSERT_TRUE(beyond.WriteInt("v", 0));
    // Index 3 is the automation page of a dialog with four pages. With one input and no outputs
    // there are only pages 0 and 1, and the selection falls back to the first page, not to the
    // last one.
    ASSERT_TRUE(beyond.WriteInt("tab", 3));
    CPluginSettingsDialog& twoPages = Open(1, 0, false);
    EXPECT_TRUE(twoPages.DeSerialize(beyond));
    ASSERT_TRUE(twoPages.Create(m_window));
    EXPECT_EQ(twoPages.GetTabWidget().GetSelectedIndex(), 0) << "General";
}

TEST_F(SettingsDialog, ThePageLastShownIsRememberedWhicheverRoadClosedTheWindow)
{
    // The opener writes its memory after the run, once the window is gone.
    for (bool ok : {true, false})
    {
        CPluginSettingsDialog& dialog = Open(1, 1);
        Driver::OnNextModal([&] {
            Orvak::GUI::Widgets::CTabWidget& tabs = dialog.GetTabWidget();
            // Aims at the middle of the third tab, counting 80 for each tab's width: 80 * 2 + 40
            // is 200 from the left edge of the tab widget. A real click changes the page as the
            // user would, during the run.
            const int x = tabs.GetPosition().x + 80 * 2 + 40;
            const int y = tabs.GetPosition().y + 12;
            OrvakTest::NativeObject* window = dialog.GetNativeWindow();
            Platform::Foundation::CThread::Main()->RunLoop().Post([window, x, y] { Driver::MouseUp(window, x, y); });
            Driver::MouseDown(window, x, y, 0, 0, 1);
            Press(dialog, ok ? dialog.GetOkButton() : dialog.GetCancelButton());
        });
        EXPECT_EQ(dialog.ShowModal(), ok);
        Orvak::Serialization::CMemDataObject memory;
        // The native tabs no longer exist after the run, so the dialog must have noted the
        // selected page before its window went.
        ASSERT_TRUE(dialog.Serialize(memory));
        int tab = -1;
        ASSERT_TRUE(memory.ReadInt("tab", tab));
        EXPECT_EQ(tab, 2) << (ok ? "Ok" : "Cancel");

        CPluginSettingsDialog& reopened = Open(1, 1, false);
        EXPECT_TRUE(reopened.DeSerialize(memory));
        ASSERT_TRUE(reopened.Create(m_window));
        EXPECT_EQ(reopened.GetTabWidget().GetSelectedIndex(), 2) << (ok ? "Ok" : "Cancel");
    }

    // A page that did not exist is not written back as if it had been shown, whether it was read
    // before or after the window was made.
    Orvak::Serialization::CMemDataObject beyond;
    ASSERT_TRUE(beyond.WriteInt("v", 0));
    ASSERT_TRUE(beyond.WriteInt("tab", 3));
    for (bool readFirst : {true, false})
    {
        // The two passes differ in when the memory is read: in the first the window is made after
        // DeSerialize, in the second it already exists.
        CPluginSettingsDialog& twoPages = Open(1, 0, !readFirst);
        EXPECT_TRUE(twoPages.DeSerialize(beyond));
        if (readFirst)
        {
            ASSERT_TRUE(twoPages.Create(m_window));
        }
        Driver::OnNextModal([&] { Press(twoPages, twoPages.GetCancelButton()); });
        EXPECT_FALSE(twoPages.ShowModal());
        Orvak::Serialization::CMemDataObject memory;
        ASSERT_TRUE(twoPages.Serialize(memory));
        int tab = -1;
        ASSERT_TRUE(memory.ReadInt("tab", tab));
        // The stored 3 names a page this dialog does not have. Writing back 0, the page shown,
        // keeps the impossible index from being carried into the next opening.
        EXPECT_EQ(tab, 0) << (readFirst ? "read first: " : "read after: ") << "General was shown";
    }
}

TEST_F(SettingsDialog, ADialogDestroyedInsideItsRunEndsTheRunOnce)
{
    CPluginSettingsDialog& dialog = Open(1, 1);
    bool result = true;
    // Destroys the dialog while its own ShowModal is still on the stack, so the run must finish
    // without touching the object. The reference above dangles from then on, and only the result
    // and m_dialog are looked at.
    Driver::OnNextModal([&] { m_dialog.reset(); });
    result = dialog.ShowModal();
    EXPECT_FALSE(result);
    EXPECT_EQ(m_dialog, nullptr);
}

TEST_F(MIDIPane, UseGlobalDisablesEveryRowAndTheAllParametersControls)
{
    m_params.Resize(1);
    m_midi.Resize(1);
    CSettingFlag& useGlobal = m_useGlobal;
    useGlobal.SetValue(true);
    auto& pane = Show(std::make_unique<CMIDICCSettingsPane>(&m_proxy, m_params, m_midi, &useGlobal));
    ASSERT_NE(pane.GetUseGlobalBox(), nullptr);
    const CMIDICCSettingsPane::SRow& row = pane.GetRows().at(0);
    const CMIDICCSettingsPane::SRow& all = pane.GetAllParametersRow();
    // Reads the controls anew on each call, so the same list serves before and after the click:
    // seven controls of the row and three of the row for all parameters, ten in total.
    const auto enabled = [&] {
        return std::vector<bool>{row.channel->IsEnabled(), row.controller->IsEnabled(), row.enable->IsEnabled(),
                                 row.learn->IsEnabled(),   row.response->IsEnabled(),   row.min->IsEnabled(),
                                 row.max->IsEnabled(),     all.channel->IsEnabled(),    all.enable->IsEnabled(),
                                 all.response->IsEnabled()};
    };
    EXPECT_EQ(enabled(), std::vector<bool>(10, false));
    ClickOn(*pane.GetUseGlobalBox());
    EXPECT_FALSE(useGlobal.GetValue());
    EXPECT_EQ(enabled(), std::vector<bool>(10, true));
}
