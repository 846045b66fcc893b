#include "Orvak/SkinEngine/UI/CGUISkinWindow.h"

#include "Orvak/Core/TOwnership.h"
#include "Orvak/GUI/CResourcesManager.h"
#include "Orvak/GUI/IMouseEvent.h"
#include "Orvak/GUI/Mac/PlatformForwarders.h"
#include "Orvak/Graphics/I2DGraphics.h"
#include "Orvak/Layout/CLayoutCell.h"
#include "Orvak/Runtime/CDynamicObject.h"
#include "Orvak/Runtime/MemberNames.h"
#include "Orvak/Serialization/IHistoryManager.h"
#include "Orvak/Serialization/IReadDataStream.h"
#include "Orvak/Serialization/IWriteDataStream.h"
#include "Orvak/SkinEngine/Model/CCountChange.h"
#include "Orvak/SkinEngine/Model/CModelBudget.h"
#include "Orvak/SkinEngine/Model/CSkinUICollectionItemFactory.h"
#include "Orvak/SkinEngine/Parser/ReportParsingLog.h"
#include "Orvak/SkinEngine/UI/SkinUIVocabulary.h"
#include "Orvak/System/LogSystemMessage.h"

#include <algorithm>
#include <cassert>
#include <string>
#include <utility>
#include <vector>

namespace Orvak::SkinEngine
{
namespace
{
constexpr int kModelThreadPeriodMs = 50;
constexpr int kStateVersion = 2;
constexpr const char* kVersion = "version";
constexpr const char* kState = "state";
constexpr int kControlModifier = 2;
// What a skin with nothing to show in one direction is shown at: a window of no width or height would be
// none.
const Core::C2DSize kEmptySkinSize(20, 20);

bool IsEmptySize(const Core::C2DSize& size)
{
    return size.width == 0 || size.height == 0;
}

// Values of a saved editor state that no parameter can hold come from a damaged or edited file: the
// user learns which, since each gets its default while the rest of the state is kept. A damaged file
// may name thousands: the message names the first few.
void SayRefusedValues(const CSkinModel::CState& state)
{
    constexpr size_t kMaxNamed = 8;
    const std::vector<std::string>& refused = state.GetRefusedParams();
    if (refused.empty())
        return;
    std::string names;
    for (size_t i = 0; i < refused.size() && i < kMaxNamed; ++i)
        names += (i == 0 ? "'" : ", '") + refused[i].substr(0, 200) + "'";
    if (refused.size() > kMaxNamed)
        names += " and " + std::to_string(refused.size() - kMaxNamed) + " more";
    const bool one = refused.size() == 1;
    System::LogSystemMessage(("The saved editor state is damaged: the editor's " +
                              std::string(one ? "parameter " : "parameters ") + names +
                              (one ? " holds no number it can take; it gets its default"
                                   : " hold no numbers they can take; they get their defaults") +
                              ", and the state's other values are kept.")
                                 .c_str());
}

// The host window's alpha for an opacity: never quite transparent, and never beyond opaque.
float HostWindowAlpha(float opacity)
{
    return std::clamp((220.0f * opacity + 35.5f) / 255.0f, 0.0f, 1.0f);
}
} // namespace

CGUISkinWindow::CGUISkinWindow()
    : GUI::CWidgetEventsTarget(&GUI::CCustomWidget::GetEventsTarget()),
      GUI::CMouseTarget(&GUI::CCustomWidget::GetMouseTarget()),
      m_threadedTimer(&GetThreadInvoker(), false),
      m_timerSerializer(&GetTimerProvider()),
      m_threadInvokerSerializer(&GetThreadInvoker(), &m_timerSerializer, kModelThreadPeriodMs),
      m_skinData(&m_timerSerializer, &m_threadInvokerSerializer, &m_log),
      m_parser(&m_log),
      m_factory(&m_log, &m_parser, this, &GUI::CResourcesManager::GetInstance())
{
    m_skinData.GetCaptureEventProvider().AddListener(m_captureStartedCommand);
    m_skinData.GetReleaseEventProvider().AddListener(m_captureReleasedCommand);
    m_skinData.GetModel().SetSettlesChanges(true);
    m_skinData.GetModel().GetChangeEndedEventProvider().AddListener(m_changeEndedCommand);
}

CGUISkinWindow::~CGUISkinWindow()
{
    // The view goes while the window is whole, so that its destroy event unloads the skin here.
    if (GetNativeView() != nullptr)
        DestroySystemObject();
    m_skinData.GetCaptureEventProvider().RemoveListener(m_captureStartedCommand);
    m_skinData.GetReleaseEventProvider().RemoveListener(m_captureReleasedCommand);
    Unload();
    m_skinData.GetModel().GetChangeEndedEventProvider().RemoveListener(m_changeEndedCommand);
    // The serializer does not take its own tick off the provider under it when destroyed: every timer
    // of the skin must have left it, which takes the tick off.
    assert(m_timerSerializer.GetTimersCount() == 0);
    delete m_backgroundGraphics;
    GUI::CResourcesManager::GetInstance().ReleaseResources(false);
}

ISkinModelExposure* CGUISkinWindow::PreParse(const char* path)
{
    // The set answered is this skin's alone: what an earlier skin asked for (the full parse asks for
    // everything) must not reach the objects and actions its owner now offers.
    m_skinData.GetModel().ClearExposure();
    const bool preParsed = m_factory.PreParse(path);
    const int errors = m_log.GetMessagesCount(Core::IMessageLog::kError);
    ReportLog();
    m_log.Clear();
    return preParsed && errors == 0 ? &m_skinData.GetModel().GetExposure() : nullptr;
}

bool CGUISkinWindow::Load(GUI::IWidget& parent, const char* path, bool visible)
{
    m_skinPath = path;
    SetVisible(visible);
    return Create(parent);
}

void CGUISkinWindow::ReportLog()
{
    if (m_reportParsingLog)
        ReportParsingLog(&m_log, this, m_showWarnings, m_showInfo);
}

bool CGUISkinWindow::OnCreate(const GUI::IWindowCreateEvent& event)
{
    SetOpacity(1.0f);
    bool created = GUI::CWidgetEventsTarget::OnCreate(event);
    SetAutoFocus(false);
    if (created)
    {
        // Model objects learn from it the period at which the skin's model thread runs their posts.
        auto* modelThread = new Runtime::CDynamicObject;
        modelThread->AddMember(new Core::TOwnership<Core::IRefreshTime>(&m_threadInvokerSerializer, 0),
                               Runtime::MemberNames::kRefreshTime);
        m_skinData.GetModel().GetObjects().AddObject(SkinUIVocabulary::kModelThread, modelThread, 1);

        const bool parsed = m_factory.Parse(m_skinPath.GetString());
        const int errors = m_log.GetMessagesCount(Core::IMessageLog::kError);
        ReportLog();
        if (IsEmptySize(GetSize()))
        {
            SetSize(kEmptySkinSize);
            m_standsInForEmpty = true;
        }
        // From here on (the saved state applied below included), content that goes leaves that size.
        m_built = true;
        created = parsed && errors == 0;
        if (created)
        {
            GUI::CResourcesManager::GetInstance().ReleaseResources(false);
            // From here on, nothing reports what the collections hold back but this window.
            GetModelBudget().SetCutListener(&m_cutRecordedCommand);
            // The state the skin opens with is part of its build: it ends where the skin built with it
            // ends. What the state sets past the skin's bounds is held, as while the skin is shown: the
            // state is not the skin's fault. The native views built so far follow the window's frame
            // as it changes with it (native y grows upwards), as they do once the window is made.
            StartNativeNotifications();
            ApplyModelState();
            m_skinData.SetShown(true);
            ListenToModel();
            m_log.Clear();
            m_threadInvokerSerializer.Start();
            if (m_skinData.GetRefreshPriority() != 0)
                m_threadedTimer.SetEnabled(true);
            m_loaded = true;
            m_loadedChanged.Notify();
        }
        else
            m_log.Clear();
    }
    // The handlers of this load go; the next load registers its own.
    m_parser.ResetElementHandlers();
    m_parser.ClearFileExistsCache();
    m_factory.Reset();
    return created;
}

void CGUISkinWindow::SetSize(const Core::C2DSize& size)
{
    m_standsInForEmpty = m_built && IsEmptySize(size);
    GUI::CCustomWidget::SetSize(m_standsInForEmpty ? kEmptySkinSize : size);
}

void CGUISkinWindow::OnDestroy(const GUI::IEvent& event)
{
    // A skin refused at creation never ran: the state saved before it stays for the next skin.
    if (m_loaded && GetNativeView() != nullptr)
        m_skinData.GetModel().GetState(m_savedState);
    GUI::CWidgetEventsTarget::OnDestroy(event);
    Unload();
    // The native layer's own part of the destroy event; the events target part has run above.
    GUI::CWidgetBase::OnDestroy(event);
}

void CGUISkinWindow::Unload()
{
    GetModelBudget().SetCutListener(nullptr);
    m_cutReportPosted = false;
    // The next load tells of its own cuts, those it shares with this one included.
    GetModelBudget().ForgetCuts();
    StopSettlePacing();
    m_settleWanted = false;
    m_settlePosted = false;
    // Kept for the settle that will not come, while the items that hold them stand.
    CCountChange::ReleaseKeptItems();
    m_threadedTimer.SetEnabled(false);
    m_threadInvokerSerializer.Stop();
    m_threadInvokerSerializer.Clear();
    StopListeningToModel();
    m_built = false;
    m_standsInForEmpty = false;
    m_skinData.SetShown(false);
    m_skinData.Unload();
    // Every timer of the skin has gone with it. An entry left behind would call into an object that
    // no longer exists: a fault, which a build with assertions stops at here, and which a release
    // build drops rather than runs.
    assert(m_timerSerializer.GetTimersCount() == 0);
    m_timerSerializer.RemoveAllTimers();
    // Whatever the model's objects posted while they went.
    m_threadInvokerSerializer.Clear();
    if (m_loaded)
    {
        m_loaded = false;
        m_loadedChanged.Notify();
    }
}

void CGUISkinWindow::ListenToModel()
{
    CSkinModel& model = m_skinData.GetModel();
    model.GetPersistentChangedEventProvider().AddListener(m_modelChangedCommand);
    model.GetPersistentNotifyEventProvider().AddListener(m_trackedChangeCommand);
}

void CGUISkinWindow::StopListeningToModel()
{
    CSkinModel& model = m_skinData.GetModel();
    model.GetPersistentChangedEventProvider().RemoveListener(m_modelChangedCommand);
    model.GetPersistentNotifyEventProvider().RemoveListener(m_trackedChangeCommand);
}

void CGUISkinWindow::OnAttachedToWindow(const GUI::IEvent& event)
{
    GUI::CWidgetEventsTarget::OnAttachedToWindow(event);
    SetOpacity(m_opacity);
}

void CGUISkinWindow::OnModelChanged()
{
    // Owned by the invoker, which drops it unrun when the view goes.
    if (GetNativeView() != nullptr)
        GetThreadInvoker().Post(new Core::TCommand<CGUISkinWindow>(this, &CGUISkinWindow::FireNotification), true);
}

CModelBudget& CGUISkinWindow::GetModelBudget()
{
    return *m_factory.GetElementsHandler().GetModelFactory().GetModelBudget();
}

void CGUISkinWindow::OnCutRecorded()
{
    // Said once the change that made the cut is over, not in the middle of it; owned by the invoker,
    // which drops it unrun when the view goes.
    if (m_cutReportPosted || GetNativeView() == nullptr)
        return;
    m_cutReportPosted =
        GetThreadInvoker().Post(new Core::TCommand<CGUISkinWindow>(this, &CGUISkinWindow::ReportCuts), true);
}

void CGUISkinWindow::ReportCuts()
{
    m_cutReportPosted = false;
    CoreUtilities::CMemMessageLog log;
    for (const std::string& cut : GetModelBudget().TakeCutMessages())
        log.Log(Core::IMessageLog::kWarning, cut.c_str(), 0);
    if (m_reportParsingLog && log.GetMessagesCount(Core::IMessageLog::kWarning) > 0)
        ReportParsingLog(&log, this, m_showWarnings, false);
}

void CGUISkinWindow::OnChangeEnded()
{
    // What the skin's build or a state applied change ends where the build ends already.
    if (!m_loaded || !m_skinData.IsShown() || GetNativeView() == nullptr)
        return;
    m_settleWanted = true;
    // A settle within the refresh waits for its end.
    if (!m_settlePacing)
        PostSettle();
    // The items the change let go stand as they are until then: what the build asks for again stays
    // where it stands, and nothing is laid out as the change's own steps left it. A gesture under way
    // may hold the settle for long: they go now.
    if (!m_skinData.IsCaptured())
        CCountChange::KeepParkedUntilReplay();
}

void CGUISkinWindow::PostSettle()
{
    // Settled once the change is over, never from within it: what it runs on may be among the items
    // that go. Owned by the invoker, which drops it unrun when the view goes.
    if (!m_settlePosted && GetNativeView() != nullptr)
        m_settlePosted =
            GetThreadInvoker().Post(new Core::TCommand<CGUISkinWindow>(this, &CGUISkinWindow::SettlePosted), true);
}

void CGUISkinWindow::SettlePosted()
{
    m_settlePosted = false;
    SettleWanted();
}

void CGUISkinWindow::SettleWanted()
{
    // A gesture under way keeps the controls it holds (an item's among them): the skin settles once
    // it is over.
    if (!m_settleWanted || !m_loaded || m_skinData.IsCaptured())
        return;
    m_settleWanted = false;
    Settle();
    // Loops that end within the next refresh are settled at its end, once.
    if (!m_settlePacing)
    {
        m_settlePacing = true;
        m_timerSerializer.AddTimer(CSkinUICollectionItemFactory::kPacingPeriodMs, &m_settleRefreshCommand);
    }
}

void CGUISkinWindow::OnSettleRefresh()
{
    if (!m_settleWanted)
    {
        StopSettlePacing();
        return;
    }
    SettleWanted();
}

void CGUISkinWindow::StopSettlePacing()
{
    if (!m_settlePacing)
        return;
    m_settlePacing = false;
    Core::ICommand* command = &m_settleRefreshCommand;
    m_timerSerializer.RemoveTimer(command, false);
}

void CGUISkinWindow::Settle()
{
    CSkinModel& model = m_skinData.GetModel();
    // The skin built again where it stood is no change of the user's.
    model.GetPersistentNotifyEventProvider().RemoveListener(m_trackedChangeCommand);
    SettleModel();
    model.GetPersistentNotifyEventProvider().AddListener(m_trackedChangeCommand);
    // Kept for a replay the model did not make (none of its counts is the build's).
    CCountChange::ReleaseKeptItems();
}

void CGUISkinWindow::SettleModel()
{
    // Laid out once, as a build is.
    const Layout::CLayoutBatch layout;
    m_skinData.GetModel().SettleAsBuilt();
}

void CGUISkinWindow::ApplyModelState()
{
    const Layout::CLayoutBatch layout;
    m_skinData.GetModel().ApplyState(m_savedState);
}

void CGUISkinWindow::OnCaptureReleased()
{
    // What the gesture set off and the settle waited for.
    if (m_settleWanted && !m_settlePacing)
        PostSettle();
    if (!m_changed)
        return;
    m_changed = false;
    if (m_history != nullptr)
        m_history->Record();
}

void CGUISkinWindow::SetRefreshPriority(int priority)
{
    if (priority == m_skinData.GetRefreshPriority())
        return;
    m_skinData.SetRefreshPriority(priority);
    m_timerSerializer.SetEnabled(false);
    const bool threaded = priority == 1 || priority == 2;
    m_timerSerializer.SetTimerProvider(threaded ? static_cast<System::ITimerProvider*>(&m_threadedTimer)
                                                : &GetTimerProvider());
}

void CGUISkinWindow::SetBackgroundGraphics(Graphics::I2DGraphics* graphics)
{
    delete m_backgroundGraphics;
    m_backgroundGraphics = graphics;
    if (m_backgroundGraphics != nullptr)
        m_backgroundGraphics->SetSize(GetSize());
}

void CGUISkinWindow::SetOpacity(float opacity)
{
    const float previous = m_opacity;
    m_opacity = opacity;
    GUI::NativeObject* hostWindow = GetHostWindow();
    if (hostWindow == nullptr)
        return;
    GUI::SetNativeWindowOpacity(hostWindow, HostWindowAlpha(opacity));
    if (opacity != previous)
        m_opacityChanged.Notify();
}

float CGUISkinWindow::GetOpacity() const
{
    GUI::NativeObject* hostWindow = const_cast<CGUISkinWindow*>(this)->GetHostWindow();
    if (hostWindow != nullptr && GUI::IsNativeWindowOpaque(hostWindow))
        return 1.0f;
    return m_opacity;
}

void CGUISkinWindow::OnLeftClick(const GUI::IMouseEvent& event)
{
    if (m_contextClickTarget != nullptr && event.IsModifierDown(kControlModifier))
        m_contextClickTarget->OnLeftClick(event);
    else
        GUI::CMouseTarget::OnLeftClick(event);
}

void CGUISkinWindow::OnRightClick(const GUI::IMouseEvent& event)
{
    if (m_contextClickTarget != nullptr)
        m_contextClickTarget->OnRightClick(event);
    else
        GUI::CMouseTarget::OnRightClick(event);
}

Containers::CNamedAttributes& CGUISkinWindow::GetParserVariables()
{
    return m_factory.GetElementsHandler().GetModelFactory().GetNamedValues();
}

bool CGUISkinWindow::Serialize(Serialization::IWriteDataStream& stream) const
{
    if (m_loaded && const_cast<CGUISkinWindow*>(this)->GetNativeView() != nullptr)
        const_cast<CGUISkinData&>(m_skinData).GetModel().GetState(m_savedState);
    stream.WriteInt(kVersion, kStateVersion);
    stream.WriteObject(kState, m_savedState);
    return true;
}

bool CGUISkinWindow::DeSerialize(const Serialization::IReadDataStream& stream)
{
    int version = 0;
    const bool hasVersion = stream.ReadInt(kVersion, version);
    if (version <= 1)
        m_savedState.DeSerialize(stream);
    else if (!stream.ReadObject(kState, m_savedState))
        m_savedState.Clear();
    SayRefusedValues(m_savedState);
    // Restoring a state is no change of the user's to record.
    CSkinModel& model = m_skinData.GetModel();
    model.GetPersistentNotifyEventProvider().RemoveListener(m_trackedChangeCommand);
    ApplyModelState();
    if (m_loaded)
        model.GetPersistentNotifyEventProvider().AddListener(m_trackedChangeCommand);
    return hasVersion;
}
} // namespace Orvak::SkinEngine
