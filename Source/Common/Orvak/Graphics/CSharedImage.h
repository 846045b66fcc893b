#pragma once

#include "Orvak/Graphics/IImage.h"

namespace Orvak::Graphics
{
class CSharedNativeRef;

// The image operations over one share of a native image's record.
class CImage : public virtual IImage
{
public:
    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;
    ~CImage() override;

    [[nodiscard]] NativeImage GetNativeImage() override;
    [[nodiscard]] NativeImage GetNativeImage() const override;
    [[nodiscard]] Core::C2DSize GetSize() const override;
    [[nodiscard]] int GetBitsPerPixel() const override;

protected:
    // Adopts one platform reference of the image (null allowed) in a new record with one share.
    explicit CImage(NativeImage image);
    // Takes one more share of an existing record.
    explicit CImage(CSharedNativeRef& record);

    CSharedNativeRef* m_record;
};

// Every image of the system: shares are new objects on the same record.
class CSharedImage : public CImage, public virtual ISharedImage
{
public:
    explicit CSharedImage(NativeImage image) : CImage(image) {}
    explicit CSharedImage(CSharedNativeRef& record) : CImage(record) {}

    [[nodiscard]] ISharedImage* Share() override;
    [[nodiscard]] ISharedImage* Share() const override;
    [[nodiscard]] int GetShareCount() const override;
};
} // namespace Orvak::Graphics
