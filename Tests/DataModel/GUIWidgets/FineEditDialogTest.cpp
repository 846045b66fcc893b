/*
 * Drives the fine edit panels through native key and window events and checks the value, the
 * capture and the open windows afterwards. Opening a panel captures its parameter or string and
 * closing it must release that capture exactly once, whichever way the close comes about. The
 * numeric panel applies its text when Return goes down and closes when the key comes up, while the
 * string panel writes at each keystroke. Some closes are only posted, so tests pump the event loop
 * before looking at the result.
 */
#include "DataModel/GUIWidgets/TextWidgetsTestSupport.h"

#include "Orvak/DataModel/Controls/CParamViewer.h"
#include "Orvak/DataModel/GUIWidgets/CGUISysParamFineEditDialog.h"
#include "Orvak/DataModel/GUIWidgets/CGUISysStringFineEditDialog.h"
#include "Orvak/DataModel/Objects/IParamInfo.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/AppKit/Key.h"
#include "Platform/Runtime/MessageSend.h"
#include "Support/EventCounter.h"

#include <functional>
#include <memory>
#include <string>

using namespace Orvak::DataModel::GUIWidgets;
using Orvak::DataModel::Controls::CParamControl;
using Orvak::DataModel::Objects::CCaptureParam;
using Orvak::DataModel::Objects::CCaptureString;
using Orvak::DataModel::Objects::kParamTypeContinuous;
using Orvak::DataModel::Objects::kParamTypeInteger;
using Orvak::GUI::NativeObject;
using Orvak::GUI::NativeSelector;
using OrvakTest::CEventCounter;
using Platform::AppKit::SKey;
namespace Driver = Platform::AppKit::Driver;
namespace Runtime = Platform::Runtime;

namespace
{
// A panel whose window has no content widget.
class CContentlessDialog : public CGUISysParamFineEditDialog
{
public:
    using CGUISysParamFineEditDialog::CGUISysParamFineEditDialog;
    // Returning null here is what makes Create fail in the refusal test.
    Orvak::GUI::IWidget* GetContent() override { return nullptr; }
};

// A continuous 0..1 parameter at 0.5 behind a knob's control, in a key window that opens panels.
class FineEditDialogTest : public OrvakTest::CNativeTest
{
protected:
    // The base set-up comes first and the parameter gets its range and value before a panel reads
    // them. The host is the one window expected to remain once a panel has closed.
    void SetUp() override
    {
        CNativeTest::SetUp();
        OrvakTest::SetParam(gain, kParamTypeContinuous, 0.0f, 1.0f, 0.5f, "Gain", "dB");
        m_host = Keep(OrvakTest::MakeKeyNativeWindow(NSMakeRect(100, 400, 300, 200), 1));
    }

    // Shows the panel as its openers do.
    void Open(Orvak::GUI::CWindow& dialog)
    {
        dialog.SetVisible(false);
        ASSERT_TRUE(dialog.Create(m_host));
        dialog.SetPosition({160, 180});
        dialog.BringToFront();
        dialog.SetVisible(true);
        Driver::Pump();
    }

    // Reads the native field itself, so a test sees the text on screen rather than what the box
    // believes it holds.
    static std::string Shown(CGUISysParamFineEditDialog& dialog)
    {
        return OrvakTest::FieldText(dialog.GetEditBox().GetNativeView());
    }

    // The control refers to the parameter, so the parameter is declared first and destroyed last.
    CCaptureParam gain;
    CParamControl control{gain};
    NativeObject* m_host = nullptr;
};
} // namespace

TEST_F(FineEditDialogTest, TheValueTypedAndReturnReleasedSetsItAndClosesThePanel)
{
    // Counts from before the panel exists, so a release at any point of its life is seen.
    CEventCounter released(gain.GetReleaseEventProvider());
    CGUISysParamFineEditDialog dialog(control);
    Open(dialog);
    // A continuous value is shown with six decimals and without its unit, which has a label of its
    // own.
    EXPECT_EQ(Shown(dialog), "0.500000");
    EXPECT_STREQ(dialog.GetTitle(), "Gain");
    EXPECT_STREQ(dialog.GetUnitLabel().GetViewer().GetValue(), "dB");
    EXPECT_TRUE(gain.IsCaptured());
    EXPECT_TRUE(dialog.HasFocus());
    EXPECT_TRUE(dialog.GetEditBox().HasFocus());
    EXPECT_EQ(Driver::KeyWindow(), dialog.GetNativeWindow());

    // The whole text is selected: typing replaces it.
    Driver::Type(dialog.GetNativeWindow(), "0.25");
    EXPECT_FLOAT_EQ(gain.GetValue(), 0.5f) << "nothing is applied while typing";
    // Press and release are sent apart because each has its own effect: the press applies 0.25 and
    // the release closes the panel.
    Driver::KeyDown(dialog.GetNativeWindow(), SKey::Named("Return"));
    EXPECT_FLOAT_EQ(gain.GetValue(), 0.25f);
    Driver::KeyUp(dialog.GetNativeWindow(), SKey::Named("Return"));
    Driver::Pump();
    EXPECT_FALSE(dialog.IsCreated());
    EXPECT_FALSE(gain.IsCaptured());
    EXPECT_EQ(released.GetCount(), 1);
    // Only the host window is left.
    EXPECT_EQ(Driver::Windows().size(), 1u);
}

TEST_F(FineEditDialogTest, AnIntegerParameterShowsItsBareValue)
{
    // The locals are destroyed in reverse order: the panel, its control, then the parameter they
    // refer to.
    CCaptureParam steps;
    OrvakTest::SetParam(steps, kParamTypeInteger, 0.0f, 8.0f, 3.0f, "Steps", "st");
    CParamControl stepsControl(steps);
    CGUISysParamFineEditDialog dialog(stepsControl);
    Open(dialog);
    EXPECT_EQ(Shown(dialog), "3");
    // The unit typed after the number is ignored, and 6.4 is not rounded even though the parameter
    // is of integer type.
    Driver::Type(dialog.GetNativeWindow(), "6.4 st");
    Driver::Key(dialog.GetNativeWindow(), SKey::Named("Return"));
    EXPECT_FLOAT_EQ(steps.GetValue(), 6.4f) << "the parameter takes what the box gives it";
    EXPECT_FALSE(dialog.IsCreated());
}

TEST_F(FineEditDialogTest, EveryRoadThatClosesThePanelReleasesTheParameterOnce)
{
    struct SRoad
    {
        const char* name;
        std::function<void(CGUISysParamFineEditDialog&, NativeObject*)> close;
    };
    // Each road starts from an open, untouched panel and pumps the loop itself where its close may
    // be posted.
    const SRoad roads[] = {
        {"Return", [](CGUISysParamFineEditDialog& d, NativeObject*) { Driver::Key(d.GetNativeWindow(), SKey::Named("Return")); }},
        {"Escape", [](CGUISysParamFineEditDialog& d, NativeObject*) { Driver::Key(d.GetNativeWindow(), SKey::Named("Escape")); }},
        {"close button",
         [](CGUISysParamFineEditDialog& d, NativeObject*) {
             Runtime::Send<void>(d.GetNativeWindow(), NativeSelector::Register("performClose:"),
                                 static_cast<NativeObject*>(nullptr));
             Driver::Pump();
         }},
        {"another window made key",
         [](CGUISysParamFineEditDialog& d, NativeObject* host) {
             Runtime::Send<void>(host, NativeSelector::Register("makeKeyAndOrderFront:"), static_cast<NativeObject*>(nullptr));
             EXPECT_TRUE(d.IsCreated()) << "the close is posted, not run inside the focus notification";
             Driver::Pump();
         }},
        {"the box losing the focus",
         [](CGUISysParamFineEditDialog& d, NativeObject*) {
             d.GetEditBox().SetFocus(false);
             Driver::Pump();
         }},
    };
    for (const SRoad& road : roads)
    {
        // New counters and a new panel for each road keep the counts separate: one capture on
        // opening and one release on closing.
        CEventCounter captured(gain.GetCaptureEventProvider());
        CEventCounter released(gain.GetReleaseEventProvider());
        CGUISysParamFineEditDialog dialog(control);
        Open(dialog);
        road.close(dialog, m_host);
        EXPECT_FALSE(dialog.IsCreated()) << road.name;
        EXPECT_FALSE(gain.IsCaptured()) << road.name;
        EXPECT_FALSE(control.IsCaptured()) << road.name;
        EXPECT_EQ(captured.GetCount(), 1) << road.name;
        EXPECT_EQ(released.GetCount(), 1) << road.name;
        EXPECT_FLOAT_EQ(gain.GetValue(), 0.5f) << road.name << ": nothing typed, nothing changed";
        // A second close still waiting in the queue would run here and release the parameter
        // again.
        Driver::Pump();
        EXPECT_EQ(released.GetCount(), 1) << road.name << ": nothing runs late";
    }
}

TEST_F(FineEditDialogTest, APanelDeletedWhileOpenOrBeforeItsPostedCloseLeavesNothingBehind)
{
    CEventCounter released(gain.GetReleaseEventProvider());
    {
        auto dialog = std::make_unique<CGUISysParamFineEditDialog>(control);
        Open(*dialog);
        // Making the host key posts the panel's close. Without a pump it stays queued, so the
        // panel is deleted with the close still pending.
        Runtime::Send<void>(m_host, NativeSelector::Register("makeKeyAndOrderFront:"), static_cast<NativeObject*>(nullptr));
        EXPECT_TRUE(dialog->IsCreated());
        dialog.reset();
        EXPECT_EQ(released.Take(), 1) << "the opener's deletion closes the panel first";
        Driver::Pump();
        EXPECT_EQ(released.Take(), 0) << "the posted close is dropped with the panel";
    }
    {
        auto dialog = std::make_unique<CGUISysParamFineEditDialog>(control);
        Open(*dialog);
        // Typed but not confirmed with Return, so the deletion meets a panel in the middle of an
        // edit.
        Driver::Type(dialog->GetNativeWindow(), "0.75");
        dialog.reset();
        EXPECT_EQ(released.Take(), 1);
        EXPECT_FALSE(gain.IsCaptured());
        EXPECT_EQ(Driver::Windows().size(), 1u);
    }
}

TEST_F(FineEditDialogTest, AReconnectedControlRetargetsTheBoxAndTheUnit)
{
    CCaptureParam freq;
    OrvakTest::SetParam(freq, kParamTypeContinuous, 20.0f, 20000.0f, 440.0f, "Frequency", "Hz");
    CGUISysParamFineEditDialog dialog(control);
    Open(dialog);
    // The control changes its parameter while the panel is open. The box must then show and edit
    // the new one, and the old one must not stay captured.
    control.Connect(freq);
    EXPECT_EQ(Shown(dialog), "440.000000");
    EXPECT_STREQ(dialog.GetUnitLabel().GetViewer().GetValue(), "Hz");
    // Replaces the whole text, so the new value is selected after the switch just as it is on
    // opening.
    Driver::Type(dialog.GetNativeWindow(), "1000");
    Driver::Key(dialog.GetNativeWindow(), SKey::Named("Return"));
    EXPECT_FLOAT_EQ(freq.GetValue(), 1000.0f);
    EXPECT_FLOAT_EQ(gain.GetValue(), 0.5f);
    EXPECT_FALSE(freq.IsCaptured());
    EXPECT_FALSE(gain.IsCaptured());
    // The control belongs to the fixture and outlives the local parameter, so it is connected back
    // before that parameter is destroyed.
    control.Connect(gain);
}

TEST_F(FineEditDialogTest, AWindowWithoutContentIsRefused)
{
    CEventCounter released(gain.GetReleaseEventProvider());
    CContentlessDialog dialog(control);
    dialog.SetVisible(false);
    EXPECT_FALSE(dialog.Create(m_host));
    EXPECT_FALSE(dialog.IsCreated());
    EXPECT_FALSE(dialog.GetEditBox().IsCreated());
    EXPECT_FALSE(gain.IsCaptured());
    // One release without any remaining capture shows that the parameter was captured during the
    // attempt and given back when it failed.
    EXPECT_EQ(released.GetCount(), 1);
    EXPECT_EQ(Driver::Windows().size(), 1u);
}

TEST_F(FineEditDialogTest, TheStringPanelEditsTheStringAtEveryKeystroke)
{
    CCaptureString title;
    OrvakTest::SetString(title, "Left", "Title");
    CGUISysStringFineEditDialog dialog(title);
    Open(dialog);
    EXPECT_STREQ(dialog.GetTitle(), "Title");
    EXPECT_TRUE(title.IsCaptured());
    EXPECT_EQ(OrvakTest::FieldText(dialog.GetEditBox().GetNativeView()), "Left");
    // Three keys set the string three times; the first replaces the selected text and the others
    // append. Return therefore has nothing left to apply and only closes the panel.
    Driver::Type(dialog.GetNativeWindow(), "Mid");
    EXPECT_STREQ(title.GetValue(), "Mid") << "the whole text was selected, and each key sets the string";
    Driver::Key(dialog.GetNativeWindow(), SKey::Named("Return"));
    EXPECT_FALSE(dialog.IsCreated());
    EXPECT_FALSE(title.IsCaptured());
    EXPECT_STREQ(title.GetValue(), "Mid");
}
