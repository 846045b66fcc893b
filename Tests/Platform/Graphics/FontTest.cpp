/*
 * Checks fonts as reference-counted run-time objects, text lines measured and drawn with them, and
 * the registering of font files. A font is made from a family name and size, a line is made from
 * text and a font, and its metrics or pixels are then compared. The installed measurer, the count
 * of shaped layouts and the font generation are shared across tests, so tests compare against a
 * value read beforehand and undo what they install or register. The expected names, sizes and
 * paths need the DejaVu fonts on the machine.
 */
#include "Platform/Graphics/Font.h"
#include "Platform/Graphics/PixelTestSupport.h"
#include "Platform/Graphics/TextLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace Platform::Graphics;
namespace Runtime = Platform::Runtime;

namespace
{
// Owns one reference of a native font.
struct FontRef
{
    explicit FontRef(Font* font) : font(font) {}
    ~FontRef() { Runtime::Release(font); }
    // A copy would release the same reference a second time in its destructor.
    FontRef(const FontRef&) = delete;
    FontRef& operator=(const FontRef&) = delete;
    Font* font;
};
} // namespace

TEST(Font, IsAnObjectOfTheRunTimeClassNSFont)
{
    FontRef font(CreateFont("DejaVu Sans", 12));
    ASSERT_NE(font.font, nullptr);
    EXPECT_EQ(Runtime::LookupClass("NSFont"), FontClass());
    EXPECT_TRUE(Runtime::IsKindOfClass(font.font, FontClass()));
    // A new font starts with one reference, the caller's, which FontRef gives back. The extra
    // retain and release below cancel out.
    EXPECT_EQ(Runtime::RetainCount(font.font), 1);
    Runtime::Retain(font.font);
    Runtime::Release(font.font);
    EXPECT_EQ(CreateFont(nullptr, 12), nullptr);
    // The byte FF cannot occur in UTF-8, so the name is refused instead of being matched to some
    // fallback family.
    EXPECT_EQ(CreateFont("Deja\xFF", 12), nullptr);
}

TEST(Font, ReportsTheFamilyFontconfigChoseAndTheSize)
{
    // The family reported is the one matched, not the one asked for: generic names resolve to a
    // real family, and an unknown name falls back to DejaVu Sans. A size of 0 selects
    // kDefaultFontSize.
    const struct
    {
        const char* asked;
        double size;
        const char* family;
        double reportedSize;
    } cases[] = {
        {"DejaVu Sans", 12, "DejaVu Sans", 12},
        {"DejaVu Serif", 9.75, "DejaVu Serif", 9.75},
        {"Sans", 10, "DejaVu Sans", 10},
        {"monospace", 10, "DejaVu Sans Mono", 10},
        {"No Such Family", 10, "DejaVu Sans", 10},
        {"DejaVu Sans", 0, "DejaVu Sans", kDefaultFontSize},
    };
    for (const auto& c : cases)
    {
        FontRef font(CreateFont(c.asked, c.size));
        EXPECT_EQ(CopyFontFamilyName(font.font), c.family) << c.asked;
        EXPECT_DOUBLE_EQ(GetFontSize(font.font), c.reportedSize) << c.asked;
        EXPECT_EQ(GetFontTraits(font.font), 0u) << c.asked;
    }
}

TEST(Font, CopiesWithTraitsAreBoldOrItalicAsAsked)
{
    FontRef plain(CreateFont("DejaVu Sans", 12));
    FontRef bold(CreateFontCopyWithTraits(plain.font, kFontTraitBold, kFontTraitBold));
    // The second argument gives the wanted traits and the third says which traits may change. Bold
    // is outside this mask, so it carries over from the source font.
    FontRef both(CreateFontCopyWithTraits(bold.font, kFontTraitItalic, kFontTraitItalic));
    // Both bits are in the mask and neither is wanted, so both are cleared.
    FontRef upright(CreateFontCopyWithTraits(both.font, 0, kFontTraitItalic | kFontTraitBold));
    EXPECT_EQ(GetFontTraits(bold.font), kFontTraitBold);
    EXPECT_EQ(GetFontTraits(both.font), kFontTraitBold | kFontTraitItalic);
    EXPECT_EQ(GetFontTraits(upright.font), 0u);
    EXPECT_EQ(CopyFontFamilyName(both.font), "DejaVu Sans");
    EXPECT_DOUBLE_EQ(GetFontSize(both.font), 12.0);
    EXPECT_EQ(CreateFontCopyWithTraits(nullptr, kFontTraitBold, kFontTraitBold), nullptr);
}

TEST(Font, SystemFontIsSansAtItsOwnSize)
{
    // Size 0 asks for the system font's own size; a positive size such as 9 is used as given.
    FontRef system(CreateSystemFont(0));
    EXPECT_EQ(CopyFontFamilyName(system.font), "DejaVu Sans");
    EXPECT_DOUBLE_EQ(GetFontSize(system.font), kSystemFontSize);
    FontRef sized(CreateSystemFont(9));
    EXPECT_DOUBLE_EQ(GetFontSize(sized.font), 9.0);
}

TEST(Font, QueriesOnNullOrOtherObjectsAnswerNothing)
{
    EXPECT_EQ(CopyFontFamilyName(nullptr), "");
    EXPECT_EQ(GetFontSize(nullptr), 0.0);
    // A live object of another class, so the queries must check the class and not just test for
    // null.
    Runtime::Object* notAFont = Runtime::CreateInstance(Runtime::RootClass());
    EXPECT_EQ(GetFontTraits(notAFont), 0u);
    EXPECT_EQ(CopyFontFamilyName(notAFont), "");
    Runtime::Release(notAFont);
}

TEST(TextLine, MeasuresWithTheFontInPointsAsUserUnits)
{
    FontRef small(CreateFont("DejaVu Sans", 10));
    FontRef large(CreateFont("DejaVu Sans", 20));
    TextLine* a = CreateTextLine("Hello", small.font, {}, false);
    TextLine* b = CreateTextLine("Hello", large.font, {}, false);
    // Size 10 gives an em of 10 user units, hence an ascent near 0.93 * 10 = 9.3. Converting
    // points to pixels at 96 dots per inch would give about 12.4 and fail.
    const TextMetrics ma = GetTextLineMetrics(a);
    const TextMetrics mb = GetTextLineMetrics(b);
    EXPECT_GT(ma.width, 20.0);
    EXPECT_LT(ma.width, 40.0);
    // Twice the size gives nearly twice the width; the half unit allows for rounding of glyph
    // advances.
    EXPECT_NEAR(mb.width, 2 * ma.width, 0.5);
    // DejaVu Sans: ascent about 0.93 em, descent about 0.24 em.
    EXPECT_NEAR(ma.ascent, 9.3, 0.5);
    EXPECT_NEAR(ma.descent, 2.4, 0.5);
    // Ink of capital letters: from the baseline up to about the cap height.
    EXPECT_NEAR(ma.inkBounds.y, 0.0, 0.5);
    EXPECT_GT(ma.inkBounds.height, 6.0);
    // The ink box is tight around the glyphs, so it must be lower than the ascent, which also
    // leaves room above the capitals.
    EXPECT_LT(ma.inkBounds.height, ma.ascent);
    ReleaseTextLine(a);
    ReleaseTextLine(b);
}

TEST(TextLine, MeasuresAlikeWhetherOrNotItWasDrawnFirst)
{
    FontRef font(CreateFont("DejaVu Sans", 14));
    TextLine* measuredFirst = CreateTextLine("Gain -3.5 dB", font.font, {}, false);
    const TextMetrics before = GetTextLineMetrics(measuredFirst);
    // An underlined line takes the measurer's way; its logical metrics are the same.
    TextLine* underlined = CreateTextLine("Gain -3.5 dB", font.font, {}, true);
    const TextMetrics plain = GetTextLineMetrics(underlined);
    // Compared without slack beyond floating-point rounding: the two ways of measuring must agree,
    // or underlining would shift a caption.
    EXPECT_DOUBLE_EQ(before.width, plain.width);
    EXPECT_DOUBLE_EQ(before.ascent, plain.ascent);
    EXPECT_DOUBLE_EQ(before.descent, plain.descent);

    GraphicsTest::CBitmap bitmap(120, 30, 32);
    bitmap.MakeTopDown();
    SetTextPosition(bitmap.Context(), 2.0, 20.0);
    DrawTextLine(measuredFirst, bitmap.Context());
    // Draws the same line in both antialiasing modes before measuring again, so neither way of
    // drawing may alter the metrics.
    SetShouldAntialias(bitmap.Context(), false);
    DrawTextLine(measuredFirst, bitmap.Context());
    const TextMetrics after = GetTextLineMetrics(measuredFirst);
    EXPECT_DOUBLE_EQ(after.width, before.width);
    EXPECT_DOUBLE_EQ(after.inkBounds.height, before.inkBounds.height);
    ReleaseTextLine(measuredFirst);
    ReleaseTextLine(underlined);
}

TEST(TextLine, MalformedTextMakesNoLine)
{
    EXPECT_EQ(CreateTextLine(nullptr, nullptr, {}, false), nullptr);
    // C3 opens a two-byte UTF-8 sequence, but the bracket after it is no continuation byte.
    EXPECT_EQ(CreateTextLine("bad \xC3(", nullptr, {}, false), nullptr);
    // Measuring a null line gives zero metrics, so a caller whose text was refused can still ask
    // for a width.
    const TextMetrics none = GetTextLineMetrics(nullptr);
    EXPECT_EQ(none.width, 0.0);
    // A null font is allowed, unlike null text, and selects a default font.
    TextLine* defaultFont = CreateTextLine("x", nullptr, {}, true);
    EXPECT_GT(GetTextLineMetrics(defaultFont).width, 0.0);
    ReleaseTextLine(defaultFont);
}

TEST(TextLine, AnInstalledMeasurerReportsItsMetrics)
{
    struct Stub final : ITextMeasurer
    {
        TextMetrics Measure(const char* text, const Font*) override
        {
            // Copies the text into a string, so it can be compared after the call without relying
            // on the pointer.
            last = text;
            return {37.3, 9.2, 2.4, {0, -1, 30, 10}};
        }
        std::string last;
    } stub;
    ITextMeasurer* previous = SetTextMeasurer(&stub);
    EXPECT_EQ(previous, nullptr);
    TextLine* line = CreateTextLine("abc", nullptr, {}, false);
    const TextMetrics metrics = GetTextLineMetrics(line);
    EXPECT_EQ(metrics.width, 37.3);
    EXPECT_EQ(metrics.ascent, 9.2);
    EXPECT_EQ(metrics.descent, 2.4);
    EXPECT_EQ(metrics.inkBounds.width, 30.0);
    EXPECT_EQ(stub.last, "abc");
    // Puts the previous measurer back and confirms the stub was the one in place. The stub is a
    // local object, so leaving it installed would leave a dangling pointer for later measurements.
    EXPECT_EQ(SetTextMeasurer(previous), &stub);
    // The same line now gives another width, so its metrics were not fixed by the first
    // measurement.
    EXPECT_NE(GetTextLineMetrics(line).width, 37.3);
    ReleaseTextLine(line);
}

TEST(TextLine, HoldsItsFontAlive)
{
    Font* font = CreateFont("DejaVu Sans", 10);
    TextLine* line = CreateTextLine("x", font, {}, false);
    // One reference is the test's and one is the line's. After the release below, the line alone
    // keeps the font alive.
    EXPECT_EQ(Runtime::RetainCount(font), 2);
    Runtime::Release(font);
    EXPECT_GT(GetTextLineMetrics(line).width, 0.0);
    ReleaseTextLine(line);
}

TEST(TextLine, IsShapedOnceUntilTheFacesOnOfferChange)
{
    FontRef font(CreateFont("DejaVu Sans", 13));
    FontRef larger(CreateFont("DejaVu Sans", 15));
    GraphicsTest::CBitmap bitmap(160, 30, 32);
    bitmap.MakeTopDown();
    // Set once for the whole test: the pixel comparison further down relies on drawing a line not
    // moving the text position.
    SetTextPosition(bitmap.Context(), 2.0, 20.0);
    // Made, measured and drawn again and again, as every redraw of a caption does.
    const auto drawAgain = [&](const Font* with, bool antialias) {
        // A new line object each time, so a kept layout has to be found by its content and
        // settings, not by the object.
        TextLine* line = CreateTextLine("Shaped once -12.5 dB", with, {}, false);
        const double width = GetTextLineMetrics(line).width;
        SetShouldAntialias(bitmap.Context(), antialias);
        DrawTextLine(line, bitmap.Context());
        ReleaseTextLine(line);
        return width;
    };
    const std::size_t before = GetShapedTextLayoutCount();
    const double width = drawAgain(font.font, true);
    // Taken after a single drawing. The repeats below blend over the same pixels and darken soft
    // edges, so the bitmap is cleared before the pictures are compared.
    const std::vector<uint8_t> firstPicture = bitmap.Memory();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(drawAgain(font.font, true), width);
    EXPECT_EQ(GetShapedTextLayoutCount(), before + 1);
    // Drawn from the kept layout, on a cleared bitmap, the pixels are those of the first drawing.
    std::fill(bitmap.Memory().begin(), bitmap.Memory().end(), uint8_t{0});
    drawAgain(font.font, true);
    EXPECT_EQ(bitmap.Memory(), firstPicture);

    // Another size, or drawn without antialiasing: shaped apart, each once.
    EXPECT_GT(drawAgain(larger.font, true), width);
    drawAgain(larger.font, true);
    drawAgain(font.font, false);
    drawAgain(font.font, false);
    // One layout for size 13, one for size 15 and one for size 13 without antialiasing; the
    // repeats add none.
    EXPECT_EQ(GetShapedTextLayoutCount(), before + 3);

    // Another face on offer may shape the text otherwise: shaped again, then kept again.
    const char* face = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
    ASSERT_TRUE(RegisterFontFile(face));
    drawAgain(font.font, true);
    drawAgain(font.font, true);
    EXPECT_EQ(GetShapedTextLayoutCount(), before + 4);
    // Taking the face away changes the faces on offer as well, so the next drawing shapes once
    // more and the count ends at before + 5.
    UnregisterFontFile(face);
    drawAgain(font.font, true);
    EXPECT_EQ(GetShapedTextLayoutCount(), before + 5);
}

// A font file is registered by the file it is: another spelling of its path, or a link to it, adds no
// faces (the text layout is not told of any change), and any spelling takes it away again.
TEST(FontFile, IsRegisteredOnceWhateverItsPathsSpelling)
{
    // A writable array, because mkdtemp replaces the X characters in place with the name it chose.
    char pattern[] = "/tmp/orvak-fontfile-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    const std::string file = folder + "/f.ttf";
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", file);
    // Lets a path go into the folder and back out through "..". Square brackets are special in
    // glob patterns, so the name must be taken literally.
    std::filesystem::create_directories(folder + "/c[3]");
    std::filesystem::create_symlink(file, folder + "/link.ttf");

    ASSERT_TRUE(RegisterFontFile(file.c_str()));
    // Read after the first registration, so any later step shows that faces were added or removed.
    const unsigned generation = FontGeneration();
    for (const std::string& spelling :
         {folder + "/./f.ttf", folder + "/c[3]/.././f.ttf", folder + "//f.ttf", folder + "/link.ttf"})
    {
        // Registering again reports success though it adds nothing.
        EXPECT_TRUE(RegisterFontFile(spelling.c_str())) << spelling;
        EXPECT_EQ(FontGeneration(), generation) << spelling;
    }
    // One call undoes the registration although the file was registered five times by then, so
    // calls are not counted. The generation moves by one, and the second removal below finds
    // nothing to do.
    UnregisterFontFile((folder + "/c[3]/../f.ttf").c_str());
    EXPECT_EQ(FontGeneration(), generation + 1);
    UnregisterFontFile(file.c_str());
    EXPECT_EQ(FontGeneration(), generation + 1) << "taken away once";
    std::filesystem::remove_all(folder);
}
