/*
 * Draws through a graphics context and checks the result by reading back the memory behind it,
 * along with the state the context reports. Most tests take a CBitmap, whose context paints
 * straight into the bitmap's own bytes, and many call MakeTopDown first so that user y equals the
 * memory row. A fill or stroke uses the transform, clip, colour, alpha and antialiasing in force
 * at the call, so state changes come before the drawing they should affect. Contexts made directly
 * from a buffer or a cairo surface are released by the test itself.
 */
#include "Platform/Graphics/CairoTarget.h"
#include "Platform/Graphics/Context.h"
#include "Platform/Graphics/Recording.h"
#include "Platform/Graphics/PixelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Platform::Graphics;
using GraphicsTest::CBitmap;
using GraphicsTest::kOpaqueBlue;
using GraphicsTest::kOpaqueRed;
using GraphicsTest::Picture;

namespace
{
constexpr Rgba kRed{1.0, 0.0, 0.0, 1.0};
constexpr Rgba kBlue{0.0, 0.0, 1.0, 1.0};

// Compares with a tolerance because rotated values are not exact: the cosine of M_PI / 2 comes out
// near 6e-17 instead of 0. An expected value of {} stands for the identity.
void ExpectTransform(const AffineTransform& actual, const AffineTransform& expected)
{
    EXPECT_NEAR(actual.a, expected.a, 1e-9);
    EXPECT_NEAR(actual.b, expected.b, 1e-9);
    EXPECT_NEAR(actual.c, expected.c, 1e-9);
    EXPECT_NEAR(actual.d, expected.d, 1e-9);
    EXPECT_NEAR(actual.tx, expected.tx, 1e-9);
    EXPECT_NEAR(actual.ty, expected.ty, 1e-9);
}
} // namespace

TEST(BitmapContext, RefusesLayoutsAndSizesItCannotDraw)
{
    // Larger than the largest layout below needs (2 rows of 16 bytes), so a refusal comes from the
    // arguments and not from a lack of room. The create call is told no buffer length and could
    // not check it.
    uint8_t memory[64] = {};
    struct Case
    {
        int width, height, bitsPerComponent, bytesPerRow;
        ColorSpace space;
        uint32_t info;
    };
    // Each entry has one kind of fault and is otherwise plausible. Four 32-bit pixels need 16
    // bytes, so 12 is too short; two need 8, so 10 is long enough but no multiple of 4.
    const Case refused[] = {
        {0, 2, 8, 16, ColorSpace::Rgb, kBitmapInfoPremultipliedBgra},  // no width
        {2, 0, 8, 16, ColorSpace::Rgb, kBitmapInfoPremultipliedBgra},  // no height
        {4, 2, 8, 12, ColorSpace::Rgb, kBitmapInfoPremultipliedBgra},  // rows too short
        {2, 2, 8, 10, ColorSpace::Rgb, kBitmapInfoPremultipliedBgra},  // rows not whole words
        {2, 2, 8, 8, ColorSpace::Grey, kBitmapInfoPremultipliedBgra},  // grey with alpha
        {2, 2, 5, 4, ColorSpace::Rgb, kBitmapInfoGrey},                // 16 bit without its info
        {2, 2, 4, 4, ColorSpace::Rgb, 0},                              // 12 bits a pixel
    };
    for (const Case& c : refused)
    {
        Context* context = CreateBitmapContext(memory, c.width, c.height, c.bitsPerComponent, c.bytesPerRow,
                                               c.space, c.info);
        EXPECT_EQ(context, nullptr) << c.width << "x" << c.height << " bpc " << c.bitsPerComponent;
        // Does nothing for the expected null, and frees the context should one be made after all.
        ReleaseContext(context);
    }
    EXPECT_EQ(CreateBitmapContext(nullptr, 2, 2, 8, 8, ColorSpace::Rgb, kBitmapInfoPremultipliedBgra), nullptr);

    // The longest side the drawing library takes, either way, and not a pixel more.
    std::vector<uint8_t> strip(std::size_t{4} * (kMaxBitmapSide + 1));
    // Makes a context, notes whether that worked and releases it at once. One strip serves both
    // shapes: a single row of N pixels and N rows of one pixel both take 4 * N bytes, and the
    // strip has room for N = kMaxBitmapSide + 1.
    const auto made = [&strip](int width, int height) {
        Context* context = CreateBitmapContext(strip.data(), width, height, 8, 4 * width, ColorSpace::Rgb,
                                               kBitmapInfoPremultipliedBgra);
        const bool any = context != nullptr;
        ReleaseContext(context);
        return any;
    };
    EXPECT_TRUE(made(kMaxBitmapSide, 1));
    EXPECT_TRUE(made(1, kMaxBitmapSide));
    EXPECT_FALSE(made(kMaxBitmapSide + 1, 1));
    EXPECT_FALSE(made(1, kMaxBitmapSide + 1));
}

TEST(BitmapContext, ReportsItsMemoryAndLayout)
{
    // Rows are padded to a multiple of 4 bytes. Seven pixels take 28 bytes at 32 bits, 14 rounded
    // up to 16 at 16 bits, and 7 rounded up to 8 at 8 bits.
    const struct
    {
        int bitsPerPixel;
        int bytesPerRow;
    } cases[] = {{32, 28}, {16, 16}, {8, 8}};
    for (const auto& c : cases)
    {
        CBitmap bitmap(7, 3, c.bitsPerPixel);
        ASSERT_NE(bitmap.Context(), nullptr) << c.bitsPerPixel;
        // The same pointer, not a copy: tests may write bytes directly and find drawings in the
        // same place.
        EXPECT_EQ(GetContextData(bitmap.Context()), bitmap.Memory().data());
        EXPECT_EQ(GetContextWidth(bitmap.Context()), 7);
        EXPECT_EQ(GetContextHeight(bitmap.Context()), 3);
        EXPECT_EQ(GetContextBitsPerPixel(bitmap.Context()), c.bitsPerPixel);
        EXPECT_EQ(GetContextBytesPerRow(bitmap.Context()), c.bytesPerRow);
    }
    EXPECT_EQ(GetContextData(nullptr), nullptr);
    EXPECT_EQ(GetContextBitsPerPixel(nullptr), 0);
}

TEST(BitmapContext, UserSpaceStartsBottomUp)
{
    CBitmap bitmap(10, 10, 32);
    SetFillColor(bitmap.Context(), kRed);
    FillRect(bitmap.Context(), {1, 2, 3, 4});
    // y 2..5 counted from the bottom are memory rows 4..7.
    EXPECT_EQ(Picture(bitmap, 6, 10, kOpaqueRed), "......\n"
                                                  "......\n"
                                                  "......\n"
                                                  "......\n"
                                                  ".###..\n"
                                                  ".###..\n"
                                                  ".###..\n"
                                                  ".###..\n"
                                                  "......\n"
                                                  "......\n");
    // The reported transform is the identity although memory holds the top row first. The turn
    // from bottom-up user space to memory rows is kept out of what GetCTM returns.
    ExpectTransform(GetCTM(bitmap.Context()), {});
    const Rect clip = GetClipBoundingBox(bitmap.Context());
    EXPECT_EQ(clip.x, 0.0);
    EXPECT_EQ(clip.y, 0.0);
    EXPECT_EQ(clip.width, 10.0);
    EXPECT_EQ(clip.height, 10.0);
}

TEST(BitmapContext, TopDownSetUpCountsRowsFromTheTopAndReadsBackThePlatformTransform)
{
    CBitmap bitmap(10, 10, 32);
    bitmap.MakeTopDown();
    // Maps user y to 10 - y. The rectangle's top edge at y = 2 lies 8 above the bottom, which is
    // the upper edge of memory row 2.
    ExpectTransform(GetCTM(bitmap.Context()), {1, 0, 0, -1, 0, 10});

    SetFillColor(bitmap.Context(), kRed);
    FillRect(bitmap.Context(), {1, 2, 3, 4});
    for (int y = 0; y < 10; ++y)
    {
        for (int x = 0; x < 10; ++x)
        {
            // Width 3 from x = 1 covers columns 1 to 3, and height 4 from y = 2 covers rows 2 to
            // 5. Pixels outside must still be zero.
            const bool inside = x >= 1 && x <= 3 && y >= 2 && y <= 5;
            EXPECT_EQ(bitmap.Bgra(x, y), inside ? kOpaqueRed : 0u) << x << "," << y;
        }
    }

    // A bitmap surface reads its origin as (tx + 0.5, height - (ty + 0.5)), truncated.
    TranslateCTM(bitmap.Context(), 5, 7);
    // Moving by (5, 7) in flipped space gives tx = 5 and ty = 10 - 7 = 3, so the reading below
    // yields 10 - int(3.5) = 7. The added half keeps a value such as 2.9999999 from being
    // truncated to 2.
    const AffineTransform ctm = GetCTM(bitmap.Context());
    EXPECT_EQ(int(ctm.tx + 0.5), 5);
    EXPECT_EQ(10 - int(ctm.ty + 0.5), 7);
}

TEST(BitmapContext, TransformsComposeAsThePlatformsDo)
{
    CBitmap bitmap(4, 4, 32);
    TranslateCTM(bitmap.Context(), 3, 4);
    ScaleCTM(bitmap.Context(), 2, 3);
    // A new transform applies to points before the earlier ones, so the scale leaves the
    // translation at (3, 4). In the opposite order it would be (6, 12).
    ExpectTransform(GetCTM(bitmap.Context()), {2, 0, 0, 3, 3, 4});
    // The point (1, 0) now turns to (0, 1), is scaled to (0, 3) and lands at (3, 7).
    RotateCTM(bitmap.Context(), M_PI / 2);
    // Counter-clockwise: (1, 0) turns to (0, 1) before the scale.
    ExpectTransform(GetCTM(bitmap.Context()), {0, 3, -2, 0, 3, 4});
}

TEST(BitmapContext, ATransformThatCannotBeInvertedIsNotTaken)
{
    CBitmap bitmap(4, 4, 32);
    TranslateCTM(bitmap.Context(), 1, 1);
    // A zero scale has determinant 0, and NAN or INFINITY gives no usable matrix. Cairo puts a
    // context into a lasting error state when handed such a matrix, so the calls must be dropped
    // before that.
    ScaleCTM(bitmap.Context(), 0, 0);
    ScaleCTM(bitmap.Context(), NAN, 1);
    TranslateCTM(bitmap.Context(), INFINITY, 0);
    ExpectTransform(GetCTM(bitmap.Context()), {1, 0, 0, 1, 1, 1});
    SetFillColor(bitmap.Context(), kRed);
    // Shows that drawing still works after the refused transforms. The unit square at user (1, 1)
    // is the second row from the bottom, which is memory row 4 - 1 - 1 = 2.
    FillRect(bitmap.Context(), {0, 0, 1, 1});
    EXPECT_EQ(bitmap.Bgra(1, 2), kOpaqueRed);
}

TEST(BitmapContext, RestoreBringsBackTransformClipColoursAndAlpha)
{
    CBitmap bitmap(10, 10, 32);
    bitmap.MakeTopDown();
    SetFillColor(bitmap.Context(), kRed);
    SaveState(bitmap.Context());
    TranslateCTM(bitmap.Context(), 5, 5);
    ClipToRect(bitmap.Context(), {0, 0, 2, 2});
    SetFillColor(bitmap.Context(), kBlue);
    SetStrokeColor(bitmap.Context(), kBlue);
    SetAlpha(bitmap.Context(), 0.5);
    SetShouldAntialias(bitmap.Context(), false);
    // The clip box is given in current user space, so x is 0 here although the clip starts at
    // column 5 of the bitmap.
    const Rect clip = GetClipBoundingBox(bitmap.Context());
    EXPECT_EQ(clip.x, 0.0);
    EXPECT_EQ(clip.width, 2.0);
    RestoreState(bitmap.Context());

    EXPECT_TRUE(GetShouldAntialias(bitmap.Context()));
    // One full fill tests several restored values together: a leftover translation or clip would
    // leave pixels unpainted, and a leftover blue or half alpha would give another value.
    FillRect(bitmap.Context(), {0, 0, 10, 10});
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(bitmap.Bgra(x, y), kOpaqueRed) << x << "," << y;

    // An unmatched restore changes nothing.
    SetFillColor(bitmap.Context(), kBlue);
    // No saved state is left, so the blue set just before must stay in force.
    RestoreState(bitmap.Context());
    FillRect(bitmap.Context(), {0, 0, 1, 1});
    EXPECT_EQ(bitmap.Bgra(0, 0), kOpaqueBlue);
}

TEST(BitmapContext, AlphaMultipliesFillsAndStrokes)
{
    CBitmap bitmap(4, 4, 32);
    bitmap.MakeTopDown();
    SetAlpha(bitmap.Context(), 0.5);
    SetFillColor(bitmap.Context(), {1, 1, 1, 1});
    FillRect(bitmap.Context(), {0, 0, 1, 1});
    // Pixels hold premultiplied colour, so half-transparent white has about 0.5 * 255 = 127.5 in
    // its colour bytes as well as in alpha. The tolerance of 1 accepts either rounding.
    const uint8_t* pixel = bitmap.Row(0);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(pixel[i], 128, 1) << i;
}

TEST(BitmapContext, SegmentsAreOneUnitWideWithButtEnds)
{
    CBitmap bitmap(6, 4, 32);
    bitmap.MakeTopDown();
    SetStrokeColor(bitmap.Context(), kRed);
    // Points are taken in pairs. At y = 1.5 a line one unit wide covers exactly y 1 to 2, a whole
    // pixel row, and butt ends stop it at x = 1 and x = 4. Square ends would also touch columns 0
    // and 4.
    const Point segments[] = {{1.0, 1.5}, {4.0, 1.5}, {2.5, 3.0}, {2.5, 3.0}};
    StrokeLineSegments(bitmap.Context(), segments, 4);
    // The zero-length second segment draws nothing.
    EXPECT_EQ(Picture(bitmap, 6, 4, kOpaqueRed), "......\n"
                                                 ".###..\n"
                                                 "......\n"
                                                 "......\n");
}

TEST(BitmapContext, WithoutAntialiasingEdgesAreWholePixels)
{
    CBitmap bitmap(8, 8, 32);
    bitmap.MakeTopDown();
    SetShouldAntialias(bitmap.Context(), false);
    SetStrokeColor(bitmap.Context(), kRed);
    const Point diagonal[] = {{0.0, 0.0}, {8.0, 5.0}};
    StrokeLineSegments(bitmap.Context(), diagonal, 2);
    int painted = 0;
    for (int y = 0; y < 8; ++y)
    {
        for (int x = 0; x < 8; ++x)
        {
            const uint32_t value = bitmap.Bgra(x, y);
            // An antialiased edge would leave partly covered pixels with values between these two.
            EXPECT_TRUE(value == 0 || value == kOpaqueRed) << x << "," << y;
            painted += value != 0;
        }
    }
    // Keeps the check above from passing on an empty bitmap.
    EXPECT_GT(painted, 4);
}

TEST(BitmapContext, GreyContextsStoreTheSystemsGreyOfWhatIsDrawn)
{
    CBitmap bitmap(5, 2, 8);
    bitmap.MakeTopDown();
    // Row 0 starts at byte 0 with one byte a pixel, so this is pixel (4, 0), two columns to the
    // right of the fill.
    bitmap.Memory()[4] = 77; // written directly, outside the fill: must survive
    SetFillColor(bitmap.Context(), {200 / 255.0, 100 / 255.0, 50 / 255.0, 1.0});
    FillRect(bitmap.Context(), {0, 0, 2, 2});
    // The sum is 450 and 450 / 4 = 112.5, which is cut to 112.
    EXPECT_EQ(bitmap.Grey(0, 0), 112); // (200 + 2 * 100 + 50) / 4
    EXPECT_EQ(bitmap.Grey(1, 1), 112);
    EXPECT_EQ(bitmap.Grey(2, 0), 0);
    EXPECT_EQ(bitmap.Grey(4, 0), 77);
}

TEST(BitmapContext, TwentyFourBitContextsStoreBlueGreenRedAndKeepTheirPadding)
{
    // Three pixels take 9 bytes and the row is padded to 12. Bytes 9 to 11 are therefore padding,
    // row 1 starts at byte 12, and byte 15 is the first byte of pixel (1, 1).
    CBitmap bitmap(3, 2, 24);
    ASSERT_NE(bitmap.Context(), nullptr);
    EXPECT_EQ(GetContextBitsPerPixel(bitmap.Context()), 24);
    bitmap.MakeTopDown();
    bitmap.Memory()[9] = 0x5A;  // row padding
    bitmap.Memory()[15] = 0x11; // a pixel written directly, outside the fill: must survive
    SetFillColor(bitmap.Context(), {200 / 255.0, 100 / 255.0, 50 / 255.0, 1.0});
    FillRect(bitmap.Context(), {0, 0, 2, 1});
    const std::vector<uint8_t> expected = {50, 100, 200, 50, 100, 200, 0, 0, 0, 0x5A, 0, 0, 0, 0, 0, 0x11, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(bitmap.Memory(), expected);
}

TEST(BitmapContext, RecordsWhatItIsAskedToDrawWithTheStateOfTheCall)
{
    CBitmap bitmap(10, 10, 32);
    bitmap.MakeTopDown();
    std::vector<RecordedDrawing> log;
    // The context writes to the caller's vector through this pointer, so the vector has to outlive
    // the recording. Passing null further down ends it, which is why the last fill adds no entry.
    RecordDrawing(bitmap.Context(), &log);
    SetStrokeColor(bitmap.Context(), kRed);
    SetAlpha(bitmap.Context(), 0.5);
    const Point ends[] = {{1, 1}, {4, 1}, {5, 5}};
    StrokeLineSegments(bitmap.Context(), ends, 3);
    SetShouldAntialias(bitmap.Context(), false);
    SetFillColor(bitmap.Context(), kBlue);
    FillRect(bitmap.Context(), {2, 3, 4, 5});
    RecordDrawing(bitmap.Context(), nullptr);
    FillRect(bitmap.Context(), {0, 0, 1, 1});

    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].operation, DrawingOperation::StrokeLineSegments);
    ASSERT_EQ(log[0].points.size(), 2u); // the odd last point is no segment
    EXPECT_EQ(log[0].points[1].x, 4.0);
    EXPECT_EQ(log[0].color.red, kRed.red);
    EXPECT_EQ(log[0].alpha, 0.5);
    // Antialiasing was switched off after this stroke, so the entry must hold the state as it was
    // at the call.
    EXPECT_TRUE(log[0].antialias);
    ExpectTransform(log[0].ctm, {1, 0, 0, -1, 0, 10});
    EXPECT_EQ(log[1].operation, DrawingOperation::FillRect);
    EXPECT_EQ(log[1].rect.height, 5.0);
    EXPECT_EQ(log[1].color.blue, kBlue.blue);
    EXPECT_FALSE(log[1].antialias);
    // Drawn as well as recorded.
    EXPECT_NE(bitmap.Bgra(3, 4), 0u);
}

TEST(BitmapContext, TheClipBoxIsExactInUserSpace)
{
    CBitmap bitmap(200, 40, 32);
    bitmap.MakeTopDown();
    TranslateCTM(bitmap.Context(), 10, 5);
    // In bitmap columns the clip runs from 10.5 to 110.1. Widening it to whole pixels would report
    // x = 0 and width 101 in user space.
    ClipToRect(bitmap.Context(), {0.5, 2.7, 99.6, 10.4});
    const Rect clip = GetClipBoundingBox(bitmap.Context());
    EXPECT_NEAR(clip.x, 0.5, 1e-9);
    EXPECT_NEAR(clip.y, 2.7, 1e-9);
    EXPECT_NEAR(clip.width, 99.6, 1e-9);
    EXPECT_NEAR(clip.height, 10.4, 1e-9);
    // Cut by the target's own edges.
    ClipToRect(bitmap.Context(), {150, -20, 100, 100});
    // Clips intersect, and the first one ends at 0.5 + 99.6 = 100.1, left of 150. Nothing is
    // common to both, so the box takes the larger left edge and a width of 0, not a negative one.
    const Rect cut = GetClipBoundingBox(bitmap.Context());
    EXPECT_NEAR(cut.x, 150, 1e-9);
    EXPECT_NEAR(cut.width, 0.0, 1e-9);
}

TEST(BitmapContext, SixteenBitContextsKeepStateButDrawNothing)
{
    CBitmap bitmap(4, 4, 16);
    bitmap.MakeTopDown();
    ExpectTransform(GetCTM(bitmap.Context()), {1, 0, 0, -1, 0, 4});
    SetFillColor(bitmap.Context(), kRed);
    FillRect(bitmap.Context(), {0, 0, 4, 4});
    // Fill colour and rectangle would cover the whole bitmap, yet the bytes must stay as they were
    // made.
    for (uint8_t byte : bitmap.Memory())
        ASSERT_EQ(byte, 0);
}

TEST(DrawPassContext, HidesItsMemoryAndDrawsOnTheSurface)
{
    // The test keeps its own reference to the surface and destroys it after the context is
    // released, since the pixels are read in between.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
    Context* context = CreateContextForSurface(surface, 4, 4);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(GetContextData(context), nullptr);
    EXPECT_EQ(GetContextBitsPerPixel(context), 0);
    ExpectTransform(GetCTM(context), {});
    SetFillColor(context, kRed);
    FillRect(context, {0, 0, 1, 1}); // bottom-left corner
    ReleaseContext(context);
    cairo_surface_flush(surface);
    // User space is bottom-up here too, so the fill at the origin is in memory row 3, the last of
    // four. Cairo asks for a flush before its image data is read directly.
    const uint8_t* bottomRow = cairo_image_surface_get_data(surface) + 3 * cairo_image_surface_get_stride(surface);
    // On a little-endian machine ARGB32 lies in memory as blue, green, red, alpha, so these are
    // red and alpha.
    EXPECT_EQ(bottomRow[2], 255);
    EXPECT_EQ(bottomRow[3], 255);
    cairo_surface_destroy(surface);
    EXPECT_EQ(CreateContextForSurface(nullptr, 4, 4), nullptr);
}

TEST(BitmapContext, CountedReferencesKeepItAlive)
{
    CBitmap bitmap(2, 2, 32);
    // Retain and release balance, leaving the reference that CBitmap holds, and the context must
    // still draw.
    Context* extra = RetainContext(bitmap.Context());
    ReleaseContext(extra);
    SetFillColor(bitmap.Context(), kRed);
    FillRect(bitmap.Context(), {0, 0, 2, 2});
    EXPECT_EQ(bitmap.Bgra(0, 0), kOpaqueRed);
    ReleaseContext(nullptr);
    EXPECT_EQ(RetainContext(nullptr), nullptr);
}
