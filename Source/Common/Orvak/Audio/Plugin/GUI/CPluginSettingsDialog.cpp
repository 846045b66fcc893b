/*
 * Builds the settings window, runs it modally and keeps track of the selected page. The window's
 * create event reaches OnCreate through CEvents, and BuildContent then adds the tab view, the
 * pages and the buttons. ShowModal blocks until the window is gone; both buttons end the run by
 * storing m_result and destroying the window. Pages and buttons are members that outlast a window,
 * so OnDestroy only detaches the pages.
 */
#include "Orvak/Audio/Plugin/GUI/CPluginSettingsDialog.h"

#include "Orvak/GUI/CWidgetLayoutCell.h"
#include "Orvak/GUI/IWidget.h"
#include "Orvak/GUI/Mac/CAutoreleasePool.h"
#include "Orvak/GUI/Mac/CCursor.h"
#include "Orvak/GUI/Mac/OSXCursors.h"
#include "Orvak/GUI/Mac/PlatformForwarders.h"
#include "Orvak/Layout/CGroupLayoutCell.h"
#include "Orvak/Layout/CLayoutOptions.h"
#include "Orvak/Serialization/IReadDataStream.h"
#include "Orvak/Serialization/IWriteDataStream.h"
#include "Platform/AppKit/Application.h"
#include "Platform/Foundation/Types.h"
#include "Platform/Runtime/MessageSend.h"
#include "Platform/Runtime/Runtime.h"
#include "Platform/Runtime/Selector.h"

namespace Orvak::Audio::Plugin
{
namespace
{
constexpr Core::C2DSize kTabWidgetSize{680, 540};
constexpr Core::C2DSize kPaneSize{665, 510};
// A page must fit inside the tab view: 5 + 665 = 670 of 680 across, and 24 + 510 = 534 of 540
// down.
constexpr Core::C2DPoint kPanePosition{5, 24};
constexpr int kContentMargin = 4;
constexpr int kContentSpacing = 4;
constexpr int kButtonRowMargin = 2;
constexpr int kButtonRowSpacing = 5;
constexpr int kAlignRight = 2;
constexpr int kAlignCenter = 1;
constexpr int kStateVersion = 0;

Layout::ILayoutCell* WidgetCell(GUI::IWidget& widget)
{
    return new GUI::CWidgetLayoutCell(&widget, 0, 0, 0, Layout::kColumnLayout);
}

// The cursor shown while the pages are built, and the one before it put back on every road out.
class CWorkingCursor
{
public:
    // The old cursor is read before the working one is set; otherwise the destructor would put the
    // working cursor back.
    CWorkingCursor() : m_previous(GUI::GetCurrentNativeCursor()), m_working(GUI::CreateSystemCursor(GUI::eCursorWorking))
    {
        if (m_working != nullptr)
            GUI::SetCurrentNativeCursor(m_working->GetNativeCursor());
    }
    CWorkingCursor(const CWorkingCursor&) = delete;
    CWorkingCursor& operator=(const CWorkingCursor&) = delete;
    ~CWorkingCursor()
    {
        // The destructor body runs before m_working is deleted, so the switch back happens while
        // the working cursor still exists.
        if (m_previous != nullptr)
            GUI::SetCurrentNativeCursor(m_previous);
    }

private:
    GUI::NativeObject* m_previous;
    std::unique_ptr<GUI::ICursor> m_working;
};
} // namespace

// The qualified call fetches the window's own target. The virtual GetEventsTarget returns
// m_events, the object under construction, which would then forward to itself.
CPluginSettingsDialog::CEvents::CEvents(CPluginSettingsDialog& dialog)
    : CWidgetEventsTarget(&dialog.CWindow::GetEventsTarget()), m_dialog(dialog)
{
}

// The inherited handler is not called here because the dialog's OnCreate calls it, with the
// working cursor already showing.
bool CPluginSettingsDialog::CEvents::OnCreate(const GUI::IWindowCreateEvent& event)
{
    return m_dialog.OnCreate(event);
}

void CPluginSettingsDialog::CEvents::OnDestroy(const GUI::IEvent& event)
{
    m_dialog.OnDestroy();
    CWidgetEventsTarget::OnDestroy(event);
}

CPluginSettingsDialog::CPluginSettingsDialog(
    CConstMIDICCMessageTimerProxy* lastMessage, DataModel::CCaptureText* skinPath, const IParamObjects& inputParams,
    CMIDICCSettingsPane::IMIDICCSettings& inputCCSettings, const IParamObjects& outputParams,
    CMIDICCSettingsPane::IMIDICCSettings& outputCCSettings,
    CAutomationSettingsPane::IAutomationSettings& automationSettings, CSettingNumber* refreshRate,
    CSettingFlag* useGlobalSkin, CSettingFlag* midiInputUsesGlobal, CSettingFlag* midiOutputUsesGlobal,
    CSettingFlag* automationUsesGlobal)
    : m_events(*this),
      m_inputParams(inputParams),
      m_outputParams(outputParams),
      m_general(skinPath, useGlobalSkin, refreshRate),
      m_midiInput(lastMessage, inputParams, inputCCSettings, midiInputUsesGlobal),
      m_midiOutput(lastMessage, outputParams, outputCCSettings, midiOutputUsesGlobal),
      m_automation(outputParams, automationSettings, automationUsesGlobal)
{
    m_midiOutput.SetOutput(true);
    SetCloseOnEscape(true);
}

CPluginSettingsDialog::~CPluginSettingsDialog()
{
    *m_alive = false;
    // Each command points at this dialog, so it is taken off its button before it is deleted. It
    // is null when no window got as far as binding it.
    if (m_okCommand != nullptr)
        m_ok.GetClickedEventProvider().RemoveListener(*m_okCommand);
    m_okCommand.reset();
    if (m_cancelCommand != nullptr)
        m_cancel.GetClickedEventProvider().RemoveListener(*m_cancelCommand);
    m_cancelCommand.reset();
    // The pages leave the tab view while they exist, and a modal run still going ends here.
    DestroySystemObject();
}

bool CPluginSettingsDialog::ShowModal()
{
    static const Platform::Runtime::Selector runModalForWindow =
        Platform::Runtime::Selector::Register("runModalForWindow:");
    GUI::NativeObject* window = GetNativeWindow();
    if (window == nullptr)
        return m_result;
    // The opener may destroy the dialog from inside its own run: the destructor closes the window,
    // which ends the run, and nothing of the dialog is touched once the loop returns.
    const std::shared_ptr<bool> alive = m_alive;
    const GUI::CAutoreleasePool pool;
    // Closing the window is what ends the run, so this extra reference keeps the native object
    // valid until the loop has returned.
    Platform::Runtime::Retain(window);
    m_modal = true;
    (void)Platform::Runtime::Send<NSInteger>(Platform::AppKit::SharedApplication(), runModalForWindow, window);
    Platform::Runtime::Release(window);
    // Until this test passes only locals may be used, since the members may be gone. A dialog
    // destroyed during its run counts as not confirmed.
    if (!*alive)
        return false;
    m_modal = false;
    return m_result;
}

bool CPluginSettingsDialog::Serialize(Serialization::IWriteDataStream& stream) const
{
    const int version = kStateVersion;
    const int tab = m_tabs.GetSelectedIndex();
    const bool versionWritten = stream.WriteInt("v", version);
    const bool tabWritten = stream.WriteInt("tab", tab);
    return versionWritten && tabWritten;
}

bool CPluginSettingsDialog::DeSerialize(const Serialization::IReadDataStream& stream)
{
    int version = 0;
    int tab = 0;
    // Both values are read before the page changes, so a stream lacking either one leaves the
    // selection as it was.
    if (!stream.ReadInt("v", version) || !stream.ReadInt("tab", tab))
        return false;
    // A page that does not exist is ignored, and not kept to be written back as if it was shown.
    if (!m_tabs.IsCreated() || (tab >= 0 && tab < m_pageCount))
        m_tabs.SetSelectedIndex(tab);
    return true;
}

void CPluginSettingsDialog::OnOk()
{
    // The result is stored before the window closes, because closing ends the modal run and
    // ShowModal then returns m_result.
    m_result = true;
    DestroySystemObject();
}

void CPluginSettingsDialog::OnCancel()
{
    m_result = false;
    DestroySystemObject();
}

bool CPluginSettingsDialog::OnCreate(const GUI::IWindowCreateEvent& event)
{
    const CWorkingCursor cursor;
    // The base handler is named explicitly: a virtual call would land in CEvents::OnCreate, which
    // calls this method again without end.
    if (!m_events.CWidgetEventsTarget::OnCreate(event))
        return false;
    GUI::IWidget* content = GetContent();
    if (content == nullptr)
        return false;
    return BuildContent(*content);
}

bool CPluginSettingsDialog::BuildContent(GUI::IWidget& content)
{
    GUI::CWidgetLayoutCell cell(&content, kContentMargin, kContentMargin, kContentSpacing, Layout::kColumnLayout);
    cell.SetAutoWidth(true);
    cell.SetAutoHeight(true);
    if (!m_tabs.Create(content))
        return false;
    cell.AddCell(WidgetCell(m_tabs), Layout::CLayoutOptions(), true);

    // Adding the first page selects it: a page read before the window existed is selected again
    // when there is such a page, else the first page is the one shown and remembered.
    const int remembered = m_tabs.GetSelectedIndex();
    // The order of these calls fixes the page indices, and a skipped page shifts the later ones.
    // With input and output parameters, Automation Output is page 3; without input parameters it
    // is page 2.
    AddPage(m_general, "General");
    if (m_inputParams.GetCount() > 0)
        AddPage(m_midiInput, "MIDI Input");
    if (m_outputParams.GetCount() > 0)
    {
        AddPage(m_midiOutput, "MIDI Output");
        AddPage(m_automation, "Automation Output");
    }
    // With output parameters only, m_pageCount is 3: a remembered 2 is selected again, while a
    // remembered 3 falls back to page 0.
    m_tabs.SetSelectedIndex(remembered > 0 && remembered < m_pageCount ? remembered : 0);
    m_tabs.SetSize(kTabWidgetSize);

    if (!m_ok.Create(content) || !m_cancel.Create(content))
        return false;
    m_ok.SetTitle("Ok");
    m_cancel.SetTitle("Cancel");
    auto* buttons =
        new Layout::CGroupLayoutCell(-1, -1, kButtonRowMargin, kButtonRowMargin, kButtonRowSpacing, Layout::kRowLayout);
    buttons->AddCell(WidgetCell(m_ok), Layout::CLayoutOptions(), true);
    buttons->AddCell(WidgetCell(m_cancel), Layout::CLayoutOptions(), true);
    Layout::CLayoutOptions row;
    row.SetHAlign(kAlignRight);
    row.SetVAlign(kAlignCenter);
    cell.AddCell(buttons, row, true);
    cell.Relayout();

    // Bound once per dialog, whatever the number of windows it makes.
    if (m_okCommand == nullptr)
    {
        // The listener stays on the button when the window goes. Adding another for the next
        // window would run OnOk twice per click.
        m_okCommand = std::make_unique<Core::TCommand<CPluginSettingsDialog>>(this, &CPluginSettingsDialog::OnOk);
        m_ok.GetClickedEventProvider().AddListener(*m_okCommand);
    }
    if (m_cancelCommand == nullptr)
    {
        m_cancelCommand =
            std::make_unique<Core::TCommand<CPluginSettingsDialog>>(this, &CPluginSettingsDialog::OnCancel);
        m_cancel.GetClickedEventProvider().AddListener(*m_cancelCommand);
    }
    return true;
}

void CPluginSettingsDialog::AddPage(CSettingsPane& pane, const char* label)
{
    pane.SetSize(kPaneSize);
    pane.SetPosition(kPanePosition);
    m_tabs.AddTab(pane, label);
    // This count is the upper limit for a page index in BuildContent and DeSerialize, so pages
    // must be added through this method.
    ++m_pageCount;
}

void CPluginSettingsDialog::OnDestroy()
{
    m_tabs.RemoveAllTabs();
    // The next window adds its pages again and has to count them from zero.
    m_pageCount = 0;
}
} // namespace Orvak::Audio::Plugin
