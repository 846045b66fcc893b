#pragma once

#include "Orvak/Core/CCharString.h"

namespace Orvak::System
{
// A path with '/' separators, edited as text: nothing here looks at the file system except
// CreateFolder and Exists. Texts handed out as char* are array-new copies that the caller frees
// with delete[]; they are never null.
class CFilePath
{
public:
    // A null text gives the empty path.
    explicit CFilePath(const char* text = nullptr);
    ~CFilePath();

    [[nodiscard]] const char* GetString() const;
    // Takes ownership of an array-new text as the path (null empties it).
    void Attach(char* text);
    // Hands the path's text to the caller and leaves the path empty.
    [[nodiscard]] char* Detach();

    // Joins a part with one '/' unless the path is empty or already ends with '/'. A null or
    // empty part still gets the separator.
    void Append(const char* part);
    // Inserts the text before the last '.' of the whole path (which may lie in a folder name);
    // a path without '.' stays as it is.
    void InsertBeforeExtension(const char* text);
    // Where InsertBeforeExtension puts its text: the offset of the last '.', or -1 without one.
    [[nodiscard]] int GetInsertionOffset() const;
    // Backslashes become '/' and runs of '/' become one; "." and ".." stay as they are.
    void Normalize();

    // After the last '/' (the whole path when there is none).
    [[nodiscard]] char* GetFileName() const;
    // Up to and including the last '/' (empty when there is none).
    [[nodiscard]] char* GetFolder() const;
    // From the last '.' of the whole path on, the dot included (empty when there is none).
    [[nodiscard]] char* GetExtension() const;
    // The file name cut before its last '.' (".name" gives the empty text).
    [[nodiscard]] char* GetFileNameWithoutExtension() const;

    // Normalises the path; when it lies inside the base folder (ASCII letters compared without
    // case) the path becomes the part after the folder and the result is true. The folder itself
    // is not inside itself.
    bool MakeRelative(const char* baseFolder);
    // A path that starts with '/' stays and the result is false; otherwise the path becomes the
    // normalised base folder joined with it (see Append) and the result is true.
    bool MakeAbsolute(const char* baseFolder);

    // Creates one folder (not its parents), readable only by its owner. True when it was created
    // or a folder is already there; false for any other outcome, a file of that name included.
    static bool CreateFolder(const char* path);
    // True when a file or folder of that name exists, whatever the access rights.
    static bool Exists(const char* path);

private:
    Orvak::Core::CCharString m_text;
};
} // namespace Orvak::System
