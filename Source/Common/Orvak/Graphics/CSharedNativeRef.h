#pragma once

#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Graphics/NativeHandles.h"

namespace Orvak::Graphics
{
// The record that every object sharing one native object points to (the images of one native image,
// the bitmaps of one bitmap context, the shared fonts of one native font). It owns one platform
// reference of the handle; whoever holds a count holds one share.
//
// Records live on the heap and delete themselves when the last share is given back, so they are
// made with new and never deleted by hand. Not synchronised: the drawing thread only.
class CSharedNativeRef
{
public:
    // Gives up one platform reference of the handle.
    using ReleaseFunction = void (*)(void* handle);

    // Adopts one platform reference of the handle (null allowed) with `count` shares.
    CSharedNativeRef(void* handle, ReleaseFunction release, int count = 1);
    explicit CSharedNativeRef(NativeContext context, int count = 1);
    explicit CSharedNativeRef(NativeImage image, int count = 1);
    explicit CSharedNativeRef(NativeFont font, int count = 1);
    CSharedNativeRef(const CSharedNativeRef&) = delete;
    CSharedNativeRef& operator=(const CSharedNativeRef&) = delete;

    // Takes a share: the count grows by one, then the change event fires.
    void AddRef();
    // Gives a share back: the count drops by one and the change event fires; at 0 the platform
    // reference is released and the record deletes itself.
    void Release();

    [[nodiscard]] int GetCount() const { return m_count; }
    [[nodiscard]] void* GetHandle() const { return m_handle; }
    [[nodiscard]] NativeContext GetContext() const { return static_cast<NativeContext>(m_handle); }
    [[nodiscard]] NativeImage GetImage() const { return static_cast<NativeImage>(m_handle); }
    [[nodiscard]] NativeFont GetFont() const { return static_cast<NativeFont>(m_handle); }
    // Takes the handle out of the record without releasing it: the record holds null from then on
    // and the caller owns the reference.
    [[nodiscard]] void* TakeHandle();
    // Fired after every change of the count.
    [[nodiscard]] Core::IEventProvider& GetChangedEvent() { return m_changed; }

private:
    ~CSharedNativeRef();

    Core::CEventProvider m_changed;
    void* m_handle;
    int m_count;
    ReleaseFunction m_release;
};
} // namespace Orvak::Graphics
