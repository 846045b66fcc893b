// A module that holds the plug-in's editor, for the tests of its saved skin choice: the tests copy it
// under names of their choice, so that each copy has a shared data folder of its own, load it with
// dlopen and let its editor write and read the choice.

#include "Orvak/Audio/Plugin/GUI/CAudioPluginSkinGUI.h"
#include "Orvak/Serialization/CMemDataObject.h"

#include <cstring>
#include <string>

#define GUI_MODULE_EXPORT extern "C" __attribute__((visibility("default")))

namespace
{
// Copies the text into the caller's buffer, cut to its size.
void CopyOut(const char* text, char* out, size_t size)
{
    if (size == 0)
        return;
    std::strncpy(out, text != nullptr ? text : "", size - 1);
    out[size - 1] = '\0';
}
} // namespace

// An editor of this module that shows the preset's own skin at the absolute path writes its state:
// `out` receives its "skinFile" item ("" when none was written).
GUI_MODULE_EXPORT void GUIModuleSaveSkinFile(const char* absolutePath, char* out, size_t size)
{
    Orvak::Audio::Plugin::CAudioPluginSkinGUI editor;
    Orvak::Serialization::CMemDataObject preset;
    preset.WriteBool("useDefault", false);
    preset.WriteString("skinFile", absolutePath);
    editor.DeSerialize(preset);
    Orvak::Serialization::CMemDataObject saved;
    editor.Serialize(saved);
    char* text = nullptr;
    saved.ReadString("skinFile", text);
    CopyOut(text, out, size);
    delete[] text;
}

// An editor of this module reads a state whose "skinFile" item is the text: `out` receives the skin
// file it then uses.
GUI_MODULE_EXPORT void GUIModuleRestoreSkinFile(const char* savedText, char* out, size_t size)
{
    Orvak::Audio::Plugin::CAudioPluginSkinGUI editor;
    Orvak::Serialization::CMemDataObject saved;
    saved.WriteBool("useDefault", false);
    saved.WriteString("skinFile", savedText);
    editor.DeSerialize(saved);
    CopyOut(editor.GetSkinFile(), out, size);
}
