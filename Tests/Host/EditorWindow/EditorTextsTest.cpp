// Texts of the editor in a real window: a text of several lines and the items of a collection in the
// style of the row they stand in, read back from the X server against the Headless drawing.

#include "Host/EditorWindow/EditorPicture.h"
#include "Host/EditorWindow/EditorWindowSupport.h"
#include "Host/EditorWindow/EditorWindowTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace EditorWindowTest;

namespace
{
constexpr int kTextsWidth = 320;
constexpr int kTextsHeight = 160;
constexpr uint32_t kLines = 0xFF0000;
constexpr uint32_t kPlain = 0x00A000;
constexpr uint32_t kItems = 0x0000FF;

// On white, text without smoothing, so that every pixel of a glyph has its text's colour: two lines
// in red, a text in the skin's own font in green, and a collection's two items in a blue row of a
// larger font.
void WriteTextsSkin()
{
    const std::filesystem::path skin = Home() / "texts.xml";
    std::ofstream(skin, std::ios::binary | std::ios::trunc)
        << "<SKIN width=\"" << kTextsWidth << "\" height=\"" << kTextsHeight
        << R"(" background_color="#FFFFFF" font_quality="no_anti_alias" layout_type="column"
      internal_h_align="left" internal_v_align="top" margin="10" spacing="10">
  <TEXT value="First line&#10;second line" multiline="true" text_color="#FF0000" width="200" height="44"
      text_h_align="left" text_v_align="top" h_align="left"/>
  <TEXT value="XX" text_color="#00A000" h_align="left"/>
  <ROW text_color="#0000FF" font_size="30" spacing="10" h_align="left">
    <COLLECTION id="items" count="2"><TEXT value="XX"/></COLLECTION>
  </ROW>
</SKIN>
)";
    const std::filesystem::path settings = Home() / ".config" / "Preferences" / "Velmora Audio" / "LumetraPro";
    std::ofstream(settings / "global.pref", std::ios::binary | std::ios::trunc)
        << "<GlobalSettings><version>3</version><skinFile>" << skin.string() << "</skinFile></GlobalSettings>";
}

// The rows that hold a pixel of the colour, and how many runs of such rows there are.
struct SInk
{
    SBox box;
    int runsOfRows = 0;
};
SInk InkOf(const SPixels& picture, uint32_t rgb)
{
    SInk ink{FindColour(picture, rgb), 0};
    bool inRun = false;
    for (int y = 0; y < picture.height; ++y)
    {
        bool any = false;
        for (int x = 0; x < picture.width && !any; ++x)
            any = picture.At(x, y) == rgb;
        ink.runsOfRows += any && !inRun ? 1 : 0;
        inRun = any;
    }
    return ink;
}

SPixels FromRgba(const EditorPicture::SRgba& picture)
{
    SPixels pixels{picture.width, picture.height, {}};
    for (const uint32_t pixel : picture.pixels)
        pixels.rgb.push_back(pixel & 0xFFFFFFu);
    return pixels;
}

// What either picture must show: the two lines one below the other inside their text's box, the
// items in blue (none in the default black), in glyphs taller than the skin's own font gives.
void ExpectTheTexts(const SPixels& picture, const char* which)
{
    SCOPED_TRACE(which);
    ASSERT_EQ(picture.width, kTextsWidth);
    ASSERT_EQ(picture.height, kTextsHeight);
    const SInk lines = InkOf(picture, kLines);
    EXPECT_EQ(lines.runsOfRows, 2) << "a run of rows for each line";
    EXPECT_GE(lines.box.top, 10);
    EXPECT_LT(lines.box.bottom, 10 + 44);
    const SInk plain = InkOf(picture, kPlain);
    const SInk items = InkOf(picture, kItems);
    ASSERT_FALSE(plain.box.Empty());
    ASSERT_FALSE(items.box.Empty());
    EXPECT_GT(2 * (items.box.bottom - items.box.top), 3 * (plain.box.bottom - plain.box.top));
    EXPECT_TRUE(FindColour(picture, 0x000000).Empty()) << "nothing is drawn in the default colour";
}

} // namespace

TEST(HostEditorTexts, LinesAndAStyledCollectionShowAsTheHeadlessPictureShowsThem)
{
    WriteTextsSkin();
    const SPixels shown = ReadShownEditor();
    const EditorPicture::SRgba drawn = HeadlessPicture("texts.png");
    ExpectTheTexts(shown, "the window");
    ExpectTheTexts(FromRgba(drawn), "the Headless picture");
    ExpectEqualInside(ToRgba(shown), drawn, EditorPicture::WholeMask(kTextsWidth, kTextsHeight), "editor-texts-check");
}
