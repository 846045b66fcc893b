#pragma once

#include "Orvak/Core/CCharString.h"
#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/CoreUtilities/CMemMessageLog.h"
#include "Orvak/GUI/CMouseTarget.h"
#include "Orvak/GUI/CWidgetEventsTarget.h"
#include "Orvak/GUI/Mac/CWidget.h"
#include "Orvak/Serialization/ISerializable.h"
#include "Orvak/SkinEngine/Model/CSkinModel.h"
#include "Orvak/SkinEngine/Parser/CSkinParser.h"
#include "Orvak/SkinEngine/UI/CGUISkinData.h"
#include "Orvak/SkinEngine/UI/CSkinUIFactory.h"
#include "Orvak/SkinEngine/UI/ISkinWindow.h"
#include "Orvak/System/CThreadInvokerSerializer.h"
#include "Orvak/System/CThreadedTimer.h"
#include "Orvak/System/CTimerSerializer.h"

#include <string>

namespace Orvak::Serialization
{
class IHistoryManager;
}

namespace Orvak::SkinEngine
{
class CModelBudget;
class ISkinModelExposure;

// The native widget in which a skin runs. Its owner pre-parses a skin file (so that it can expose its
// own objects to the skin's model), then loads it: the full parse, the building of the widgets, the
// restoring of the saved skin state and the start of the skin's timers happen while the native view is
// created; destroying the view saves the skin's state and unloads the skin. The saved state outlives the
// skin and is given to the next skin loaded, by object name.
//
// Every timer and posted command of the skin's model runs through one timer serializer, on the window's
// run loop or, for a skin that asks for a higher refresh priority, timed by a thread of its own and run
// on the window's thread. One undo step is recorded per gesture on the skin in which a tracked value
// changed. Everything runs on the window's thread; nothing is locked.
//
// What the skin's collections hold back while it is shown (a count past what the skin may make) is said
// in a warning box once the change is over, as the load's warnings are, each message once a load.
//
// A change of counts ends where its own steps leave it, which may differ from where the skin's build with
// the same values ends (counts that feed each other, values the links of items that went had set): once
// it is over, what it reached is brought where the skin's build with the values asked for brings it
// (CSkinModel::SettleAsBuilt). A change made while the skin is shown (a knob's, a value that follows the
// audio) is settled once its call is over, at most once a refresh of the displays, and not while a
// gesture holds a control; the items it let go stand until then, so that those the build asks for again
// are woken as they stood, neither built nor laid out anew; a state applied, the one the skin opens with
// included, ends there at once (CSkinModel::ApplyState). That is no change of the user's to record.
class CGUISkinWindow : public GUI::CCustomWidget,
                       public virtual ISkinWindow,
                       public virtual Serialization::ISerializable,
                       public GUI::CWidgetEventsTarget,
                       public GUI::CMouseTarget
{
public:
    CGUISkinWindow();
    CGUISkinWindow(const CGUISkinWindow&) = delete;
    CGUISkinWindow& operator=(const CGUISkinWindow&) = delete;
    ~CGUISkinWindow() override;

    // The names the skin asks for, which the owner may expose before Load; null when the pre-parse
    // failed or logged an error.
    ISkinModelExposure* PreParse(const char* path);
    // Creates the native view in the parent, which parses and builds the skin; false (and no native
    // view) when the skin could not be built.
    bool Load(GUI::IWidget& parent, const char* path, bool visible);

    // "version" 2 and "state", the skin's saved state, after the caller's own items.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Also reads the older layout (no "version", or 1 or less) and applies the state without counting it
    // as a change; true when "version" was there.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    void SetAuthor(const char* author) override { m_author = author; }
    void SetComment(const char* comment) override { m_comment = comment; }
    void SetName(const char* name) override { m_name = name; }
    void SetLanguageVersion(const char* version) override { m_languageVersion = version; }
    void SetEngineVersion(const char* version) override { m_engineVersion = version; }
    [[nodiscard]] const char* GetAuthor() const { return m_author.GetString(); }
    [[nodiscard]] const char* GetComment() const { return m_comment.GetString(); }
    [[nodiscard]] const char* GetName() const { return m_name.GetString(); }
    [[nodiscard]] const char* GetLanguageVersion() const { return m_languageVersion.GetString(); }
    [[nodiscard]] const char* GetEngineVersion() const { return m_engineVersion.GetString(); }
    void SetRefreshPriority(int priority) override;
    CGUISkinData& GetSkinData() override { return m_skinData; }
    void SetShowInfo(bool show) override { m_showInfo = show; }
    void SetShowWarnings(bool show) override { m_showWarnings = show; }
    void SetReportParsingLog(bool report) { m_reportParsingLog = report; }
    void SetBackgroundGraphics(Graphics::I2DGraphics* graphics) override;
    // Shown through the host window's alpha, which never goes below 35.5/255.
    void SetOpacity(float opacity) override;
    // 1 over an opaque host window.
    [[nodiscard]] float GetOpacity() const override;
    Core::IEventProvider& GetOpacityChangedEventProvider() override { return m_opacityChanged; }
    [[nodiscard]] bool IsLoaded() const override { return m_loaded; }
    Core::IEventProvider& GetLoadedEventProvider() override { return m_loadedChanged; }
    // Fired on the window's thread after a persistent object of the skin's model changed.
    Core::IEventProvider& GetNotificationEventProvider() { return m_notification; }

    // Not owned; null clears them.
    void SetHistoryManager(Serialization::IHistoryManager* history) { m_history = history; }
    [[nodiscard]] Serialization::IHistoryManager* GetHistoryManager() const { return m_history; }
    // Receives right clicks and Control-clicks.
    void SetContextClickTarget(GUI::IMouseTarget* target) { m_contextClickTarget = target; }

    // What the plug-in's editor hands to the skin: the variables of every parse, and the two listeners
    // of the model, which post the notification while a skin is loaded and mark a tracked change.
    Containers::CNamedAttributes& GetParserVariables();
    Core::ICommand& GetModelChangedCommand() { return m_modelChangedCommand; }
    Core::ICommand& GetTrackedChangeCommand() { return m_trackedChangeCommand; }
    CoreUtilities::CMemMessageLog& GetMessageLog() { return m_log; }
    CSkinUIFactory& GetFactory() { return m_factory; }
    System::CTimerSerializer& GetTimerSerializer() { return m_timerSerializer; }
    // Elements built outside the skin UI's handler, for every skin loaded from now on.
    void SetElementsExtension(ISkinUIElementsExtension* extension) { m_skinData.SetElementsExtension(extension); }

    [[nodiscard]] bool OnCreate(const GUI::IWindowCreateEvent& event) override;
    void OnDestroy(const GUI::IEvent& event) override;
    void OnAttachedToWindow(const GUI::IEvent& event) override;
    using GUI::CCustomWidget::OnAttachedToWindow;
    void OnRightClick(const GUI::IMouseEvent& event) override;
    void OnLeftClick(const GUI::IMouseEvent& event) override;

    // A built skin whose content has no width or no height is shown at the size it opens at then (see
    // OnCreate), also when its saved state or a change while it is shown takes its content away.
    void SetSize(const Core::C2DSize& size) override;
    // The skin's background; none while the window stands in for content of no width or height: that
    // size is the window's, not the skin's, and shows what a light skin's empty content leaves, the
    // window below.
    [[nodiscard]] Graphics::I2DGraphics* GetGraphics() override
    {
        return m_standsInForEmpty ? nullptr : m_backgroundGraphics;
    }
    GUI::IWidgetEventsTarget& GetEventsTarget() override { return static_cast<GUI::CWidgetEventsTarget&>(*this); }
    GUI::IMouseTarget& GetMouseTarget() override { return static_cast<GUI::CMouseTarget&>(*this); }

private:
    void Unload();
    void ReportLog();
    void ListenToModel();
    void StopListeningToModel();
    void OnModelChanged();
    void OnTrackedChange() { m_changed = true; }
    void OnCaptureStarted() { m_changed = false; }
    void OnCaptureReleased();
    void FireNotification() { m_notification.Notify(); }
    [[nodiscard]] CModelBudget& GetModelBudget();
    void OnCutRecorded();
    void ReportCuts();
    void OnChangeEnded();
    void PostSettle();
    void SettlePosted();
    void SettleWanted();
    void Settle();
    void SettleModel();
    void ApplyModelState();
    void OnSettleRefresh();
    void StopSettlePacing();

    CoreUtilities::CMemMessageLog m_log;
    Graphics::I2DGraphics* m_backgroundGraphics = nullptr;
    // Whether the window is at its size for content of no width or height.
    bool m_standsInForEmpty = false;
    Core::TCommand<CGUISkinWindow> m_modelChangedCommand{this, &CGUISkinWindow::OnModelChanged};
    Core::TCommand<CGUISkinWindow> m_trackedChangeCommand{this, &CGUISkinWindow::OnTrackedChange};
    Core::TCommand<CGUISkinWindow> m_captureStartedCommand{this, &CGUISkinWindow::OnCaptureStarted};
    Core::TCommand<CGUISkinWindow> m_captureReleasedCommand{this, &CGUISkinWindow::OnCaptureReleased};
    Core::TCommand<CGUISkinWindow> m_cutRecordedCommand{this, &CGUISkinWindow::OnCutRecorded};
    bool m_cutReportPosted = false;
    Core::TCommand<CGUISkinWindow> m_changeEndedCommand{this, &CGUISkinWindow::OnChangeEnded};
    Core::TCommand<CGUISkinWindow> m_settleRefreshCommand{this, &CGUISkinWindow::OnSettleRefresh};
    // A change that may want settling ended since the last settle; a settle is posted; the refresh that
    // follows a settle runs.
    bool m_settleWanted = false;
    bool m_settlePosted = false;
    bool m_settlePacing = false;
    bool m_changed = false;
    Core::CCharString m_author;
    Core::CCharString m_name;
    Core::CCharString m_comment;
    Core::CCharString m_languageVersion;
    Core::CCharString m_engineVersion;
    Core::CCharString m_skinPath;
    bool m_showWarnings = true;
    bool m_showInfo = false;
    bool m_reportParsingLog = true;
    bool m_loaded = false;
    // Whether the skin's widgets are built and laid out: sizes set since follow the empty skin's rule.
    bool m_built = false;
    Core::CEventProvider m_loadedChanged;
    Core::CEventProvider m_notification;
    Core::CEventProvider m_opacityChanged;
    System::CThreadedTimer m_threadedTimer;
    System::CTimerSerializer m_timerSerializer;
    System::CThreadInvokerSerializer m_threadInvokerSerializer;
    CGUISkinData m_skinData;
    CSkinParser m_parser;
    CSkinUIFactory m_factory;
    float m_opacity = 1.0f;
    Serialization::IHistoryManager* m_history = nullptr;
    GUI::IMouseTarget* m_contextClickTarget = nullptr;
    mutable CSkinModel::CState m_savedState;
};
} // namespace Orvak::SkinEngine
