// The draw surface on the platform context: what it asks the platform to draw, text placement and
// measuring, the colour stack, images and bitmaps.

#include "Audio/DSP/AllocationCounter.h"
#include "Graphics/SurfaceTestSupport.h"
#include "Orvak/Graphics/CBitmap.h"
#include "Orvak/Graphics/CBitmapSurface.h"
#include "Orvak/Graphics/CDrawSurface.h"
#include "Orvak/Graphics/CFont.h"
#include "Orvak/Graphics/CFontDescription.h"
#include "Orvak/Graphics/CTextFormat.h"
#include "Orvak/Graphics/IImage.h"
#include "Orvak/Graphics/NativeGraphics.h"
#include "Platform/Graphics/Context.h"
#include "Platform/Graphics/TextLine.h"
#include "Support/GeometryPrinting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

using namespace Orvak::Graphics;
using Orvak::Core::C2DFloatPoint;
using Orvak::Core::C2DPoint;
using Orvak::Core::C2DRectangle;
using Orvak::Core::C2DSize;
using OrvakTest::CCharacterMeasurer;
using OrvakTest::CRecordedSurface;
using OrvakTest::CStubTextMetrics;
using Platform::Graphics::DrawingOperation;
using Platform::Graphics::Point;
using Platform::Graphics::RecordedDrawing;

namespace
{
constexpr CRGBColor kRed(255, 0, 0);
constexpr CRGBColor kBlue(0, 0, 255);
constexpr CRGBColor kGreen(0, 255, 0);
// A whole format, unlike the flag of the same name inside CTextFormat: one line, at the top left
// of its box.
constexpr CTextFormat kSingleLine(CTextFormat::kSingleLine, CTextFormat::kAlignTop, CTextFormat::kAlignLeft);

// Reduces each recorded stroke to its end points, one inner list for each call in drawing order.
// The tests compare the result exactly, which works because their halves and quarters have exact
// floating-point values.
std::vector<std::vector<std::pair<double, double>>> Segments(const std::vector<RecordedDrawing>& calls)
{
    std::vector<std::vector<std::pair<double, double>>> segments;
    for (const RecordedDrawing& call : calls)
    {
        std::vector<std::pair<double, double>> ends;
        for (const Point& p : call.points)
            ends.emplace_back(p.x, p.y);
        segments.push_back(ends);
    }
    return segments;
}

using Ends = std::vector<std::pair<double, double>>;

// Compares a colour of 0 to 255 with the platform's 0 to 1, where 255 becomes 1.0. The tolerance
// covers the division; the alpha must be exactly opaque.
void ExpectColor(const Platform::Graphics::Rgba& actual, const CRGBColor& expected)
{
    EXPECT_NEAR(actual.red, expected.red / 255.0, 1e-6);
    EXPECT_NEAR(actual.green, expected.green / 255.0, 1e-6);
    EXPECT_NEAR(actual.blue, expected.blue / 255.0, 1e-6);
    EXPECT_EQ(actual.alpha, 1.0);
}

// Starts from the default description, so a test names only what it changes; the escapement is in
// degrees. Many tests pass the result straight to SetFont and let it die at the end of that
// statement, so a surface has to keep what it needs of the font.
std::unique_ptr<CFont> MakeFont(float escapement = 0.0f, int quality = 0, bool underline = false)
{
    auto font = std::make_unique<CFont>(CFont::GetDefaultFontDescription());
    font->SetEscapement(escapement);
    font->SetQuality(quality);
    font->SetUnderline(underline);
    return font;
}

// A transparent 32-bit bitmap whose surface writes in white, in the default face at a height.
class CRealTextTarget
{
public:
    CRealTextTarget(int width, int height, int fontHeight)
        : m_bitmap(C2DSize(width, height), 32), m_surface(m_bitmap.GetDrawSurface())
    {
        const std::unique_ptr<CFont> font = MakeFont();
        font->SetHeight(fontHeight);
        m_surface->SetFont(*font);
        m_surface->SetColor(CRGBColor(255, 255, 255));
    }

    [[nodiscard]] IDrawSurface& Surface() { return *m_surface; }
    [[nodiscard]] int Width() const { return m_bitmap.GetSize().width; }
    [[nodiscard]] int Height() const { return m_bitmap.GetSize().height; }
    // How much a pixel was written: its alpha.
    [[nodiscard]] int Ink(int x, int y) const
    {
        // Four bytes for each pixel with the alpha last, and rows that follow each other without
        // padding. In a bitmap 120 wide, pixel (10, 2) starts at byte (2 * 120 + 10) * 4 = 1000
        // and its alpha is byte 1003. The caller keeps x and y within the bitmap, as nothing is
        // checked here.
        return static_cast<const uint8_t*>(m_bitmap.GetConstData())[(y * Width() + x) * 4 + 3];
    }
    void Save(const char* name) const { OrvakTest::SavePicture(name, m_bitmap.GetNativeContext()); }

private:
    // Declared before the surface, because members are built in this order and the surface comes
    // from the bitmap; it also means that the surface is destroyed first.
    CDIBBitmap m_bitmap;
    std::unique_ptr<IDrawSurface> m_surface;
};
} // namespace

// Lines run through the middle of pixels: the integer point (4, 2) is stroked at (4.5, 2.5), and a
// float point gets the same half added, so (0.25, 1.0) becomes (0.75, 1.5).
TEST(PlatformDrawSurface, LinesAndPointsStrokeHalfwayIntoTheirPixels)
{
    CRecordedSurface target(40, 40);
    IDrawSurface& surface = target.Surface();
    const struct
    {
        const char* name;
        std::function<void()> draw;
        // The segments in drawing order. A rectangle of 3 x 2 at (1, 2) ends in column 1 + 3 - 1 =
        // 3 and row 2 + 2 - 1 = 3, so its corners lie at 1.5 and 3.5 across and 2.5 and 3.5 down.
        // The sides go clockwise from the top left, each starting where the one before ended. At 1
        // x 1 all four corners meet, and without a width there are no sides.
        std::vector<Ends> expected;
    } cases[] = {
        {"a one-pixel rectangle: four zero-length segments",
         [&] { surface.DrawRectangle(C2DRectangle(10, 10, 1, 1)); },
         std::vector<Ends>(4, Ends{{10.5, 10.5}, {10.5, 10.5}})},
        {"a rectangle without width", [&] { surface.DrawRectangle(C2DRectangle(0, 0, 0, 5)); }, {}},
        {"a rectangle through its last row and column",
         [&] { surface.DrawRectangle(C2DRectangle(1, 2, 3, 2)); },
         {{{1.5, 2.5}, {3.5, 2.5}}, {{3.5, 2.5}, {3.5, 3.5}}, {{3.5, 3.5}, {1.5, 3.5}}, {{1.5, 3.5}, {1.5, 2.5}}}},
        {"a polyline of one point",
         [&] {
             // A single point has nothing to be joined to, so neither the integer nor the float
             // form strokes anything.
             const C2DPoint one[] = {{1, 1}};
             surface.DrawPolyline(one, 1);
             const C2DFloatPoint oneFloat[] = {{1.0f, 1.0f}};
             surface.DrawPolyline(oneFloat, 1);
         },
         {}},
        {"a polyline of three points",
         [&] {
             const C2DPoint three[] = {{0, 0}, {4, 0}, {4, 2}};
             surface.DrawPolyline(three, 3);
         },
         {{{0.5, 0.5}, {4.5, 0.5}}, {{4.5, 0.5}, {4.5, 2.5}}}},
        {"float lines and polylines",
         [&] {
             const C2DFloatPoint points[] = {{0.25f, 1.0f}, {2.0f, 3.5f}};
             surface.DrawPolyline(points, 2);
         },
         {{{0.75, 1.5}, {2.5, 4.0}}}},
        {"points: half a pixel across",
         [&] {
             // A point is a short stroke from the right edge of its pixel back to the middle: for
             // (3, 4) from x = 3 + 1 to x = 3 + 0.5, at y = 4.5.
             surface.DrawPoint(C2DPoint(3, 4));
             surface.DrawPoint(C2DFloatPoint(1.25f, 2.0f));
         },
         {{{4.0, 4.5}, {3.5, 4.5}}, {{2.25, 2.5}, {1.75, 2.5}}}},
        {"integer points in a row: a line from each to itself",
         [&] {
             // Unlike DrawPoint, this form gives segments without length. The second call has a
             // count of zero and must add nothing to the two points.
             const C2DPoint points[] = {{1, 1}, {2, 3}};
             surface.DrawPoints(points, 2);
             surface.DrawPoints(points, 0);
         },
         {{{1.5, 1.5}, {1.5, 1.5}}, {{2.5, 3.5}, {2.5, 3.5}}}},
    };
    for (const auto& c : cases)
    {
        // All cases share one surface, so the calls of the case before have to go first.
        target.ClearCalls();
        c.draw();
        // The total is checked besides the segments, so that a stray call of another kind, such as
        // a fill, fails as well.
        EXPECT_EQ(target.Calls().size(), c.expected.size()) << c.name;
        EXPECT_EQ(Segments(target.Calls(DrawingOperation::StrokeLineSegments)), c.expected) << c.name;
    }
}

TEST(PlatformDrawSurface, ColoursReachThePlatformAndTheStackKeepsTheStrokeColour)
{
    CStubTextMetrics metrics(10.0, 8.0, 2.0);
    CRecordedSurface target(40, 40);
    IDrawSurface& surface = target.Surface();
    const std::unique_ptr<CFont> font = MakeFont();
    surface.SetFont(*font);
    surface.SetColor(kRed);
    surface.SaveState();
    // Blue is set only between the save and the restore; if it showed in the line or the text
    // below, the stack would have failed to bring back red.
    surface.SetColor(kBlue);
    surface.RestoreState();
    surface.DrawLine(C2DPoint(0, 0), C2DPoint(1, 1));
    surface.DrawText("text", C2DPoint(0, 0));
    // A RestoreState without its SaveState keeps the colour.
    surface.SetColor(kGreen);
    surface.RestoreState();
    surface.DrawLine(C2DPoint(0, 0), C2DPoint(1, 1));

    const std::vector<RecordedDrawing> lines = target.Calls(DrawingOperation::StrokeLineSegments);
    ASSERT_EQ(lines.size(), 2u);
    ExpectColor(lines[0].color, kRed);
    ExpectColor(lines[1].color, kGreen);
    // Text is written in the stroke colour, so it follows the same restore as the lines.
    const std::vector<RecordedDrawing> texts = target.Calls(DrawingOperation::DrawTextLine);
    ASSERT_EQ(texts.size(), 1u);
    ExpectColor(texts[0].color, kRed);

    // The fill colour is the platform's, saved with its state.
    surface.SetFillColor(kBlue);
    surface.SaveState();
    surface.SetFillColor(kGreen);
    surface.RestoreState();
    surface.FillRectangle(C2DRectangle(1, 2, 3, 4));
    const std::vector<RecordedDrawing> fills = target.Calls(DrawingOperation::FillRect);
    ASSERT_EQ(fills.size(), 1u);
    ExpectColor(fills[0].color, kBlue);
    EXPECT_EQ(fills[0].rect.x, 1.0);
    EXPECT_EQ(fills[0].rect.height, 4.0);
}

TEST(PlatformDrawSurface, TheClipReadsAsWholePixels)
{
    CRecordedSurface target(200, 40);
    IDrawSurface& surface = target.Surface();
    EXPECT_EQ(surface.GetClipRect(), C2DRectangle(0, 0, 200, 40));
    surface.SaveState();
    // The position is cut down to whole pixels and the size goes to the nearest: x 0.5 reads as 0,
    // y 2.7 as 2, width 99.6 as 100 and height 10.4 as 10.
    Platform::Graphics::ClipToRect(surface.GetNativeContext(), {0.5, 2.7, 99.6, 10.4});
    EXPECT_EQ(surface.GetClipRect(), C2DRectangle(0, 2, 100, 10));
    // A further clip can only narrow the one in place. The rectangle would reach x = 150, but the
    // first clip ends at 100.1, which leaves 50.1 and reads as 50; vertically the first clip stays
    // as it was.
    surface.ClipToRect(C2DRectangle(50, 0, 100, 100));
    EXPECT_EQ(surface.GetClipRect(), C2DRectangle(50, 2, 50, 10));
    // One restore undoes both clips, as both were set after the same save.
    surface.RestoreState();
    EXPECT_EQ(surface.GetClipRect(), C2DRectangle(0, 0, 200, 40));
}

TEST(PlatformDrawSurface, TextMeasuresItsRoundedUpLineAndTheTurnedBox)
{
    // Fixes what the font reports for a line: 37.3 wide, 9.2 above the baseline and 2.4 below.
    // Rounded up, that is 38 wide and 9.2 + 2.4 = 11.6, so 12 high. The stub is not mentioned
    // again but has to stay in scope while the test measures.
    CStubTextMetrics metrics(37.3, 9.2, 2.4);
    CRecordedSurface target(40, 40);
    IDrawSurface& surface = target.Surface();
    // Without a font the default font measures.
    EXPECT_EQ(surface.GetTextSize("text"), C2DSize(38, 12));
    const struct
    {
        float escapement;
        // The upright box around the turned line. Quarter turns swap width and height. At 30
        // degrees a line of 38 x 12 spans about 38 cos 30 + 12 sin 30 = 38.9 across and 38 sin 30
        // + 12 cos 30 = 29.4 down, expected as 39 x 29.
        C2DSize size;
    } cases[] = {{0.0f, {38, 12}}, {90.0f, {12, 38}}, {-90.0f, {12, 38}}, {180.0f, {38, 12}}, {30.0f, {39, 29}}};
    for (const auto& c : cases)
    {
        surface.SetFont(*MakeFont(c.escapement));
        EXPECT_EQ(surface.GetTextSize("text"), c.size) << c.escapement;
        // The text is narrower than the limit of 500, so neither the limit nor word breaking may
        // change the size that the plain form gives.
        EXPECT_EQ(surface.GetTextSize("text", kSingleLine, 500), c.size) << c.escapement;
        EXPECT_EQ(surface.GetTextSize("text", CTextFormat(CTextFormat::kWordBreak, 0, 0), 500), c.size)
            << c.escapement;
    }
    EXPECT_EQ(surface.GetTextSize(nullptr), C2DSize());
    // These bytes never occur in valid UTF-8, so no line can be made of them and the size is
    // empty, as it is for a null text.
    EXPECT_EQ(surface.GetTextSize("\xff\xfe"), C2DSize());

    // Measured on a private bitmap, or on the surface given.
    EXPECT_EQ(CDrawSurface::MeasureText("text", kSingleLine, 0, nullptr, nullptr), C2DSize(38, 12));
    EXPECT_EQ(CDrawSurface::MeasureText("text", kSingleLine, 0, MakeFont(90.0f).get(), nullptr), C2DSize(12, 38));
    EXPECT_EQ(CDrawSurface::MeasureText("text", CTextFormat(0, 1, 1), 0, nullptr, nullptr), C2DSize(38, 12));
    // When no font is passed, the font set on the given surface measures, here one turned by 90
    // degrees, and not the default font.
    surface.SetFont(*MakeFont(90.0f));
    EXPECT_EQ(CDrawSurface::MeasureText("text", kSingleLine, 0, nullptr, &surface), C2DSize(12, 38));
    EXPECT_TRUE(target.Calls().empty());
}

// A skin measures each of its texts several times as it builds them: without a surface a measure makes
// no bitmap and copies no font, and gives what the font measures on a surface.
TEST(PlatformDrawSurface, TextMeasuredWithoutASurfaceMakesNoBitmap)
{
    CStubTextMetrics metrics(37.3, 9.2, 2.4);
    // The native font is asked for once before counting starts, so that the cost of making it is
    // not charged to the measure.
    const std::unique_ptr<CFont> turned = MakeFont(90.0f);
    (void)turned->GetNativeFont();
    long allocations = 0;
    C2DSize measured;
    {
        // Counting is confined to this block, and the count is copied out before the expectations
        // run, as those may allocate memory themselves.
        const OrvakTest::CountAllocations counting;
        measured = CDrawSurface::MeasureText("text", kSingleLine, 0, turned.get(), nullptr);
        allocations = counting.GetCount();
    }
    EXPECT_EQ(measured, C2DSize(12, 38));
    EXPECT_LE(allocations, 1);

    CRecordedSurface target(40, 40);
    IDrawSurface& surface = target.Surface();
    surface.SetFont(*turned);
    const CTextFormat wordBreak(CTextFormat::kWordBreak, 0, 0);
    // Both routes must agree on an empty text, a single word, a text with several places to break
    // and one with a line break of its own, without a limit (0) and with two different ones.
    for (const char* text : {"", "a", "aaaa bbbb cccc dddd", "aa\nbbb"})
        for (const int limit : {0, 40, 100})
            EXPECT_EQ(CDrawSurface::MeasureText(text, wordBreak, limit, turned.get(), nullptr),
                      surface.GetTextSize(text, wordBreak, limit))
                << text << " at " << limit;
}

TEST(PlatformDrawSurface, TextMeasuresItsLinesAndBreaksBetweenWordsAtTheLimit)
{
    const CCharacterMeasurer measurer;
    CRecordedSurface target(40, 40);
    IDrawSurface& surface = target.Surface();
    const CTextFormat multiLine(0, 0, 0);
    const CTextFormat wordBreak(CTextFormat::kWordBreak, 0, 0);
    // Asks for a single line and for word breaks at once. Breaking wins: the text is expected to
    // wrap just as it does with the word break flag alone.
    const CTextFormat singleWordBreak(CTextFormat::kSingleLine | CTextFormat::kWordBreak, 0, 0);
    const struct
    {
        const char* text;
        CTextFormat format;
        // The width at which words wrap; 0 means no limit, and without the word break flag it has
        // no effect.
        int limit;
        // At a limit of 100, "aaaa bbbb" takes 90 and the next word would make it 140, so it moves
        // down and the size is 90 x 24; the space at the break is not counted. A word of 12
        // characters is never split and measures 120 even at a limit of 50. In a single line the
        // line break counts as one character (11 make 110), while \r\n is one break, not two. An
        // empty text is still one line high.
        C2DSize size;
    } cases[] = {
        {"aaaa bbbb cccc", kSingleLine, 100, {140, 12}},
        {"aaaa\nbbbbbb", kSingleLine, 0, {110, 12}},
        {"aaaa\nbbbbbb", multiLine, 0, {60, 24}},
        {"aa\r\n\nbbb", multiLine, 0, {30, 36}},
        {"aaaa bbbb cccc dddd", wordBreak, 100, {90, 24}},
        {"aaaa bbbb cccc dddd", singleWordBreak, 100, {90, 24}},
        {"aaaa bbbb cccc dddd", multiLine, 100, {190, 12}},
        {"aaaa bbbb cccc dddd", wordBreak, 0, {190, 12}},
        {"aaaa bbbb\ncc dd", wordBreak, 60, {50, 36}},
        {"aaaaaaaaaaaa bb", wordBreak, 50, {120, 24}},
        {"", wordBreak, 100, {0, 12}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(surface.GetTextSize(c.text, c.format, c.limit), c.size) << c.text << " at " << c.limit;
    EXPECT_EQ(surface.GetTextSize(nullptr, wordBreak, 100), C2DSize());
    // One line that cannot be made empties the whole measure, although "aa" on its own would give
    // 20 x 12.
    EXPECT_EQ(surface.GetTextSize("aa\n\xff\xfe", multiLine, 0), C2DSize());
}

TEST(PlatformDrawSurface, TextInARectangleIsPlacedByItsFormat)
{
    CStubTextMetrics metrics(37.0, 9.0, 3.0);
    CRecordedSurface target(200, 100);
    IDrawSurface& surface = target.Surface();
    surface.SetFont(*MakeFont());
    const C2DRectangle box(5, 7, 100, 20);
    const struct
    {
        // The values 0 and 2 put the text at the top and the bottom, or at the left and the right
        // for the other axis. 1 centres it, and the out-of-range values 7 and -3 are expected to
        // act like 1.
        int vertical;
        int horizontal;
        double x;
        // Distance from the top of the box to the baseline. The line is 9 + 3 = 12 high in a box
        // of 20: at the bottom it starts at 8, so its baseline is at 8 + 9 = 17; centred it starts
        // at 4, with the baseline at 13. Across, 100 - 37 leaves 63, or 31.5 when centred.
        double baseline;
    } cases[] = {
        {0, 0, 0.0, 9.0},   {2, 0, 0.0, 17.0},  {1, 0, 0.0, 13.0}, {7, 0, 0.0, 13.0},
        {0, 2, 63.0, 9.0},  {0, 1, 31.5, 9.0},  {0, -3, 31.5, 9.0},
    };
    for (const auto& c : cases)
    {
        target.ClearCalls();
        surface.DrawText("text", box, CTextFormat(CTextFormat::kSingleLine, c.vertical, c.horizontal));
        const std::vector<RecordedDrawing> texts = target.Calls(DrawingOperation::DrawTextLine);
        ASSERT_EQ(texts.size(), 1u);
        const Point origin = target.TextOrigin(texts[0]);
        EXPECT_NEAR(origin.x, box.x + c.x, 1e-4) << c.vertical << " " << c.horizontal;
        EXPECT_NEAR(origin.y, box.y + c.baseline, 1e-4) << c.vertical << " " << c.horizontal;
        // Transparent by default: nothing is filled.
        EXPECT_TRUE(target.Calls(DrawingOperation::FillRect).empty());
    }
    // The translation of the placement is undone afterwards.
    EXPECT_EQ(surface.GetClipRect(), C2DRectangle(0, 0, 200, 100));

    // Opaque: the whole rectangle is filled first.
    target.ClearCalls();
    surface.SetTransparentBackground(false);
    surface.DrawText("text", box, kSingleLine);
    // Both the calls and their order matter: a fill that came second would cover the text.
    ASSERT_EQ(target.Calls().size(), 2u);
    EXPECT_EQ(target.Calls()[0].operation, DrawingOperation::FillRect);
    EXPECT_EQ(target.Calls()[0].rect.width, 100.0);
    EXPECT_EQ(target.Calls()[1].operation, DrawingOperation::DrawTextLine);
}

// A text of several lines, or broken between words at the box's width, is drawn line by line where
// its measure put the lines: the block aligned in the box, each line across it.
TEST(PlatformDrawSurface, TextOfSeveralLinesIsDrawnLineByLineAsItMeasures)
{
    const CCharacterMeasurer measurer;
    const C2DRectangle box(5, 7, 100, 40);
    const int32_t wordBreak = CTextFormat::kWordBreak;
    const int32_t singleWordBreak = CTextFormat::kSingleLine | CTextFormat::kWordBreak;
    struct SLine
    {
        std::string text;
        double x;
        // Both positions are relative to the box. A block of 24 at the bottom of 40 starts at 16,
        // so the baselines are 16 + 9 = 25 and 12 further, at 37; centred it starts at 8, giving
        // 17 and 29. Across, "aaaa bbbb" leaves 100 - 90 = 10 and "cccc dd" leaves 30, halved to 5
        // and 15 when centred.
        double baseline;
    };
    const struct
    {
        const char* text;
        CTextFormat format;
        int height; // as measured at the box's width
        std::vector<SLine> lines;
    } cases[] = {
        {"aaaa bbbb cccc dddd", {wordBreak, 0, 0}, 24, {{"aaaa bbbb", 0, 9}, {"cccc dddd", 0, 21}}},
        {"aaaa bbbb cccc dddd", {singleWordBreak, 0, 0}, 24, {{"aaaa bbbb", 0, 9}, {"cccc dddd", 0, 21}}},
        // The block of 24 rows ends at the bottom, or is centred; each line is aligned on its own.
        {"aaaa bbbb cccc dd", {wordBreak, 2, 2}, 24, {{"aaaa bbbb", 10, 25}, {"cccc dd", 30, 37}}},
        {"aaaa bbbb cccc dd", {wordBreak, 1, 1}, 24, {{"aaaa bbbb", 5, 17}, {"cccc dd", 15, 29}}},
        {"aaaa bbbb cccc dd", {wordBreak, 7, -3}, 24, {{"aaaa bbbb", 5, 17}, {"cccc dd", 15, 29}}},
        // Line breaks of several lines; an empty line is a line high and draws nothing.
        {"aa\r\n\nbbb", {0, 0, 2}, 36, {{"aa", 80, 9}, {"bbb", 70, 33}}},
        // A word longer than the box keeps a line of its own.
        {"a bbbbbbbbbbbb c", {wordBreak, 0, 0}, 36, {{"a", 0, 9}, {"bbbbbbbbbbbb", 0, 21}, {"c", 0, 33}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        CRecordedSurface target(200, 100);
        IDrawSurface& surface = target.Surface();
        // Underlining and a colour other than black are set so that the loop below can tell that
        // every line carries them, not just the first.
        surface.SetFont(*MakeFont(0.0f, 0, true));
        surface.SetColor(kRed);
        surface.DrawText(c.text, box, c.format);
        const std::vector<RecordedDrawing> drawn = target.Calls(DrawingOperation::DrawTextLine);
        ASSERT_EQ(drawn.size(), c.lines.size());
        for (size_t i = 0; i < drawn.size(); ++i)
        {
            EXPECT_EQ(drawn[i].text, c.lines[i].text);
            const Point origin = target.TextOrigin(drawn[i]);
            EXPECT_NEAR(origin.x, box.x + c.lines[i].x, 1e-4) << drawn[i].text;
            EXPECT_NEAR(origin.y, box.y + c.lines[i].baseline, 1e-4) << drawn[i].text;
            ExpectColor(drawn[i].color, kRed);
            EXPECT_TRUE(drawn[i].underline);
        }
        // The box's width is the limit here, which ties the measured height to the lines that were
        // just drawn.
        EXPECT_EQ(surface.GetTextSize(c.text, c.format, box.width).height, c.height);
        EXPECT_EQ(surface.GetClipRect(), C2DRectangle(0, 0, 200, 100)) << "the clip to the box is undone";
    }

    // Opaque: the box is filled first, in the fill colour. A line that cannot be made draws nothing,
    // as it measures nothing.
    CRecordedSurface target(200, 100);
    IDrawSurface& surface = target.Surface();
    surface.SetFont(*MakeFont());
    surface.SetTransparentBackground(false);
    surface.SetFillColor(kBlue);
    surface.DrawText("aa\nbb", box, CTextFormat(0, 0, 0));
    // One fill and two lines: the background is painted once for the box and not again for each
    // line.
    ASSERT_EQ(target.Calls().size(), 3u);
    EXPECT_EQ(target.Calls()[0].operation, DrawingOperation::FillRect);
    ExpectColor(target.Calls()[0].color, kBlue);
    EXPECT_EQ(target.Calls()[0].rect.width, 100.0);
    EXPECT_EQ(target.Calls()[0].rect.height, 40.0);
    target.ClearCalls();
    // The background is still opaque, so this also shows that a text that cannot be made leaves
    // out the fill and its valid first line, not only the broken one.
    surface.DrawText("aa\n\xff\xfe", box, CTextFormat(0, 0, 0));
    surface.DrawText(nullptr, box, CTextFormat(0, 0, 0));
    EXPECT_TRUE(target.Calls().empty());
}

// A wrapped text is measured a word at a time and a line or two at a time: four times the words cost
// about four times the text measured, not sixteen, even where one line holds them all.
TEST(PlatformDrawSurface, AWrappedTextIsMeasuredInProportionToItsWords)
{
    const CTextFormat wordBreak(CTextFormat::kWordBreak, 0, 0);
    // Counts the bytes handed to the measurer while one text is both measured and drawn. Numbers
    // from 1000 up keep every word at four digits, so n words make 5n - 1 bytes: 499 for 100 words
    // and 1999 for 400. The measurer is made anew in each call, so no count carries over.
    const auto bytesMeasured = [&wordBreak](int words, int width) {
        std::string text;
        for (int i = 0; i < words; ++i)
            text += (i == 0 ? "" : " ") + std::to_string(1000 + i);
        const CCharacterMeasurer measurer;
        (void)CDrawSurface::MeasureText(text.c_str(), wordBreak, width, nullptr, nullptr);
        CRecordedSurface target(200, 100);
        target.Surface().DrawText(text.c_str(), C2DRectangle(0, 0, width, 100), wordBreak);
        return measurer.GetMeasuredBytes();
    };
    // At 10 pixels a character, a width of 200 holds four words (190), so the text wraps often;
    // the other width holds even the longest text, 19,990 pixels, in one line.
    for (const int width : {200, 100000})
    {
        const long few = bytesMeasured(100, width);
        const long many = bytesMeasured(400, width);
        EXPECT_GT(few, 0);
        // The text grows about fourfold. Five leaves room for a fixed cost, while work that grew
        // with the square of the words would come to about sixteen and fail. The check above keeps
        // a count of zero from passing here.
        EXPECT_LE(many, 5 * few) << "at " << width << ": " << many << " bytes against " << few;
    }
}

// In a real face, where kerning and shaping make a line measure other than its words apart, each line
// still ends where the next word would take it past the box, as measuring the line word by word finds.
TEST(PlatformDrawSurface, RealTextBreaksWhereTheLineWithTheNextWordPassesTheBox)
{
    // Three texts: the two literals next to each other in the middle are joined into one.
    const char* texts[] = {
        "AVAVAV To Wa Ta Yo LT office affine fjord AWAY TAVERN yyy",
        "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 \xD8\xA8\xD8\xA7\xD9\x84\xD8\xB9\xD8\xA7\xD9\x84\xD9\x85 "
        "\xD9\x83\xD9\x8A\xD9\x81 abc 123 \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D",
        "caf\xC3\xA9 na\xC3\xAFve  e\xCC\x81te\xCC\x81 \xE4\xB8\xAD\xE6\x96\x87 \xE6\x96\x87\xE5\xAD\x97 x",
    };
    CRecordedSurface target(400, 400);
    IDrawSurface& surface = target.Surface();
    surface.SetFont(*MakeFont());
    const CTextFormat wordBreak(CTextFormat::kWordBreak, 0, 0);
    // Each text is tried at 31 widths, from 10 to 400 in steps of 13, so that the breaks fall
    // after many different words.
    for (const char* text : texts)
        for (int width = 10; width <= 400; width += 13)
        {
            SCOPED_TRACE(std::string(text) + " at " + std::to_string(width));
            // The reference breaks the text by measuring a whole candidate line each time, with
            // the same surface and font and without a limit. Drawing must come to the same lines,
            // however it finds its breaks.
            std::vector<std::string> expected = OrvakTest::BreakWordByWord(
                text, width, [&surface](const std::string& line) { return surface.GetTextSize(line.c_str()).width; });
            // An empty line only takes its room.
            expected.erase(std::remove(expected.begin(), expected.end(), std::string()), expected.end());
            target.ClearCalls();
            surface.DrawText(text, C2DRectangle(0, 0, width, 400), wordBreak);
            std::vector<std::string> drawn;
            for (const RecordedDrawing& call : target.Calls(DrawingOperation::DrawTextLine))
                drawn.push_back(call.text);
            EXPECT_EQ(drawn, expected);
        }
}

// Lines past what an editor can show (kMaxTextLinesExtent pixels of lines) are neither measured nor
// drawn, and the surface says that the text leaves them out: measure and drawing see the same lines.
TEST(PlatformDrawSurface, LinesNoEditorCouldShowAreNeitherMeasuredNorDrawn)
{
    const CTextFormat multiLine(0, 0, 0);
    const CTextFormat wordBreak(CTextFormat::kWordBreak, 0, 0);
    const auto repeated = [](const char* part, int times) {
        std::string text;
        for (int i = 0; i < times; ++i)
            text += part;
        return text;
    };
    // 2,731 lines of 12 pixels: the last starts at 32,760, within the 32,767 an editor shows.
    const struct
    {
        std::string text;
        CTextFormat format;
        // Both the wrapping limit and, where it is not 0, the width of the box drawn into. At 40
        // pixels "aa" takes 20 and "aa aa" would take 50, so every word gets a line of its own and
        // words can be counted as lines.
        int width;
        int height;
        // True once a text has more than 2,731 lines: the next one would start at 2731 * 12 =
        // 32,772, past 32,767. The first text has exactly 2,731 lines, the second one more. The
        // last case does not wrap, so its 12,000 words are one line of 12 pixels and nothing is
        // left out.
        bool leavesOut;
    } cases[] = {
        {repeated("a\n", 2730) + "a", multiLine, 0, 2731 * 12, false},
        {repeated("a\n", 2731) + "a", multiLine, 0, 2731 * 12, true},
        {repeated("a\n", 12000), multiLine, 0, 2731 * 12, true},
        {repeated("aa ", 2730) + "aa", wordBreak, 40, 2731 * 12, false},
        {repeated("aa ", 3000), wordBreak, 40, 2731 * 12, true},
        {repeated("aa ", 12000), wordBreak, 40, 2731 * 12, true},
        {repeated("aa ", 12000), CTextFormat(CTextFormat::kSingleLine | CTextFormat::kWordBreak, 0, 0), 40,
         2731 * 12, true},
        {repeated("aa ", 12000), CTextFormat(), 40, 12, false},
    };
    // Filled in the order of the table. The comparisons at the end pick cases by index, so a case
    // inserted before them would shift those indices.
    std::vector<long> measured;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text.substr(0, 6) + " of " + std::to_string(c.text.size()) + " bytes");
        // A new measurer for each case, so that the count taken at the end of the round belongs to
        // that case alone.
        const CCharacterMeasurer measurer;
        EXPECT_EQ(CDrawSurface::MeasureText(c.text.c_str(), c.format, c.width, nullptr, nullptr).height, c.height);
        EXPECT_EQ(CDrawSurface::LeavesLinesOut(c.text.c_str(), c.format, c.width, nullptr), c.leavesOut);
        CRecordedSurface target(200, 100);
        target.Surface().SetFont(*MakeFont());
        // A width of 0 means no limit when measuring but would leave a box without any room, so
        // 100 stands in for it. The height of 40,000 is more than the 32,772 the lines may take,
        // so the box is not what ends the drawing.
        target.Surface().DrawText(c.text.c_str(), C2DRectangle(0, 0, c.width > 0 ? c.width : 100, 40000), c.format);
        EXPECT_EQ(target.Calls(DrawingOperation::DrawTextLine).size(), static_cast<size_t>(c.height / 12));
        measured.push_back(measurer.GetMeasureCount());
    }
    // What is measured stops with the lines: 12,000 lines or words cost what 2,732 or 3,000 do.
    EXPECT_EQ(measured[2], measured[1]);
    EXPECT_EQ(measured[5], measured[4]);
}

// Lines that do not fit their box are cut at its edges, not drawn over what lies around it.
TEST(PlatformDrawSurface, RealTextOfSeveralLinesStaysInsideItsBox)
{
    CRealTextTarget target(120, 60, 16);
    const C2DRectangle box(10, 10, 50, 30);
    target.Surface().DrawText("WWWW MMMMMMMM WWWW MMMM WWWW", box, CTextFormat(CTextFormat::kWordBreak, 0, 0));
    target.Save("text-lines-clipped");

    int inside = 0;
    // One sum for each row; its length has to match the height the target was made with.
    std::vector<int> inkPerRow(60, 0);
    for (int y = 0; y < target.Height(); ++y)
    {
        for (int x = 0; x < target.Width(); ++x)
        {
            const int alpha = target.Ink(x, y);
            // Even the faintest smoothing counts as ink, so a line that is cut softly and bleeds
            // over the edge would be noticed.
            if (alpha == 0)
                continue;
            // The right and bottom edges are exclusive: ink may lie in columns 10 to 59 and rows
            // 10 to 39.
            EXPECT_TRUE(x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height)
                << x << ", " << y;
            ++inside;
            inkPerRow[y] += alpha;
        }
    }
    EXPECT_GT(inside, 0);
    // Two lines at least: ink, then a gap of rows without any, then ink again.
    const auto first = std::find_if(inkPerRow.begin(), inkPerRow.end(), [](int ink) { return ink > 0; });
    // With a single line the rows without ink would run to the end and the last search would find
    // nothing, so the check fails. If there is no ink at all, every search stays at the end and it
    // fails too.
    const auto gap = std::find(first, inkPerRow.end(), 0);
    EXPECT_NE(std::find_if(gap, inkPerRow.end(), [](int ink) { return ink > 0; }), inkPerRow.end());
}

TEST(PlatformDrawSurface, TurnedTextStartsAtTheCornerItsAngleNames)
{
    // Ascent 9, descent 3; the line's ink is 10 high.
    CStubTextMetrics metrics(37.0, 9.0, 3.0, 10.0);
    const CTextFormat topLeft(CTextFormat::kSingleLine, CTextFormat::kAlignTop, CTextFormat::kAlignLeft);
    const struct
    {
        float escapement;
        C2DRectangle box;
        // Worked out for 45 degrees, where sine and cosine are 0.7071: 40 / 0.7071 = 56.57 is the
        // slanted length, less 10 for the ink leaves 46.57, which is 32.93 down the edge. The
        // ascent of 9 adds 6.36 both across and down, so the baseline starts at about (6.36,
        // 39.29).
        double x, y; // where the baseline starts
    } cases[] = {
        // Reading upward from the bottom-left corner, the baseline one ascent right of the edge.
        {90.0f, {10, 20, 12, 40}, 10.0 + 9.0, 20.0 + 40.0},
        // Upside down from the bottom-right corner.
        {180.0f, {10, 20, 60, 30}, 10.0 + 60.0, 20.0 + 30.0 - 9.0},
        // Reading downward from the top-right corner.
        {270.0f, {10, 20, 12, 40}, 10.0 + 12.0 - 9.0, 20.0},
        {-90.0f, {10, 20, 12, 40}, 10.0 + 12.0 - 9.0, 20.0},
        // At 45 degrees the box is as high as the line's ink, and starts a box width down the left edge.
        {45.0f, {0, 0, 100, 40}, 9.0 * 0.70710678, (40.0 / 0.70710678 - 10.0) * 0.70710678 + 9.0 * 0.70710678},
    };
    for (const auto& c : cases)
    {
        CRecordedSurface target(200, 200);
        IDrawSurface& surface = target.Surface();
        surface.SetFont(*MakeFont(c.escapement));
        surface.DrawText("text", c.box, topLeft);
        const std::vector<RecordedDrawing> texts = target.Calls(DrawingOperation::DrawTextLine);
        ASSERT_EQ(texts.size(), 1u) << c.escapement;
        const Point origin = target.TextOrigin(texts[0]);
        // The tolerance is wider than in the other placement tests because the expected values use
        // a sine rounded to eight places.
        EXPECT_NEAR(origin.x, c.x, 1e-3) << c.escapement;
        EXPECT_NEAR(origin.y, c.y, 1e-3) << c.escapement;
    }
}

TEST(PlatformDrawSurface, TextAtAPointHangsFromItsTopLeftCorner)
{
    CStubTextMetrics metrics(37.3, 9.2, 2.4);
    CRecordedSurface target(100, 100);
    IDrawSurface& surface = target.Surface();
    // No font: nothing is drawn or filled.
    surface.SetTransparentBackground(false);
    // Measuring falls back on the default font, but drawing at a point does not: even the opaque
    // background is left out.
    surface.DrawText("text", C2DPoint(3, 4));
    EXPECT_TRUE(target.Calls().empty());

    surface.SetFont(*MakeFont(0.0f, 3, true));
    surface.SetColor(kRed);
    surface.SetFillColor(kBlue);
    surface.DrawText("text", C2DPoint(3, 4));
    const std::vector<RecordedDrawing>& calls = target.Calls();
    ASSERT_EQ(calls.size(), 2u);
    // The line's box in the fill colour, then the text in the stroke colour.
    EXPECT_EQ(calls[0].operation, DrawingOperation::FillRect);
    ExpectColor(calls[0].color, kBlue);
    EXPECT_EQ(calls[0].rect.x, 3.0);
    EXPECT_EQ(calls[0].rect.y, 4.0);
    // The background takes the size rounded up, 38 x 12, whereas the baseline further down uses
    // the exact ascent: 4 + 9.2 = 13.2.
    EXPECT_EQ(calls[0].rect.width, 38.0);
    EXPECT_EQ(calls[0].rect.height, 12.0);
    EXPECT_EQ(calls[1].operation, DrawingOperation::DrawTextLine);
    ExpectColor(calls[1].color, kRed);
    EXPECT_TRUE(calls[1].underline);
    EXPECT_FALSE(calls[1].antialias); // quality 3
    const Point origin = target.TextOrigin(calls[1]);
    EXPECT_NEAR(origin.x, 3.0, 1e-4);
    EXPECT_NEAR(origin.y, 4.0 + 9.2, 1e-4);

    // A font made with the defaults replaces the one before, so neither its underline nor its lack
    // of smoothing may linger. With a transparent background the text is the only call.
    surface.SetFont(*MakeFont());
    surface.SetTransparentBackground(true);
    target.ClearCalls();
    surface.DrawText("text", C2DPoint(3, 4));
    ASSERT_EQ(target.Calls().size(), 1u);
    EXPECT_TRUE(target.Calls()[0].antialias);
    EXPECT_FALSE(target.Calls()[0].underline);
}

TEST(PlatformDrawSurface, ImagesAndBitmapsLandUprightAtTheirDestination)
{
    // A 3 x 2 picture with a distinct colour in each pixel.
    CDIBBitmap picture(C2DSize(3, 2), 32);
    {
        // Red tells the column and green the row, so a picture that lands mirrored, upside down or
        // shifted shows wrong colours. The block ends the pixel access before an image is made
        // from the bitmap.
        std::unique_ptr<IRGBPixelAccess> pixels(picture.GetPixelAccess());
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                pixels->SetPixel({x, y}, CRGBColor(uint8_t(10 + x), uint8_t(20 + y), 200));
    }
    const std::unique_ptr<IImage> image(picture.CreateImage());

    const struct
    {
        const char* name;
        // For DrawImage and DrawBitmap the first point is the place in the picture, the second the
        // destination, followed by the size. The surface is passed in because each case draws on a
        // new one.
        std::function<void(IDrawSurface&)> draw;
        C2DPoint at;      // where the drawn part's top-left pixel lands
        C2DPoint from;    // which picture pixel that is
        C2DSize size;
    } cases[] = {
        {"the whole image", [&](IDrawSurface& s) { s.DrawImage(*image, {0, 0}, {4, 5}, {3, 2}); }, {4, 5}, {0, 0},
         {3, 2}},
        {"a part of it", [&](IDrawSurface& s) { s.DrawImage(*image, {1, 1}, {2, 2}, {2, 1}); }, {2, 2}, {1, 1},
         {2, 1}},
        {"a bitmap", [&](IDrawSurface& s) { s.DrawBitmap(picture, {0, 0}, {1, 7}, {3, 2}); }, {1, 7}, {0, 0},
         {3, 2}},
        {"a translated bitmap part",
         [&](IDrawSurface& s) {
             // The translation moves the destination (0, 0) to (2, 1) but not the source, which
             // still starts at picture pixel (2, 0).
             s.Translate({2, 1});
             s.DrawBitmap(picture, {2, 0}, {0, 0}, {1, 2});
         },
         {2, 1}, {2, 0}, {1, 2}},
        {"an image as a layer", [&](IDrawSurface& s) { s.DrawLayer(*image, {6, 0}); }, {6, 0}, {0, 0}, {3, 2}},
        {"an unscaled stretch",
         [&](IDrawSurface& s) { s.DrawImageStretched(*image, {1, 0, 2, 2}, {5, 5, 2, 2}); }, {5, 5}, {1, 0},
         {2, 2}},
    };
    for (const auto& c : cases)
    {
        // A new target for each case keeps the pixels and the translation of one case out of the
        // next. Pixels that nothing was drawn on are expected to read as the default colour.
        CDIBBitmap target(C2DSize(12, 10), 32);
        std::unique_ptr<IDrawSurface> surface(target.GetDrawSurface());
        c.draw(*surface);
        std::unique_ptr<IRGBPixelAccess> pixels(target.GetPixelAccess());
        int drawn = 0;
        for (int y = 0; y < 10; ++y)
        {
            for (int x = 0; x < 12; ++x)
            {
                // The pixel's place within the drawn part. In the case that draws a part at (2, 2)
                // from picture pixel (1, 1), target pixel (3, 2) gives px = 1 and py = 0, so red
                // is 10 + 1 + 1 = 12 and green 20 + 1 + 0 = 21.
                const int px = x - c.at.x;
                const int py = y - c.at.y;
                const bool inside = px >= 0 && py >= 0 && px < c.size.width && py < c.size.height;
                const CRGBColor expected =
                    inside ? CRGBColor(uint8_t(10 + c.from.x + px), uint8_t(20 + c.from.y + py), 200) : CRGBColor();
                EXPECT_EQ(pixels->GetPixel({x, y}), expected) << c.name << " at " << x << ", " << y;
                drawn += inside;
            }
        }
        // Confirms that the whole part lies within the 12 x 10 target, so that none of its pixels
        // went unchecked.
        EXPECT_EQ(drawn, c.size.width * c.size.height);
    }
}

TEST(PlatformDrawSurface, OpacityAndStretchingReachThePlatform)
{
    CDIBBitmap picture(C2DSize(4, 2), 32);
    const std::unique_ptr<IImage> image(picture.CreateImage());
    CRecordedSurface target(40, 40);
    IDrawSurface& surface = target.Surface();
    // The six calls below are checked by their index, so their order matters. Opacity goes from 0
    // to 255 and reaches the platform as a fraction: 128 becomes about 0.502 and 51 exactly a
    // fifth.
    surface.DrawImage(*image, {0, 0}, {1, 1}, {4, 2}, 128);
    surface.DrawBitmap(picture, {0, 0}, {1, 1}, {4, 2}, 51);
    surface.DrawImageStretched(*image, {2, 0, 2, 2}, {0, 10, 20, 10});
    surface.DrawBitmapStretched(picture, {0, 0, 4, 2}, {0, 0, 8, 8});
    surface.DrawLayer(*image, {3, 3}, 255);
    surface.DrawLayerInRect(*image, {0, 0, 4, 4});
    const std::vector<RecordedDrawing>& calls = target.Calls();
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_NEAR(calls[0].alpha, 128 / 255.0, 1e-6);
    EXPECT_NEAR(calls[1].alpha, 0.2, 1e-6);
    EXPECT_EQ(calls[2].alpha, 1.0); // restored after each alpha form
    // The source part, scaled to the destination.
    EXPECT_EQ(calls[2].imageWidth, 2);
    EXPECT_EQ(calls[2].rect.width, 20.0);
    EXPECT_EQ(calls[2].rect.height, 10.0);
    EXPECT_EQ(calls[3].imageWidth, 4);
    EXPECT_EQ(calls[3].rect.width, 8.0);
    EXPECT_EQ(calls[4].alpha, 1.0);
    // Into the rectangle as it stands, not flipped upright.
    EXPECT_EQ(calls[5].ctm.d, -1.0);
    EXPECT_EQ(calls[5].rect.y, 0.0);

    // No native image, nothing drawn.
    CDIBBitmap empty(C2DSize(0, 0), 32);
    // Even a bitmap of 0 x 0 has to give an image object, as the calls below dereference it; what
    // it lacks is the native image behind it.
    const std::unique_ptr<IImage> none(empty.CreateImage());
    target.ClearCalls();
    surface.DrawImage(*none, {0, 0}, {0, 0}, {1, 1});
    surface.DrawImageStretched(*none, {0, 0, 1, 1}, {0, 0, 2, 2});
    surface.DrawBitmap(empty, {0, 0}, {0, 0}, {1, 1});
    surface.DrawLayer(*none, {0, 0});
    EXPECT_TRUE(target.Calls().empty());
}

TEST(PlatformDrawSurface, CreateChoosesBySurfaceAndTheBitmapViewFollowsTheContext)
{
    EXPECT_EQ(CDrawSurface::Create(nullptr), nullptr);

    CDIBBitmap bitmap(C2DSize(4, 4), 32);
    // The context is retained before it is handed over, because the bitmap goes on using it
    // alongside the new surface.
    std::unique_ptr<IDrawSurface> created(
        CDrawSurface::Create(Platform::Graphics::RetainContext(bitmap.GetNativeContext())));
    ASSERT_NE(created, nullptr);
    EXPECT_NE(dynamic_cast<CBitmapSurface*>(created.get()), nullptr);

    // A plain surface on a bitmap context shows it through a view made on demand.
    CRecordedSurface target(8, 8);
    // A cast to a reference throws when the type does not match, so the test stops here instead of
    // going on with a null pointer.
    auto& surface = dynamic_cast<CDrawSurface&>(target.Surface());
    IBitmap* view = surface.GetBitmap();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetNativeContext(), surface.GetNativeContext());
    // The view is made once and then reused: both getters return the same object as long as the
    // context stays.
    EXPECT_EQ(surface.GetBitmap(), view);
    EXPECT_EQ(surface.GetConstBitmap(), view);

    // From here the test holds the context itself, until SetContext gives it back below. Without a
    // context there is no bitmap to show, and the earlier view pointer is not used again.
    NativeContext own = surface.Detach();
    EXPECT_EQ(surface.GetBitmap(), nullptr);
    surface.SetContext(Platform::Graphics::RetainContext(bitmap.GetNativeContext()));
    ASSERT_NE(surface.GetBitmap(), nullptr);
    // Equal addresses mean that the view shows the bitmap's own pixels and not a copy of them.
    EXPECT_EQ(surface.GetBitmap()->GetConstData(), bitmap.GetConstData());
    // Giving the surface back its own context leaves the bitmap's pixels alone.
    surface.SetContext(own);
    EXPECT_NE(bitmap.GetConstData(), nullptr);
    EXPECT_EQ(surface.GetBitmap()->GetNativeContext(), own);
}

TEST(PlatformDrawSurface, RealTextStandsUprightInsideItsLineBox)
{
    CRealTextTarget target(80, 40, 24);
    const C2DSize line = target.Surface().GetTextSize("T");
    ASSERT_GT(line.width, 0);
    target.Surface().DrawText("T", C2DRectangle(10, 5, 60, 30), kSingleLine);
    target.Save("text-upright");

    // Holds one sum for each of the target's 40 rows, as the search for the bar of the letter
    // needs rows and not single pixels.
    std::vector<int> inkPerRow(40, 0);
    for (int y = 0; y < target.Height(); ++y)
    {
        for (int x = 0; x < target.Width(); ++x)
        {
            const int alpha = target.Ink(x, y);
            if (alpha == 0)
                continue;
            inkPerRow[y] += alpha;
            // Glyphs may overhang their advance by a smoothed pixel.
            EXPECT_GE(x, 10 - 1) << x << ", " << y;
            EXPECT_LE(x, 10 + line.width) << x << ", " << y;
            EXPECT_GE(y, 5) << x << ", " << y;
            EXPECT_LT(y, 5 + line.height) << x << ", " << y;
        }
    }
    // A "T" is widest at its top: the first row with ink holds more of it than any row below.
    const auto first = std::find_if(inkPerRow.begin(), inkPerRow.end(), [](int ink) { return ink > 0; });
    // This has to stop the test when nothing was drawn, as the iterator is dereferenced below.
    ASSERT_NE(first, inkPerRow.end());
    // Searches from the bottom up. The base of a reverse iterator points one past its element, so
    // the distance below counts the rows from the first with ink to the last, both included.
    const auto last = std::find_if(inkPerRow.rbegin(), inkPerRow.rend(), [](int ink) { return ink > 0; });
    EXPECT_GT(std::distance(first, last.base()), 8);
    // The bar fills the top rows while only the stem reaches the bottom one, so text drawn upside
    // down would fail. Two rows are added up because smoothing may leave the first one faint.
    EXPECT_GT(*first + *(first + 1), 3 * *(last));
}
