#pragma once

#include "Orvak/Audio/Plugin/CGUIConnections.h"
#include "Orvak/Audio/Plugin/IPluginGUI.h"
#include "Orvak/Containers/IVector.h"
#include "Orvak/Core/CCharString.h"
#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/DataModel/Objects/CGuardedThreadInvoker.h"
#include "Orvak/DataModel/Objects/TActionWrapper.h"
#include "Orvak/DataModel/Objects/TConstAsyncActionWrapper.h"
#include "Orvak/GUI/CMouseTarget.h"
#include "Orvak/GUI/Mac/COSXThreadInvoker.h"
#include "Orvak/GUI/Mac/CWidget.h"
#include "Orvak/Serialization/CMemDataObject.h"
#include "Orvak/SkinEngine/UI/CGUISkinWindow.h"
#include "Orvak/System/CCriticalSection.h"

#include <memory>
#include <string>
#include <vector>

namespace Orvak::GUI::Dialogs
{
class CFileDialog;
}

namespace Orvak::Audio::Plugin
{
class CEditorMessageView;
class CPluginSettingsDialog;
class IMIDICCSetting;

// The editor of one plug-in instance: a skin window inside an isolation widget, both made in the view
// that the host gives to Open. Around the skin it keeps a copy of the instance's connection record, the
// choice of skin (the global skin of the global settings, or the preset's own file), the built-in
// actions that skins and the editor menu run, and the events the host adapter follows (size,
// notification, opacity). The choice of skin and the skin's own state are part of the plug-in state.
//
// Everything runs on the host's main thread, the thread of the skin window. Connecting, opening,
// closing and (de)serializing hold the editor's recursive lock. The actions that open menus or dialogs,
// and the undo and redo actions, post their member to the skin window's thread; a post still queued
// when its action or the editor goes runs nothing. A connection change while the editor menu, a file
// panel or a settings dialog is up (from inside its modal run) closes an open settings dialog, and the
// command that was waiting then writes nothing to the instance.
class CAudioPluginSkinGUI : public virtual IPluginGUI
{
public:
    CAudioPluginSkinGUI();
    CAudioPluginSkinGUI(const CAudioPluginSkinGUI&) = delete;
    CAudioPluginSkinGUI& operator=(const CAudioPluginSkinGUI&) = delete;
    ~CAudioPluginSkinGUI() override;

    void OnIdle() override {}
    // Connects to the record (again), which closes the editor and resets the skin to the global skin;
    // null disconnects.
    void SetConnections(const IPluginGUIConnections* connections) override;
    // Opens the editor in the view, or moves an open editor into it; false only for a null view. A
    // skin that cannot be loaded leaves the editor open and empty.
    bool Open(void* parentView) override;
    void Close() override;
    void SetVisible(bool visible) override;
    void SetRect(int left, int top, int right, int bottom) override;
    void Redraw() override;
    [[nodiscard]] Core::C2DSize GetSize() override;
    [[nodiscard]] const char* GetTitle() override { return ""; }
    [[nodiscard]] void* GetNativeView() override;
    Core::IEventProvider& GetSizeChangedEventProvider() override { return m_sizeChanged; }
    Core::IEventProvider& GetNotificationEventProvider() override { return m_notification; }
    [[nodiscard]] float GetOpacity() override;
    Core::IEventProvider& GetOpacityChangedEventProvider() override;

    // "useDefault", "skinFile" (relative to the shared data folder when inside it, only for a preset's
    // own skin), then the skin window's items. Always true.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Missing items keep the current values; an open editor loads a skin that changed, with the
    // fallbacks of an opening. Always true.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // Loads the skin file into the skin window, with the plug-in's objects, models and the built-in
    // actions that the skin refers to; true when the skin window was made.
    bool LoadSkin();
    // The preset's skin, else the global skin, else one the user chooses, else the global or the
    // factory default skin, with a message at each failure; false when even the factory default
    // failed. Unless the user picks a skin, the choice (the flag and the preset's own file) stays as it
    // was: a preset's own skin that could not be loaded stays its choice, in what is saved too, and the
    // skin shown in its place stands in for it at later loads of the same choice, without asking again.
    bool LoadSkinWithFallbacks();
    // Asks for a skin file until one loads (true) or the user cancels (false).
    bool ChooseSkin();
    // The menu's "Set Preset Skin..." and "Use Global Skin".
    void SetPresetSkin();
    void UseGlobalSkin();

    // Applies factory preset `index` of the connected bank as one undo step; an index outside the bank:
    // nothing.
    void LoadFactoryPreset(int index);
    // The modal settings dialogs of the current preset and of the global settings; a confirmed dialog
    // is written back.
    void ShowPresetSettings();
    void ShowGlobalSettings();
    // Copies channel, enabled flag, controller number, response curve, maximum and minimum of each
    // element, over the smaller of the two counts, through the destination's setters.
    static void CopyMIDICCSettings(const Containers::IConstVector<IMIDICCSetting>& source,
                                   Containers::IVector<IMIDICCSetting>& destination);

    // The choice of skin, as it is saved; the skin shown may stand in for a preset's own file.
    [[nodiscard]] bool IsUsingGlobalSkin() const { return m_useGlobalSkin; }
    [[nodiscard]] const char* GetSkinFile() const { return m_skinFile.GetString(); }
    SkinEngine::CGUISkinWindow& GetSkinWindow() { return m_skinWindow; }
    // What the editor shows in place of a skin when it could load none at all; "" otherwise.
    [[nodiscard]] const char* GetShownMessage() const;

protected:
    virtual void DoSerialize(Serialization::IWriteDataStream& stream) const;
    virtual void DoDeSerialize(const Serialization::IReadDataStream& stream);
    virtual void DisplayAbout();
    virtual void OpenSkinsPage();
    virtual void OpenWebsite();
    virtual void OpenManual();
    virtual void OpenMenu();
    virtual void ShowLegalInformation();
    virtual void LoadPreset();
    virtual void SavePreset();
    virtual void ResetPresetMIDISettings();
    virtual void OnMIDIInputSettingsEdited();
    virtual void OnMIDIOutputSettingsEdited();

private:
    using CSyncAction = DataModel::Objects::TActionWrapper<CAudioPluginSkinGUI>;
    using CAsyncAction = DataModel::Objects::TConstAsyncActionWrapper<CAudioPluginSkinGUI>;

    // Runs the open-menu action on a right click or a Control-click on the skin.
    class CContextClickTarget final : public GUI::CMouseTarget
    {
    public:
        explicit CContextClickTarget(Core::ICommand& command) : m_command(command) {}
        void OnLeftClick(const GUI::IMouseEvent&) override { m_command.Execute(); }
        void OnRightClick(const GUI::IMouseEvent&) override { m_command.Execute(); }

    private:
        Core::ICommand& m_command;
    };

    // Takes an array-new text into a string and frees it; null gives the empty text.
    static Core::CCharString TakeText(char* text);
    void OnSkinWindowResized();
    void NotifySizeChanged() { m_sizeChanged.Notify(); }
    void ListenToModel(bool listen);
    void CreateHistoryActions();
    void DeleteHistoryActions();
    // Loads the file as LoadSkin loads the skin file; remembers it as the skin shown when it loads.
    bool LoadSkinFile(const Core::CCharString& file);
    bool BuildSkin(const char* path);
    // The fallbacks in turn; they may change the choice.
    bool RunSkinFallbacks();
    // The stand-in of the current choice while it has one, else its own file.
    [[nodiscard]] Core::CCharString SkinShowingChoice() const;
    void TakeGlobalSkinFile();
    void TakeDefaultSkinFile();
    [[nodiscard]] bool IsGlobalSkinFile(const char* path) const;
    void ShowError(const char* text);
    // In place of the skin, once no skin at all could be loaded: why, in the editor itself.
    void ShowInstallDamage();
    void RecordUndoStep();
    // Runs the preset file panel with the title and takes the chosen path; the state object to read or
    // write, or null when there is none, the user cancelled or the connections changed meanwhile.
    Serialization::ISerializable* AskPresetFile(GUI::Dialogs::CFileDialog& dialog, const char* title,
                                               Core::CCharString& path);
    // Reads the preset file into the state; what is wrong with the file when it is refused (the state
    // then as it was), empty when it was applied.
    std::string LoadPresetDocument(const char* path, Serialization::ISerializable& state) const;
    // Builds the editor menu around the five actions of the opening and pops it up at the pointer.
    void PopupMenu(DataModel::Objects::IConstAction& skinsPage, DataModel::Objects::IConstAction& presetSkin,
                   DataModel::Objects::IConstAction& globalSkin, DataModel::Objects::IConstAction& presetSettings,
                   DataModel::Objects::IConstAction& globalSettings);
    // Shows the settings dialog titled with the product's name and the title, as a child of the
    // parent widget's window (or, without one, of the parent window), in the layout kept, then keeps
    // its layout again; true when the user confirmed and the connections are still those the dialog
    // was opened with.
    bool RunSettingsDialog(CPluginSettingsDialog& dialog, GUI::IWidget* parentWidget, GUI::NativeObject* parentWindow,
                           const char* title, Serialization::CMemDataObject& layout);
    // Hands the target to the system's opener; when that fails, says so in an error box naming what.
    void OpenWithTheSystem(const char* target, const char* what);
    // "<product name> <text>", or the text alone without a product description.
    [[nodiscard]] Core::CCharString WithProductName(const char* text) const;

    bool m_useGlobalSkin = true;
    Core::CCharString m_skinFile;
    // The file of the skin that the last load showed; empty after a load that failed.
    Core::CCharString m_shownSkinFile;
    // The preset's own skin file that could not be loaded and the skin shown in its place; empty while
    // the choice shows itself.
    Core::CCharString m_standInFor;
    Core::CCharString m_standInSkin;
    // Skins the user picked in a file panel that loaded.
    unsigned m_skinPicks = 0;
    // The editor was opened in a view outside any window, as a host measures it before it shows it in
    // its window: moved there, it is still the same opening.
    bool m_openedOutsideWindow = false;
    Core::CCharString m_dataFolder;
    Core::TCommand<CAudioPluginSkinGUI> m_resizeCommand{this, &CAudioPluginSkinGUI::OnSkinWindowResized};
    Core::TCommand<CAudioPluginSkinGUI> m_sizeNotifyCommand{this, &CAudioPluginSkinGUI::NotifySizeChanged};
    Core::CEventProvider m_sizeChanged;
    Core::CEventProvider m_notification;
    Core::TConstCommand<Core::INotify> m_notificationForwarder{&m_notification, &Core::INotify::Notify};
    SkinEngine::CGUISkinWindow m_skinWindow;
    GUI::CIsolationWidget m_isolation;
    // Shown in the isolation widget while no skin could be loaded at all.
    std::unique_ptr<CEditorMessageView> m_message;
    CGUIConnections m_connections;
    // Posts of the size notification run nothing once the editor is gone.
    DataModel::Objects::CGuardedThreadInvoker m_sizeNotifyInvoker{&m_skinWindow.GetThreadInvoker()};
    // The posted commands (menu, preset loading, undo and redo) go through an invoker of the editor's
    // own on the skin window's thread: they run under its execution lock, which nothing takes while
    // holding the editor's lock, whereas the skin window's invoker is cancelled under it.
    GUI::COSXThreadInvoker m_commandInvoker{nullptr};
    CAsyncAction m_openMenuAction{m_commandInvoker, *this, &CAudioPluginSkinGUI::OpenMenu};
    CAsyncAction m_loadPresetAction{m_commandInvoker, *this, &CAudioPluginSkinGUI::LoadPreset};
    CSyncAction m_savePresetAction{*this, &CAudioPluginSkinGUI::SavePreset};
    CSyncAction m_aboutAction{*this, &CAudioPluginSkinGUI::DisplayAbout};
    CSyncAction m_manualAction{*this, &CAudioPluginSkinGUI::OpenManual};
    CSyncAction m_websiteAction{*this, &CAudioPluginSkinGUI::OpenWebsite};
    CSyncAction m_resetMIDIAction{*this, &CAudioPluginSkinGUI::ResetPresetMIDISettings};
    CSyncAction m_legalAction{*this, &CAudioPluginSkinGUI::ShowLegalInformation};
    Core::TCommand<CAudioPluginSkinGUI> m_midiInputEdited{this, &CAudioPluginSkinGUI::OnMIDIInputSettingsEdited};
    Core::TCommand<CAudioPluginSkinGUI> m_midiOutputEdited{this, &CAudioPluginSkinGUI::OnMIDIOutputSettingsEdited};
    DataModel::Objects::IConstAction* m_undoAction = nullptr;
    DataModel::Objects::IConstAction* m_redoAction = nullptr;
    mutable System::CCriticalSection m_lock;
    Serialization::CMemDataObject m_presetDialogState;
    Serialization::CMemDataObject m_globalDialogState;
    CContextClickTarget m_contextClickTarget{m_openMenuAction};
    // Counts connection changes, so that a command waiting on a modal run sees one that happened.
    unsigned m_connectionsChange = 0;
    // Editor menus up; while one is, the history actions that a connection change drops wait in the
    // retired list until the last menu is gone.
    int m_menusOpen = 0;
    std::vector<DataModel::Objects::IConstAction*> m_retiredActions;
    CPluginSettingsDialog* m_openDialog = nullptr;
};
} // namespace Orvak::Audio::Plugin
