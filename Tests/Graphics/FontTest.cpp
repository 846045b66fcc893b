/*
 * Checks the path from a font description to a native font and back, and the loading of font
 * files. A description raises its changed event only for real changes, and CFont relies on the
 * same notion of change: it keeps handing out one native font until its description differs, then
 * makes another. Heights in descriptions and native sizes are related by 3/4, so 16 becomes 12 and
 * 12 is read back as 16. Native fonts made directly here must be released by the test unless a
 * CFont has taken them over.
 */
#include "Orvak/Graphics/CFont.h"
#include "Orvak/Graphics/NativeGraphics.h"
#include "Platform/Graphics/Font.h"
#include "Support/EventCounter.h"
#include "Support/FifoWithoutWriter.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <functional>
#include <memory>

using namespace Orvak::Graphics;
using OrvakTest::CEventCounter;
namespace PG = Platform::Graphics;

namespace
{
// Compares the nine fields of a description in one call. The checks are non-fatal, so one run
// reports each field that differs, but a failure names a line in here rather than the calling
// test. Escapement is compared exactly, which works because the tests use values a float holds
// without rounding.
void ExpectDescription(const IFontDescription& d, const char* face, int width, int height, int quality, int weight,
                       bool italic, bool underline, bool strikeOut, float escapement)
{
    EXPECT_STREQ(d.GetFaceName(), face);
    EXPECT_EQ(d.GetWidth(), width);
    EXPECT_EQ(d.GetHeight(), height);
    EXPECT_EQ(d.GetQuality(), quality);
    EXPECT_EQ(d.GetWeight(), weight);
    EXPECT_EQ(d.IsItalic(), italic);
    EXPECT_EQ(d.IsUnderline(), underline);
    EXPECT_EQ(d.IsStrikeOut(), strikeOut);
    EXPECT_EQ(d.GetEscapement(), escapement);
}
} // namespace

TEST(FontDescription, StartsWithTheDefaults)
{
    const CFontDescription description;
    ExpectDescription(description, "", 0, 0, 1, 400, false, false, false, 0.0f);
}

TEST(FontDescription, EachRealChangeFiresOnceAndAnEqualSetNothing)
{
    using Setter = std::function<void(CFontDescription&)>;
    // Each row pairs a set that must count as equal to the default with one that must count as a
    // change. The less obvious equal cases are a null face name, which matches the empty one,
    // negative zero, which matches zero, and NaN, which raises no event even though NaN compares
    // unequal to everything.
    const struct
    {
        const char* field;
        Setter same;
        Setter differ;
    } cases[] = {
        {"face", [](auto& d) { d.SetFaceName(""); }, [](auto& d) { d.SetFaceName("DejaVu Sans"); }},
        {"face null", [](auto& d) { d.SetFaceName(nullptr); }, [](auto& d) { d.SetFaceName("x"); }},
        {"width", [](auto& d) { d.SetWidth(0); }, [](auto& d) { d.SetWidth(6); }},
        {"height", [](auto& d) { d.SetHeight(0); }, [](auto& d) { d.SetHeight(16); }},
        {"quality", [](auto& d) { d.SetQuality(1); }, [](auto& d) { d.SetQuality(3); }},
        {"weight", [](auto& d) { d.SetWeight(400); }, [](auto& d) { d.SetWeight(700); }},
        {"italic", [](auto& d) { d.SetItalic(false); }, [](auto& d) { d.SetItalic(true); }},
        {"underline", [](auto& d) { d.SetUnderline(false); }, [](auto& d) { d.SetUnderline(true); }},
        {"strike-out", [](auto& d) { d.SetStrikeOut(false); }, [](auto& d) { d.SetStrikeOut(true); }},
        {"escapement", [](auto& d) { d.SetEscapement(-0.0f); }, [](auto& d) { d.SetEscapement(90.0f); }},
        {"escapement NaN", [](auto& d) { d.SetEscapement(NAN); }, [](auto& d) { d.SetEscapement(1.0f); }},
    };
    for (const auto& c : cases)
    {
        // A fresh description for each row, so the equal setter really meets default values and no
        // earlier row can influence the count.
        CFontDescription description;
        CEventCounter changes(description.GetChangedEvent());
        c.same(description);
        // Take also resets the counter, so each check sees just the events since the previous one.
        EXPECT_EQ(changes.Take(), 0) << c.field;
        c.differ(description);
        EXPECT_EQ(changes.Take(), 1) << c.field;
        // The same value a second time is now the stored one and must stay silent.
        c.differ(description);
        EXPECT_EQ(changes.Take(), 0) << c.field;
    }
}

TEST(FontDescription, AssignCopiesAllNineFieldsWithOneEvent)
{
    // Each of the nine values differs from its default, so a field that Assign or a constructor
    // forgot would show up as a default in the comparison.
    CFontDescription source;
    source.SetFaceName("DejaVu Serif");
    source.SetWidth(5);
    source.SetHeight(20);
    source.SetQuality(3);
    source.SetWeight(700);
    source.SetItalic(true);
    source.SetUnderline(true);
    source.SetStrikeOut(true);
    source.SetEscapement(45.0f);

    CFontDescription target;
    CEventCounter changes(target.GetChangedEvent());
    target.Assign(source);
    // Nine fields changed but listeners hear of it once, not once per field.
    EXPECT_EQ(changes.Take(), 1);
    ExpectDescription(target, "DejaVu Serif", 5, 20, 3, 700, true, true, true, 45.0f);
    // Goes through the interface type this time. The target already holds equal values, so no
    // event follows.
    target.Assign(static_cast<const IFontDescription&>(source));
    EXPECT_EQ(changes.Take(), 0);

    const CFontDescription copy(source);
    ExpectDescription(copy, "DejaVu Serif", 5, 20, 3, 700, true, true, true, 45.0f);
    // A reference to the interface cannot bind to the copy constructor, so this exercises the
    // separate conversion from any description.
    const CFontDescription converted(static_cast<const IFontDescription&>(source));
    ExpectDescription(converted, "DejaVu Serif", 5, 20, 3, 700, true, true, true, 45.0f);
}

TEST(NativeFontConversion, DescriptionToNativeFont)
{
    CFontDescription description;
    description.SetFaceName("DejaVu Sans");
    description.SetHeight(16);
    description.SetWeight(700);
    NativeFont font = CreateNativeFont(description);
    ASSERT_NE(font, nullptr);
    // Height 16 becomes size 16 * 0.75 = 12.
    EXPECT_DOUBLE_EQ(PG::GetFontSize(font), 12.0);
    EXPECT_EQ(PG::GetFontTraits(font), PG::kFontTraitBold);
    ReleaseNativeFont(font);

    // Only exactly 700 is bold; underline adds no trait; height 0 is the default size.
    description.SetWeight(600);
    description.SetUnderline(true);
    description.SetHeight(0);
    font = CreateNativeFont(description);
    EXPECT_EQ(PG::GetFontTraits(font), 0u);
    EXPECT_DOUBLE_EQ(PG::GetFontSize(font), PG::kDefaultFontSize);
    ReleaseNativeFont(font);

    // 0xC3 opens a two-byte UTF-8 sequence, but "(" is not a continuation byte. A face name that
    // is not valid UTF-8 yields null instead of a fallback font, so callers must be ready for
    // null.
    description.SetFaceName("Bad \xC3(");
    EXPECT_EQ(CreateNativeFont(description), nullptr);
}

TEST(NativeFontConversion, NativeFontToDescription)
{
    PG::Font* plain = PG::CreateFont("DejaVu Sans", 12);
    PG::Font* italic = PG::CreateFontCopyWithTraits(plain, PG::kFontTraitItalic, PG::kFontTraitItalic);
    CFontDescription description;
    // These four fields start out non-default to show that reading a native font resets them
    // rather than leaving old values behind.
    description.SetUnderline(true);
    description.SetStrikeOut(true);
    description.SetWidth(9);
    description.SetEscapement(30);
    ReadNativeFontDescription(italic, description);
    // Size 12 is read as height 12 / 0.75 = 16. Quality comes out as 2, not the default 1.
    ExpectDescription(description, "DejaVu Sans", 0, 16, 2, 400, true, false, false, 0.0f);

    // A size that is not a whole number of pixels truncates.
    PG::Font* odd = PG::CreateFont("DejaVu Serif", 9.9);
    ReadNativeFontDescription(odd, description);
    // 9.9 / 0.75 is 13.2, stored as 13, so a trip through a description can lose part of the size.
    EXPECT_EQ(description.GetHeight(), 13);
    // The italic flag left by the previous read is cleared again.
    EXPECT_FALSE(description.IsItalic());

    CEventCounter changes(description.GetChangedEvent());
    // A null font leaves the description as it was, without an event.
    ReadNativeFontDescription(nullptr, description);
    EXPECT_EQ(changes.GetCount(), 0);
    ReleaseNativeFont(odd);
    ReleaseNativeFont(italic);
    ReleaseNativeFont(plain);
}

TEST(Font, MadeFromANativeFontGivesThatHandleBackUntilItsDescriptionChanges)
{
    PG::Font* native = PG::CreateFont("DejaVu Sans Mono", 9);
    PG::Font* bold = PG::CreateFontCopyWithTraits(native, PG::kFontTraitBold, PG::kFontTraitBold);
    // The bold copy is a font of its own, so the one it was derived from can go. The bold one is
    // not released here because the CFont takes it over.
    ReleaseNativeFont(native);
    CFont font(bold);
    ExpectDescription(font, "DejaVu Sans Mono", 0, 12, 2, 700, false, false, false, 0.0f);
    EXPECT_EQ(font.GetNativeFont(), bold);
    EXPECT_EQ(font.GetNativeFont(), bold);
    font.SetHeight(12); // no change
    EXPECT_EQ(font.GetNativeFont(), bold);

    font.SetHeight(24);
    // The old handle no longer fits the description, so a new font is made from it. Bold survives
    // because weight 700 was read into the description when the CFont was built; the size is 24 *
    // 0.75 = 18.
    NativeFont remade = font.GetNativeFont();
    ASSERT_NE(remade, nullptr);
    EXPECT_DOUBLE_EQ(PG::GetFontSize(remade), 18.0);
    EXPECT_EQ(PG::GetFontTraits(remade), PG::kFontTraitBold);
    EXPECT_EQ(font.GetNativeFont(), remade);
}

TEST(Font, MadeFromANullNativeFontKeepsTheDefaults)
{
    CFont font(static_cast<NativeFont>(nullptr));
    ExpectDescription(font, "", 0, 0, 1, 400, false, false, false, 0.0f);
    // The null handle is what the font gives back; having a default description does not make it
    // create one.
    EXPECT_EQ(font.GetNativeFont(), nullptr);
}

TEST(Font, FromADescriptionMakesItsNativeFontWhenAsked)
{
    CFontDescription description;
    description.SetFaceName("DejaVu Serif");
    description.SetHeight(20);
    description.SetItalic(true);
    CFont font(description);
    const CFont& constFont = font;
    // Works through a const reference, so asking for the native font does not need a mutable
    // CFont.
    NativeFont native = constFont.GetNativeFont();
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(PG::CopyFontFamilyName(native), "DejaVu Serif");
    EXPECT_DOUBLE_EQ(PG::GetFontSize(native), 15.0);
    EXPECT_EQ(PG::GetFontTraits(native), PG::kFontTraitItalic);

    std::unique_ptr<IFont> clone(font.Clone());
    EXPECT_EQ(clone->GetHeight(), 20);
    NativeFont cloneNative = clone->GetNativeFont();
    // The original's font is still alive, so a different pointer means the clone made its own
    // instead of sharing.
    EXPECT_NE(cloneNative, native);
    EXPECT_EQ(PG::CopyFontFamilyName(cloneNative), "DejaVu Serif");
}

TEST(Font, DetachHandsOverTheNativeFontAndLeavesNoneUntilAChange)
{
    CFontDescription description;
    description.SetHeight(16);
    CFont font(description);
    // Detaching works even though the native font was never asked for. The count of 1 below shows
    // that the caller receives the sole reference and has to release it.
    NativeFont detached = font.DetachNativeFont();
    ASSERT_NE(detached, nullptr);
    EXPECT_EQ(Platform::Runtime::RetainCount(detached), 1);
    EXPECT_EQ(font.GetNativeFont(), nullptr);
    // Any real change ends the detached state, and the next request makes a font again.
    font.SetItalic(true);
    NativeFont again = font.GetNativeFont();
    EXPECT_NE(again, nullptr);
    // The detached font is released only after this comparison, so its address cannot have been
    // reused.
    EXPECT_NE(again, detached);
    ReleaseNativeFont(detached);
}

TEST(Font, SetNativeFontTakesOverAndDescribes)
{
    CFontDescription description;
    description.SetHeight(16);
    description.SetUnderline(true);
    CFont font(description);
    PG::Font* serif = PG::CreateFont("DejaVu Serif", 15);
    // The CFont now owns the handle, so the test does not release it. The description is rewritten
    // from it: height 15 / 0.75 = 20, and the earlier underline is gone.
    font.SetNativeFont(serif);
    ExpectDescription(font, "DejaVu Serif", 0, 20, 2, 400, false, false, false, 0.0f);
    EXPECT_EQ(font.GetNativeFont(), serif);
    // Setting null returns the description to its defaults, just like constructing from null.
    font.SetNativeFont(nullptr);
    ExpectDescription(font, "", 0, 0, 1, 400, false, false, false, 0.0f);
    EXPECT_EQ(font.GetNativeFont(), nullptr);
}

TEST(Font, DefaultFontIsTheSystemInterfaceFont)
{
    const IFontDescription& description = CFont::GetDefaultFontDescription();
    ExpectDescription(description, "DejaVu Sans", 0, 17, 2, 400, false, false, false, 0.0f);
    IFont& font = CFont::GetDefaultFont();
    // The default description is the default font itself seen through its description interface,
    // not a separate copy, so a change to one is a change to the other.
    EXPECT_EQ(&static_cast<const IFontDescription&>(font), &description);
    NativeFont native = font.GetNativeFont();
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(PG::CopyFontFamilyName(native), "DejaVu Sans");
}

TEST(FontFiles, FilesWithoutAFaceAreRefused)
{
    OrvakTest::CTemporaryFolder folder;
    const std::string notAFont = folder.Path() + "/Custom.ttf";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the file is loaded.
    std::ofstream(notAFont) << "not a font";
    for (const std::string& path : {std::string("skin/fonts/Missing.ttf"), std::string(), notAFont, folder.Path()})
    {
        // Unloading a path that was never loaded must do no harm, nor may it affect the load that
        // follows.
        UnloadFontFile(path.c_str());
        EXPECT_FALSE(LoadFontFile(path.c_str())) << path;
    }
    EXPECT_FALSE(LoadFontFile(nullptr));
    UnloadFontFile(nullptr);
}

// A font is a regular file. fontconfig would take a folder for a tree of fonts and scan it whole (for
// "/", the whole system: the skin never finishes loading), and would wait on a FIFO for a writer.
TEST(FontFiles, OnlyARegularFileIsTakenForAFont)
{
    OrvakTest::CTemporaryFolder folder;
    const std::string fonts = folder.Path() + "/fonts";
    std::filesystem::create_directory(fonts);
    std::error_code error;
    // A real font inside the folder makes the check meaningful: a folder scan would find a face
    // here, so the refusal must come from the path being a folder.
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuMathTeXGyre.ttf", fonts + "/Face.ttf", error);
    ASSERT_FALSE(error) << error.message();
    const OrvakTest::CFifoWithoutWriter pipe(folder.Path() + "/Pipe.ttf");
    ASSERT_TRUE(pipe.IsMade());
    // Covers a folder with and without a trailing slash, a FIFO and a character device.
    for (const std::string& path : {fonts, fonts + "/", pipe.Path(), std::string("/dev/null")})
    {
        EXPECT_FALSE(LoadFontFile(path.c_str())) << path;
        UnloadFontFile(path.c_str());
    }
    EXPECT_EQ(pipe.ReleasedReaders(), 0) << "the font's registration waited on the FIFO";
}

// The private configuration leaves this face out, so only the loaded file can offer its family.
TEST(FontFiles, ALoadedFileOffersItsFamilyUntilUnloaded)
{
    constexpr const char* kFamily = "DejaVu Math TeX Gyre";
    OrvakTest::CTemporaryFolder folder;
    const std::string path = folder.Path() + "/SkinFace.ttf";
    std::error_code error;
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuMathTeXGyre.ttf", path, error);
    ASSERT_FALSE(error) << error.message();
    // Returns the family actually supplied for the request, which is another one when the wanted
    // family is not available.
    const auto family = [&](double size) {
        PG::Font* font = PG::CreateFont(kFamily, size);
        const std::string name = PG::CopyFontFamilyName(font);
        Platform::Runtime::Release(font);
        return name;
    };
    // If the family were already on offer, the checks after loading would prove nothing, so the
    // test stops here.
    ASSERT_NE(family(11.0), kFamily);

    ASSERT_TRUE(LoadFontFile(path.c_str()));
    EXPECT_TRUE(LoadFontFile(path.c_str())) << "a second load keeps the one registration";
    EXPECT_EQ(family(12.0), kFamily);

    // One unload is enough after two loads, so loads are not counted; the second unload below
    // finds nothing left to remove.
    UnloadFontFile(path.c_str());
    EXPECT_NE(family(13.0), kFamily);
    UnloadFontFile(path.c_str());
}
