/*
 * Runs an NSSavePanel for the shared file dialog code. The constructor makes the panel, the
 * destructor releases it, and in between the base class's Show calls RunPanel, whose answer
 * decides whether a path is read from the panel.
 */
#include "Orvak/GUI/Dialogs/CFileSaveDialog.h"

#include "Platform/AppKit/Constants.h"
#include "Platform/Runtime/MessageSend.h"

namespace Orvak::GUI::Dialogs
{
namespace Runtime = Platform::Runtime;

CFileSaveDialog::CFileSaveDialog()
{
    m_panel = Runtime::Send<NativeObject*>(Runtime::CreateInstance(Runtime::LookupClass("NSSavePanel")),
                                           NativeSelector::Register("init"));
}

CFileSaveDialog::~CFileSaveDialog()
{
    Runtime::Release(m_panel);
    m_panel = nullptr;
}

bool CFileSaveDialog::RunPanel()
{
    static const NativeSelector setAllowedFileTypes = NativeSelector::Register("setAllowedFileTypes:");
    static const NativeSelector run = NativeSelector::Register("runModalForDirectory:file:");
    static const NativeSelector runOver = NativeSelector::Register("runModalForDirectory:file:relativeToWindow:");
    NativeObject* folder = nullptr;
    NativeObject* file = nullptr;
    MakeLocationStrings(folder, file);
    // The save panel's run messages take no types, so they are set beforehand, at each run, to
    // include those added since the last. Nil allows every type.
    Runtime::Send<void>(m_panel, setAllowedFileTypes, m_fileTypes);
    NativeObject* owner = GetOwnerWindow();
    const NSInteger answer = owner != nullptr ? Runtime::Send<NSInteger>(m_panel, runOver, folder, file, owner)
                                              : Runtime::Send<NSInteger>(m_panel, run, folder, file);
    Runtime::Release(folder);
    Runtime::Release(file);
    // An answer other than OK counts as a cancel, and Show then returns no path.
    return answer == Platform::AppKit::NSOKButton;
}
} // namespace Orvak::GUI::Dialogs
