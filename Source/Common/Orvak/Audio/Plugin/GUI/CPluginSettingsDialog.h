#pragma once

#include "Orvak/Audio/Plugin/GUI/CAutomationSettingsPane.h"
#include "Orvak/Audio/Plugin/GUI/CGeneralSettingsPane.h"
#include "Orvak/Audio/Plugin/GUI/CMIDICCSettingsPane.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/GUI/CWidgetEventsTarget.h"
#include "Orvak/GUI/Mac/CWindow.h"
#include "Orvak/GUI/Widgets/CButton.h"
#include "Orvak/GUI/Widgets/CTabWidget.h"
#include "Orvak/Serialization/ISerializable.h"

#include <memory>

namespace Orvak::Audio::Plugin
{
// The modal window in which the user edits the plug-in's settings: the pages "General", "MIDI
// Input", "MIDI Output" and "Automation Output" (the MIDI Input page only with input parameters, the
// last two only with output parameters) and the buttons "Ok" and "Cancel". The pages edit the
// caller's copies; ShowModal tells whether the caller should write them back. The dialog remembers
// nothing between openings: the caller keeps the selected page through Serialize and DeSerialize.
//
// Everything given belongs to the caller and must outlive the dialog. Main thread only.
class CPluginSettingsDialog : public GUI::CWindow, public virtual Serialization::ISerializable
{
public:
    // A null flag or rate hides its control (preset mode has the flags, global mode the rate).
    CPluginSettingsDialog(CConstMIDICCMessageTimerProxy* lastMessage, DataModel::CCaptureText* skinPath,
                          const IParamObjects& inputParams, CMIDICCSettingsPane::IMIDICCSettings& inputCCSettings,
                          const IParamObjects& outputParams, CMIDICCSettingsPane::IMIDICCSettings& outputCCSettings,
                          CAutomationSettingsPane::IAutomationSettings& automationSettings,
                          CSettingNumber* refreshRate, CSettingFlag* useGlobalSkin, CSettingFlag* midiInputUsesGlobal,
                          CSettingFlag* midiOutputUsesGlobal, CSettingFlag* automationUsesGlobal);
    CPluginSettingsDialog(const CPluginSettingsDialog&) = delete;
    CPluginSettingsDialog& operator=(const CPluginSettingsDialog&) = delete;
    // Closes the window first (ending a modal run still going), while the pages still exist.
    ~CPluginSettingsDialog() override;

    bool CreateNativeWindow(GUI::NativeObject* parentWindow) override { return CreateTitledWindow(parentWindow); }
    GUI::IWidgetEventsTarget& GetEventsTarget() override { return m_events; }

    // Runs the window modally; true when it was closed with "Ok". Without a window, false at once.
    bool ShowModal();

    // The format version "v" (0) and the selected page "tab".
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Selects the stored page when both values are there; a page that does not exist is ignored.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // The buttons' operations: set the result, then close the window.
    void OnOk();
    void OnCancel();

    // The parts, for the opener and for tests.
    [[nodiscard]] GUI::Widgets::CTabWidget& GetTabWidget() { return m_tabs; }
    [[nodiscard]] GUI::Widgets::CButton& GetOkButton() { return m_ok; }
    [[nodiscard]] GUI::Widgets::CButton& GetCancelButton() { return m_cancel; }

private:
    class CEvents : public GUI::CWidgetEventsTarget
    {
    public:
        explicit CEvents(CPluginSettingsDialog& dialog);
        [[nodiscard]] bool OnCreate(const GUI::IWindowCreateEvent& event) override;
        void OnDestroy(const GUI::IEvent& event) override;

    private:
        CPluginSettingsDialog& m_dialog;
    };

    [[nodiscard]] bool OnCreate(const GUI::IWindowCreateEvent& event);
    [[nodiscard]] bool BuildContent(GUI::IWidget& content);
    void AddPage(CSettingsPane& pane, const char* label);
    void OnDestroy();

    CEvents m_events;
    const IParamObjects& m_inputParams;
    const IParamObjects& m_outputParams;
    // Serialize reads the selected page, which the tab widget asks of the native view.
    mutable GUI::Widgets::CTabWidget m_tabs;
    CGeneralSettingsPane m_general;
    CMIDICCSettingsPane m_midiInput;
    CMIDICCSettingsPane m_midiOutput;
    CAutomationSettingsPane m_automation;
    GUI::Widgets::CButton m_ok;
    GUI::Widgets::CButton m_cancel;
    bool m_result = false;
    // The pages of the current window.
    int m_pageCount = 0;
    // Cleared by the destructor, for a modal run that outlives the dialog.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    // Bound once, at the first creation of the window.
    std::unique_ptr<Core::TCommand<CPluginSettingsDialog>> m_okCommand;
    std::unique_ptr<Core::TCommand<CPluginSettingsDialog>> m_cancelCommand;
};
} // namespace Orvak::Audio::Plugin
