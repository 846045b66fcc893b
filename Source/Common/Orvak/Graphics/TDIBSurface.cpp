/*
 * Draws lines and points by writing pixel memory directly. A public draw call first runs
 * RefreshFrame, which reads the current origin and clip into members; the private helpers then
 * shift the coordinates by that origin, clip them and reach the memory through Write, Blend or a
 * stepped pointer. TSoftwarePixel holds what differs between formats, so the line code is written
 * once. The helpers rely on the frame read in the same call, and on m_softwareColor, which
 * SetColor and RestoreState keep in step with the base class.
 */
#include "Orvak/Graphics/TDIBSurface.h"
#include "Orvak/Graphics/NativeGraphics.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace Orvak::Graphics
{
namespace
{
// Enough for any line: each end is clipped at most twice. Rounding may make a float clip step
// miss its edge by a hair and ask for more; such a segment is dropped rather than chased.
constexpr int kMaxClipSteps = 8;
// One step of the 255 coverage levels. DrawSmoothLine treats a slope or an offset below it as none
// and takes a simpler loop.
constexpr float kSmallestCoverage = 0.003921569f; // 1/255

// The channel moved toward the colour by the coverage, rounding toward minus infinity (an
// arithmetic shift), as the pictures have always been blended.
inline int BlendChannel(int pixel, int color, int coverage)
{
    // White over black at coverage 255 gives 65025 >> 8 = 254, but black over white gives 255 -
    // 255 = 0, because the negative product rounds down.
    return pixel + (((color - pixel) * coverage) >> 8);
}

// Gives 0 up to but not including 1 for values from 0 up. The cast drops the fraction toward zero,
// so a negative value would give a negative result; the value must also fit an int.
inline float Fraction(float value)
{
    return value - static_cast<float>(static_cast<int>(value));
}

// How each pixel format writes and blends a colour.
template <class Format>
struct TSoftwarePixel;

template <>
struct TSoftwarePixel<CDIB24BGRIterator>
{
    static constexpr int kBytes = 3;
    static void Write(uint8_t* pixel, const CRGBColor& color)
    {
        pixel[0] = color.blue;
        pixel[1] = color.green;
        pixel[2] = color.red;
    }
    static void Blend(uint8_t* pixel, const CRGBColor& color, int coverage)
    {
        pixel[0] = static_cast<uint8_t>(BlendChannel(pixel[0], color.blue, coverage));
        pixel[1] = static_cast<uint8_t>(BlendChannel(pixel[1], color.green, coverage));
        pixel[2] = static_cast<uint8_t>(BlendChannel(pixel[2], color.red, coverage));
    }
};

// The 24-bit pixel with an alpha byte that every drawing makes opaque.
template <>
struct TSoftwarePixel<CDIB32BGRIterator>
{
    static constexpr int kBytes = 4;
    static void Write(uint8_t* pixel, const CRGBColor& color)
    {
        TSoftwarePixel<CDIB24BGRIterator>::Write(pixel, color);
        pixel[3] = 255;
    }
    static void Blend(uint8_t* pixel, const CRGBColor& color, int coverage)
    {
        TSoftwarePixel<CDIB24BGRIterator>::Blend(pixel, color, coverage);
        pixel[3] = 255;
    }
};

// Colours are cut to five bits before they are blended, so the arithmetic runs on the stored 0 to
// 31 scale. From 0 toward 31, coverage 128 gives 3968 >> 8 = 15, and coverage 8 gives 248 >> 8 =
// 0, no change at all.
template <>
struct TSoftwarePixel<CDIB16BGRIterator>
{
    static constexpr int kBytes = 2;
    static void Store(uint8_t* pixel, int red, int green, int blue)
    {
        // The masks keep a channel from spilling into its neighbour's bits.
        const int word = (red & 31) << 10 | (green & 31) << 5 | (blue & 31);
        pixel[0] = static_cast<uint8_t>(word & 0xFF);
        pixel[1] = static_cast<uint8_t>(word >> 8);
    }
    static void Write(uint8_t* pixel, const CRGBColor& color)
    {
        Store(pixel, color.red / 8, color.green / 8, color.blue / 8);
    }
    static void Blend(uint8_t* pixel, const CRGBColor& color, int coverage)
    {
        const int word = pixel[0] | pixel[1] << 8;
        Store(pixel, BlendChannel((word >> 10) & 31, color.red / 8, coverage),
              BlendChannel((word >> 5) & 31, color.green / 8, coverage), BlendChannel(word & 31, color.blue / 8, coverage));
    }
};

template <>
struct TSoftwarePixel<CDIB8MonoIterator>
{
    static constexpr int kBytes = 1;
    // The same weights as the 8-bit SetPixel of TDIBPixelAccess, so a colour gives the same grey
    // by either way.
    static int Grey(const CRGBColor& color) { return (color.red + 2 * color.green + color.blue) / 4; }
    static void Write(uint8_t* pixel, const CRGBColor& color) { pixel[0] = static_cast<uint8_t>(Grey(color)); }
    static void Blend(uint8_t* pixel, const CRGBColor& color, int coverage)
    {
        pixel[0] = static_cast<uint8_t>(BlendChannel(pixel[0], Grey(color), coverage));
    }
};

// b0 + (bound - a0) * db / da, truncating toward zero. The caller only asks for a point between the
// two ends, so the result fits where the ends do; the product may not fit 64 bits.
int64_t ClipCoordinate(int64_t a0, int64_t bound, int64_t b0, int64_t da, int64_t db)
{
    // Coordinates are sums of two ints, so a difference can need 34 bits and a product of two
    // differences more than 64.
    __extension__ using Wide = __int128;
    return b0 + static_cast<int64_t>(static_cast<Wide>(bound - a0) * db / da);
}
float ClipCoordinate(float a0, float bound, float b0, float da, float db)
{
    return b0 + (bound - a0) * db / da;
}

// The pair of overloads lets ClipSegment serve integer and float segments with one body; integers
// have nothing to check.
inline bool IsFiniteCoordinate(int64_t)
{
    return true;
}

inline bool IsFiniteCoordinate(float value)
{
    return std::isfinite(value);
}

// Moves the ends of a segment onto the inclusive bounds, one outside end at a time (Cohen and
// Sutherland); false when the segment misses them or clipping gives no finite point.
template <class T>
bool ClipSegment(T& x0, T& y0, T& x1, T& y1, T left, T right, T top, T bottom)
{
    // One bit for each side passed: 1 below the bottom, 2 above the top, 4 right, 8 left; 0 means
    // inside. A NaN compares false with every bound and would count as inside, so callers must
    // drop it beforehand.
    const auto outcode = [&](T x, T y) {
        const int code = y > bottom ? 1 : y < top ? 2 : 0;
        return code | (x > right ? 4 : x < left ? 8 : 0);
    };
    int code0 = outcode(x0, y0);
    int code1 = outcode(x1, y1);
    for (int step = 0; (code0 | code1) != 0; ++step)
    {
        // A bit set in both codes means that both ends lie beyond the same edge, so nothing of the
        // segment can show.
        if ((code0 & code1) != 0 || step == kMaxClipSteps)
            return false;
        const int code = code0 != 0 ? code0 : code1;
        const T dx = x1 - x0;
        const T dy = y1 - y0;
        // Both edge values are chosen in advance; the one that does not apply is replaced just
        // below by the crossing point.
        T x = (code & 4) != 0 ? right : left;
        T y = (code & 1) != 0 ? bottom : top;
        // The top and bottom edges go first. An end beyond a corner, such as code 5, moves to the
        // bottom edge now and is tested again for the right edge in the next step. The divisor is
        // not zero, since the other end is not beyond this same edge.
        if ((code & 3) != 0)
            x = ClipCoordinate(y0, y, x0, dy, dx);
        else
            y = ClipCoordinate(x0, x, y0, dx, dy);
        if (!IsFiniteCoordinate(x) || !IsFiniteCoordinate(y))
            return false;
        if (code == code0)
        {
            x0 = x;
            y0 = y;
            code0 = outcode(x0, y0);
        }
        else
        {
            x1 = x;
            y1 = y;
            code1 = outcode(x1, y1);
        }
    }
    return true;
}
} // namespace

// Address, size and row length are read once and kept. A null context leaves m_pixels null, and
// RefreshFrame then turns every drawing away.
template <class Format>
TDIBSurface<Format>::TDIBSurface(NativeContext context)
    : CBitmapSurface(context), m_pixels(static_cast<uint8_t*>(GetBitmapContextData(context))),
      m_width(GetBitmapContextSize(context).width), m_height(GetBitmapContextSize(context).height),
      // The context's own row length: it is what its memory holds.
      m_rowBytes(GetBitmapContextBytesPerRow(context))
{
}

// The software drawing uses its own copy of the colour, while the base class passes it on for what
// it draws itself.
template <class Format>
void TDIBSurface<Format>::SetColor(const CRGBColor& color)
{
    CBitmapSurface::SetColor(color);
    m_softwareColor = color;
}

// The base class must restore first, since the colour is read back from it. Without the refresh,
// lines would go on in the colour set after the state was saved.
template <class Format>
void TDIBSurface<Format>::RestoreState()
{
    CBitmapSurface::RestoreState();
    m_softwareColor = GetCurrentColor();
}

// The pixel pointer is dropped before the context is handed over, because the memory may be freed
// by its new holder; RefreshFrame fails from then on.
template <class Format>
NativeContext TDIBSurface<Format>::Detach()
{
    m_pixels = nullptr;
    return CBitmapSurface::Detach();
}

// The clip is moved by the origin into bitmap pixels, then cut to the bitmap. With origin (10,
// 20), a clip of 100 x 50 at (0, 0) and a 64 x 64 bitmap, it becomes 54 x 44 at (10, 20).
template <class Format>
bool TDIBSurface<Format>::RefreshFrame()
{
    if (m_pixels == nullptr)
        return false;
    m_origin = GetOrigin();
    m_floatOrigin = Core::C2DFloatPoint(float(m_origin.x), float(m_origin.y));
    m_clip = GetClipRect();
    m_clip += m_origin;
    // Only the translation is followed; the bitmap's own bounds keep a scaled or turned platform
    // clip from reaching outside the memory.
    m_clip = m_clip.Intersect(Core::C2DRectangle(0, 0, m_width, m_height));
    // The float bounds are inclusive, the centres of the first and last pixels: in the example
    // above, 10 to 63 and 20 to 63.
    m_left = float(m_clip.x);
    m_right = float(m_clip.x + m_clip.width - 1);
    m_top = float(m_clip.y);
    m_bottom = float(m_clip.y + m_clip.height - 1);
    return m_clip.width > 0 && m_clip.height > 0;
}

// Does no clipping of its own: x and y must already lie inside m_clip. The offsets are widened so
// that a large bitmap does not overflow an int.
template <class Format>
void TDIBSurface<Format>::Write(int x, int y)
{
    TSoftwarePixel<Format>::Write(m_pixels + static_cast<std::ptrdiff_t>(y) * m_rowBytes +
                                      static_cast<std::ptrdiff_t>(x) * TSoftwarePixel<Format>::kBytes,
                                  m_softwareColor);
}

// Needs clipped coordinates like Write, and uses only the low eight bits of the coverage.
template <class Format>
void TDIBSurface<Format>::Blend(int x, int y, int coverage)
{
    TSoftwarePixel<Format>::Blend(m_pixels + static_cast<std::ptrdiff_t>(y) * m_rowBytes +
                                      static_cast<std::ptrdiff_t>(x) * TSoftwarePixel<Format>::kBytes,
                                  m_softwareColor, coverage & 0xFF);
}

// A coverage of 0 returns early. At 32 bits a blend would otherwise make the pixel's alpha opaque
// although its colour stays the same.
template <class Format>
void TDIBSurface<Format>::Cover(bool alongX, int major, int minor, int coverage)
{
    if ((coverage & 0xFF) == 0)
        return;
    if (alongX)
        Blend(major, minor, coverage);
    else
        Blend(minor, major, coverage);
}

// ---- Integer lines and points ----------------------------------------------------------------------

template <class Format>
void TDIBSurface<Format>::DrawPixel(const Core::C2DPoint& point)
{
    // m_clip is in bitmap pixels, so the point has to be shifted before it is tested.
    Core::C2DPoint moved = point;
    moved += m_origin;
    if (moved.IsInside(m_clip))
        Write(moved.x, moved.y);
}

// Takes bitmap coordinates with the origin already added. The line is clipped first and then drawn
// afresh between the clipped ends, so its steps may fall differently from those of the whole line.
template <class Format>
void TDIBSurface<Format>::DrawPixelLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1)
{
    if (!ClipSegment<int64_t>(x0, y0, x1, y1, m_clip.x, m_clip.Right() - 1, m_clip.y, m_clip.Bottom() - 1))
        return;

    // Both ends lie in the clip now, so everything fits an int.
    const bool alongY = std::llabs(x1 - x0) < std::llabs(y1 - y0);
    int majorStart = static_cast<int>(alongY ? y0 : x0);
    int majorEnd = static_cast<int>(alongY ? y1 : x1);
    int minor = static_cast<int>(alongY ? x0 : y0);
    int minorEnd = static_cast<int>(alongY ? x1 : y1);
    // Always walking upward makes the same two ends paint the same pixels in either order.
    if (majorStart > majorEnd)
    {
        std::swap(majorStart, majorEnd);
        std::swap(minor, minorEnd);
    }
    const int length = majorEnd - majorStart;
    const int slope = std::abs(minorEnd - minor);
    const int step = minorEnd > minor ? 1 : -1;
    // Starting at half the length centres the steps. From (0, 0) to (5, 2) the error starts at 2
    // and the rows come out as 0, 0, 1, 1, 2, 2. Since slope never exceeds length, one correction
    // per pixel is enough, and a line of length 0 writes its single pixel.
    int error = length / 2;
    for (int major = majorStart; major <= majorEnd; ++major)
    {
        if (alongY)
            Write(minor, major);
        else
            Write(major, minor);
        error -= slope;
        if (error < 0)
        {
            minor += step;
            error += length;
        }
    }
}

template <class Format>
void TDIBSurface<Format>::DrawLine(const Core::C2DPoint& from, const Core::C2DPoint& to)
{
    if (!RefreshFrame())
        return;
    // Widened before the origin is added, because the sum of two ints may not fit an int.
    DrawPixelLine(int64_t{from.x} + m_origin.x, int64_t{from.y} + m_origin.y, int64_t{to.x} + m_origin.x,
                  int64_t{to.y} + m_origin.y);
}

template <class Format>
void TDIBSurface<Format>::DrawPolyline(const Core::C2DPoint* points, int count)
{
    if (points == nullptr || count < 2 || !RefreshFrame())
        return;
    // The frame is read once for the whole polyline. Inner points belong to two segments and are
    // written twice, which changes nothing, as Write simply stores the colour.
    for (int i = 1; i < count; ++i)
    {
        DrawPixelLine(int64_t{points[i - 1].x} + m_origin.x, int64_t{points[i - 1].y} + m_origin.y,
                      int64_t{points[i].x} + m_origin.x, int64_t{points[i].y} + m_origin.y);
    }
}

template <class Format>
void TDIBSurface<Format>::DrawPoint(const Core::C2DPoint& point)
{
    if (RefreshFrame())
        DrawPixel(point);
}

template <class Format>
void TDIBSurface<Format>::DrawPoints(const Core::C2DPoint* points, int count)
{
    if (points == nullptr || count < 1 || !RefreshFrame())
        return;
    for (int i = 0; i < count; ++i)
        DrawPixel(points[i]);
}

// ---- Anti-aliased lines and points ------------------------------------------------------------------

template <class Format>
void TDIBSurface<Format>::DrawSmoothPoint(float x, float y)
{
    x += m_floatOrigin.x;
    y += m_floatOrigin.y;
    // Beyond these no pixel of the 2 x 2 block lies inside, and the conversion below stays defined.
    if (!(x > m_left - 2.0f && x < m_right + 2.0f && y > m_top - 2.0f && y < m_bottom + 2.0f))
        return;
    // The test above is negated so that NaN, which fails every comparison, is dropped before these
    // casts.
    const int ix = static_cast<int>(x);
    const int iy = static_cast<int>(y);
    const float fx = x - static_cast<float>(ix);
    const float fy = y - static_cast<float>(iy);
    // The point's weight is shared among four pixels by distance. At (3.25, 5.5) the left two get
    // 95 each and the right two 31 each; the truncation loses a little of the 255.
    const struct
    {
        int x, y, coverage;
    } block[] = {
        {ix, iy, static_cast<int>(255.0f * (1.0f - fx) * (1.0f - fy))},
        {ix + 1, iy, static_cast<int>(255.0f * fx * (1.0f - fy))},
        {ix, iy + 1, static_cast<int>(255.0f * (1.0f - fx) * fy)},
        {ix + 1, iy + 1, static_cast<int>(255.0f * fx * fy)},
    };
    for (const auto& pixel : block)
    {
        // The clip's border rows and columns are never touched; a coverage of 0 still blends.
        const float px = float(pixel.x);
        const float py = float(pixel.y);
        if (m_left < px && px < m_right && m_top < py && py < m_bottom)
            Blend(pixel.x, pixel.y, pixel.coverage);
    }
}

template <class Format>
void TDIBSurface<Format>::DrawSmoothLine(float x0, float y0, float x1, float y1)
{
    x0 += m_floatOrigin.x;
    y0 += m_floatOrigin.y;
    x1 += m_floatOrigin.x;
    y1 += m_floatOrigin.y;
    // This has to come before the clipping, which would take a NaN for a point inside.
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
        return;

    // Huge ends may overflow the clip arithmetic: nothing sensible is left to draw then.
    if (!ClipSegment(x0, y0, x1, y1, m_left, m_right, m_top, m_bottom))
        return;

    // Xiaolin Wu's line, in (major, minor) coordinates.
    const bool alongX = std::fabs(y1 - y0) <= std::fabs(x1 - x0);
    // The last row, or column for a steep line, that may be touched. Each pixel pair reaches one
    // beyond its own row, so the second pixel is checked against this.
    const int minorLimit = static_cast<int>(alongX ? m_bottom : m_right);
    // u runs along the longer axis and c across it; from here on both directions share the same
    // code.
    float u0 = alongX ? x0 : y0;
    float c0 = alongX ? y0 : x0;
    float u1 = alongX ? x1 : y1;
    float c1 = alongX ? y1 : x1;
    if (u0 > u1)
    {
        std::swap(u0, u1);
        std::swap(c0, c1);
    }
    const float minorDelta = c1 - c0;
    const float majorDelta = u1 - u0;
    const float slope = std::fabs(minorDelta);
    // A segment of length 0 would divide by zero; it is treated as level instead.
    const float gradient = majorDelta == 0.0f ? 0.0f : minorDelta / majorDelta;
    // The end pixels are those nearest to the ends, since the clipped coordinates are not negative
    // and adding 0.5 before truncating rounds them.
    const int start = static_cast<int>(u0 + 0.5f);
    const int end = static_cast<int>(u1 + 0.5f);

    // The line is followed from its true end to the centre of the end pixel, so that the rows
    // after it start from an exact pixel position.
    const float firstMinor = c0 + (float(start) - u0) * gradient;
    const int firstRow = static_cast<int>(firstMinor);
    const float firstFraction = firstMinor - float(firstRow);
    // The part of the first pixel that the line covers lengthwise. From u0 = 2.25, pixel 2 spans
    // 1.5 to 2.5 and 0.25 of it is covered.
    const float firstGap = 1.0f - Fraction(u0 + 0.5f);
    Cover(alongX, start, firstRow, static_cast<int>((1.0f - firstFraction) * firstGap * 255.0f));
    if (firstRow + 1 <= minorLimit)
        Cover(alongX, start, firstRow + 1, static_cast<int>(firstFraction * firstGap * 255.0f));

    const float lastMinor = c1 + (float(end) - u1) * gradient;
    const int lastRow = static_cast<int>(lastMinor);
    const float lastFraction = lastMinor - float(lastRow);
    // The same for the last pixel, measured from its near side: an end at 10.25 covers 0.75 of
    // pixel 10. When both ends fall in one pixel, both shares are blended there and the loops
    // below have nothing to do.
    const float lastGap = Fraction(u1 + 0.5f);
    Cover(alongX, end, lastRow, static_cast<int>((1.0f - lastFraction) * lastGap * 255.0f));
    if (lastRow + 1 <= minorLimit)
        Cover(alongX, end, lastRow + 1, static_cast<int>(lastFraction * lastGap * 255.0f));

    // The pixels between the ends, as Cover and Write reach them but with the address stepped
    // along: these loops are most of what a curve costs.
    using Pixel = TSoftwarePixel<Format>;
    // One step along the line is a pixel or a whole row, and one step across is the other, so a
    // single address formula serves both directions.
    const std::ptrdiff_t majorStep = alongX ? Pixel::kBytes : m_rowBytes;
    const std::ptrdiff_t minorStep = alongX ? m_rowBytes : Pixel::kBytes;
    const CRGBColor color = m_softwareColor;
    const auto at = [&](int major, int minor) { return m_pixels + major * majorStep + minor * minorStep; };
    const auto blend = [&color](uint8_t* pixel, int coverage) {
        if ((coverage & 0xFF) != 0)
            Pixel::Blend(pixel, color, coverage & 0xFF);
    };
    if (slope >= kSmallestCoverage)
    {
        // Starts one pixel past the first, which is already drawn, and stops before the last. At
        // minor 4.25 row 5 gets a coverage of 63 and row 4 the remaining 192.
        float minor = firstMinor + gradient;
        for (int major = start + 1; major < end; ++major, minor += gradient)
        {
            const int row = static_cast<int>(minor);
            const uint8_t coverage = static_cast<uint8_t>(static_cast<int>(Fraction(minor) * 255.0f));
            uint8_t* pixel = at(major, row);
            if (row + 1 <= minorLimit)
                blend(pixel + minorStep, coverage);
            blend(pixel, 255 - coverage);
        }
        return;
    }

    // Parallel to its major axis within 1/255 of a pixel: one fixed split between two rows, or,
    // on a pixel row, the colour written outright.
    const int row = static_cast<int>(c0);
    // Compares c0 with the nearest row, not the one below it, so 6.999 counts as lying on row 7.
    if (std::fabs(c0 - float(static_cast<int>(c0 + 0.5f))) >= kSmallestCoverage)
    {
        const uint8_t coverage = static_cast<uint8_t>(static_cast<int>(255.0f * Fraction(c0)));
        const bool below = row + 1 <= minorLimit;
        for (int major = start + 1; major < end; ++major)
        {
            uint8_t* pixel = at(major, row);
            if (below)
                blend(pixel + minorStep, coverage);
            blend(pixel, 255 - coverage);
        }
        return;
    }
    // Written rather than blended, since a blend at 255 can stop one step short of the colour.
    const int nearest = static_cast<int>(c0 + 0.5f);
    for (int major = start + 1; major < end; ++major)
        Pixel::Write(at(major, nearest), color);
}

template <class Format>
void TDIBSurface<Format>::DrawLine(const Core::C2DFloatPoint& from, const Core::C2DFloatPoint& to)
{
    if (RefreshFrame())
        DrawSmoothLine(from.x, from.y, to.x, to.y);
}

template <class Format>
void TDIBSurface<Format>::DrawPolyline(const Core::C2DFloatPoint* points, int count)
{
    if (points == nullptr || count < 2 || !RefreshFrame())
        return;
    // Each segment blends its own share into the pixel of a common point, so joints are blended by
    // both neighbours.
    for (int i = 1; i < count; ++i)
        DrawSmoothLine(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
}

template <class Format>
void TDIBSurface<Format>::DrawPoint(const Core::C2DFloatPoint& point)
{
    if (RefreshFrame())
        DrawSmoothPoint(point.x, point.y);
}

template <class Format>
void TDIBSurface<Format>::DrawPoints(const Core::C2DFloatPoint* points, int count)
{
    if (points == nullptr || count < 1 || !RefreshFrame())
        return;
    for (int i = 0; i < count; ++i)
        DrawSmoothPoint(points[i].x, points[i].y);
}

// The template bodies exist only in this file, so each format must be instantiated here. A further
// format also needs a TSoftwarePixel specialization.
template class TDIBSurface<CDIB32BGRIterator>;
template class TDIBSurface<CDIB24BGRIterator>;
template class TDIBSurface<CDIB16BGRIterator>;
template class TDIBSurface<CDIB8MonoIterator>;
} // namespace Orvak::Graphics
