#pragma once

#include "Orvak/Core/CCharString.h"
#include "Orvak/GUI/Mac/NativeClassBuilder.h"

namespace Orvak::GUI
{
class IWidget;
}

namespace Orvak::GUI::Dialogs
{
// The common part of the open and save dialogs: a title, the accepted file types, a default
// extension and the file first proposed, then Show, which runs the platform's panel as an
// application-modal loop and hands back the chosen path.
class CFileDialog
{
public:
    CFileDialog();
    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;
    virtual ~CFileDialog();

    // Null leaves the title as it is.
    void SetTitle(const char* title);
    // Accepts files with the extension (without its dot); the description is not shown on this
    // platform. A null extension adds nothing.
    void AddFileType(const char* description, const char* extension);
    // Appended, after a dot, to a chosen file name that has no dot of its own; null or empty: none.
    void SetDefaultExtension(const char* extension);
    // A file name, or a path whose folder the panel then opens in; normalised as a framework path
    // ('\' becomes '/', repeated '/' collapse). Null clears it.
    void SetInitialFile(const char* path);

    // Runs the panel until the user answers. On OK the chosen path (UTF-8, an array the caller
    // deletes) is in `path` and the answer is true; on Cancel `path` is null and the answer false.
    // The panel stays modal to the whole application; it opens over the window that holds the
    // owner's view (none: wherever the system puts it).
    bool Show(IWidget* owner, char*& path);

protected:
    // Runs the panel; true when the user confirmed.
    virtual bool RunPanel() = 0;

    // The window the panel of the running Show opens over; null for none.
    [[nodiscard]] NativeObject* GetOwnerWindow() const { return m_ownerWindow; }

    // The folder the panel opens in and the file it proposes, as new strings the caller releases:
    // an initial file with a folder in it and no initial folder is split at its last '/'.
    void MakeLocationStrings(NativeObject*& folder, NativeObject*& file) const;

    // Owned by the derived dialog, which makes and releases it.
    NativeObject* m_panel = nullptr;
    // Null until the first file type.
    NativeObject* m_fileTypes = nullptr;
    Core::CCharString m_initialFolder;
    Core::CCharString m_initialFile;
    Core::CCharString m_defaultExtension;

private:
    NativeObject* m_ownerWindow = nullptr;
};
} // namespace Orvak::GUI::Dialogs
