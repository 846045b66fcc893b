/*
 * Draws lines, images and text on one platform context, which the surface releases when it ends or
 * is given another. Images are cut to the part wanted and flipped upright, as user space here runs
 * downward. Text is measured and drawn from the same line layout, so a box from GetTextSize
 * matches what DrawText puts in it. The colour is kept in the context for strokes and in m_color
 * for text; SaveState and RestoreState carry both and must be paired.
 */
#include "Orvak/Graphics/CDrawSurface.h"
#include "Orvak/Graphics/CBitmap.h"
#include "Orvak/Graphics/CBitmapSurface.h"
#include "Orvak/Graphics/CTextFormat.h"
#include "Orvak/Graphics/IFont.h"
#include "Orvak/Graphics/IImage.h"
#include "Orvak/Graphics/ImageLoading.h"
#include "Orvak/Graphics/NativeGraphics.h"
#include "Orvak/Graphics/TextLayout.h"
#include "Platform/Graphics/Context.h"
#include "Platform/Graphics/Image.h"
#include "Platform/Graphics/TextLine.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Orvak::Graphics
{
namespace
{
constexpr float kPi = 3.14159265358979f;
// Degrees to radians as the surface has always converted them: 1/180 in single precision.
constexpr float kDegreeFraction = 0.0055555557f;
// The one font quality that is drawn without antialiasing; any other value turns it on.
constexpr int kQualityNoAntialias = 3;

// Scales 0 to 255 into 0 to about 1 and makes the colour opaque. Translucent drawing sets its
// alpha on the context instead.
Platform::Graphics::Rgba PlatformColor(const CRGBColor& color)
{
    constexpr float kByteToUnit = 0.003921569f;
    return {color.red * kByteToUnit, color.green * kByteToUnit, color.blue * kByteToUnit, 1.0};
}

Platform::Graphics::Rect PlatformRect(const Core::C2DRectangle& rectangle)
{
    return {double(rectangle.x), double(rectangle.y), double(rectangle.width), double(rectangle.height)};
}

// One platform text line and what it measures, given back when done.
class CSurfaceTextLine
{
public:
    CSurfaceTextLine(const char* text, NativeFont font, const CRGBColor& color, bool underline)
        : m_line(Platform::Graphics::CreateTextLine(text, font, PlatformColor(color), underline)),
          m_metrics(Platform::Graphics::GetTextLineMetrics(m_line))
    {
    }
    // A copy would release the same platform line a second time.
    CSurfaceTextLine(const CSurfaceTextLine&) = delete;
    CSurfaceTextLine& operator=(const CSurfaceTextLine&) = delete;
    ~CSurfaceTextLine() { Platform::Graphics::ReleaseTextLine(m_line); }

    // False when the platform made no line. The users below test this before they rely on the
    // measures.
    explicit operator bool() const { return m_line != nullptr; }
    [[nodiscard]] const Platform::Graphics::TextLine* Get() const { return m_line; }
    [[nodiscard]] float Width() const { return float(m_metrics.width); }
    [[nodiscard]] float Ascent() const { return float(m_metrics.ascent); }
    [[nodiscard]] float Descent() const { return float(m_metrics.descent); }
    // Serves as the box height of a single line turned by 45 degrees, where EnterTextBox cannot
    // work one out from the rectangle.
    [[nodiscard]] float InkHeight() const { return float(m_metrics.inkBounds.height); }
    // Rounded up so that the box holds the whole line: width 40.2, ascent 11.5 and descent 3.2
    // give 41 by 15. Ascent and descent are added before rounding, so they round up once.
    [[nodiscard]] Core::C2DSize BoxSize() const
    {
        return {static_cast<int>(std::ceil(Width())), static_cast<int>(std::ceil(Ascent() + Descent()))};
    }

private:
    // Must stay declared before m_metrics: members are initialised in this order, and the metrics
    // are read from the line.
    Platform::Graphics::TextLine* m_line;
    Platform::Graphics::TextMetrics m_metrics;
};

// Pixel centres lie half a unit inside the pixel's corner.
template <class TPoint>
void StrokeBetweenCentres(NativeContext context, const TPoint& from, const TPoint& to)
{
    // A line from pixel (2, 3) to (5, 3) is stroked from (2.5, 3.5) to (5.5, 3.5), along the
    // middle of its row.
    const Platform::Graphics::Point ends[] = {{from.x + 0.5, from.y + 0.5}, {to.x + 0.5, to.y + 0.5}};
    Platform::Graphics::StrokeLineSegments(context, ends, 2);
}

// A point is half a pixel of line through its pixel's centre row.
template <class TPoint>
void StrokeAcrossHalf(NativeContext context, const TPoint& point)
{
    // Pixel (4, 7) gives a stroke from (5.0, 7.5) to (4.5, 7.5), which stays inside that pixel.
    const Platform::Graphics::Point ends[] = {{point.x + 1.0, point.y + 0.5}, {point.x + 0.5, point.y + 0.5}};
    Platform::Graphics::StrokeLineSegments(context, ends, 2);
}

// The part of the image to draw: the whole image again when the part covers it.
NativeImage ImagePart(NativeImage image, const Core::C2DRectangle& part)
{
    // Retained rather than handed back as it is, so that the caller owes one release in either
    // case.
    if (part.x == 0 && part.y == 0 && Core::C2DSize(part.width, part.height) == GetNativeImageSize(image))
        return Platform::Graphics::RetainImage(image);
    return Platform::Graphics::CreateImageInRect(image, PlatformRect(part));
}

// Draws the image upright into the rectangle of top-down user space: the platform puts an image's
// first row at the largest y, so the rectangle is flipped about its own bottom edge first.
void DrawUpright(NativeContext context, NativeImage image, const Core::C2DRectangle& destination)
{
    // Saved so that the flip ends with this image and does not turn later drawing over.
    Platform::Graphics::SaveState(context);
    Platform::Graphics::TranslateCTM(context, 0.0, double(destination.y) + destination.height);
    // For a destination at y 10 with height 20 the origin moves to 30. After the flip, image y 0
    // lands on 30 and image y 20 on 10, so the first row comes out on top.
    Platform::Graphics::ScaleCTM(context, 1.0, -1.0);
    Platform::Graphics::DrawImage(context, {double(destination.x), 0.0, double(destination.width),
                                            double(destination.height)},
                                  image);
    Platform::Graphics::RestoreState(context);
}

// An image reading the bitmap's pixels for the moment of one call.
class CBitmapImage
{
public:
    explicit CBitmapImage(const IBitmap& bitmap)
        : m_image(CreateImageFromBitmapContext(bitmap.GetNativeContext(), false, nullptr, nullptr))
    {
    }
    CBitmapImage(const CBitmapImage&) = delete;
    CBitmapImage& operator=(const CBitmapImage&) = delete;
    ~CBitmapImage() { ReleaseNativeImage(m_image); }

    [[nodiscard]] NativeImage Get() const { return m_image; }

private:
    NativeImage m_image;
};

// One line's measure in the native font (the default font for null).
STextLineMeasure MeasureLine(const char* text, NativeFont font)
{
    // Made only to be measured, so a default colour will do and no underline is asked for.
    const CSurfaceTextLine line(text, font, CRGBColor(), false);
    if (!line)
        return {};
    // The layout gets both the rounded box and the exact width of the line.
    return {line.BoxSize(), double(line.Width())};
}

// What measures lines in the native font (the default font for null).
auto LineMeasurerIn(NativeFont font)
{
    // The font handle is captured as it is, without a reference, so the measurer must not outlive
    // the font.
    return [font](const char* line) { return MeasureLine(line, font); };
}

// The box that holds a text of this size turned by the angle, in degrees.
Core::C2DSize TurnBox(const Core::C2DSize& size, float angle)
{
    // An unturned size is handed back untouched, without a pass through floating point.
    if (angle == 0.0f)
        return size;
    const float radians = angle * kDegreeFraction * kPi;
    const float c = std::fabs(std::cos(radians));
    const float s = std::fabs(std::sin(radians));
    const float width = float(size.width);
    const float height = float(size.height);
    // A text of 100 by 20 turned by 90 degrees needs 20 by 100; at 45 degrees both sides are 120 *
    // 0.7071, rounded to 85. The absolute sine and cosine make the answer the same in each
    // quadrant.
    return {static_cast<int>(width * c + height * s + 0.5f), static_cast<int>(width * s + height * c + 0.5f)};
}

// The size of a text in its format, with `measureLine` measuring one line in a font turned by the angle.
template <class LineMeasurer>
Core::C2DSize SizeOfText(const char* text, const CTextFormat& format, int widthLimit, float angle,
                         const LineMeasurer& measureLine)
{
    if (text == nullptr)
        return {};
    // A single line that is not broken by words needs no layout, just one measurement.
    if (format.IsSingleLine() && !BreaksWords(format, widthLimit))
        return TurnBox(measureLine(text).box, angle);
    std::vector<SLaidOutLine> lines;
    // Only an unmeasurable text ends here. When lines were left out, those that were laid out are
    // still added up below.
    if (LayOutTextLines(text, format, widthLimit, measureLine, lines) == ETextLayout::kUnmeasurable)
        return {};
    Core::C2DSize size;
    for (const SLaidOutLine& line : lines)
    {
        // The widest line sets the width and the heights add up: lines of 50 by 15 and 80 by 15
        // give 80 by 30. The sum is turned as one block afterwards.
        size.width = std::max(size.width, line.size.width);
        size.height += line.size.height;
    }
    return TurnBox(size, angle);
}

// Where a run of `extent` starts in a box of `box` with the alignment (left or top, right or bottom,
// anything else centred).
float AlignedStart(int32_t alignment, float box, float extent)
{
    // A run of 40 in a box of 100 starts at 0, 60 or 30. A run of 120 starts at 0, -20 or -10, so
    // an overlong text sticks out on the side away from its alignment. DrawTextLines passes
    // vertical alignments too, so top and bottom must share the values of left and right.
    switch (alignment)
    {
    case CTextFormat::kAlignLeft:
        return 0.0f;
    case CTextFormat::kAlignRight:
        return box - extent;
    default:
        return (box - extent) * 0.5f;
    }
}

// Moves the context's origin to the rectangle's corner and turns it by the escapement (degrees), so
// that a text laid out from (0, 0) in the box answered stands inside the rectangle. At 45 degrees and
// the like the box cannot be derived from the rectangle alone: its height is then the text's own.
std::pair<float, float> EnterTextBox(NativeContext context, const Core::C2DRectangle& rectangle, float angle,
                                     float ownHeight)
{
    // The moves made here stay on the context, so the caller saves its state before the call and
    // restores it after drawing.
    Platform::Graphics::TranslateCTM(context, rectangle.x, rectangle.y);
    const float width = float(rectangle.width);
    const float height = float(rectangle.height);
    if (angle == 0.0f)
        return {width, height};
    float boxWidth = width;
    float boxHeight = height;
    const float radians = angle * kDegreeFraction * kPi;
    const float c = std::fabs(std::cos(radians));
    const float s = std::fabs(std::sin(radians));
    // A turned box spans width = c * boxWidth + s * boxHeight and height = s * boxWidth + c *
    // boxHeight; the branch below solves these for the box. At 90 degrees a rectangle of 30 by 200
    // gives a box of 200 by 30. Near 45 degrees c equals s and the divisor would vanish, hence the
    // test.
    if (std::fabs(c - s) >= 1e-6f)
    {
        // The largest box of the rotated text inside the rectangle.
        boxWidth = (c * width - s * height) / (c * c - s * s);
        boxHeight = (c * height - s * width) / (c * c - s * s);
    }
    else
    {
        boxHeight = ownHeight;
        // With c equal to s the height is c * (boxWidth + boxHeight). A rectangle 70.7 high and a
        // text 20 high leave a width of 100 - 20 = 80.
        boxWidth = height / c - boxHeight;
    }
    // Brings angles from -360 up into one turn, so -90 becomes 270. Each quadrant then moves the
    // origin to the point where the text's own top left corner must lie: at 90 degrees, with a
    // rectangle 200 high, that is (0, 200), from where the line runs up the left edge.
    const double turn = std::fmod(360.0 + angle, 360.0);
    if (turn <= 90.0)
        Platform::Graphics::TranslateCTM(context, 0.0, s * boxWidth);
    else if (turn <= 180.0)
        Platform::Graphics::TranslateCTM(context, c * boxWidth, height);
    else if (turn <= 270.0)
        Platform::Graphics::TranslateCTM(context, width, height - s * boxWidth);
    else
        Platform::Graphics::TranslateCTM(context, width - c * boxWidth, 0.0);
    // User space runs downward, so the angle is negated to make a positive escapement turn the
    // text counterclockwise on screen.
    Platform::Graphics::RotateCTM(context, -angle * kDegreeFraction * kPi);
    return {boxWidth, boxHeight};
}
} // namespace

// Takes over the caller's reference on the context, which the destructor releases unless Detach
// has handed it back.
CDrawSurface::CDrawSurface(NativeContext context) : m_context(context) {}

CDrawSurface::~CDrawSurface()
{
    // The bitmap view goes first, while the context it points to still exists.
    ForgetBitmapAdapter();
    ReleaseNativeContext(m_context);
    delete m_font;
}

IDrawSurface* CDrawSurface::Create(NativeContext context)
{
    if (context == nullptr)
        return nullptr;
    // A context with pixel memory gets the surface made for its format, which can also answer for
    // its bitmap.
    if (AsBitmapContext(context) != nullptr)
        return CBitmapSurface::Create(context);
    return new CDrawSurface(context);
}

Core::C2DSize CDrawSurface::MeasureText(const char* text, const CTextFormat& format, int widthLimit,
                                        const IFont* font, IDrawSurface* surface)
{
    if (surface == nullptr)
    {
        // A surface's measure reads nothing of its context, only its font: without one there is no
        // need to make a bitmap (and copy the font onto it) for every text measured.
        NativeFont nativeFont = font != nullptr ? font->GetNativeFont() : nullptr;
        const float angle = font != nullptr ? font->GetEscapement() : 0.0f;
        return SizeOfText(text, format, widthLimit, angle, LineMeasurerIn(nativeFont));
    }
    surface->SaveState();
    if (font != nullptr)
        surface->SetFont(*font);
    const Core::C2DSize size = surface->GetTextSize(text, format, widthLimit);
    surface->RestoreState();
    return size;
}

bool CDrawSurface::LeavesLinesOut(const char* text, const CTextFormat& format, int widthLimit, const IFont* font)
{
    // A single line that is not broken by words has no further lines that could be left out, so it
    // is answered without a layout.
    if (text == nullptr || (format.IsSingleLine() && !BreaksWords(format, widthLimit)))
        return false;
    std::vector<SLaidOutLine> lines;
    return LayOutTextLines(text, format, widthLimit, LineMeasurerIn(font != nullptr ? font->GetNativeFont() : nullptr),
                           lines) == ETextLayout::kLinesLeftOut;
}

bool CDrawSurface::CutsText(const char* text, const CTextFormat& format, int widthLimit)
{
    if (text == nullptr)
        return false;
    // The pieces tested must be those that the layout would measure: words when the text is broken
    // by width, else whole lines.
    const bool byWords = BreaksWords(format, widthLimit);
    // Receives output from BoundTextLine that is not read here; one string serves the whole loop.
    std::string head;
    const std::string_view whole(text);
    std::size_t start = 0;
    // In a single-line format a line break does not end a piece, so none is looked for.
    std::size_t lineBreak = format.IsSingleLine() ? std::string_view::npos : whole.find('\n');
    // By words, "ab cd\nef" is tested as "ab", "cd" and "ef". After a final line break start
    // equals the length, which still gives a valid, empty last piece.
    for (;;)
    {
        // Looked for again once passed, not for every word: a paragraph may hold a great many.
        if (lineBreak < start)
            lineBreak = whole.find('\n', start);
        std::size_t end = lineBreak;
        // npos is the largest value, so the minimum picks whichever of the space and the line
        // break was found first.
        if (byWords)
            end = std::min(end, whole.find(' ', start));
        std::string_view line =
            whole.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // With "\r\n" line ends the carriage return belongs to the break and not to the text.
        if (!line.empty() && line.back() == '\r' && !format.IsSingleLine())
            line.remove_suffix(1);
        if (Platform::Graphics::BoundTextLine(line, head))
            return true;
        if (end == std::string_view::npos)
            return false;
        start = end + 1;
    }
}

// Adopts the new context. The old one is released first, so passing the context already held needs
// a further reference on it.
void CDrawSurface::SetContext(NativeContext context)
{
    ForgetBitmapAdapter();
    ReleaseNativeContext(m_context);
    m_context = context;
}

void CDrawSurface::ForgetBitmapAdapter() const
{
    if (m_bitmapAdapter == nullptr)
        return;
    // The view never owned the context: taken out, it frees nothing.
    (void)m_bitmapAdapter->Detach();
    delete m_bitmapAdapter;
    // Cleared so that the next GetBitmap makes a view of the context held then.
    m_bitmapAdapter = nullptr;
}

NativeContext CDrawSurface::GetNativeContext()
{
    return m_context;
}

void CDrawSurface::SetColor(const CRGBColor& color)
{
    Platform::Graphics::SetStrokeColor(m_context, PlatformColor(color));
    // Text lines are made with their colour and do not take it from the context's stroke colour,
    // so it is kept here as well.
    m_color = color;
}

void CDrawSurface::SetLineWidth(int)
{
    // Lines stay one pixel wide.
}

void CDrawSurface::DrawLine(const Core::C2DPoint& from, const Core::C2DPoint& to)
{
    StrokeBetweenCentres(m_context, from, to);
}

void CDrawSurface::DrawPolyline(const Core::C2DPoint* points, int count)
{
    // Starting at 1 means that a single point or an empty list draws nothing.
    for (int i = 1; points != nullptr && i < count; ++i)
        DrawLine(points[i - 1], points[i]);
}

void CDrawSurface::DrawPoint(const Core::C2DPoint& point)
{
    StrokeAcrossHalf(m_context, point);
}

void CDrawSurface::DrawPoints(const Core::C2DPoint* points, int count)
{
    for (int i = 0; points != nullptr && i < count; ++i)
        DrawLine(points[i], points[i]);
}

void CDrawSurface::DrawRectangle(const Core::C2DRectangle& rectangle)
{
    if (rectangle.width == 0 || rectangle.height == 0)
        return;
    // The last column lies inside the rectangle: x 10 and width 5 cover columns 10 to 14. The sum
    // is made in 64 bits and saturated, so extreme coordinates cannot overflow an int.
    const int right = Core::SaturateToInt(int64_t{rectangle.x} + rectangle.width - 1);
    const int bottom = Core::SaturateToInt(int64_t{rectangle.y} + rectangle.height - 1);
    const Core::C2DPoint corners[] = {{rectangle.x, rectangle.y},
                                      {right, rectangle.y},
                                      {right, bottom},
                                      {rectangle.x, bottom},
                                      {rectangle.x, rectangle.y}};
    // The fifth corner repeats the first and closes the outline.
    DrawPolyline(corners, 5);
}

void CDrawSurface::DrawLine(const Core::C2DFloatPoint& from, const Core::C2DFloatPoint& to)
{
    StrokeBetweenCentres(m_context, from, to);
}

void CDrawSurface::DrawPolyline(const Core::C2DFloatPoint* points, int count)
{
    for (int i = 1; points != nullptr && i < count; ++i)
        DrawLine(points[i - 1], points[i]);
}

void CDrawSurface::DrawPoint(const Core::C2DFloatPoint& point)
{
    StrokeAcrossHalf(m_context, point);
}

void CDrawSurface::DrawPoints(const Core::C2DFloatPoint* points, int count)
{
    for (int i = 0; points != nullptr && i < count; ++i)
        DrawPoint(points[i]);
}

void CDrawSurface::SetFillColor(const CRGBColor& color)
{
    Platform::Graphics::SetFillColor(m_context, PlatformColor(color));
}

void CDrawSurface::FillRectangle(const Core::C2DRectangle& rectangle)
{
    // Unlike lines, fills take no half-pixel shift, because a rectangle's edges lie on pixel
    // boundaries.
    Platform::Graphics::FillRect(m_context, PlatformRect(rectangle));
}

void CDrawSurface::DrawNativeImage(NativeImage image, const Core::C2DPoint& source,
                                   const Core::C2DPoint& destination, const Core::C2DSize& size)
{
    if (image == nullptr || m_context == nullptr)
        return;
    // The part has the size of the destination, so nothing is scaled. It is a reference of this
    // call's own and is released after drawing.
    NativeImage part = ImagePart(image, Core::C2DRectangle(source, size));
    if (part == nullptr)
        return;
    DrawUpright(m_context, part, Core::C2DRectangle(destination, size));
    ReleaseNativeImage(part);
}

void CDrawSurface::DrawNativeImage(NativeImage image, const Core::C2DPoint& source,
                                   const Core::C2DPoint& destination, const Core::C2DSize& size, uint8_t alpha)
{
    // The alpha is a setting of the context, so it is saved and restored around this one image. An
    // alpha of 51 becomes 0.2.
    SaveState();
    Platform::Graphics::SetAlpha(m_context, alpha * (1.0f / 255.0f));
    DrawNativeImage(image, source, destination, size);
    RestoreState();
}

void CDrawSurface::DrawNativeImageStretched(NativeImage image, const Core::C2DRectangle& source,
                                            const Core::C2DRectangle& destination)
{
    if (image == nullptr || m_context == nullptr)
        return;
    NativeImage part = ImagePart(image, source);
    if (part == nullptr)
        return;
    // Source and destination sizes are independent here; the part is scaled to fill the
    // destination.
    DrawUpright(m_context, part, destination);
    ReleaseNativeImage(part);
}

void CDrawSurface::DrawImage(const IImage& image, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                             const Core::C2DSize& size)
{
    DrawNativeImage(image.GetNativeImage(), source, destination, size);
}

void CDrawSurface::DrawImage(const IImage& image, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                             const Core::C2DSize& size, uint8_t alpha)
{
    DrawNativeImage(image.GetNativeImage(), source, destination, size, alpha);
}

void CDrawSurface::DrawTiledImage(const IImage& image, const Core::C2DRectangle& area, const Core::C2DPoint& anchor)
{
    NativeImage native = image.GetNativeImage();
    if (native == nullptr || m_context == nullptr || area.width <= 0 || area.height <= 0)
        return;
    const Core::C2DSize tile = GetNativeImageSize(native);
    // Flipped about the bottom edge of the anchored tile, as DrawUpright flips one image.
    const double bottom = double(anchor.y) + tile.height;
    Platform::Graphics::SaveState(m_context);
    Platform::Graphics::TranslateCTM(m_context, 0.0, bottom);
    Platform::Graphics::ScaleCTM(m_context, 1.0, -1.0);
    // The area is restated in flipped coordinates, where its bottom edge has the smallest y. With
    // an anchor at y 10 and a tile 20 high, bottom is 30; an area from 0 to 100 then starts at 30
    // - 100 = -70 and ends at 30.
    Platform::Graphics::DrawTiledImage(
        m_context, {double(area.x), bottom - (double(area.y) + area.height), double(area.width), double(area.height)},
        {double(anchor.x), 0.0, double(tile.width), double(tile.height)}, native);
    Platform::Graphics::RestoreState(m_context);
}

void CDrawSurface::DrawTiledImage(const IImage& image, const Core::C2DRectangle& area, const Core::C2DPoint& anchor,
                                  uint8_t alpha)
{
    SaveState();
    Platform::Graphics::SetAlpha(m_context, alpha * (1.0f / 255.0f));
    DrawTiledImage(image, area, anchor);
    RestoreState();
}

void CDrawSurface::DrawImageStretched(const IImage& image, const Core::C2DRectangle& source,
                                      const Core::C2DRectangle& destination)
{
    DrawNativeImageStretched(image.GetNativeImage(), source, destination);
}

void CDrawSurface::DrawBitmap(const IBitmap& bitmap, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                              const Core::C2DSize& size)
{
    const CBitmapImage image(bitmap);
    // The image is this call's alone: where the part drawn is opaque, Cairo copies it instead of
    // blending it, which gives the same pixels.
    if (IsOpaqueIn(bitmap, Core::C2DRectangle(source, size)))
        Platform::Graphics::MarkImageOpaque(image.Get());
    DrawNativeImage(image.Get(), source, destination, size);
}

void CDrawSurface::DrawBitmap(const IBitmap& bitmap, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                              const Core::C2DSize& size, uint8_t alpha)
{
    const CBitmapImage image(bitmap);
    // Copying equals blending only at full alpha; below 255 even opaque pixels have to be mixed
    // with what lies beneath.
    if (alpha == 255 && IsOpaqueIn(bitmap, Core::C2DRectangle(source, size)))
        Platform::Graphics::MarkImageOpaque(image.Get());
    DrawNativeImage(image.Get(), source, destination, size, alpha);
}

void CDrawSurface::DrawBitmapStretched(const IBitmap& bitmap, const Core::C2DRectangle& source,
                                       const Core::C2DRectangle& destination)
{
    const CBitmapImage image(bitmap);
    DrawNativeImageStretched(image.Get(), source, destination);
}

void CDrawSurface::DrawNativeLayer(NativeImage image, const Core::C2DPoint& point)
{
    // This platform has no layers: the image is drawn as one, upright at the point.
    if (image == nullptr || m_context == nullptr)
        return;
    DrawUpright(m_context, image, Core::C2DRectangle(point, GetNativeImageSize(image)));
}

void CDrawSurface::DrawLayer(const IImage& image, const Core::C2DPoint& point)
{
    DrawNativeLayer(image.GetNativeImage(), point);
}

void CDrawSurface::DrawLayer(const IImage& image, const Core::C2DPoint& point, uint8_t alpha)
{
    SaveState();
    Platform::Graphics::SetAlpha(m_context, alpha * (1.0f / 255.0f));
    DrawNativeLayer(image.GetNativeImage(), point);
    RestoreState();
}

void CDrawSurface::DrawLayerInRect(const IImage& image, const Core::C2DRectangle& rectangle)
{
    // Into the rectangle as it stands, without the upright flip.
    NativeImage native = image.GetNativeImage();
    if (native != nullptr)
        Platform::Graphics::DrawImage(m_context, PlatformRect(rectangle), native);
}

void CDrawSurface::DrawText(const char* text, const Core::C2DPoint& point)
{
    // Drawing needs a font that was set, whereas measuring falls back on the default font.
    NativeFont font = m_font != nullptr ? m_font->GetNativeFont() : nullptr;
    if (font == nullptr || m_context == nullptr)
        return;
    const CSurfaceTextLine line(text, font, m_color, m_font->IsUnderline());
    if (!line)
        return;
    // The background takes the context's fill colour and goes down before the text, which it would
    // otherwise cover.
    if (!m_transparentBackground)
        FillRectangle(Core::C2DRectangle(point, line.BoxSize()));
    Platform::Graphics::SetShouldAntialias(m_context, m_font->GetQuality() != kQualityNoAntialias);
    // The baseline lies one ascent below the top of the line's box.
    Platform::Graphics::SetTextPosition(m_context, point.x, point.y + line.Ascent());
    Platform::Graphics::DrawTextLine(line.Get(), m_context);
}

void CDrawSurface::DrawText(const char* text, const Core::C2DRectangle& rectangle, const CTextFormat& format)
{
    // What follows draws exactly one line; formats that may give several go through the layout.
    if (!format.IsSingleLine() || BreaksWords(format, rectangle.width))
    {
        DrawTextLines(text, rectangle, format);
        return;
    }
    NativeFont font = m_font != nullptr ? m_font->GetNativeFont() : nullptr;
    if (font == nullptr || m_context == nullptr)
        return;
    const CSurfaceTextLine line(text, font, m_color, m_font->IsUnderline());
    if (!line)
        return;
    if (!m_transparentBackground)
        FillRectangle(rectangle);

    // Saved after the background is filled, so the fill covers the upright rectangle and not the
    // turned box that EnterTextBox sets up.
    Platform::Graphics::SaveState(m_context);
    const auto [boxWidth, boxHeight] = EnterTextBox(m_context, rectangle, m_font->GetEscapement(), line.InkHeight());
    float baseline = 0.0f;
    // In a box 30 high, with ascent 12 and descent 4, the baseline lies at 12 for top, 26 for
    // bottom and (30 - 16) / 2 + 12 = 19 for centred.
    switch (format.verticalAlignment)
    {
    case CTextFormat::kAlignTop:
        baseline = line.Ascent();
        break;
    case CTextFormat::kAlignBottom:
        baseline = boxHeight - line.Descent();
        break;
    default:
        baseline = (boxHeight - line.Ascent() - line.Descent()) * 0.5f + line.Ascent();
        break;
    }
    const float start = AlignedStart(format.horizontalAlignment, boxWidth, line.Width());
    // The origin moves to the start of the baseline, so the text position below is simply (0, 0).
    Platform::Graphics::TranslateCTM(m_context, start, baseline);
    Platform::Graphics::SetShouldAntialias(m_context, m_font->GetQuality() != kQualityNoAntialias);
    Platform::Graphics::SetTextPosition(m_context, 0.0, 0.0);
    Platform::Graphics::DrawTextLine(line.Get(), m_context);
    Platform::Graphics::RestoreState(m_context);
}

void CDrawSurface::DrawTextLines(const char* text, const Core::C2DRectangle& rectangle, const CTextFormat& format)
{
    NativeFont font = m_font != nullptr ? m_font->GetNativeFont() : nullptr;
    if (text == nullptr || font == nullptr || m_context == nullptr)
        return;
    // Broken, measured and cut as GetTextSize breaks, measures and cuts it, so that the text fills the
    // box that its measure gave; a text that measures nothing draws nothing.
    std::vector<SLaidOutLine> lines;
    if (LayOutTextLines(text, format, rectangle.width, LineMeasurerIn(font), lines) == ETextLayout::kUnmeasurable)
        return;
    // Adds the same rounded line heights as SizeOfText does, so the block is as high as the
    // measured one.
    int blockHeight = 0;
    for (const SLaidOutLine& line : lines)
        blockHeight += line.size.height;
    if (!m_transparentBackground)
        FillRectangle(rectangle);

    Platform::Graphics::SaveState(m_context);
    // Lines beyond the box would run over the widgets around it.
    Platform::Graphics::ClipToRect(m_context, PlatformRect(rectangle));
    // Entered after clipping, so that the clip is the upright rectangle. The block height matters
    // only near 45 degrees.
    const auto [boxWidth, boxHeight] =
        EnterTextBox(m_context, rectangle, m_font->GetEscapement(), static_cast<float>(blockHeight));
    Platform::Graphics::SetShouldAntialias(m_context, m_font->GetQuality() != kQualityNoAntialias);
    // A block higher than the box may start above it: 60 in a box of 40, centred, starts at -10,
    // and the clip cuts both ends.
    float top = AlignedStart(format.verticalAlignment, boxHeight, static_cast<float>(blockHeight));
    for (const SLaidOutLine& laidOut : lines)
    {
        // An empty line only takes its room.
        const CSurfaceTextLine line(laidOut.text.empty() ? nullptr : laidOut.text.c_str(), font, m_color,
                                    m_font->IsUnderline());
        if (line)
        {
            // Each line's baseline lies one ascent below the top of its own box.
            Platform::Graphics::SetTextPosition(
                m_context, AlignedStart(format.horizontalAlignment, boxWidth, line.Width()), top + line.Ascent());
            Platform::Graphics::DrawTextLine(line.Get(), m_context);
        }
        // Moves on by the laid-out height even when no line was drawn, which keeps empty lines
        // open.
        top += static_cast<float>(laidOut.size.height);
    }
    Platform::Graphics::RestoreState(m_context);
}

void CDrawSurface::SetFont(const IFont& font)
{
    // Made now, so that the copy finds it ready.
    (void)font.GetNativeFont();
    // Copied before the old font is deleted, so the font passed may be the one already held.
    IFont* copy = font.Clone();
    delete m_font;
    m_font = copy;
}

void CDrawSurface::SetTransparentBackground(bool transparent)
{
    m_transparentBackground = transparent;
}

Core::C2DSize CDrawSurface::GetTextLineSize(const char* text)
{
    // The upright size, without the font's escapement; GetTextSize turns it.
    return MeasureLine(text, m_font != nullptr ? m_font->GetNativeFont() : nullptr).box;
}

Core::C2DSize CDrawSurface::GetTextSize(const char* text)
{
    return TurnedBox(GetTextLineSize(text));
}

Core::C2DSize CDrawSurface::TurnedBox(const Core::C2DSize& size) const
{
    return TurnBox(size, m_font != nullptr ? m_font->GetEscapement() : 0.0f);
}

Core::C2DSize CDrawSurface::GetTextSize(const char* text, const CTextFormat& format, int widthLimit)
{
    // Takes the same path as MeasureText without a surface, so the same font gives the same size
    // either way.
    return SizeOfText(text, format, widthLimit, m_font != nullptr ? m_font->GetEscapement() : 0.0f,
                      LineMeasurerIn(m_font != nullptr ? m_font->GetNativeFont() : nullptr));
}

void CDrawSurface::Translate(const Core::C2DPoint& delta)
{
    Platform::Graphics::TranslateCTM(m_context, delta.x, delta.y);
}

Core::C2DPoint CDrawSurface::GetOrigin()
{
    const Platform::Graphics::AffineTransform transform = Platform::Graphics::GetCTM(m_context);
    return {-TruncateToInt(transform.tx + 0.5), -TruncateToInt(transform.ty + 0.5)};
}

Core::C2DRectangle CDrawSurface::GetClipRect()
{
    if (m_context == nullptr)
        return {};
    const Platform::Graphics::Rect box = Platform::Graphics::GetClipBoundingBox(m_context);
    // The corner is cut to whole pixels and the size rounded: (2.7, 3.2) with 10.6 by 5.4 becomes
    // (2, 3) with 11 by 5.
    return {TruncateToInt(box.x), TruncateToInt(box.y), TruncateToInt(box.width + 0.5),
            TruncateToInt(box.height + 0.5)};
}

void CDrawSurface::ClipToRect(const Core::C2DRectangle& rectangle)
{
    Platform::Graphics::ClipToRect(m_context, PlatformRect(rectangle));
}

void CDrawSurface::SaveState()
{
    Platform::Graphics::SaveState(m_context);
    // The platform's saved state does not include m_color, so it goes on a stack of its own.
    // Without this, text after RestoreState would keep the inner colour while lines went back to
    // the outer one.
    m_colorStack.push_back(m_color);
}

void CDrawSurface::RestoreState()
{
    Platform::Graphics::RestoreState(m_context);
    // With nothing saved there is no colour to go back to, and the present one stays.
    if (m_colorStack.empty())
        return;
    m_color = m_colorStack.back();
    m_colorStack.pop_back();
}

IBitmap* CDrawSurface::GetBitmap()
{
    // Only a context with pixel memory can be seen as a bitmap; callers must expect null for
    // others.
    if (AsBitmapContext(m_context) == nullptr)
        return nullptr;
    if (m_bitmapAdapter == nullptr)
    {
        // Made at the first request and kept. The surface owns it, so callers do not delete it and
        // must not use it once the context changes.
        m_bitmapAdapter = new CBitmapAdapter(m_context);
    }
    else if (m_bitmapAdapter->GetNativeContext() != m_context)
    {
        (void)m_bitmapAdapter->Detach();
        // The old context was taken out first, since AttachContext lets go of what it holds and
        // would free those pixels.
        m_bitmapAdapter->AttachContext(m_context);
    }
    return m_bitmapAdapter;
}

const IBitmap* CDrawSurface::GetConstBitmap() const
{
    return const_cast<CDrawSurface*>(this)->GetBitmap();
}

NativeContext CDrawSurface::Detach()
{
    NativeContext context = m_context;
    // The caller now holds the reference; cleared here, so the destructor does not release that
    // context. Image and text drawing return early after this.
    m_context = nullptr;
    ForgetBitmapAdapter();
    return context;
}
} // namespace Orvak::Graphics
