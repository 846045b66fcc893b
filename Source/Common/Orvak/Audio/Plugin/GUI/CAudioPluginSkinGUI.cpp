/*
 * Builds, shows and replaces the skin of a plug-in editor and keeps the choice of skin in step
 * with what is saved. Opening, restoring a state and the menu's skin commands all load through
 * BuildSkin, which destroys the old skin before making the new one, so after a failed load there
 * is no earlier skin to go back to. m_skinFile and m_useGlobalSkin hold the choice, but the
 * fallbacks overwrite both while they try candidates, and their callers put them back.
 * SetConnections belongs before Open, because a skin gets its models, actions and history from the
 * record copied there.
 */
#include "Orvak/Audio/Plugin/GUI/CAudioPluginSkinGUI.h"

#include "Orvak/Audio/Plugin/CAudioPluginModel.h"
#include "Orvak/Audio/Plugin/GUI/CEditorMessageView.h"
#include "Orvak/Audio/Plugin/GUI/CPluginSettingsDialog.h"
#include "Orvak/Audio/Plugin/IAudioPluginDefaultSettings.h"
#include "Orvak/Audio/Plugin/IAudioPluginModel.h"
#include "Orvak/Audio/Plugin/PluginDataFolders.h"
#include "Orvak/Audio/Plugin/PluginModelObjects.h"
#include "Orvak/Core/CAutoLock.h"
#include "Orvak/GUI/Dialogs/CFileOpenDialog.h"
#include "Orvak/GUI/Mac/OSXViewHelpers.h"
#include "Orvak/GUI/Mac/PlatformForwarders.h"
#include "Orvak/Serialization/CIncrementalHistoryManager.h"
#include "Orvak/Serialization/IReadDataStream.h"
#include "Orvak/Serialization/IWriteDataStream.h"
#include "Orvak/SkinEngine/Model/ISkinModelExposure.h"
#include "Orvak/SkinEngine/Model/ModelLoading.h"
#include "Orvak/System/CFilePath.h"
#include "Platform/Foundation/Thread.h"

#include <memory>
#include <string>

namespace Orvak::Audio::Plugin
{
namespace
{
// This and the next string are item names in the saved state: after a rename, existing states read
// as if the item were missing, and the editor keeps its current value.
constexpr const char* kUseDefault = "useDefault";
constexpr const char* kSkinFileItem = "skinFile";
constexpr const char* kErrorTitle = "Error";
constexpr const char* kChooseValidSkin = "Could not load skin. Please choose a valid skin file.";
constexpr const char* kLoadingGlobalSkin = "Loading global skin.";
constexpr const char* kGlobalSkinFailed = "Could not load global skin. Loading factory default skin instead.";
constexpr const char* kDefaultSkinFailed = "Could not load factory default skin. Please reinstall the software.";
} // namespace

Core::CCharString CAudioPluginSkinGUI::TakeText(char* text)
{
    Core::CCharString result(text != nullptr ? text : "");
    delete[] text;
    return result;
}

CAudioPluginSkinGUI::CAudioPluginSkinGUI() : m_message(std::make_unique<CEditorMessageView>())
{
    m_dataFolder = TakeText(GetSharedDataFolder());
    // Passes the skin window's notifications on to m_notification, so listeners of the editor's
    // event need no access to the skin window.
    m_skinWindow.GetNotificationEventProvider().AddListener(m_notificationForwarder);
    m_skinWindow.SetContextClickTarget(&m_contextClickTarget);
    m_loadPresetAction.GetInfo().SetName("Load Preset...");
    m_savePresetAction.GetInfo().SetName("Save Preset...");
    m_manualAction.GetInfo().SetName("User Manual");
    m_websiteAction.GetInfo().SetName("Check for Updates");
    m_legalAction.GetInfo().SetName("Legal Information");
    m_aboutAction.GetInfo().SetName("About");
}

CAudioPluginSkinGUI::~CAudioPluginSkinGUI()
{
    // The forwarder and the resize command are members of the editor, so both leave the skin
    // window's events before any teardown can raise one.
    m_skinWindow.GetNotificationEventProvider().RemoveListener(m_notificationForwarder);
    m_skinWindow.GetSizeChangedEventProvider().RemoveListener(m_resizeCommand);
    m_message->Hide();
    m_isolation.DestroySystemObject();
    // Unregisters the model listeners and drops the history actions while the members they use
    // still exist.
    SetConnections(nullptr);
    m_skinWindow.SetContextClickTarget(nullptr);
    // Has to follow the disconnect above, which still adds the undo and redo actions to this list
    // when m_menusOpen is above 0.
    for (DataModel::Objects::IConstAction* action : m_retiredActions)
        delete action;
}

// Connection

void CAudioPluginSkinGUI::SetConnections(const IPluginGUIConnections* connections)
{
    const Core::CAutoLock lock(m_lock);
    // Counts a reconnection to the same record too, so a command that kept the earlier number
    // notices any change made during its modal run.
    ++m_connectionsChange;
    // A settings dialog up shows objects of the connections: it closes as cancelled.
    if (m_openDialog != nullptr)
        m_openDialog->OnCancel();
    // Works on the old record, so it must run before m_connections is cleared or assigned;
    // afterwards the old model could no longer be reached to take the commands off its events.
    ListenToModel(false);
    // The skin goes (saving its state) before the objects it was given.
    m_message->Hide();
    m_isolation.DestroySystemObject();
    m_skinWindow.DestroySystemObject();
    DeleteHistoryActions();
    if (connections == nullptr)
    {
        m_connections.Clear();
        m_skinWindow.SetHistoryManager(nullptr);
        return;
    }
    // The three steps below read the history and the model from the new record, so the copy comes
    // first.
    m_connections.Assign(*connections);
    m_skinWindow.SetHistoryManager(m_connections.GetHistory());
    ListenToModel(true);
    CreateHistoryActions();
    if (m_connections.GetDefaultSettings() != nullptr)
        TakeGlobalSkinFile();
}

void CAudioPluginSkinGUI::ListenToModel(bool listen)
{
    IAudioPluginModel* model = m_connections.GetModel();
    if (model == nullptr)
        return;
    Core::ICommand& changed = m_skinWindow.GetModelChangedCommand();
    Core::ICommand& stateChanged = m_skinWindow.GetTrackedChangeCommand();
    if (listen)
    {
        model->GetChangedEventProvider().AddListener(changed);
        model->GetStateChangedEventProvider().AddListener(stateChanged);
    }
    else
    {
        model->GetChangedEventProvider().RemoveListener(changed);
        model->GetStateChangedEventProvider().RemoveListener(stateChanged);
    }
}

void CAudioPluginSkinGUI::CreateHistoryActions()
{
    // Without a history both pointers stay null, and BuildSkin then offers the skin no "Undo" or
    // "Redo".
    Serialization::IHistoryManager* history = m_connections.GetHistory();
    if (history == nullptr)
        return;
    using CHistoryAction = DataModel::Objects::TConstAsyncActionWrapper<Serialization::IHistoryManager>;
    using History = Serialization::IHistoryManager;
    System::IThreadInvoker& invoker = m_commandInvoker;
    auto* undo = new CHistoryAction(invoker, *history, &History::Undo, &History::CanUndo,
                                    &History::GetCanUndoChangedEventProvider);
    undo->GetInfo().SetName("Undo");
    m_undoAction = undo;
    auto* redo = new CHistoryAction(invoker, *history, &History::Redo, &History::CanRedo,
                                    &History::GetCanRedoChangedEventProvider);
    redo->GetInfo().SetName("Redo");
    m_redoAction = redo;
}

void CAudioPluginSkinGUI::DeleteHistoryActions()
{
    // An editor menu up still shows them: they go with its last menu.
    for (DataModel::Objects::IConstAction* action : {m_redoAction, m_undoAction})
    {
        // With m_menusOpen at 1, both actions move to the retired list and stay valid for that
        // menu; at 0 they are deleted at once. A null action always takes the delete branch, which
        // does nothing for it.
        if (m_menusOpen > 0 && action != nullptr)
            m_retiredActions.push_back(action);
        else
            delete action;
    }
    m_redoAction = nullptr;
    m_undoAction = nullptr;
}

// Opening and closing

bool CAudioPluginSkinGUI::Open(void* parentView)
{
    const Core::CAutoLock lock(m_lock);
    auto* parent = static_cast<GUI::NativeObject*>(parentView);
    if (parent == nullptr)
        return false;
    // An editor that found no skin when it opened outside any window (measured by its host) keeps
    // what it found as it is shown in the host's window: one opening runs the search for a skin, with
    // its boxes and panels, once. Opened again in another view, it searches again.
    const bool measured = m_openedOutsideWindow && m_message->IsShown();
    // Overwrites the flag only after `measured` has read what the previous opening left in it.
    // Swapped, the test would judge the new parent instead of the old one.
    m_openedOutsideWindow = GUI::GetViewWindow(parent) == nullptr;
    // Reuse needs the isolation view plus either a skin view or a measured message. A message left
    // over from an opening inside a window meets neither condition and falls through to a fresh
    // start.
    if (m_isolation.GetNativeView() != nullptr && (m_skinWindow.GetNativeView() != nullptr || measured))
    {
        GUI::MoveViewToParent(m_isolation.GetNativeView(), parent);
        // Leaves the isolation at the message's size; the lines below would give it the size of a
        // skin window that shows nothing.
        if (measured)
            return true;
        m_isolation.SetSize(m_skinWindow.GetSize());
        m_skinWindow.SetOpacity(m_skinWindow.GetOpacity());
        return true;
    }
    // An editor left open without a skin starts again in the new view, with one resize listener.
    m_message->Hide();
    m_isolation.DestroySystemObject();
    m_skinWindow.GetSizeChangedEventProvider().RemoveListener(m_resizeCommand);
    m_isolation.SetPosition(Core::C2DPoint(0, 0));
    m_isolation.SetVisible(false);
    GUI::CIsolationWidget::CreateInNativeView(m_isolation, parent);
    // The invoker is constructed without a thread, so it gets the opening thread here, before a
    // skin is loaded whose controls can post the menu, preset, undo and redo commands.
    m_commandInvoker.SetThread(Platform::Foundation::CThread::Current());
    m_skinWindow.GetSizeChangedEventProvider().AddListener(m_resizeCommand);
    LoadSkinWithFallbacks();
    // GetSize picks the skin's size or the message's, so this fits whichever of the two the
    // fallbacks ended with.
    m_isolation.SetSize(GetSize());
    m_isolation.BringToFront();
    if (Serialization::IHistoryManager* history = m_connections.GetHistory())
        history->UpdateCurrentState();
    return true;
}

// Drops the views only: the connections, the model listeners, the history actions and the choice
// of skin stay, so Open can follow without another SetConnections.
void CAudioPluginSkinGUI::Close()
{
    const Core::CAutoLock lock(m_lock);
    // Taken off first, so that a size change raised during the teardown is not reported to the
    // host.
    m_skinWindow.GetSizeChangedEventProvider().RemoveListener(m_resizeCommand);
    m_message->Hide();
    m_isolation.DestroySystemObject();
}

void CAudioPluginSkinGUI::SetVisible(bool visible)
{
    // A skin window without a view counts as shown: without a skin, what is shown or hidden is the
    // editor's own view, which holds the message that says why.
    const bool shown = m_skinWindow.GetNativeView() != nullptr ? m_skinWindow.IsShown() : m_isolation.IsVisible();
    // The skin window's visibility is only read above; showing and hiding always go through the
    // isolation.
    if (visible != shown)
        m_isolation.SetVisible(visible);
}

void CAudioPluginSkinGUI::SetRect(int left, int top, int right, int bottom)
{
    // The host gives edges, not a size: left 10, top 20, right 410, bottom 320 make 400 by 300.
    const Core::C2DSize size(right - left, bottom - top);
    m_isolation.SetPosition(Core::C2DPoint(left, top));
    m_isolation.SetSize(size);
    m_skinWindow.SetSize(size);
}

void CAudioPluginSkinGUI::Redraw()
{
    m_isolation.Invalidate();
}

Core::C2DSize CAudioPluginSkinGUI::GetSize()
{
    return m_message->IsShown() ? m_message->GetSize() : m_skinWindow.GetSize();
}

void* CAudioPluginSkinGUI::GetNativeView()
{
    return m_isolation.GetNativeView();
}

float CAudioPluginSkinGUI::GetOpacity()
{
    return m_skinWindow.GetOpacity();
}

Core::IEventProvider& CAudioPluginSkinGUI::GetOpacityChangedEventProvider()
{
    return m_skinWindow.GetOpacityChangedEventProvider();
}

void CAudioPluginSkinGUI::OnSkinWindowResized()
{
    // A size change before the skin window is created says nothing about what is shown, so neither
    // the isolation nor the host follows it.
    if (!m_skinWindow.IsCreated())
        return;
    m_isolation.SetSize(m_skinWindow.GetSize());
    // Posted rather than raised here, so the host's listeners do not run inside the skin window's
    // own size event.
    m_sizeNotifyInvoker.Post(&m_sizeNotifyCommand, false);
}

// State

bool CAudioPluginSkinGUI::Serialize(Serialization::IWriteDataStream& stream) const
{
    const Core::CAutoLock lock(m_lock);
    DoSerialize(stream);
    return true;
}

bool CAudioPluginSkinGUI::DeSerialize(const Serialization::IReadDataStream& stream)
{
    const Core::CAutoLock lock(m_lock);
    DoDeSerialize(stream);
    return true;
}

void CAudioPluginSkinGUI::DoSerialize(Serialization::IWriteDataStream& stream) const
{
    // With the global skin no file is written, so a restored state follows whatever the global
    // settings name at that time.
    stream.WriteBool(kUseDefault, m_useGlobalSkin);
    if (!m_useGlobalSkin)
    {
        // Works on a copy, so m_skinFile itself stays absolute. With the data folder /Data, the
        // file /Data/Skins/a.xml is saved as Skins/a.xml, and DoDeSerialize makes it absolute
        // again with its own data folder.
        System::CFilePath path(m_skinFile.GetString());
        path.MakeRelative(m_dataFolder.GetString());
        stream.WriteString(kSkinFileItem, path.GetString());
    }
    m_skinWindow.Serialize(stream);
}

void CAudioPluginSkinGUI::DoDeSerialize(const Serialization::IReadDataStream& stream)
{
    // The old choice is kept to decide below whether a load is needed: a state that names the same
    // flag and file leaves the open skin in place.
    const Core::CCharString previousFile = m_skinFile;
    const bool previousFlag = m_useGlobalSkin;
    // The file item is read only when the state holds the flag and the flag is false; next to a
    // true flag it is ignored.
    if (stream.ReadBool(kUseDefault, m_useGlobalSkin) && !m_useGlobalSkin)
    {
        char* text = nullptr;
        if (stream.ReadString(kSkinFileItem, text) && text != nullptr)
        {
            System::CFilePath path(text);
            path.MakeAbsolute(m_dataFolder.GetString());
            m_skinFile = path.GetString();
        }
        delete[] text;
    }
    if (m_useGlobalSkin && m_connections.GetDefaultSettings() != nullptr)
        TakeGlobalSkinFile();
    // A skin of the state's own that cannot be loaded gets the fallbacks of an opening, never an empty
    // editor; the state's choice stays what is saved.
    if (m_skinWindow.GetNativeView() != nullptr && (m_useGlobalSkin != previousFlag || m_skinFile != previousFile))
        LoadSkinWithFallbacks();
    // Comes after the load, because a load destroys the skin window's object and would discard
    // what had just been restored.
    m_skinWindow.DeSerialize(stream);
}

// Skins

bool CAudioPluginSkinGUI::LoadSkin()
{
    return LoadSkinFile(m_skinFile);
}

bool CAudioPluginSkinGUI::LoadSkinFile(const Core::CCharString& file)
{
    // A copy: the file may be a field of the editor, which work run during the load's modal boxes may
    // change.
    const Core::CCharString path = file;
    const bool loaded = BuildSkin(path.GetString());
    // Cleared on failure, since BuildSkin has already destroyed the previous skin and nothing is
    // shown any more.
    m_shownSkinFile = loaded ? path : Core::CCharString();
    if (loaded && m_message->IsShown())
    {
        m_message->Hide();
        m_isolation.SetSize(m_skinWindow.GetSize());
    }
    return loaded;
}

bool CAudioPluginSkinGUI::BuildSkin(const char* path)
{
    // A plug-in model that failed to load is told first: skins that use it fail for that reason.
    ReportFailedModelLoads(&m_isolation);
    // From here on the old skin is gone, also when the parse or the load below fails.
    m_skinWindow.DestroySystemObject();
    DefinePluginVariables(m_connections, m_skinWindow.GetParserVariables());
    // The first pass yields the names that the skin refers to; the steps below use them to expose
    // only objects and actions that the skin asks for.
    const SkinEngine::ISkinModelExposure* declared = m_skinWindow.PreParse(path);
    if (declared == nullptr)
        return false;

    SkinEngine::ISkinModel* pluginModels[2] = {};
    if (IAudioPluginModel* model = m_connections.GetModel())
    {
        pluginModels[0] = model->GetSkinModel();
        pluginModels[1] = model->GetSharedSkinModel();
    }
    const bool hasState = m_connections.GetState() != nullptr;
    // A null action marks one that is unavailable now, such as "Undo" without a history or
    // "LoadPreset" without a state, and the loop below skips it.
    const struct
    {
        const char* name;
        DataModel::Objects::IConstAction* action;
    } actions[] = {
        {"OpenMenu", &m_openMenuAction},
        {"DisplayAbout", &m_aboutAction},
        {"OpenManual", &m_manualAction},
        {"OpenWebsite", &m_websiteAction},
        {"Undo", m_undoAction},
        {"Redo", m_redoAction},
        {"LoadPreset", hasState ? &m_loadPresetAction : nullptr},
        {"SavePreset", hasState ? &m_savePresetAction : nullptr},
        {"ResetPresetMIDISettings", &m_resetMIDIAction},
    };

    SkinEngine::ISkinModel& skinModel = m_skinWindow.GetSkinData().GetModel();
    ExposePluginObjects(m_connections, skinModel, declared, &m_skinWindow.GetModelChangedCommand(),
                        &m_skinWindow.GetTrackedChangeCommand(), &m_midiInputEdited, &m_midiOutputEdited);
    for (const auto& entry : actions)
    {
        if (entry.action != nullptr && declared->Matches(entry.name))
            skinModel.AddAction(entry.name, entry.action, false);
    }
    for (SkinEngine::ISkinModel* pluginModel : pluginModels)
    {
        if (pluginModel != nullptr)
            SkinEngine::ImportModelObjectsMT(skinModel, *pluginModel, declared);
    }
    return m_skinWindow.Load(m_isolation, path, true);
}

bool CAudioPluginSkinGUI::LoadSkinWithFallbacks()
{
    // Flag and file are copied first, because the fallbacks overwrite both fields while they try
    // other skins.
    const bool useGlobalSkin = m_useGlobalSkin;
    const Core::CCharString chosen = m_skinFile;
    const bool ownSkin = !useGlobalSkin && chosen.GetLength() > 0;
    // This very choice failed before: what stood in for it comes back without asking again.
    const Core::CCharString standIn = SkinShowingChoice();
    if (standIn != chosen && standIn.GetLength() > 0 && LoadSkinFile(standIn))
        return true;
    // ChooseSkin raises this count when a picked file loads, which tells a skin the user chose
    // from one a fallback found; only the former replaces the choice.
    const unsigned picks = m_skinPicks;
    const bool loaded = RunSkinFallbacks();
    m_standInFor = Core::CCharString();
    if (m_skinPicks != picks)
        return loaded;
    // The user picked no skin: the choice stays what it was, and what is saved with it. A preset's own
    // skin that could not be loaded keeps the skin shown in its place as its stand-in.
    if (ownSkin && !(loaded && !m_useGlobalSkin && m_skinFile == chosen))
    {
        m_standInFor = chosen;
        m_standInSkin = m_shownSkinFile;
        m_skinFile = chosen;
        m_useGlobalSkin = false;
    }
    else if (useGlobalSkin)
        m_useGlobalSkin = true;
    return loaded;
}

bool CAudioPluginSkinGUI::RunSkinFallbacks()
{
    bool loaded = false;
    if (m_skinFile.GetLength() > 0 && !m_useGlobalSkin)
        loaded = LoadSkin();
    else
    {
        TakeGlobalSkinFile();
        m_useGlobalSkin = true;
        loaded = LoadSkin();
    }
    if (!loaded)
    {
        ShowError(kChooseValidSkin);
        loaded = ChooseSkin();
    }
    // After a cancelled panel a global choice goes straight to the factory skin, while a preset's
    // own choice tries the global skin first.
    bool useDefaultSkin = !loaded && m_useGlobalSkin;
    if (!loaded && !m_useGlobalSkin)
    {
        m_useGlobalSkin = true;
        GUI::ShowInfoMessageBox(m_isolation.GetNativeView(), kLoadingGlobalSkin, "Information");
        TakeGlobalSkinFile();
        loaded = LoadSkin();
        if (!loaded)
        {
            ShowError(kGlobalSkinFailed);
            useDefaultSkin = true;
        }
    }
    if (useDefaultSkin)
    {
        TakeDefaultSkinFile();
        // The flag also decides whether the settings are written below: when the factory file
        // already is the global one, it turns false and the write is skipped. For a global choice
        // LoadSkinWithFallbacks then sets it back to true.
        m_useGlobalSkin = !IsGlobalSkinFile(m_skinFile.GetString());
        loaded = LoadSkin();
        if (!loaded)
        {
            ShowError(kDefaultSkinFailed);
            ShowInstallDamage();
            return false;
        }
    }
    IAudioPluginDefaultSettings* settings = m_connections.GetDefaultSettings();
    // A skin loaded with the flag set, including one just picked in the panel, becomes the global
    // skin of the settings.
    if (m_useGlobalSkin && settings != nullptr)
    {
        settings->SetSkinFile(m_skinFile.GetString());
        settings->Save();
    }
    return true;
}

bool CAudioPluginSkinGUI::ChooseSkin()
{
    // Each pick overwrites m_skinFile, so the first value is kept and every new panel starts from
    // it instead of from a file that just failed.
    const Core::CCharString remembered = m_skinFile;
    for (;;)
    {
        GUI::Dialogs::CFileOpenDialog dialog;
        dialog.SetTitle(m_useGlobalSkin ? "Choose global skin" : "Choose skin for current preset");
        dialog.AddFileType("Skin Files (*.xml)", "xml");
        if (remembered.GetLength() > 0 && System::CFilePath::Exists(remembered.GetString()))
            dialog.SetInitialFile(remembered.GetString());
        char* chosen = nullptr;
        if (!dialog.Show(&m_isolation, chosen))
            return false;
        // After a failed pick and a cancel, this field still holds the failed file; callers that
        // want the old choice must restore it themselves.
        m_skinFile = TakeText(chosen);
        if (LoadSkin())
        {
            ++m_skinPicks;
            return true;
        }
        ShowError(kChooseValidSkin);
    }
}

void CAudioPluginSkinGUI::SetPresetSkin()
{
    const Core::CCharString rememberedFile = m_skinFile;
    const bool rememberedFlag = m_useGlobalSkin;
    // Read before the panel, because loading rebuilds the skin window and its position has to be
    // put back afterwards.
    const Core::C2DPoint position = m_skinWindow.GetContentPosition();
    // Set before ChooseSkin, which takes the panel's title from this flag.
    m_useGlobalSkin = false;
    if (ChooseSkin())
    {
        m_useGlobalSkin = false;
        m_skinWindow.SetPosition(position);
        RecordUndoStep();
        return;
    }
    // Cancelled at once: the preset keeps the skin shown, now as its own.
    if (m_skinFile == rememberedFile)
        return;
    m_skinFile = rememberedFile;
    m_useGlobalSkin = rememberedFlag;
    const bool loaded = LoadSkinFile(SkinShowingChoice());
    if (loaded)
    {
        m_skinWindow.SetPosition(position);
        RecordUndoStep();
    }
}

void CAudioPluginSkinGUI::UseGlobalSkin()
{
    if (m_useGlobalSkin)
        return;
    m_useGlobalSkin = true;
    const Core::CCharString previous = m_skinFile;
    if (m_connections.GetDefaultSettings() != nullptr)
        TakeGlobalSkinFile();
    if (m_skinFile == previous)
        return;
    LoadSkin();
    RecordUndoStep();
}

Core::CCharString CAudioPluginSkinGUI::SkinShowingChoice() const
{
    if (!m_useGlobalSkin && m_standInFor.GetLength() > 0 && m_skinFile == m_standInFor)
        return m_standInSkin;
    return m_skinFile;
}

void CAudioPluginSkinGUI::TakeGlobalSkinFile()
{
    if (IAudioPluginDefaultSettings* settings = m_connections.GetDefaultSettings())
    {
        // The settings hand over an allocated text, which TakeText frees; a null result empties
        // m_skinFile. Without settings the field keeps its value.
        char* path = nullptr;
        settings->GetSkinFile(path);
        m_skinFile = TakeText(path);
    }
}

void CAudioPluginSkinGUI::TakeDefaultSkinFile()
{
    if (IAudioPluginDefaultSettings* settings = m_connections.GetDefaultSettings())
    {
        char* path = nullptr;
        settings->GetDefaultSkinFile(path);
        m_skinFile = TakeText(path);
    }
}

bool CAudioPluginSkinGUI::IsGlobalSkinFile(const char* path) const
{
    IAudioPluginDefaultSettings* settings = m_connections.GetDefaultSettings();
    if (settings == nullptr)
        return false;
    char* global = nullptr;
    settings->GetSkinFile(global);
    // Compares the texts as they are, so two spellings of one path count as different files.
    return TakeText(global) == path;
}

void CAudioPluginSkinGUI::ShowInstallDamage()
{
    // The factory skin is part of the install: without it the install is damaged, and what the failed
    // model files said tells how.
    std::string text = kDefaultSkinFailed;
    for (const std::string& failure : GetFailedModelLoads())
        text += "\n\n" + failure;
    const Core::C2DSize shown = m_skinWindow.GetSize();
    // GetSize reports the message's size while it is shown, so the isolation is given the same
    // size here.
    if (m_message->Show(m_isolation, text.c_str(), shown))
        m_isolation.SetSize(m_message->GetSize());
}

const char* CAudioPluginSkinGUI::GetShownMessage() const
{
    return m_message->GetText();
}

void CAudioPluginSkinGUI::ShowError(const char* text)
{
    GUI::ShowErrorMessageBox(m_isolation.GetNativeView(), text, kErrorTitle);
}

void CAudioPluginSkinGUI::RecordUndoStep()
{
    if (Serialization::IHistoryManager* history = m_connections.GetHistory())
        history->Record();
}
} // namespace Orvak::Audio::Plugin
