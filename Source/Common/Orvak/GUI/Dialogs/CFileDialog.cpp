/*
 * Holds what the open and save dialogs share: settings gathered before the panel runs, and the
 * handling of its answer. Show notes the owner's window, calls the derived RunPanel, which fetches
 * folder and file from MakeLocationStrings, and then turns the panel's file name into a path the
 * caller owns. The derived constructor must have made the panel before SetTitle or Show sends to
 * it.
 */
#include "Orvak/GUI/Dialogs/CFileDialog.h"

#include "Orvak/GUI/IWidget.h"
#include "Orvak/GUI/Mac/CAutoreleasePool.h"
#include "Orvak/GUI/Mac/OSXGUIUtils.h"
#include "Orvak/System/CFilePath.h"
#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/String.h"
#include "Platform/Runtime/MessageSend.h"

#include <cstring>

namespace Orvak::GUI::Dialogs
{
namespace Runtime = Platform::Runtime;
namespace Foundation = Platform::Foundation;
using Runtime::Send;

CFileDialog::CFileDialog() = default;

CFileDialog::~CFileDialog()
{
    Runtime::Release(m_fileTypes);
}

void CFileDialog::SetTitle(const char* title)
{
    static const NativeSelector setTitle = NativeSelector::Register("setTitle:");
    if (title == nullptr)
        return;
    const CAutoreleasePool pool;
    NativeObject* text = NSStringFromUTF8(title);
    Send<void>(m_panel, setTitle, text);
    Runtime::Release(text);
}

void CFileDialog::AddFileType(const char*, const char* extension)
{
    if (extension == nullptr)
        return;
    const CAutoreleasePool pool;
    if (m_fileTypes == nullptr)
        m_fileTypes = Foundation::MakeMutableArray(3);
    // The array retains what is added, so the reference made here is given up at once.
    NativeObject* type = NSStringFromUTF8(extension);
    Foundation::ArrayAdd(m_fileTypes, type);
    Runtime::Release(type);
}

void CFileDialog::SetDefaultExtension(const char* extension)
{
    m_defaultExtension = extension != nullptr ? extension : "";
}

void CFileDialog::SetInitialFile(const char* path)
{
    if (path == nullptr)
    {
        m_initialFile.Clear(true);
        return;
    }
    // Normalising leaves '/' as the one separator, which MakeLocationStrings relies on when it
    // looks for the folder.
    System::CFilePath normalised(path);
    normalised.Normalize();
    m_initialFile = normalised.GetString();
}

bool CFileDialog::Show(IWidget* owner, char*& path)
{
    static const NativeSelector setTreatsPackages = NativeSelector::Register("setTreatsFilePackagesAsDirectories:");
    static const NativeSelector filename = NativeSelector::Register("filename");
    const CAutoreleasePool pool;
    // Cleared first, so that each return of false leaves the caller with null.
    path = nullptr;
    Send<void>(m_panel, setTreatsPackages, YES);
    // Set only while the panel runs, for RunPanel to read through GetOwnerWindow.
    m_ownerWindow = owner != nullptr ? owner->GetHostWindow() : nullptr;
    const bool confirmed = RunPanel();
    m_ownerWindow = nullptr;
    if (!confirmed)
        return false;
    // A confirmed panel without a name has nothing to hand back; taking it as a choice would make
    // a path of the extension alone.
    const char* chosen = Foundation::StringUTF8(Send<NativeObject*>(m_panel, filename));
    if (chosen == nullptr || *chosen == '\0')
        return false;
    Core::CCharString result(chosen);
    // Only the file name decides: a dot in a folder name ("release 1.2/name") is not an extension.
    const char* slash = std::strrchr(chosen, '/');
    const char* name = slash != nullptr ? slash + 1 : chosen;
    // With the default extension "txt", "/docs/name" becomes "/docs/name.txt", while
    // "/docs/name.old" and "/docs/name." stay as they are.
    if (m_defaultExtension.GetLength() > 0 && std::strchr(name, '.') == nullptr)
    {
        result.Append(".", true);
        result.Append(m_defaultExtension, true);
    }
    path = result.Detach();
    return true;
}

void CFileDialog::MakeLocationStrings(NativeObject*& folder, NativeObject*& file) const
{
    Core::CCharString folderText(m_initialFolder);
    Core::CCharString fileText(m_initialFile);
    if (folderText.GetLength() == 0 && fileText.GetLength() > 0)
    {
        // For "/docs/a.txt" the last '/' is at 5, so the folder becomes "/docs/" and the file
        // "a.txt". A '/' at 0 still counts and gives the folder "/"; without one the folder stays
        // empty.
        const int slash = fileText.ReverseFind('/', fileText.GetLength() - 1);
        if (slash >= 0)
        {
            folderText.AssignLeft(m_initialFile, slash + 1, true);
            fileText.SetSubString(m_initialFile, slash + 1, m_initialFile.GetLength(), true);
        }
    }
    folder = NSStringFromUTF8(folderText.GetString());
    file = NSStringFromUTF8(fileText.GetString());
}
} // namespace Orvak::GUI::Dialogs
