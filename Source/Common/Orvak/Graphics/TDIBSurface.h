#pragma once

#include "Orvak/Graphics/CBitmapSurface.h"
#include "Orvak/Graphics/TDIBPixelAccess.h"

#include <cstdint>

namespace Orvak::Graphics
{
// A bitmap surface that draws lines and points straight into the pixel memory, in the format of
// the tag, with its own clipping: integer lines by Bresenham, float lines and points anti-aliased.
// Fills, images and text go to the platform. Only the translation of the platform transform is
// honoured here, and lines are one pixel wide. Blending a coverage a moves each channel by
// floor(a * (colour - pixel) / 256), so full coverage may stop one step short of the colour.
//
// Points and segments with a coordinate that is not finite, or whose clipping leaves one, are
// dropped: curves may hold infinities and NaN.
template <class Format>
class TDIBSurface final : public CBitmapSurface
{
public:
    // Adopts the caller's reference on a bitmap context of the tag's format.
    explicit TDIBSurface(NativeContext context);

    void SetColor(const CRGBColor& color) override;
    void DrawLine(const Core::C2DPoint& from, const Core::C2DPoint& to) override;
    void DrawPolyline(const Core::C2DPoint* points, int count) override;
    void DrawPoint(const Core::C2DPoint& point) override;
    void DrawPoints(const Core::C2DPoint* points, int count) override;
    void DrawLine(const Core::C2DFloatPoint& from, const Core::C2DFloatPoint& to) override;
    void DrawPolyline(const Core::C2DFloatPoint* points, int count) override;
    void DrawPoint(const Core::C2DFloatPoint& point) override;
    void DrawPoints(const Core::C2DFloatPoint* points, int count) override;
    void RestoreState() override;
    // From then on the software drawing does nothing.
    [[nodiscard]] NativeContext Detach() override;

private:
    // Reads the origin and the clip for one operation; false when there is nothing to draw into.
    bool RefreshFrame();
    void DrawPixelLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1);
    void DrawPixel(const Core::C2DPoint& point);
    void DrawSmoothLine(float x0, float y0, float x1, float y1);
    void DrawSmoothPoint(float x, float y);
    // (major, minor) is (x, y) for a line along x, (y, x) for one along y.
    void Cover(bool alongX, int major, int minor, int coverage);
    void Write(int x, int y);
    void Blend(int x, int y, int coverage);

    uint8_t* m_pixels;
    int m_width;
    int m_height;
    int m_rowBytes;
    CRGBColor m_softwareColor;
    Core::C2DPoint m_origin;
    Core::C2DFloatPoint m_floatOrigin;
    Core::C2DRectangle m_clip;
    float m_left = 0.0f;
    float m_right = 0.0f;
    float m_top = 0.0f;
    float m_bottom = 0.0f;
};

extern template class TDIBSurface<CDIB32BGRIterator>;
extern template class TDIBSurface<CDIB24BGRIterator>;
extern template class TDIBSurface<CDIB16BGRIterator>;
extern template class TDIBSurface<CDIB8MonoIterator>;
} // namespace Orvak::Graphics
