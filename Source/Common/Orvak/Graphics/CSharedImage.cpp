/*
 * Answers image queries from a shared record, so the objects themselves keep no native handle. An
 * object made from a native image uses the new record's initial count as its share; one made from
 * an existing record adds a share. Destruction gives that share back.
 */
#include "Orvak/Graphics/CSharedImage.h"
#include "Orvak/Graphics/CSharedNativeRef.h"
#include "Orvak/Graphics/NativeGraphics.h"
#include "Platform/Graphics/Image.h"

namespace Orvak::Graphics
{
CImage::CImage(NativeImage image) : m_record(new CSharedNativeRef(image)) {}

CImage::CImage(CSharedNativeRef& record) : m_record(&record)
{
    record.AddRef();
}

CImage::~CImage()
{
    // Deletes the record when this was the last share, so it must not be used afterwards.
    m_record->Release();
}

NativeImage CImage::GetNativeImage()
{
    return m_record->GetImage();
}

NativeImage CImage::GetNativeImage() const
{
    return m_record->GetImage();
}

Core::C2DSize CImage::GetSize() const
{
    return GetNativeImageSize(m_record->GetImage());
}

int CImage::GetBitsPerPixel() const
{
    NativeImage image = m_record->GetImage();
    return image != nullptr ? Platform::Graphics::GetImageBitsPerPixel(image) : 0;
}

ISharedImage* CSharedImage::Share()
{
    // The caller owns the new object, and deleting it gives back its share.
    return new CSharedImage(*m_record);
}

ISharedImage* CSharedImage::Share() const
{
    return new CSharedImage(*m_record);
}

int CSharedImage::GetShareCount() const
{
    return m_record->GetCount();
}
} // namespace Orvak::Graphics
