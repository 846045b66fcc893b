#pragma once

#include "Orvak/Graphics/IBitmap.h"

namespace Orvak::Graphics
{
class CSharedNativeRef;

// Whether every pixel of the area is a 32-bit one with an alpha of 255: such pixels may be copied
// where they would be blended, with the same result. False for an empty area, one reaching outside
// the bitmap, or another pixel format.
[[nodiscard]] bool IsOpaqueIn(const IBitmap& bitmap, const Core::C2DRectangle& area);

// The bitmap operations over one share of a bitmap context's record. Destroying the last share
// frees the pixel memory and releases the context.
class CBitmap : public virtual IBitmap
{
public:
    // A new record with the context (adopted; null allowed) and one share.
    explicit CBitmap(NativeContext context);
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;
    ~CBitmap() override;

    [[nodiscard]] NativeContext GetNativeContext() const override;
    [[nodiscard]] Core::C2DSize GetSize() const override;
    [[nodiscard]] int GetBitsPerPixel() const override;
    [[nodiscard]] const void* GetConstData() const override;
    [[nodiscard]] void* GetData() override;
    [[nodiscard]] IDrawSurface* GetConstDrawSurface() const override;
    [[nodiscard]] IDrawSurface* GetDrawSurface() override;
    void Clear() override;
    void Clear(const Core::C2DRectangle& area) override;
    [[nodiscard]] IImage* CreateImage() override;
    [[nodiscard]] IRGBPixelAccess* GetPixelAccess() override;
    [[nodiscard]] IRGBPixelAccess* GetConstPixelAccess() const override;

    // Lets go of the current share as destruction does and holds the context in a new record.
    virtual void AttachContext(NativeContext context);

    // New zeroed pixels of the size at the current bits per pixel; no pixels for an empty size.
    void SetSize(const Core::C2DSize& size);

protected:
    // One more share of an existing record.
    explicit CBitmap(CSharedNativeRef& record);

    CSharedNativeRef* m_record;

private:
    void LetGo();
};

class CSharedBitmap : public CBitmap, public virtual ISharedBitmap
{
public:
    explicit CSharedBitmap(NativeContext context) : CBitmap(context) {}

    [[nodiscard]] ISharedBitmap* Share() override;
    [[nodiscard]] ISharedBitmap* Share() const override;
    [[nodiscard]] int GetShareCount() const override;

private:
    explicit CSharedBitmap(CSharedNativeRef& record) : CBitmap(record) {}
};

// A bitmap the system makes for its own use, with new zeroed memory. 24 bits a pixel gives the
// 32-bit layout and 1 bit the 8-bit grey one; an empty size or another format gives no pixels.
class CDIBBitmap : public CSharedBitmap
{
public:
    CDIBBitmap(const Core::C2DSize& size, int bitsPerPixel);

    // The context's bits per pixel; without a context the value asked for.
    [[nodiscard]] int GetBitsPerPixel() const override;

private:
    mutable int m_bitsPerPixel;
};

// A bitmap view of a context that another object owns. Its users call Detach before destroying it,
// so that it frees nothing.
class CBitmapAdapter : public CBitmap
{
public:
    explicit CBitmapAdapter(NativeContext context) : CBitmap(context) {}

    // Takes the context out of the record and returns it.
    NativeContext Detach();
};
} // namespace Orvak::Graphics
