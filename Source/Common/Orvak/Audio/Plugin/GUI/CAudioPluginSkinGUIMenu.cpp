// The editor menu and the small commands that its items and the skins run.

#include "Orvak/Audio/Plugin/GUI/CAudioPluginSkinGUI.h"

#include "Orvak/Audio/Plugin/IAudioPluginDataPath.h"
#include "Orvak/Audio/Plugin/IAudioPluginDefaultSettings.h"
#include "Orvak/Audio/Plugin/IMIDIController.h"
#include "Orvak/Audio/Plugin/IPreset.h"
#include "Orvak/Audio/Plugin/TAudioPluginConfig.h"
#include "Orvak/Core/TArgCommandWrapper.h"
#include "Orvak/Core/TIValue.h"
#include "Orvak/DataModel/Objects/CAction.h"
#include "Orvak/DataModel/Objects/IConstProductInfo.h"
#include "Orvak/GUI/Mac/CMenu.h"
#include "Orvak/GUI/Mac/CPopupMenu.h"
#include "Orvak/GUI/Mac/PlatformForwarders.h"
#include "Orvak/Serialization/CIncrementalHistoryManager.h"
#include "Orvak/System/CFilePath.h"
#include "Orvak/System/ShellOpen.h"

#include <cctype>
#include <cstring>
#include <string>

#include <strings.h>

namespace Orvak::Audio::Plugin
{
namespace
{
using CPresetCommand = Core::TArgCommand<CAudioPluginSkinGUI, int>;
using CPresetItemCommand = Core::TArgCommandWrapper<CPresetCommand>;

// An existing file or folder named by the connected paths; the empty path never is one.
bool Exists(const char* path)
{
    // The null test has to come first, since the next one reads the first character.
    return path != nullptr && path[0] != '\0' && System::CFilePath::Exists(path);
}

// The maker's page at the path (with its query) on the maker's web site.
std::string MakerPage(const char* pathAndQuery)
{
    return std::string("http://") + kMakerWebHost + pathAndQuery;
}

// Whether the text opens with the word, in any case, as a whole word.
bool OpensWithWord(const char* text, const char* word)
{
    // The word must not be null, as its length is taken before the text is checked. The text may
    // be null and then does not match.
    const std::size_t length = std::strlen(word);
    // The comparison stops at the end of a shorter text and reports a difference, so once it
    // succeeds the text has at least this many characters and reading the one after them stays
    // within the string.
    if (text == nullptr || strncasecmp(text, word, length) != 0)
        return false;
    const char next = text[length];
    // The cast is needed because isspace is undefined for negative values, which a plain char can
    // hold for non-ASCII text.
    return next == '\0' || std::isspace(static_cast<unsigned char>(next)) != 0;
}

// Appends "<label><text>" when the text is not empty.
void AppendLine(std::string& text, const char* label, const char* value)
{
    if (value != nullptr && value[0] != '\0')
        text.append(label).append(value);
}
} // namespace

// Builds the actions that exist only while the menu is open, hands them to PopupMenu and then
// frees the history actions that were retired meanwhile. The chosen command has already run when
// PopupMenu returns.
void CAudioPluginSkinGUI::OpenMenu()
{
    // Posted: the editor may have closed since.
    if (m_skinWindow.GetNativeView() == nullptr)
        return;

    // These five actions live in this frame and reach PopupMenu by reference, so they outlast the
    // menu objects there, which are gone when that call returns.
    CSyncAction skinsPage(*this, &CAudioPluginSkinGUI::OpenSkinsPage);
    CSyncAction presetSkin(*this, &CAudioPluginSkinGUI::SetPresetSkin);
    CSyncAction globalSkin(*this, &CAudioPluginSkinGUI::UseGlobalSkin);
    CSyncAction presetSettings(*this, &CAudioPluginSkinGUI::ShowPresetSettings);
    CSyncAction globalSettings(*this, &CAudioPluginSkinGUI::ShowGlobalSettings);
    skinsPage.GetInfo().SetName("Get More Skins");
    presetSkin.GetInfo().SetName("Set Preset Skin...");
    globalSkin.GetInfo().SetName("Use Global Skin");
    presetSettings.GetInfo().SetName("Preset Settings...");
    globalSettings.GetInfo().SetName("Global Settings...");
    // The item is greyed out while the global skin is already in use; PopupMenu also puts a check
    // mark on it from the same flag.
    globalSkin.SetEnabled(!m_useGlobalSkin);

    // The chosen item runs inside Popup; a connection change there retires the history actions
    // that the menu still shows until the menu is gone.
    ++m_menusOpen;
    PopupMenu(skinsPage, presetSkin, globalSkin, presetSettings, globalSettings);
    // Menus can nest, so only the outermost one frees the actions. With two open, the inner return
    // takes the count from 2 to 1 and deletes nothing, because the outer menu may still show them;
    // the outer return reaches 0.
    if (--m_menusOpen == 0)
    {
        for (DataModel::Objects::IConstAction* action : m_retiredActions)
            delete action;
        // The list must be emptied after the deletes, or the next menu to close would delete the
        // same pointers again.
        m_retiredActions.clear();
    }
}

// Fills the menu from what is connected at this moment and runs it. Items whose connection or file
// is absent are left out, so positions vary, which matters for the check mark set at the end.
void CAudioPluginSkinGUI::PopupMenu(DataModel::Objects::IConstAction& skinsPage,
                                    DataModel::Objects::IConstAction& presetSkin,
                                    DataModel::Objects::IConstAction& globalSkin,
                                    DataModel::Objects::IConstAction& presetSettings,
                                    DataModel::Objects::IConstAction& globalSettings)
{
    // The sub-menu outlives the menu that shows it.
    GUI::CMenu presets("Factory Presets");
    // Locals are destroyed in reverse order, so this must stay declared after the sub-menu.
    GUI::CPopupMenu menu;
    const Core::C2DPoint where = GUI::GetMouseScreenPosition(m_skinWindow.GetHostWindow());

    bool hasPresets = false;
    // An empty bank is treated like a missing one: neither the sub-menu nor its separator is
    // added.
    if (IPresets* bank = m_connections.GetPresets(); bank != nullptr && bank->GetCount() > 0)
    {
        for (int index = 0; index < bank->GetCount(); ++index)
        {
            // The command carries the index as its argument, so choosing the fourth preset calls
            // LoadFactoryPreset(3). The command and its action are made on the heap and not
            // deleted here; the action is added with true, whereas the items that belong to the
            // caller or to this object are added with false.
            auto* command = new CPresetItemCommand(CPresetCommand(this, &CAudioPluginSkinGUI::LoadFactoryPreset), index);
            auto* action = new DataModel::Objects::CAction(command, 1);
            action->GetInfo().SetName(bank->GetItem(index).GetName());
            presets.AddItem(*action, true);
        }
        menu.AddSubMenu(presets, false);
        menu.AddSeparator();
        hasPresets = true;
    }
    menu.AddItem(presetSkin, false);
    menu.AddItem(globalSkin, false);
    menu.AddSeparator();
    // Either history action may be null, and its item is then omitted.
    if (m_undoAction != nullptr)
        menu.AddItem(*m_undoAction, false);
    if (m_redoAction != nullptr)
        menu.AddItem(*m_redoAction, false);
    menu.AddSeparator();
    // Loading and saving both work on the state object, and AskPresetFile would give up at once
    // without it.
    if (m_connections.GetState() != nullptr)
    {
        menu.AddItem(m_loadPresetAction, false);
        menu.AddItem(m_savePresetAction, false);
    }
    menu.AddItem(presetSettings, false);
    menu.AddItem(globalSettings, false);
    menu.AddSeparator();
    const IAudioPluginDataPath* paths = m_connections.GetFilePaths();
    if (paths != nullptr && Exists(paths->GetManualFilePath()))
        menu.AddItem(m_manualAction, false);
    menu.AddItem(m_websiteAction, false);
    menu.AddItem(skinsPage, false);
    menu.AddSeparator();
    if (paths != nullptr && Exists(paths->GetLegalFolderPath()))
        menu.AddItem(m_legalAction, false);
    menu.AddItem(m_aboutAction, false);
    // The position counts from zero and includes separators. With presets the order is sub-menu 0,
    // separator 1, preset skin 2, global skin 3; without them it is preset skin 0, global skin 1.
    // Any item added above the global skin has to change both numbers.
    menu.SetItemChecked(hasPresets ? 3 : 1, m_useGlobalSkin);

    (void)menu.Popup(m_skinWindow, where);
}

void CAudioPluginSkinGUI::DisplayAbout()
{
    const DataModel::Objects::IConstProductInfo* product = m_connections.GetProductInfo();
    std::string title = "About ";
    std::string text;
    if (product != nullptr)
    {
        title += product->GetName();
        text.append(product->GetName()).append(" (v").append(product->GetVersion()).append(")");
    }
    else
    {
        title += "This Plug-in";
        text = "This Plug-in";
    }
    text.append("\nby Velmora Audio (").append(kMakerWebHost).append(")").append("\n");
    // Skin details that are null or empty are dropped together with their label, so no label
    // stands alone.
    AppendLine(text, "\nSkin: ", m_skinWindow.GetName());
    AppendLine(text, "\nSkin design: ", m_skinWindow.GetAuthor());
    AppendLine(text, "\nSkin comment: ", m_skinWindow.GetComment());
    text.append("\nSkinning engine version: ").append(m_skinWindow.GetEngineVersion());
    if (product != nullptr)
    {
        // A maker's notice often carries the word itself ("Copyright (c) ..."): it is said once.
        const char* copyright = product->GetCopyright() != nullptr ? product->GetCopyright() : "";
        text.append("\n").append(OpensWithWord(copyright, "Copyright") ? "\n" : "\nCopyright ").append(copyright);
    }
    GUI::ShowInfoMessageBox(m_skinWindow.GetNativeView(), text.c_str(), title.c_str());
}

// Opens the target with the system and reports a failure in a box. The second argument is set into
// the message, so it must read well after "Could not open", as "the user manual" does.
void CAudioPluginSkinGUI::OpenWithTheSystem(const char* target, const char* what)
{
    // Without an opener, or with nothing that opens the file, the item would otherwise do nothing.
    if (System::ShellOpen(target))
        return;
    const std::string text = std::string("Could not open ") + what + ":\n" + (target != nullptr ? target : "") +
                             "\n\nNo program to open it was found, or it failed.";
    GUI::ShowErrorMessageBox(m_skinWindow.GetNativeView(), text.c_str(), "Open Error");
}

void CAudioPluginSkinGUI::OpenSkinsPage()
{
    // The temporary string lives until the whole call has finished, so the pointer taken from it
    // stays valid throughout.
    OpenWithTheSystem(MakerPage("/Skins/?plugin").c_str(), "the skins page");
}

void CAudioPluginSkinGUI::OpenWebsite()
{
    OpenWithTheSystem(MakerPage("/?plugin").c_str(), "the product's page");
}

void CAudioPluginSkinGUI::OpenManual()
{
    const IAudioPluginDataPath* paths = m_connections.GetFilePaths();
    OpenWithTheSystem(paths != nullptr ? paths->GetManualFilePath() : "", "the user manual");
}

void CAudioPluginSkinGUI::ShowLegalInformation()
{
    const IAudioPluginDataPath* paths = m_connections.GetFilePaths();
    OpenWithTheSystem(paths != nullptr ? paths->GetLegalFolderPath() : "", "the legal information");
}

// The menu command stores just an index, so the bank is fetched and the range checked again here.
// An index outside 0 to count - 1 does nothing and leaves no undo step.
void CAudioPluginSkinGUI::LoadFactoryPreset(int index)
{
    IPresets* bank = m_connections.GetPresets();
    if (bank == nullptr || index < 0 || index >= bank->GetCount())
        return;
    bank->GetItem(index).Apply();
    // Recorded after the preset is applied, so that the step covers the new values.
    RecordUndoStep();
}

void CAudioPluginSkinGUI::ResetPresetMIDISettings()
{
    IAudioPluginDefaultSettings* settings = m_connections.GetDefaultSettings();
    IMIDIController* controller = m_connections.GetMIDIController();
    Core::TIValue<bool>* inputFollows = m_connections.GetMIDIInputUseDefaults();
    Core::TIValue<bool>* outputFollows = m_connections.GetMIDIOutputUseDefaults();
    // All four connections are required before anything is written, so a reset is never left half
    // done.
    if (settings == nullptr || controller == nullptr || inputFollows == nullptr || outputFollows == nullptr)
        return;
    // The defaults are written straight into the controller's own lists.
    settings->GetMIDIInputSettings(controller->GetMIDIInputSettings());
    settings->GetMIDIOutputSettings(controller->GetMIDIOutputSettings());
    // The flags are set after the copying, so a call to the edit handlers below during it could
    // not leave them false. One undo step then covers both lists and both flags.
    inputFollows->SetValue(true);
    outputFollows->SetValue(true);
    RecordUndoStep();
}

// A manual edit ends the following of the defaults, for the input list alone. No undo step is
// recorded here.
void CAudioPluginSkinGUI::OnMIDIInputSettingsEdited()
{
    if (Core::TIValue<bool>* follows = m_connections.GetMIDIInputUseDefaults())
        follows->SetValue(false);
}

void CAudioPluginSkinGUI::OnMIDIOutputSettingsEdited()
{
    if (Core::TIValue<bool>* follows = m_connections.GetMIDIOutputUseDefaults())
        follows->SetValue(false);
}
} // namespace Orvak::Audio::Plugin
