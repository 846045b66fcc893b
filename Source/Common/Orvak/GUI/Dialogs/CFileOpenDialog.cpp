/*
 * Runs an NSOpenPanel for the shared file dialog code. The constructor makes the panel that the
 * base class sends its title and options to, and RunPanel passes it the start folder, proposed
 * file and accepted types in one modal call.
 */
#include "Orvak/GUI/Dialogs/CFileOpenDialog.h"

#include "Platform/AppKit/Constants.h"
#include "Platform/Runtime/MessageSend.h"

namespace Orvak::GUI::Dialogs
{
namespace Runtime = Platform::Runtime;

CFileOpenDialog::CFileOpenDialog()
{
    m_panel = Runtime::Send<NativeObject*>(Runtime::CreateInstance(Runtime::LookupClass("NSOpenPanel")),
                                           NativeSelector::Register("init"));
}

CFileOpenDialog::~CFileOpenDialog()
{
    // Released here because the base destructor, which runs next, frees only the file types.
    Runtime::Release(m_panel);
    m_panel = nullptr;
}

bool CFileOpenDialog::RunPanel()
{
    static const NativeSelector run = NativeSelector::Register("runModalForDirectory:file:types:");
    static const NativeSelector runOver = NativeSelector::Register("runModalForDirectory:file:types:relativeToWindow:");
    NativeObject* folder = nullptr;
    NativeObject* file = nullptr;
    MakeLocationStrings(folder, file);
    // Nil types let every file be chosen.
    NativeObject* owner = GetOwnerWindow();
    const NSInteger answer = owner != nullptr ? Runtime::Send<NSInteger>(m_panel, runOver, folder, file, m_fileTypes, owner)
                                              : Runtime::Send<NSInteger>(m_panel, run, folder, file, m_fileTypes);
    // MakeLocationStrings handed these over as new strings; they are kept until the modal call has
    // returned.
    Runtime::Release(folder);
    Runtime::Release(file);
    return answer == Platform::AppKit::NSOKButton;
}
} // namespace Orvak::GUI::Dialogs
