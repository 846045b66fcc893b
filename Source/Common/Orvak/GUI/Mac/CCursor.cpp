/*
 * Each cursor points at a counted block around the native cursor; cloning adds a holder, while
 * destruction or replacement drops one. The creation functions wrap a native cursor only when they
 * get one.
 */
#include "Orvak/GUI/Mac/CCursor.h"

#include "Orvak/GUI/Mac/PlatformForwarders.h"
#include "Platform/Runtime/Runtime.h"

namespace Orvak::GUI
{
CCursor::CCursor(NativeObject* nativeCursor) : m_shared(new SShared{nativeCursor, 1}) {}

CCursor::CCursor(SShared* shared) : m_shared(shared)
{
    ++m_shared->references;
}

CCursor::~CCursor()
{
    ReleaseShared();
}

NativeObject* CCursor::GetNativeCursor() const
{
    return m_shared != nullptr ? m_shared->nativeCursor : nullptr;
}

NativeObject* CCursor::GetNativeCursor()
{
    return static_cast<const CCursor&>(*this).GetNativeCursor();
}

ICursor* CCursor::Clone() const
{
    if (m_shared == nullptr)
        return new CCursor(static_cast<NativeObject*>(nullptr));
    // The clone points at the same block: two clones raise its count from 1 to 3.
    return new CCursor(m_shared);
}

ICursor* CCursor::Clone()
{
    return static_cast<const CCursor&>(*this).Clone();
}

void CCursor::SetNativeCursor(NativeObject* nativeCursor)
{
    // Only this cursor's share is dropped: a count of 3 becomes 2 for the clones, while the new
    // block starts at 1.
    ReleaseShared();
    m_shared = new SShared{nativeCursor, 1};
}

void CCursor::ReleaseShared()
{
    if (m_shared == nullptr)
        return;
    if (--m_shared->references == 0)
    {
        Platform::Runtime::Release(m_shared->nativeCursor);
        delete m_shared;
    }
    m_shared = nullptr;
}

ICursor* CreateSystemCursor(int kind)
{
    NativeObject* cursor = GetSystemNativeCursor(kind);
    return cursor != nullptr ? new CCursor(cursor) : nullptr;
}

ICursor* CreateCursorFromFile(const char* path)
{
    NativeObject* cursor = LoadNativeCursor(path);
    return cursor != nullptr ? new CCursor(cursor) : nullptr;
}
} // namespace Orvak::GUI
