/*
 * Gives the graphics tests things to draw on and ways to see what happened. CSurfaceBitmap draws
 * into real memory framed by guard bytes, CRecordedSurface logs what reaches the platform, and
 * CRecordingSurface draws nothing and logs the calls themselves. Two text measurers replace the
 * global one for as long as they live and put the former one back, so they must be destroyed in
 * the reverse order of their creation. The remaining helpers break text as a reference, build
 * images and save pictures.
 */
#include "Graphics/SurfaceTestSupport.h"
#include "Orvak/Graphics/CBitmap.h"
#include "Orvak/Graphics/CBitmapSurface.h"
#include "Orvak/Graphics/CDrawSurface.h"
#include "Orvak/Graphics/NativeGraphics.h"
#include "Platform/Graphics/Context.h"


#include <cstdio>
#include <cstdlib>
#include <string>
#include <type_traits>

namespace OrvakTest
{
namespace
{
constexpr std::size_t kGuardBytes = 32;
constexpr uint8_t kGuardValue = 0xAB;

// Rows end on a two-byte boundary in units of two pixels at 16 bits and on a four-byte boundary
// otherwise. Three pixels take 2 * 4 = 8 bytes at 16 bits and (72 + 31) / 32 * 4 = 12 bytes at 24
// bits.
int RowBytesOf(int bitsPerPixel, int width)
{
    // The system's own row rules; 24-bit rows are padded to whole words too.
    return bitsPerPixel == 16 ? 2 * (width + (width & 1)) : (bitsPerPixel * width + 31) / 32 * 4;
}
} // namespace

CSurfaceBitmap::CSurfaceBitmap(int bitsPerPixel, int width, int height)
    : m_bitsPerPixel(bitsPerPixel), m_width(width), m_height(height), m_rowBytes(RowBytesOf(bitsPerPixel, width))
{
    using namespace Platform::Graphics;
    // The whole buffer is filled with the guard value first and the middle is then cleared, which
    // leaves 32 guard bytes before and after the pixels.
    m_buffer.assign(2 * kGuardBytes + std::size_t(m_rowBytes) * height, kGuardValue);
    std::fill(m_buffer.begin() + kGuardBytes, m_buffer.end() - kGuardBytes, uint8_t{0});
    // These three values suit 32 bits as they stand; the branches below change them for the other
    // depths.
    int bitsPerComponent = 8;
    ColorSpace space = ColorSpace::Rgb;
    uint32_t info = kBitmapInfoPremultipliedBgra;
    if (bitsPerPixel == 24)
    {
        info = kBitmapInfoBgr24;
    }
    else if (bitsPerPixel != 32)
    {
        // Receives an output that is not needed here, since the row length comes from RowBytesOf.
        int ignored = 0;
        Orvak::Graphics::GetNativePixelLayout(bitsPerPixel, width, info, space, ignored, bitsPerComponent);
    }
    // The context starts after the front guard, so its memory is exactly the cleared part.
    m_context = CreateBitmapContext(m_buffer.data() + kGuardBytes, width, height, bitsPerComponent, m_rowBytes,
                                    space, info);
    // Has to happen before any drawing, so that (0, 0) is the top left pixel and the first row in
    // memory.
    Orvak::Graphics::TurnTopDown(m_context);
    // The surface gets a reference of its own, and m_context keeps the first one for the
    // destructor.
    m_surface.reset(Orvak::Graphics::CBitmapSurface::Create(RetainContext(m_context)));
}

CSurfaceBitmap::~CSurfaceBitmap()
{
    // The surface goes first, while its context still has the reference held here. The buffer is a
    // member and outlives both.
    m_surface.reset();
    Platform::Graphics::ReleaseContext(m_context);
}

// Steps by m_rowBytes and so skips the padding. In a 24-bit bitmap three pixels wide, (1, 1) is at
// 32 + 12 + 3 = 47. The position is not checked against the size.
const uint8_t* CSurfaceBitmap::At(int x, int y) const
{
    return m_buffer.data() + kGuardBytes + std::size_t(y) * m_rowBytes + std::size_t(x) * (m_bitsPerPixel / 8);
}

// Decodes through the library's own pixel access, made anew for each call. That access is told no
// row length, so its idea of it must agree with RowBytesOf. The const_cast only satisfies the
// parameter type, as nothing is written.
Orvak::Graphics::CRGBColor CSurfaceBitmap::Pixel(int x, int y) const
{
    std::unique_ptr<Orvak::Graphics::IRGBPixelAccess> access(Orvak::Graphics::CreateDIBPixelAccess(
        const_cast<uint8_t*>(m_buffer.data()) + kGuardBytes, m_bitsPerPixel, m_width, m_height));
    return access->GetPixel({x, y});
}

// Meaningful at 32 bits only, where the fourth byte of a pixel is its alpha.
uint8_t CSurfaceBitmap::Alpha(int x, int y) const
{
    return At(x, y)[3];
}

// Puts the low byte first, for 16-bit bitmaps: the bytes 0x00 and 0x7C give 0x7C00, which is full
// red.
uint16_t CSurfaceBitmap::Word(int x, int y) const
{
    return static_cast<uint16_t>(At(x, y)[0] | At(x, y)[1] << 8);
}

std::vector<std::string> CSurfaceBitmap::Picture() const
{
    std::vector<std::string> rows;
    for (int y = 0; y < m_height; ++y)
    {
        std::string row;
        for (int x = 0; x < m_width; ++x)
        {
            const uint8_t* pixel = At(x, y);
            bool set = false;
            // All bytes count, alpha included, so an opaque black pixel at 32 bits shows as set.
            for (int i = 0; i < m_bitsPerPixel / 8; ++i)
                set = set || pixel[i] != 0;
            row += set ? '#' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

bool CSurfaceBitmap::GuardsIntact() const
{
    for (std::size_t i = 0; i < kGuardBytes; ++i)
    {
        // Walks both guards at once, the front one forwards and the rear one from the last byte
        // backwards.
        if (m_buffer[i] != kGuardValue || m_buffer[m_buffer.size() - 1 - i] != kGuardValue)
            return false;
    }
    return true;
}

// Sets up a 32-bit context whose drawing is logged in m_calls. Recording starts after the axes are
// turned and before the surface exists, so whatever the surface does is logged.
CRecordedSurface::CRecordedSurface(int width, int height) : m_height(height)
{
    using namespace Platform::Graphics;
    using Orvak::Graphics::NativeContext;
    m_memory.assign(std::size_t(width) * height * 4, 0);
    NativeContext context =
        CreateBitmapContext(m_memory.data(), width, height, 8, width * 4, ColorSpace::Rgb, kBitmapInfoPremultipliedBgra);
    Orvak::Graphics::TurnTopDown(context);
    // The context keeps the address of m_calls, so this object must stay where it is while the
    // surface lives.
    RecordDrawing(context, &m_calls);
    // The context is handed over without a further reference, and the destructor only has to drop
    // the surface.
    m_surface = std::make_unique<Orvak::Graphics::CDrawSurface>(context);
}

CRecordedSurface::~CRecordedSurface()
{
    // Dropped by hand so that the context is gone before the memory and the log it points to.
    m_surface.reset();
}

std::vector<Platform::Graphics::RecordedDrawing> CRecordedSurface::Calls(
    Platform::Graphics::DrawingOperation operation) const
{
    std::vector<Platform::Graphics::RecordedDrawing> calls;
    for (const auto& call : m_calls)
    {
        if (call.operation == operation)
            calls.push_back(call);
    }
    return calls;
}

// Takes the origin of the text matrix through the transform in force at the call. In a surface 100
// high with d = -1 and ty = 100, y = 20 becomes 80 from the bottom, which is 100 - 80 = 20 from
// the top.
Platform::Graphics::Point CRecordedSurface::TextOrigin(const Platform::Graphics::RecordedDrawing& call) const
{
    const Platform::Graphics::AffineTransform& m = call.ctm;
    const double x = call.textMatrix.tx;
    const double y = call.textMatrix.ty;
    // Into the bottom-up device space, then counted from the top.
    return {m.a * x + m.c * y + m.tx, m_height - (m.b * x + m.d * y + m.ty)};
}

CStubTextMetrics::CStubTextMetrics(double width, double ascent, double descent, double inkHeight)
    : m_previous(Platform::Graphics::SetTextMeasurer(this))
{
    m_metrics.width = width;
    m_metrics.ascent = ascent;
    m_metrics.descent = descent;
    // The y axis points up from the baseline, so the ink starts at minus the descent.
    m_metrics.inkBounds = {0.0, -descent, width, inkHeight};
}

CStubTextMetrics::~CStubTextMetrics()
{
    Platform::Graphics::SetTextMeasurer(m_previous);
}

// Returns the same metrics for any text and counts the calls. Null or empty text has no width but
// keeps its ascent and descent, so a blank line still has a height.
Platform::Graphics::TextMetrics CStubTextMetrics::Measure(const char* text, const Platform::Graphics::Font*)
{
    ++m_measured;
    Platform::Graphics::TextMetrics metrics = m_metrics;
    if (text == nullptr || *text == '\0')
        metrics.width = 0.0;
    return metrics;
}

CCharacterMeasurer::CCharacterMeasurer() : m_previous(Platform::Graphics::SetTextMeasurer(this)) {}

CCharacterMeasurer::~CCharacterMeasurer()
{
    Platform::Graphics::SetTextMeasurer(m_previous);
}

// Each byte is 10 wide, and a single space between two other characters adds m_kerning. So "a b"
// measures 30 + m_kerning, while "a" and "b" measured apart and joined by 10 for the space give
// 30: a line is not the sum of its words.
Platform::Graphics::TextMetrics CCharacterMeasurer::Measure(const char* text, const Platform::Graphics::Font*)
{
    const std::string line = text != nullptr ? text : "";
    ++m_measured;
    m_bytes += static_cast<long>(line.size());
    Platform::Graphics::TextMetrics metrics;
    metrics.width = 10.0 * static_cast<double>(line.size());
    // Begins at 1 and stops before the last character, so both neighbours exist. Writing i + 1 and
    // not size - 1 keeps an empty line from wrapping around.
    for (std::size_t i = 1; i + 1 < line.size(); ++i)
        metrics.width += line[i] == ' ' && line[i - 1] != ' ' && line[i + 1] != ' ' ? m_kerning : 0.0;
    metrics.ascent = 9.0;
    metrics.descent = 3.0;
    metrics.inkBounds = {0.0, -3.0, metrics.width, 9.0};
    return metrics;
}

// Fills lines greedily and measures the whole candidate line each time. With 10 a character and a
// width of 50, "aa bb cc" gives "aa bb", which is exactly 50, and "cc". A word that is too wide
// stays whole on its own line, and empty text gives one empty line.
std::vector<std::string> BreakWordByWord(const std::string& text, int width,
                                         const std::function<int(const std::string& line)>& lineWidth)
{
    std::vector<std::string> lines;
    std::string line;
    std::size_t start = 0;
    // An empty line cannot stand for the start, because two spaces in a row or a leading one
    // produce empty words; hence the flag.
    for (bool first = true;; first = false)
    {
        const std::size_t end = text.find(' ', start);
        const std::string word = text.substr(start, end == std::string::npos ? end : end - start);
        if (first)
            line = word;
        else if (lineWidth(line + ' ' + word) <= width)
            line += ' ' + word;
        else
        {
            lines.push_back(line);
            line = word;
        }
        // Must come before the step to the next word: npos + 1 wraps to 0 and would start the text
        // again.
        if (end == std::string::npos)
            break;
        // After a trailing space this equals the length of the text, where substr still yields an
        // empty last word.
        start = end + 1;
    }
    // The line being filled has not been stored yet; the loop stores one only when the next word
    // does not fit.
    lines.push_back(line);
    return lines;
}

std::vector<SSurfaceCall> CRecordingSurface::Calls(const std::string& operation) const
{
    std::vector<SSurfaceCall> calls;
    for (const SSurfaceCall& call : m_calls)
    {
        if (call.operation == operation)
            calls.push_back(call);
    }
    return calls;
}

// Joins the names in call order with single spaces, for example "SetColor DrawLine", so a test can
// compare a whole sequence at once.
std::string CRecordingSurface::Operations() const
{
    std::string operations;
    for (const SSurfaceCall& call : m_calls)
        operations += (operations.empty() ? "" : " ") + call.operation;
    return operations;
}

// The returned reference is for filling in the record at once, before another Add lets m_calls
// grow.
SSurfaceCall& CRecordingSurface::Add(const char* operation)
{
    m_calls.emplace_back();
    m_calls.back().operation = operation;
    return m_calls.back();
}

template <class Point>
void CRecordingSurface::AddPoints(const char* operation, const Point* points, int count)
{
    SSurfaceCall& call = Add(operation);
    // Integer and float overloads log the same name and store float points; this flag is what
    // tells them apart.
    call.precise = std::is_same_v<Point, Orvak::Core::C2DFloatPoint>;
    for (int i = 0; i < count; ++i)
        call.points.emplace_back(static_cast<float>(points[i].x), static_cast<float>(points[i].y));
}

void CRecordingSurface::DrawLine(const Orvak::Core::C2DPoint& from, const Orvak::Core::C2DPoint& to)
{
    const Orvak::Core::C2DPoint ends[] = {from, to};
    AddPoints("DrawLine", ends, 2);
}

void CRecordingSurface::DrawPolyline(const Orvak::Core::C2DPoint* points, int count)
{
    AddPoints("DrawPolyline", points, count);
}

void CRecordingSurface::DrawPoint(const Orvak::Core::C2DPoint& point)
{
    AddPoints("DrawPoint", &point, 1);
}

void CRecordingSurface::DrawPoints(const Orvak::Core::C2DPoint* points, int count)
{
    AddPoints("DrawPoints", points, count);
}

void CRecordingSurface::DrawLine(const Orvak::Core::C2DFloatPoint& from, const Orvak::Core::C2DFloatPoint& to)
{
    const Orvak::Core::C2DFloatPoint ends[] = {from, to};
    AddPoints("DrawLine", ends, 2);
}

void CRecordingSurface::DrawPolyline(const Orvak::Core::C2DFloatPoint* points, int count)
{
    AddPoints("DrawPolyline", points, count);
}

void CRecordingSurface::DrawPoint(const Orvak::Core::C2DFloatPoint& point)
{
    AddPoints("DrawPoint", &point, 1);
}

void CRecordingSurface::DrawPoints(const Orvak::Core::C2DFloatPoint* points, int count)
{
    AddPoints("DrawPoints", points, count);
}

void CRecordingSurface::DrawBitmapStretched(const Orvak::Graphics::IBitmap& bitmap,
                                            const Orvak::Core::C2DRectangle& source,
                                            const Orvak::Core::C2DRectangle& destination)
{
    SSurfaceCall& call = Add("DrawBitmapStretched");
    // Only the address is kept. It serves to compare identity and must not be followed once the
    // image is gone.
    call.image = &bitmap;
    call.rectangle = source;
    call.rectangle2 = destination;
}

void CRecordingSurface::SetColor(const Orvak::Graphics::CRGBColor& color)
{
    Add("SetColor").color = color;
}

void CRecordingSurface::SetFillColor(const Orvak::Graphics::CRGBColor& color)
{
    Add("SetFillColor").color = color;
}

void CRecordingSurface::DrawRectangle(const Orvak::Core::C2DRectangle& rectangle)
{
    Add("DrawRectangle").rectangle = rectangle;
}

void CRecordingSurface::FillRectangle(const Orvak::Core::C2DRectangle& rectangle)
{
    Add("FillRectangle").rectangle = rectangle;
}

void CRecordingSurface::DrawImage(const Orvak::Graphics::IImage& image, const Orvak::Core::C2DPoint& source,
                                  const Orvak::Core::C2DPoint& destination, const Orvak::Core::C2DSize& size)
{
    SSurfaceCall& call = Add("DrawImage");
    call.image = &image;
    call.source = source;
    call.destination = destination;
    call.size = size;
}

void CRecordingSurface::DrawImage(const Orvak::Graphics::IImage& image, const Orvak::Core::C2DPoint& source,
                                  const Orvak::Core::C2DPoint& destination, const Orvak::Core::C2DSize& size,
                                  uint8_t alpha)
{
    // The plain overload adds the record and the alpha is then set on it, so one call leaves one
    // record under the same name.
    DrawImage(image, source, destination, size);
    m_calls.back().alpha = alpha;
}

void CRecordingSurface::DrawTiledImage(const Orvak::Graphics::IImage& image, const Orvak::Core::C2DRectangle& area,
                                       const Orvak::Core::C2DPoint& anchor)
{
    SSurfaceCall& call = Add("DrawTiledImage");
    call.image = &image;
    call.rectangle = area;
    // The anchor goes into the destination field, and the size is that of the image, not of the
    // area.
    call.destination = anchor;
    call.size = image.GetSize();
}

void CRecordingSurface::DrawTiledImage(const Orvak::Graphics::IImage& image, const Orvak::Core::C2DRectangle& area,
                                       const Orvak::Core::C2DPoint& anchor, uint8_t alpha)
{
    DrawTiledImage(image, area, anchor);
    m_calls.back().alpha = alpha;
}

void CRecordingSurface::DrawImageStretched(const Orvak::Graphics::IImage& image,
                                           const Orvak::Core::C2DRectangle& source,
                                           const Orvak::Core::C2DRectangle& destination)
{
    SSurfaceCall& call = Add("DrawImageStretched");
    call.image = &image;
    // In the stretched calls the first rectangle is the source and the second the destination.
    call.rectangle = source;
    call.rectangle2 = destination;
}

void CRecordingSurface::DrawBitmap(const Orvak::Graphics::IBitmap& bitmap, const Orvak::Core::C2DPoint& source,
                                   const Orvak::Core::C2DPoint& destination, const Orvak::Core::C2DSize& size)
{
    SSurfaceCall& call = Add("DrawBitmap");
    call.image = &bitmap;
    call.source = source;
    call.destination = destination;
    call.size = size;
}

void CRecordingSurface::DrawBitmap(const Orvak::Graphics::IBitmap& bitmap, const Orvak::Core::C2DPoint& source,
                                   const Orvak::Core::C2DPoint& destination, const Orvak::Core::C2DSize& size,
                                   uint8_t alpha)
{
    DrawBitmap(bitmap, source, destination, size);
    m_calls.back().alpha = alpha;
}

void CRecordingSurface::DrawText(const char* text, const Orvak::Core::C2DPoint& point)
{
    SSurfaceCall& call = Add("DrawText");
    // Null is logged as empty text, since a std::string must not be built from a null pointer.
    call.text = text != nullptr ? text : "";
    call.destination = point;
}

void CRecordingSurface::DrawText(const char* text, const Orvak::Core::C2DRectangle& rectangle,
                                 const Orvak::Graphics::CTextFormat&)
{
    SSurfaceCall& call = Add("DrawText");
    call.text = text != nullptr ? text : "";
    // The rectangle takes the place of the point used by the other overload; the format is not
    // logged.
    call.rectangle = rectangle;
}

void CRecordingSurface::SetTransparentBackground(bool transparent)
{
    Add("SetTransparentBackground").flag = transparent;
}

// Paints a 32-bit bitmap pixel by pixel and returns an image made from it, which the caller owns.
// Without a pixel function the image is white. The result is null if the image does not implement
// ISharedImage.
std::unique_ptr<Orvak::Graphics::ISharedImage> MakeImage(
    const Orvak::Core::C2DSize& size, const std::function<Orvak::Graphics::CRGBColor(int x, int y)>& pixel)
{
    Orvak::Graphics::CDIBBitmap bitmap(size, 32);
    std::unique_ptr<Orvak::Graphics::IRGBPixelAccess> pixels(bitmap.GetPixelAccess());
    for (int y = 0; pixels != nullptr && y < size.height; ++y)
    {
        for (int x = 0; x < size.width; ++x)
            pixels->SetPixel({x, y}, pixel != nullptr ? pixel(x, y) : Orvak::Graphics::CRGBColor(255, 255, 255));
    }
    return std::unique_ptr<Orvak::Graphics::ISharedImage>(
        dynamic_cast<Orvak::Graphics::ISharedImage*>(bitmap.CreateImage()));
}

void SavePicture(const char* name, Orvak::Graphics::NativeContext bitmapContext)
{
    const char* folder = std::getenv("ORVAK_TEST_PICTURES");
    const auto* pixels = static_cast<const uint8_t*>(Orvak::Graphics::GetBitmapContextData(bitmapContext));
    // Does nothing unless the environment variable names a folder and the context has 32-bit
    // pixels in memory, so ordinary test runs write no files.
    if (folder == nullptr || pixels == nullptr || Orvak::Graphics::GetBitmapContextBitsPerPixel(bitmapContext) != 32)
        return;
    const Orvak::Core::C2DSize size = Orvak::Graphics::GetBitmapContextSize(bitmapContext);
    // Opaque, so that untouched (transparent) pixels show black.
    std::vector<uint8_t> rgba(std::size_t(size.width) * size.height * 4);
    // Treats the pixels as one run without row padding and swaps blue and red, as memory holds
    // BGRA and the file wants RGBA. The colours are premultiplied, so leaving them as they are
    // under full alpha is the same as blending over black.
    for (std::size_t i = 0; i < std::size_t(size.width) * size.height; ++i)
    {
        rgba[4 * i] = pixels[4 * i + 2];
        rgba[4 * i + 1] = pixels[4 * i + 1];
        rgba[4 * i + 2] = pixels[4 * i];
        rgba[4 * i + 3] = 255;
    }
    WritePng(std::string(folder) + "/" + name + ".png", size.width, size.height, rgba);
}
} // namespace OrvakTest
