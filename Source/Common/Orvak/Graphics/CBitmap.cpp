#include "Orvak/Graphics/CBitmap.h"
#include "Orvak/Graphics/CBitmapSurface.h"
#include "Orvak/Graphics/CSharedImage.h"
#include "Orvak/Graphics/CSharedNativeRef.h"
#include "Orvak/Graphics/ImageLoading.h"
#include "Orvak/Graphics/NativeGraphics.h"
#include "Orvak/Graphics/TDIBPixelAccess.h"

#include <cstring>

namespace Orvak::Graphics
{
CBitmap::CBitmap(NativeContext context) : m_record(new CSharedNativeRef(context)) {}

CBitmap::CBitmap(CSharedNativeRef& record) : m_record(&record)
{
    record.AddRef();
}

CBitmap::~CBitmap()
{
    LetGo();
}

void CBitmap::LetGo()
{
    // The last holder frees the pixel memory, which the context does not own.
    if (m_record->GetCount() == 1)
        delete[] static_cast<uint8_t*>(GetBitmapContextData(m_record->GetContext()));
    m_record->Release();
    m_record = nullptr;
}

void CBitmap::AttachContext(NativeContext context)
{
    LetGo();
    m_record = new CSharedNativeRef(context);
}

void CBitmap::SetSize(const Core::C2DSize& size)
{
    if (size.width > 0 && size.height > 0)
        AttachContext(CreateTopDownBitmapContext(size, GetBitsPerPixel()));
    else
        AttachContext(nullptr);
}

NativeContext CBitmap::GetNativeContext() const
{
    return m_record->GetContext();
}

Core::C2DSize CBitmap::GetSize() const
{
    return GetBitmapContextSize(m_record->GetContext());
}

int CBitmap::GetBitsPerPixel() const
{
    return GetBitmapContextBitsPerPixel(m_record->GetContext());
}

const void* CBitmap::GetConstData() const
{
    return GetBitmapContextData(m_record->GetContext());
}

void* CBitmap::GetData()
{
    return GetBitmapContextData(m_record->GetContext());
}

IDrawSurface* CBitmap::GetConstDrawSurface() const
{
    return CBitmapSurface::CreateForBitmap(*this);
}

IDrawSurface* CBitmap::GetDrawSurface()
{
    return CBitmapSurface::CreateForBitmap(*this);
}

void CBitmap::Clear()
{
    void* memory = GetData();
    if (memory == nullptr)
        return;
    const Core::C2DSize size = GetSize();
    // The context's own rows, which for an offscreen reach past the pixels.
    const auto rowBytes = static_cast<std::size_t>(GetBitmapContextBytesPerRow(m_record->GetContext()));
    std::memset(memory, 0, rowBytes * static_cast<std::size_t>(size.height));
}

IImage* CBitmap::CreateImage()
{
    return new CSharedImage(CreateImageSharingBitmap(*m_record));
}

IRGBPixelAccess* CBitmap::GetPixelAccess()
{
    const Core::C2DSize size = GetSize();
    return CreateDIBPixelAccess(GetData(), GetBitsPerPixel(), size.width, size.height,
                                GetBitmapContextBytesPerRow(m_record->GetContext()));
}

IRGBPixelAccess* CBitmap::GetConstPixelAccess() const
{
    const Core::C2DSize size = GetSize();
    return CreateDIBPixelAccess(GetBitmapContextData(m_record->GetContext()), GetBitsPerPixel(), size.width,
                                size.height, GetBitmapContextBytesPerRow(m_record->GetContext()));
}

ISharedBitmap* CSharedBitmap::Share()
{
    return new CSharedBitmap(*m_record);
}

ISharedBitmap* CSharedBitmap::Share() const
{
    return new CSharedBitmap(*m_record);
}

int CSharedBitmap::GetShareCount() const
{
    return m_record->GetCount();
}

CDIBBitmap::CDIBBitmap(const Core::C2DSize& size, int bitsPerPixel)
    : CSharedBitmap(CreateTopDownBitmapContext(size, bitsPerPixel)), m_bitsPerPixel(bitsPerPixel)
{
}

int CDIBBitmap::GetBitsPerPixel() const
{
    if (m_record->GetContext() != nullptr)
        m_bitsPerPixel = CBitmap::GetBitsPerPixel();
    return m_bitsPerPixel;
}

NativeContext CBitmapAdapter::Detach()
{
    return static_cast<NativeContext>(m_record->TakeHandle());
}
} // namespace Orvak::Graphics
