/*
 * Gives graphics tests a zeroed bitmap with a drawing context over it, and ways to read back what
 * was drawn. The constructor picks a pixel layout from the bit depth, sizes the memory by the
 * padded row length and only then creates the context on that memory. The readers use the same row
 * length, and Bgra packs bytes in the order of the colour constants, so the two compare directly.
 */
#pragma once

#include "Platform/Graphics/Context.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace GraphicsTest
{
// Caller-owned pixel memory with a context over it, released before the memory goes.
class CBitmap
{
public:
    CBitmap(int width, int height, int bitsPerPixel) : m_width(width), m_height(height)
    {
        using namespace Platform::Graphics;
        // The 32-bit layout is the default, and a depth other than 8, 16 or 24 also ends up with
        // it.
        int bitsPerComponent = 8;
        ColorSpace space = ColorSpace::Rgb;
        uint32_t info = kBitmapInfoPremultipliedBgra;
        m_bytesPerRow = width * 4;
        if (bitsPerPixel == 8)
        {
            space = ColorSpace::Grey;
            info = kBitmapInfoGrey;
            // Rows are padded to a multiple of 4 bytes: a width of 5 takes 8 bytes here, and 16 at
            // 24 bits.
            m_bytesPerRow = (width + 3) / 4 * 4;
        }
        else if (bitsPerPixel == 24)
        {
            info = kBitmapInfoBgr24;
            m_bytesPerRow = (width * 3 + 3) / 4 * 4;
        }
        else if (bitsPerPixel == 16)
        {
            bitsPerComponent = 5;
            info = kBitmapInfoXrgb1555;
            // An odd width gains one pixel of 2 bytes to reach a multiple of 4: 3 pixels take 8
            // bytes.
            m_bytesPerRow = (width + (width & 1)) * 2;
        }
        // The memory gets its final size before the context is given its address.
        m_memory.assign(static_cast<std::size_t>(m_bytesPerRow) * height, 0);
        m_context = CreateBitmapContext(m_memory.data(), width, height, bitsPerComponent, m_bytesPerRow, space, info);
    }
    ~CBitmap() { Platform::Graphics::ReleaseContext(m_context); }
    // A copy would release the same context a second time in its destructor.
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    // Turns user space top-down, as bitmaps of the system are set up.
    void MakeTopDown()
    {
        using namespace Platform::Graphics;
        SetTextMatrix(m_context, {1.0, 0.0, 0.0, -1.0, 0.0, 0.0});
        // Together the two steps map y to height - y: at height 40, y = 0 lands on the top edge
        // and y = 10 at 30. The text matrix above is flipped as well, so that glyphs stay upright.
        TranslateCTM(m_context, 0.0, m_height);
        ScaleCTM(m_context, 1.0, -1.0);
    }

    [[nodiscard]] Platform::Graphics::Context* Context() const { return m_context; }
    [[nodiscard]] const uint8_t* Row(int y) const
    {
        return m_memory.data() + static_cast<std::size_t>(y) * m_bytesPerRow;
    }
    // Valid for 32-bit bitmaps only, since it steps 4 bytes per pixel. Neither coordinate is
    // checked.
    [[nodiscard]] uint32_t Bgra(int x, int y) const
    {
        const uint8_t* p = Row(y) + 4 * x;
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    }
    [[nodiscard]] uint8_t Grey(int x, int y) const { return Row(y)[x]; }
    // Tests may write pixels through this, but must not resize the vector, because the context was
    // created on its current storage.
    [[nodiscard]] std::vector<uint8_t>& Memory() { return m_memory; }
    [[nodiscard]] int BytesPerRow() const { return m_bytesPerRow; }

private:
    int m_width;
    int m_height;
    int m_bytesPerRow = 0;
    std::vector<uint8_t> m_memory;
    Platform::Graphics::Context* m_context = nullptr;
};

// The pixels of a 32-bit bitmap as rows of characters: '.' for zero, '#' for `color`, '?' else.
inline std::string Picture(const CBitmap& bitmap, int width, int height, uint32_t color)
{
    // Row 0, the top one, comes first, and each row ends with a newline. Opaque black is not zero,
    // so it shows as '?' unless it is the given colour.
    std::string picture;
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const uint32_t value = bitmap.Bgra(x, y);
            picture += value == 0 ? '.' : value == color ? '#' : '?';
        }
        picture += '\n';
    }
    return picture;
}

inline constexpr uint32_t kOpaqueRed = 0x0000FFFF; // bytes blue, green, red, alpha
inline constexpr uint32_t kOpaqueBlue = 0xFF0000FF;
inline constexpr uint32_t kOpaqueGreen = 0x00FF00FF;
} // namespace GraphicsTest
