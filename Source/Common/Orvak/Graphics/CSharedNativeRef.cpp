/*
 * Counts the shares of one native handle and releases it through a function chosen at
 * construction. The typed constructors pair their handle with the matching release function, so
 * the counting and destruction need not know its kind.
 */
#include "Orvak/Graphics/CSharedNativeRef.h"
#include "Orvak/Graphics/NativeGraphics.h"

namespace Orvak::Graphics
{
namespace
{
void ReleaseContextHandle(void* handle)
{
    ReleaseNativeContext(static_cast<NativeContext>(handle));
}

void ReleaseImageHandle(void* handle)
{
    ReleaseNativeImage(static_cast<NativeImage>(handle));
}

void ReleaseFontHandle(void* handle)
{
    ReleaseNativeFont(static_cast<NativeFont>(handle));
}
} // namespace

CSharedNativeRef::CSharedNativeRef(void* handle, ReleaseFunction release, int count)
    : m_handle(handle), m_count(count), m_release(release)
{
}

CSharedNativeRef::CSharedNativeRef(NativeContext context, int count)
    : CSharedNativeRef(context, &ReleaseContextHandle, count)
{
}

CSharedNativeRef::CSharedNativeRef(NativeImage image, int count) : CSharedNativeRef(image, &ReleaseImageHandle, count)
{
}

CSharedNativeRef::CSharedNativeRef(NativeFont font, int count) : CSharedNativeRef(font, &ReleaseFontHandle, count)
{
}

CSharedNativeRef::~CSharedNativeRef()
{
    // After TakeHandle the handle is null, so the reference now owned by the caller is not
    // released here.
    if (m_handle != nullptr && m_release != nullptr)
        m_release(m_handle);
}

void CSharedNativeRef::AddRef()
{
    ++m_count;
    m_changed.Notify();
}

void CSharedNativeRef::Release()
{
    --m_count;
    // Must come before the delete: the event is a member of this record, and listeners can still
    // read the handle and a count of 0.
    m_changed.Notify();
    if (m_count == 0)
        delete this;
}
void* CSharedNativeRef::TakeHandle()
{
    // The shares are untouched, so their holders must still call Release to free the record.
    void* handle = m_handle;
    m_handle = nullptr;
    return handle;
}
} // namespace Orvak::Graphics
