#pragma once

#include "Orvak/GUI/ICursor.h"
#include "Orvak/GUI/Mac/NativeClassBuilder.h"

namespace Orvak::GUI
{
// A cursor over a native cursor shared by reference count between a cursor and all its clones;
// the native cursor is released when the last of them goes. Main thread only.
class CCursor : public ICursor
{
public:
    // Takes over the caller's reference on the native cursor, which may be null.
    explicit CCursor(NativeObject* nativeCursor);
    ~CCursor() override;

    CCursor(const CCursor&) = delete;
    CCursor& operator=(const CCursor&) = delete;

    [[nodiscard]] NativeObject* GetNativeCursor() const override;
    [[nodiscard]] NativeObject* GetNativeCursor() override;
    [[nodiscard]] ICursor* Clone() const override;
    [[nodiscard]] ICursor* Clone() override;
    // Leaves the clones on the old native cursor and takes over the reference on this one.
    virtual void SetNativeCursor(NativeObject* nativeCursor);

private:
    struct SShared
    {
        NativeObject* nativeCursor;
        int references;
    };

    explicit CCursor(SShared* shared);
    void ReleaseShared();

    SShared* m_shared;
};

// A new cursor of a system cursor kind (the kinds of OSXCursors.h; unknown kinds give the arrow),
// owned by the caller; null when the platform has none.
[[nodiscard]] ICursor* CreateSystemCursor(int kind);
// A cursor from an image file; cursor files are not loaded on this platform, so always null.
[[nodiscard]] ICursor* CreateCursorFromFile(const char* path);
} // namespace Orvak::GUI
