// The system's drawing code turns bitmaps top-down, flips images and places text on the platform's
// bottom-up semantics. These tests run those exact sequences on every kind of context and check
// that pictures come out upright and where the system means them to be.

#include "Platform/Graphics/CairoTarget.h"
#include "Platform/Graphics/Context.h"
#include "Platform/Graphics/Image.h"
#include "Platform/Graphics/PixelTestSupport.h"
#include "Platform/Graphics/TextLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

using namespace Platform::Graphics;

namespace
{
constexpr int kWidth = 24;
constexpr int kHeight = 32;

// A context of one kind with a reader of its pixels as opaque-looking words (bytes blue, green, red,
// alpha; a grey byte v reads as (v, v, v, 255)).
class CTarget
{
public:
    virtual ~CTarget() = default;
    [[nodiscard]] virtual Context* Get() const = 0;
    [[nodiscard]] virtual uint32_t Read(int x, int y) const = 0;
};

class CBitmapTarget final : public CTarget
{
public:
    explicit CBitmapTarget(int bitsPerPixel) : m_bitmap(kWidth, kHeight, bitsPerPixel), m_grey(bitsPerPixel == 8) {}
    Context* Get() const override { return m_bitmap.Context(); }
    uint32_t Read(int x, int y) const override
    {
        if (!m_grey)
            return m_bitmap.Bgra(x, y);
        const uint32_t v = m_bitmap.Grey(x, y);
        return v == 0 ? 0 : v << 24 | v << 16 | v << 8 | 255;
    }

private:
    GraphicsTest::CBitmap m_bitmap;
    bool m_grey;
};

class CDrawPassTarget final : public CTarget
{
public:
    CDrawPassTarget()
        : m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight)),
          m_context(CreateContextForSurface(m_surface, kWidth, kHeight))
    {
    }
    ~CDrawPassTarget() override
    {
        ReleaseContext(m_context);
        cairo_surface_destroy(m_surface);
    }
    Context* Get() const override { return m_context; }
    uint32_t Read(int x, int y) const override
    {
        cairo_surface_flush(m_surface);
        const uint8_t* p =
            cairo_image_surface_get_data(m_surface) + y * cairo_image_surface_get_stride(m_surface) + 4 * x;
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    }

private:
    cairo_surface_t* m_surface;
    Context* m_context;
};

struct TargetKind
{
    const char* name;
    std::function<std::unique_ptr<CTarget>()> make;
    uint32_t green; // how an opaque pure green reads back
};

// The top-down set-up of the system's bitmaps (and of a flipped view's draw pass).
void SetUpTopDown(Context* context)
{
    SetTextMatrix(context, {1.0, 0.0, 0.0, -1.0, 0.0, 0.0});
    TranslateCTM(context, 0.0, kHeight);
    ScaleCTM(context, 1.0, -1.0);
}

// The draw surface's image copy: flip around the destination, draw at (d.x, 0).
void DrawImageAsSurfaceDoes(Context* context, Image* image, int dx, int dy, int width, int height)
{
    SaveState(context);
    TranslateCTM(context, 0.0, dy + height);
    ScaleCTM(context, 1.0, -1.0);
    DrawImage(context, {double(dx), 0.0, double(width), double(height)}, image);
    RestoreState(context);
}

class FlipSequence : public ::testing::TestWithParam<TargetKind>
{
protected:
    void SetUp() override
    {
        m_target = GetParam().make();
        ASSERT_NE(m_target->Get(), nullptr);
        SetUpTopDown(m_target->Get());
    }

    // Rows of ink (any non-zero pixel) in a column range.
    [[nodiscard]] std::vector<int> InkRows(int left, int right) const
    {
        std::vector<int> rows;
        for (int y = 0; y < kHeight; ++y)
        {
            for (int x = left; x < right; ++x)
            {
                if (m_target->Read(x, y) != 0)
                {
                    rows.push_back(y);
                    break;
                }
            }
        }
        return rows;
    }

    std::unique_ptr<CTarget> m_target;
};
} // namespace

TEST_P(FlipSequence, ImagePartsStandUprightAtTheirDestination)
{
    // Two rows: white above green.
    std::vector<uint8_t> pixels;
    for (uint32_t word : {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0x00FF00FFu, 0x00FF00FFu, 0x00FF00FFu})
        for (int shift : {24, 16, 8, 0})
            pixels.push_back(uint8_t(word >> shift));
    Image* image = CreateImage(3, 2, 8, 32, 12, ColorSpace::Rgb, kBitmapInfoPremultipliedBgra, pixels.data(), nullptr,
                               nullptr);
    DrawImageAsSurfaceDoes(m_target->Get(), image, 4, 5, 3, 2);
    for (int x = 4; x < 7; ++x)
    {
        EXPECT_EQ(m_target->Read(x, 4), 0u) << x;
        EXPECT_EQ(m_target->Read(x, 5), 0xFFFFFFFFu) << x;
        EXPECT_EQ(m_target->Read(x, 6), GetParam().green) << x;
        EXPECT_EQ(m_target->Read(x, 7), 0u) << x;
    }
    EXPECT_EQ(m_target->Read(3, 5), 0u);
    EXPECT_EQ(m_target->Read(7, 5), 0u);

    // Stretched: the same two rows over four.
    DrawImageAsSurfaceDoes(m_target->Get(), image, 12, 10, 6, 4);
    EXPECT_EQ(m_target->Read(14, 10), 0xFFFFFFFFu);
    EXPECT_EQ(m_target->Read(14, 13), GetParam().green);
    ReleaseImage(image);
}

TEST_P(FlipSequence, TextAtAPointHangsFromItsTopLeftCornerUpright)
{
    // The upper half block: ink only in the upper half of the line's box when upright.
    TextLine* line = CreateTextLine("\xE2\x96\x80", nullptr, {1.0, 1.0, 1.0, 1.0}, false);
    const TextMetrics metrics = GetTextLineMetrics(line);
    const int top = 6;
    const int boxHeight = int(std::ceil(metrics.ascent + metrics.descent));
    // The draw surface's single-line text: the baseline one ascent below the top.
    SetTextPosition(m_target->Get(), 3.0, top + metrics.ascent);
    DrawTextLine(line, m_target->Get());
    ReleaseTextLine(line);

    const std::vector<int> rows = InkRows(0, kWidth);
    ASSERT_FALSE(rows.empty());
    // One pixel of antialiased edge (and the block's overshoot of the ascent) is allowed.
    EXPECT_GE(rows.front(), top - 1);
    EXPECT_LT(rows.back(), top + boxHeight);
    EXPECT_LE(rows.back(), top + metrics.ascent) << "ink below the baseline: the line is upside down";
    EXPECT_LT(rows.front(), top + metrics.ascent / 2);
    EXPECT_TRUE(InkRows(0, 2).empty()) << "ink left of the text position";
}

TEST_P(FlipSequence, TextInARectangleSitsOnTheBaselineTheSurfaceChooses)
{
    TextLine* line = CreateTextLine("\xE2\x96\x80", nullptr, {1.0, 1.0, 1.0, 1.0}, false);
    const TextMetrics metrics = GetTextLineMetrics(line);
    // Bottom alignment in a box at (2, 4) of height 24: baseline at H - descent.
    Context* context = m_target->Get();
    SaveState(context);
    TranslateCTM(context, 2.0, 4.0);
    TranslateCTM(context, 0.0, 24.0 - metrics.descent);
    SetTextPosition(context, 0.0, 0.0);
    DrawTextLine(line, context);
    RestoreState(context);
    ReleaseTextLine(line);

    const std::vector<int> rows = InkRows(0, kWidth);
    ASSERT_FALSE(rows.empty());
    const double baseline = 4.0 + 24.0 - metrics.descent;
    EXPECT_LE(rows.back(), baseline);
    EXPECT_GE(rows.front(), baseline - metrics.ascent - 2);
    EXPECT_TRUE(InkRows(0, 1).empty());
}

INSTANTIATE_TEST_SUITE_P(
    EveryContext, FlipSequence,
    ::testing::Values(TargetKind{"Bitmap32", [] { return std::make_unique<CBitmapTarget>(32); }, 0x00FF00FFu},
                      TargetKind{"Grey8", [] { return std::make_unique<CBitmapTarget>(8); }, 0x7F7F7FFFu},
                      TargetKind{"DrawPass", [] { return std::make_unique<CDrawPassTarget>(); }, 0x00FF00FFu}),
    [](const ::testing::TestParamInfo<TargetKind>& info) { return std::string(info.param.name); });
