// Preset files and the two settings dialogs.

#include "Orvak/Audio/Plugin/GUI/CAudioPluginSkinGUI.h"

#include "Orvak/Audio/Plugin/CAudioPluginDefaultSettings.h"
#include "Orvak/Audio/Plugin/CAudioPluginInternals.h"
#include "Orvak/Audio/Plugin/CConstMIDICCMessageTimerProxy.h"
#include "Orvak/Audio/Plugin/GUI/CPluginSettingsDialog.h"
#include "Orvak/Audio/Plugin/IMIDIController.h"
#include "Orvak/Core/TIValue.h"
#include "Orvak/DataModel/CCaptureText.h"
#include "Orvak/DataModel/Objects/CCaptureParam.h"
#include "Orvak/DataModel/Objects/IConstProductInfo.h"
#include "Orvak/GUI/Dialogs/CFileOpenDialog.h"
#include "Orvak/GUI/Dialogs/CFileSaveDialog.h"
#include "Orvak/GUI/Mac/OSXWindowHelpers.h"
#include "Orvak/GUI/Mac/PlatformForwarders.h"
#include "Orvak/Serialization/CIncrementalHistoryManager.h"
#include "Orvak/Serialization/CXmlDataObject.h"
#include "Platform/Runtime/RegularFile.h"

#include <algorithm>
#include <string>
#include <utility>

namespace Orvak::Audio::Plugin
{
namespace
{
// SavePreset writes this root name and LoadPresetDocument demands it, so changing it makes presets
// saved earlier unreadable.
constexpr const char* kPresetRoot = "Preset";
constexpr const char* kPresetFileType = "Presets Files (*.preset)";
constexpr const char* kPresetExtension = "preset";
// A preset holds what a state chunk holds, and is bounded as that document is.
constexpr long kMaxPresetFileSize = CAudioPluginInternalsBase::kMaxStateDocumentSize;

// What a dialog shows in place of parameters that are not connected.
class CNoParams final : public IParamObjects
{
public:
    // With a count of zero, a loop over the parameters never asks for an item. GetItem still has
    // to return a reference, so it gives the same placeholder for any index.
    [[nodiscard]] int GetCount() const override { return 0; }
    [[nodiscard]] const DataModel::TICaptureObject<float, IConstParamInfo>& GetItem(int) const override
    {
        return m_none;
    }
    DataModel::TICaptureObject<float, IConstParamInfo>& GetItem(int) override { return m_none; }

private:
    DataModel::Objects::CCaptureParam m_none;
};

const IParamObjects& ParamsOrNone(const IParamObjects* params, const CNoParams& none)
{
    return params != nullptr ? *params : none;
}

// A working copy of a follows-defaults flag: its value, false when it is not connected.
bool ValueOf(const Core::TIValue<bool>* flag)
{
    return flag != nullptr && flag->GetValue();
}
} // namespace

// Copies item by item into the existing destination and never resizes it. With 5 source items and
// 8 destination items, the first 5 are overwritten and the last 3 keep their values.
void CAudioPluginSkinGUI::CopyMIDICCSettings(const Containers::IConstVector<IMIDICCSetting>& source,
                                             Containers::IVector<IMIDICCSetting>& destination)
{
    const int count = std::min(source.GetCount(), destination.GetCount());
    for (int index = 0; index < count; ++index)
    {
        const IMIDICCSetting& from = source.GetItem(index);
        IMIDICCSetting& to = destination.GetItem(index);
        to.SetChannel(from.GetChannel());
        to.SetEnabled(from.IsEnabled());
        to.SetNumber(from.GetNumber());
        // The curve is read as a typed value, but its setter is given an int.
        to.SetCurve(static_cast<int>(from.GetCurve()));
        to.SetMax(from.GetMax());
        to.SetMin(from.GetMin());
    }
}

// Runs the file dialog and returns the state to work on, or null when no state is connected, the
// user cancels, or the connections changed while the dialog was open. Callers should rely on the
// path only when the result is not null.
Serialization::ISerializable* CAudioPluginSkinGUI::AskPresetFile(GUI::Dialogs::CFileDialog& dialog, const char* title,
                                                                 Core::CCharString& path)
{
    if (m_connections.GetState() == nullptr)
        return nullptr;
    // The counter is read before the dialog runs and compared afterwards. A state pointer fetched
    // beforehand could be stale by then, so the state is fetched again at the end.
    const unsigned change = m_connectionsChange;
    dialog.SetTitle(title);
    dialog.AddFileType(kPresetFileType, kPresetExtension);
    char* chosen = nullptr;
    if (!dialog.Show(&m_skinWindow, chosen))
        return nullptr;
    path = TakeText(chosen);
    // The panel's run may have disconnected the instance.
    return change == m_connectionsChange ? m_connections.GetState() : nullptr;
}

void CAudioPluginSkinGUI::SavePreset()
{
    GUI::Dialogs::CFileSaveDialog dialog;
    dialog.SetDefaultExtension(kPresetExtension);
    Core::CCharString path;
    Serialization::ISerializable* state = AskPresetFile(dialog, "Save Preset As", path);
    if (state == nullptr)
        return;
    Serialization::CXmlDataObject document(kPresetRoot, Serialization::CXmlBaseDataObject::kNamedElements);
    // The order matters: if the state fails to serialize, the file is not touched, so an
    // incomplete document does not replace an existing preset.
    if (!state->Serialize(document) || !document.SaveToFile(path.GetString(), kMaxPresetFileSize))
        GUI::ShowErrorMessageBox(m_skinWindow.GetNativeView(), "Could not save preset file.", "Save Preset Error");
}

void CAudioPluginSkinGUI::LoadPreset()
{
    GUI::Dialogs::CFileOpenDialog dialog;
    Core::CCharString path;
    Serialization::ISerializable* state = AskPresetFile(dialog, "Load Preset", path);
    if (state == nullptr)
        return;
    // A new reading of the counter, since the one in AskPresetFile covers only the file dialog and
    // the error box below can also let the connections change.
    const unsigned change = m_connectionsChange;
    // An empty reason means success. Otherwise the text becomes the end of the message, for
    // example "/tmp/a.preset: its root element is not <Preset>.", so reasons carry no full stop of
    // their own.
    const std::string why = LoadPresetDocument(path.GetString(), *state);
    if (!why.empty())
    {
        // The file and what is wrong with it, so that its user can mend it or choose another.
        const std::string text =
            "Could not load preset file. Invalid preset file.\n\n" + std::string(path.GetString()) + ": " + why + ".";
        GUI::ShowErrorMessageBox(m_skinWindow.GetNativeView(), text.c_str(), "Load Preset Error");
        // The box's run may have disconnected the instance too.
        if (change != m_connectionsChange)
            return;
    }
    // A refused preset gets here too if the connections are unchanged, so anything the state took
    // in before refusing is part of the history as well.
    RecordUndoStep();
}

// Returns an empty string when the preset was loaded, else the reason in words. The checks run
// from cheap to specific: the file is read within the size limit, the root is compared, and only
// then is the state touched.
std::string CAudioPluginSkinGUI::LoadPresetDocument(const char* path, Serialization::ISerializable& state) const
{
    Serialization::CXmlDataObject document(kPresetRoot, Serialization::CXmlBaseDataObject::kNamedElements);
    std::string why;
    if (!document.LoadFromFile(path, kMaxPresetFileSize, why))
        return Platform::Runtime::FileReasonInWords(why);
    if (!document.HasRoot(kPresetRoot))
        return std::string("its root element is not <") + kPresetRoot + ">";
    // The state itself decides whether the preset is acceptable. The search for damage below runs
    // only after a refusal and serves to explain it.
    if (state.DeSerialize(document))
        return {};
    const CNoParams none;
    // Parameters that are not connected count as zero.
    const int inputs = ParamsOrNone(m_connections.GetInputParams(), none).GetCount();
    const int outputs = ParamsOrNone(m_connections.GetOutputParams(), none).GetCount();
    why = CAudioPluginInternalsBase::FindStateDamage(document, inputs, outputs);
    // The general sentence guarantees a reason when no damage is found. An empty result here would
    // make LoadPreset take the refusal for a success.
    return why.empty() ? "the plug-in does not take the preset it holds" : why;
}

// For a product named "Synth", "Global Settings" becomes "Synth Global Settings"; without product
// information the text stands alone.
Core::CCharString CAudioPluginSkinGUI::WithProductName(const char* text) const
{
    const DataModel::Objects::IConstProductInfo* product = m_connections.GetProductInfo();
    if (product == nullptr)
        return Core::CCharString(text);
    Core::CCharString title(product->GetName());
    title.Append(" ", false);
    title.Append(text, false);
    return title;
}

// Creates the dialog, restores its layout, runs it modally and stores the layout again. The parent
// window is used only when the parent widget is null. On false, the caller must write nothing
// back: either the user cancelled or the connections changed, and pointers fetched before the call
// may no longer be valid.
bool CAudioPluginSkinGUI::RunSettingsDialog(CPluginSettingsDialog& dialog, GUI::IWidget* parentWidget,
                                            GUI::NativeObject* parentWindow, const char* title,
                                            Serialization::CMemDataObject& layout)
{
    const unsigned change = m_connectionsChange;
    // Hidden until the title, position and stored layout are in place, so that the user does not
    // see it being set up.
    dialog.SetVisible(false);
    (void)(parentWidget != nullptr ? dialog.Create(*parentWidget) : dialog.Create(parentWindow));
    dialog.SetTitle(WithProductName(title).GetString());
    // Centring comes before the stored layout is read, so it cannot override what the layout
    // restores. The result of that reading is ignored, as there may be nothing stored yet.
    GUI::CenterWindow(dialog);
    (void)dialog.DeSerialize(layout);
    dialog.SetVisible(true);
    // The member points to the running dialog only during the modal loop. The previous value is
    // put back afterwards, so a dialog opened from within another leaves the outer one registered
    // again.
    CPluginSettingsDialog* const outer = std::exchange(m_openDialog, &dialog);
    const bool confirmed = dialog.ShowModal();
    m_openDialog = outer;
    // Cleared first so that old entries do not mix with the new ones. The layout is kept after a
    // cancel too.
    layout.Clear();
    (void)dialog.Serialize(layout);
    return confirmed && change == m_connectionsChange;
}

// Lets the user edit copies of this instance's settings and writes them to the controller after
// confirmation, so cancelling needs no undoing.
void CAudioPluginSkinGUI::ShowPresetSettings()
{
    IMIDIController* controller = m_connections.GetMIDIController();
    if (controller == nullptr)
        return;
    // Reading through a const reference restricts the copying below to the controller's const
    // accessors; the later writes go through the plain pointer.
    const IMIDIController& current = *controller;
    Core::TIValue<bool>* inputFollows = m_connections.GetMIDIInputUseDefaults();
    Core::TIValue<bool>* outputFollows = m_connections.GetMIDIOutputUseDefaults();
    Core::TIValue<bool>* automationFollows = m_connections.GetAutomationOutputUseDefaults();

    // The dialog is given pointers and references to the objects declared from here on, so they
    // must stay declared before it and thereby be destroyed after it.
    CConstMIDICCMessageTimerProxy lastMessage(&controller->GetLastMIDICCMessage(), &m_skinWindow.GetTimerProvider());
    DataModel::CCaptureText skinPath(m_skinFile.GetString());
    const CNoParams none;
    CMIDICCSettings midiInput(current.GetMIDIInputSettings());
    CMIDICCSettings midiOutput(current.GetMIDIOutputSettings());
    CAutomationSettings automation(current.GetAutomationOutputSettings());
    CSettingFlag useGlobalSkin(m_useGlobalSkin);
    CSettingFlag inputUsesGlobal(ValueOf(inputFollows));
    CSettingFlag outputUsesGlobal(ValueOf(outputFollows));
    CSettingFlag automationUsesGlobal(ValueOf(automationFollows));
    // The null in the middle is the place where the global dialog passes its refresh rate. Flags
    // that are not connected are passed as null too, rather than as a copy that nothing would
    // receive.
    CPluginSettingsDialog dialog(&lastMessage, &skinPath, ParamsOrNone(m_connections.GetInputParams(), none),
                                 midiInput, ParamsOrNone(m_connections.GetOutputParams(), none), midiOutput,
                                 automation, nullptr, &useGlobalSkin, inputFollows ? &inputUsesGlobal : nullptr,
                                 outputFollows ? &outputUsesGlobal : nullptr,
                                 automationFollows ? &automationUsesGlobal : nullptr);
    if (!RunSettingsDialog(dialog, &m_skinWindow, nullptr, "Current Preset Settings", m_presetDialogState))
        return;

    IAudioPluginDefaultSettings* settings = m_connections.GetDefaultSettings();
    // When the preset follows the defaults, they replace whatever was edited in the dialog's list.
    // If no default settings are connected, the controller keeps its present values.
    if (inputUsesGlobal.GetValue() && inputFollows != nullptr)
    {
        if (settings != nullptr)
            settings->GetMIDIInputSettings(controller->GetMIDIInputSettings());
    }
    else
        CopyMIDICCSettings(midiInput, controller->GetMIDIInputSettings());
    if (outputUsesGlobal.GetValue() && outputFollows != nullptr)
    {
        if (settings != nullptr)
            settings->GetMIDIOutputSettings(controller->GetMIDIOutputSettings());
    }
    else
        CopyMIDICCSettings(midiOutput, controller->GetMIDIOutputSettings());
    Containers::IVector<IAutomationSetting>& automationTarget = controller->GetAutomationOutputSettings();
    if (automationUsesGlobal.GetValue() && automationFollows != nullptr)
    {
        if (settings != nullptr)
            settings->GetAutomationOutputSettings(automationTarget);
    }
    else
    {
        // Only the enabled mark is taken over, and only as far as the shorter list: 6 edited items
        // against 4 targets change 4.
        const int count = std::min(automation.GetCount(), automationTarget.GetCount());
        for (int index = 0; index < count; ++index)
            automationTarget.GetItem(index).SetEnabled(automation.GetItem(index).IsEnabled());
    }
    // Written after the lists, so the flags end with the values chosen in the dialog even if
    // writing the settings altered them.
    if (inputFollows != nullptr)
        inputFollows->SetValue(inputUsesGlobal.GetValue());
    if (outputFollows != nullptr)
        outputFollows->SetValue(outputUsesGlobal.GetValue());
    if (automationFollows != nullptr)
        automationFollows->SetValue(automationUsesGlobal.GetValue());

    m_useGlobalSkin = useGlobalSkin.GetValue();
    Core::CCharString newSkin(skinPath.GetValue());
    // The global skin overrules the path shown in the dialog.
    if (m_useGlobalSkin)
    {
        char* global = nullptr;
        if (settings != nullptr)
            settings->GetSkinFile(global);
        newSkin = TakeText(global);
    }
    // The skin is reloaded only when the path differs and the editor still has a view. The member
    // is set first because the loader takes no path argument.
    if (newSkin != m_skinFile && m_skinWindow.GetNativeView() != nullptr)
    {
        m_skinFile = newSkin;
        LoadSkinWithFallbacks();
    }
    // A single step covers all changes made by the dialog, and the notification follows once
    // everything is in place.
    RecordUndoStep();
    m_notification.Notify();
}

// Edits the defaults shared through the settings object. The controller is needed only to show the
// last MIDI message; its own lists are not written here.
void CAudioPluginSkinGUI::ShowGlobalSettings()
{
    IAudioPluginDefaultSettings* settings = m_connections.GetDefaultSettings();
    IMIDIController* controller = m_connections.GetMIDIController();
    if (settings == nullptr || controller == nullptr)
        return;
    const IParamObjects* inputs = m_connections.GetInputParams();
    const IParamObjects* outputs = m_connections.GetOutputParams();
    // The counts set the sizes of the lists filled below: 8 inputs and 4 outputs give an input
    // list of 8, and output and automation lists of 4.
    const int inputCount = inputs != nullptr ? inputs->GetCount() : 0;
    const int outputCount = outputs != nullptr ? outputs->GetCount() : 0;

    CConstMIDICCMessageTimerProxy lastMessage(&controller->GetLastMIDICCMessage(), &m_skinWindow.GetTimerProvider());
    char* globalSkin = nullptr;
    settings->GetSkinFile(globalSkin);
    DataModel::CCaptureText skinPath(TakeText(globalSkin).GetString());
    const CNoParams none;
    CMIDICCSettings midiInput(inputCount);
    CMIDICCSettings midiOutput(outputCount);
    CAutomationSettings automation(outputCount);
    settings->GetMIDIInputSettings(midiInput);
    settings->GetMIDIOutputSettings(midiOutput);
    settings->GetAutomationOutputSettings(automation);
    CSettingNumber refreshRate(settings->GetOutputRefreshRate());
    // The four nulls are the flags for following global values, which make sense only for a
    // preset.
    CPluginSettingsDialog dialog(&lastMessage, &skinPath, ParamsOrNone(inputs, none), midiInput,
                                 ParamsOrNone(outputs, none), midiOutput, automation, &refreshRate, nullptr, nullptr,
                                 nullptr, nullptr);
    if (!RunSettingsDialog(dialog, nullptr, m_skinWindow.GetHostWindow(), "Global Settings", m_globalDialogState))
        return;

    settings->SetMIDIInputSettings(midiInput);
    settings->SetMIDIOutputSettings(midiOutput);
    settings->SetAutomationOutputSettings(automation);
    settings->SetSkinFile(skinPath.GetValue());
    settings->SetOutputRefreshRate(refreshRate.GetValue());
    // Saved after all the setters, so that what is stored includes every value from the dialog.
    settings->Save();
    // An instance that uses the global skin switches to the new one at once. An undo step is
    // recorded only in this case, because the other values belong to the defaults and not to this
    // preset.
    if (m_useGlobalSkin && m_skinFile != skinPath.GetValue() && m_skinWindow.GetNativeView() != nullptr)
    {
        m_skinFile = skinPath.GetValue();
        LoadSkinWithFallbacks();
        RecordUndoStep();
    }
}
} // namespace Orvak::Audio::Plugin
