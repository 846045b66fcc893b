/*
 * Checks how the pictures named in a skin reach its widgets: which file a button state shows,
 * where transparency and hit shapes come from, how images and group boxes are sized, how paths are
 * joined and which pictures are left out. Each test writes PNG files to the temporary folder,
 * parses skin text that names them and reads back the root's children by position, or the one
 * button the fixture holds. A picture that was not loaded shows as a size of 0 by 0 or a missed
 * hit, and those past a size bound also as a warning in the log.
 */
#include "SkinEngine/UI/SkinElementsTestSupport.h"

#include "Orvak/Core/TValue.h"
#include "Orvak/DataModel/GUIWidgets/CGUIImageGroupBox.h"
#include "Orvak/DataModel/GUIWidgets/CPushableImageWidgetGraphics.h"
#include "Orvak/GUI/LightWidgets/CGraphicsLightWidget.h"
#include "Orvak/Graphics/CImageGraphics.h"
#include "Orvak/Graphics/CPictureBudget.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using Orvak::Containers::IConstNamedAttributes;
using Orvak::Core::C2DPoint;
using Orvak::Core::C2DSize;
using Orvak::DataModel::GUIWidgets::CGUIImageGroupBox;
using Orvak::DataModel::GUIWidgets::CPushableImageWidgetGraphics;
using Orvak::GUI::LightWidgets::CBitmapLightWidget;
using Orvak::SkinEngine::CSkinUIElementsHandler;
namespace PushableWidget = Orvak::DataModel::GUIWidgets::PushableWidget;

namespace
{
constexpr uint32_t kOpaqueRed = 0xFFFF0000;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;

// Left half transparent black, right half opaque red.
uint32_t HalfClear(int x, int)
{
    // The split at 4 makes halves only of a picture 8 pixels wide, which is the width of the files
    // drawn with it.
    return x < 4 ? 0x00000000 : kOpaqueRed;
}

// Left half black, right half white: as a mask, the left half is clear.
uint32_t HalfDark(int x, int)
{
    // Both colors are opaque, and the files drawn with this have no alpha channel, so a mask made
    // from them can work only by dark and light.
    return x < 4 ? 0xFF000000 : kOpaqueWhite;
}

// IMAGE and IMAGE_GROUP_BOX as the handler builds them, and a stand-in for the image buttons:
//   IMAGE_ACTION_BUTTON: fills the test's pushable graphics with LoadStateImages.
class SkinImages : public OrvakTest::SkinElementsTest
{
protected:
    void SetUp() override
    {
        SkinElementsTest::SetUp();
        elements.opens["IMAGE_ACTION_BUTTON"] = [this](CSkinUIElementsHandler& h, const IConstNamedAttributes& a) {
            // The element is closed by the handler's own close for this name, so the opener pushes
            // a style, a cell and a widget entry for it, with nothing in them.
            h.PushStyle(nullptr, 0);
            h.PushOpenCell(nullptr);
            h.PushOpenWidget(nullptr, nullptr);
            // Each button element replaces the one before, so after a parse only the last button
            // of the skin can be probed.
            button = std::make_unique<CPushableImageWidgetGraphics>(state);
            return h.LoadStateImages(*button, a);
        };
    }

    CBitmapLightWidget& Image(size_t index)
    {
        const std::vector<Orvak::GUI::ILightWidget*> children = RootChildren();
        // The index counts the root's children of every kind. In a skin that mixes images and
        // group boxes, it is the place among both, not among the images alone.
        auto* image = index < children.size() ? dynamic_cast<CBitmapLightWidget*>(children[index]) : nullptr;
        EXPECT_NE(image, nullptr) << index;
        return *image;
    }

    CGUIImageGroupBox& Box(size_t index)
    {
        const std::vector<Orvak::GUI::ILightWidget*> children = RootChildren();
        auto* box = index < children.size() ? dynamic_cast<CGUIImageGroupBox*>(children[index]) : nullptr;
        EXPECT_NE(box, nullptr) << index;
        return *box;
    }

    // Whether the button takes the point in the state.
    bool ButtonHits(PushableWidget::EStateValue value, C2DPoint point)
    {
        // The graphics were made on this value, so setting it selects the picture that answers the
        // hit test. The state stays set after the call.
        state.SetValue(value);
        return button->HitTest(point);
    }

    // Declared before the button, whose graphics are built on it, so that it is destroyed after
    // them.
    Orvak::Core::TValue<PushableWidget::EStateValue, Orvak::Core::CEventProvider> state;
    std::unique_ptr<CPushableImageWidgetGraphics> button;
};

TEST_F(SkinImages, EveryStateShowsTheBaseImageUntilAVariantFileExists)
{
    OrvakTest::WriteFlatPng(folder, "a.png", 4, 4, kOpaqueRed, 3);
    ASSERT_TRUE(Parse(R"(<IMAGE_ACTION_BUTTON image="a.png"/>)"));
    // Only a.png exists so far, so each state listed falls back to it. The point (3, 3) is the
    // last pixel of a 4 by 4 picture.
    for (PushableWidget::EStateValue value : {PushableWidget::eDisabled, PushableWidget::eNormal,
                                              PushableWidget::eFocused, PushableWidget::eMouseOver,
                                              PushableWidget::ePushed})
        EXPECT_TRUE(ButtonHits(value, {3, 3})) << value;
    EXPECT_EQ(button->GetSize(), C2DSize(4, 4));

    // The skin text does not change: the hover picture is found by its name, a.png giving
    // a_hover.png. Restart comes after the write so that the earlier answer about the file is
    // forgotten.
    OrvakTest::WriteFlatPng(folder, "a_hover.png", 8, 8, kOpaqueRed, 3);
    Restart();
    ASSERT_TRUE(Parse(R"(<IMAGE_ACTION_BUTTON image="a.png"/>)"));
    // The point (6, 6) is inside the 8 by 8 hover picture but outside the 4 by 4 base, so a hit
    // tells which one a state shows. The pushed state does not borrow the hover picture.
    EXPECT_TRUE(ButtonHits(PushableWidget::eMouseOver, {6, 6}));
    EXPECT_FALSE(ButtonHits(PushableWidget::eNormal, {6, 6}));
    EXPECT_FALSE(ButtonHits(PushableWidget::ePushed, {6, 6}));
    // The state is still pushed, whose picture is 4 by 4, so the size is not that of the current
    // state's picture: it makes room for the larger hover one.
    EXPECT_EQ(button->GetSize(), C2DSize(8, 8));
}

TEST_F(SkinImages, AnExplicitVariantThatCannotBeReadLeavesItsStateEmpty)
{
    OrvakTest::WriteFlatPng(folder, "a.png", 4, 4, kOpaqueRed, 3);
    folder.Write("b.png", "not a picture");
    ASSERT_TRUE(Parse(R"(<IMAGE_ACTION_BUTTON image="a.png" image_hover="b.png"/>)"));
    // The named file exists but holds text. The hover state does not fall back to a.png, so a
    // point inside that picture misses here and hits in the normal state.
    EXPECT_FALSE(ButtonHits(PushableWidget::eMouseOver, {1, 1}));
    EXPECT_TRUE(ButtonHits(PushableWidget::eNormal, {1, 1}));
}

TEST_F(SkinImages, TransparencyAndHitMaskComeFromTheImagesAlphaOrItsMasks)
{
    OrvakTest::WriteFlatPng(folder, "alpha.png", 8, 4, 0, 4, HalfClear);
    OrvakTest::WriteFlatPng(folder, "opaque.png", 8, 4, kOpaqueRed, 3);
    OrvakTest::WriteFlatPng(folder, "cut.png", 8, 4, kOpaqueWhite, 3, HalfDark);
    OrvakTest::WriteFlatPng(folder, "derived.png", 8, 4, kOpaqueRed, 3);
    // The skin names only derived.png; this mask is picked up by its file name.
    OrvakTest::WriteFlatPng(folder, "derived_mask.png", 8, 4, kOpaqueWhite, 3, HalfDark);
    struct SCase
    {
        const char* attributes;
        bool transparent;
        bool hitsLeft;
    };
    // An image's own alpha or its mask decides both transparency and hits, while image_mouse_mask
    // decides hits alone. So opaque.png with cut.png as mouse mask stays opaque yet misses on the
    // left, and alpha.png with opaque.png as mouse mask stays transparent yet hits on its clear
    // left half.
    const SCase cases[] = {
        {R"(image="alpha.png")", true, false},
        {R"(image="opaque.png" image_mask="cut.png")", true, false},
        {R"(image="derived.png")", true, false},
        {R"(image="opaque.png")", false, true},
        {R"(image="opaque.png" image_mouse_mask="cut.png")", false, false},
        {R"(image="alpha.png" image_mouse_mask="opaque.png")", true, true},
    };
    std::string content;
    for (const SCase& c : cases)
        content += std::string("<IMAGE ") + c.attributes + "/>";
    ASSERT_TRUE(Parse(content));
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        Orvak::Graphics::CImageGraphics& graphics = Image(i).GetImageGraphics();
        EXPECT_EQ(graphics.IsTransparent(), cases[i].transparent) << cases[i].attributes;
        // The halves meet at x = 4, so x = 1 probes the left half, which differs by case, and x =
        // 6 the right half, which is solid in all of them.
        EXPECT_EQ(graphics.HitTest({1, 1}), cases[i].hitsLeft) << cases[i].attributes;
        EXPECT_TRUE(graphics.HitTest({6, 1})) << cases[i].attributes;
        // The hit shape belongs to the graphics. The widget of a plain image stays insensitive to
        // the mouse, with or without a mask.
        EXPECT_FALSE(Image(i).IsMouseSensitive()) << cases[i].attributes;
    }
}

TEST_F(SkinImages, AnImageIsDrawnAsItIsTiledOrStretchedAtItsOwnOrTheGivenSize)
{
    OrvakTest::WriteFlatPng(folder, "i.png", 8, 4, kOpaqueRed, 3);
    struct SCase
    {
        const char* attributes;
        int mode;
        C2DSize size; // after layout; width 0 for an automatic width without content
    };
    // With both flags true, stretch decides the mode, yet repeat still takes away the picture's
    // own size, which leaves 0 by 0. With repeat and a width of 30, the missing height likewise
    // ends as 0. The value "yes" does not count as true, so that image stays unscaled at 8 by 4. A
    // size of -50 becomes 0 and does not bring back the picture's own size.
    const SCase cases[] = {
        {"", Orvak::Graphics::CImageGraphics::kUnscaled, {8, 4}},
        {R"(stretch="true" width="20" height="10")", Orvak::Graphics::CImageGraphics::kStretch, {20, 10}},
        {R"(repeat="true" stretch="true")", Orvak::Graphics::CImageGraphics::kStretch, {0, 0}},
        {R"(repeat="true" width="30")", Orvak::Graphics::CImageGraphics::kRepeat, {30, 0}},
        {R"(stretch="true")", Orvak::Graphics::CImageGraphics::kStretch, {8, 4}},
        {R"(repeat="yes")", Orvak::Graphics::CImageGraphics::kUnscaled, {8, 4}},
        {R"(width="-50" height="-50")", Orvak::Graphics::CImageGraphics::kUnscaled, {0, 0}},
    };
    std::string content;
    for (const SCase& c : cases)
        content += std::string(R"(<IMAGE image="i.png" )") + c.attributes + "/>";
    ASSERT_TRUE(Parse(content));
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        EXPECT_EQ(Image(i).GetImageGraphics().GetDrawMode(), cases[i].mode) << cases[i].attributes;
        EXPECT_EQ(Image(i).GetSize(), cases[i].size) << cases[i].attributes;
    }
}

TEST_F(SkinImages, AGroupBoxSizesItselfAutomaticallyWithoutSizeAndTakesNoNegativeOne)
{
    // No f.png is written: the box derives the names of its parts from it, and f_top_left.png
    // fills cell 0.
    OrvakTest::WriteFlatPng(folder, "f_top_left.png", 3, 3, kOpaqueRed, 3);
    OrvakTest::WriteFlatPng(folder, "f_center.png", 1, 1, kOpaqueRed, 3);
    ASSERT_TRUE(Parse(R"(<IMAGE_GROUP_BOX image="f.png"/>
        <IMAGE_GROUP_BOX image="f.png" width="30" height="20"/>
        <IMAGE_GROUP_BOX image="f.png" width="-50" height="-50"/>
        <IMAGE_GROUP_BOX image="f.png" width="30"/>)"));
    // Unlike an image, a box does not take a size from its pictures: without attributes it is 0 by
    // 0 despite its 3 by 3 corner, and with only a width of 30 it is 30 by 0.
    EXPECT_EQ(Box(0).GetSize(), C2DSize(0, 0));
    EXPECT_EQ(Box(1).GetSize(), C2DSize(30, 20));
    EXPECT_EQ(Box(1).GetBoxGraphics().GetCellSize(0), C2DSize(3, 3));
    EXPECT_EQ(Box(2).GetSize(), C2DSize(0, 0));
    // The negative size must not reach the graphics either, so they are checked apart from the
    // widget.
    EXPECT_EQ(Box(2).GetBoxGraphics().GetSize(), C2DSize(0, 0));
    EXPECT_EQ(Box(3).GetSize(), C2DSize(30, 0));
    EXPECT_FALSE(Box(0).IsMouseSensitive());
}

// A 4 x 4 opaque PNG whose header claims the given size, its checksum made to match.
std::string LyingPng(const std::string& validPng, uint32_t width, uint32_t height)
{
    std::string bytes = validPng;
    // PNG numbers are stored highest byte first: 400 becomes 00 00 01 90.
    const auto put = [&bytes](size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
    };
    // Ahead of the width stand 8 bytes of signature, 4 of chunk length and 4 of chunk type, so the
    // width is at 16 and the height at 20. The input must be a whole PNG, as nothing here checks
    // its length.
    put(16, width);
    put(20, height);
    // CRC-32 of the chunk type and data (bytes 12 to 28).
    uint32_t crc = 0xFFFFFFFF;
    for (size_t i = 12; i < 29; ++i)
    {
        crc ^= static_cast<uint8_t>(bytes[i]);
        // The term in brackets is all ones when the lowest bit is set and zero otherwise, so the
        // polynomial is mixed in only for a set bit.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    // The checksum follows the 13 data bytes, at 29. Left as it was, it would let a reader reject
    // the header as damaged before the claimed size mattered.
    put(29, ~crc);
    return bytes;
}

TEST_F(SkinImages, APictureThatCannotBeReadLeavesItsSlotEmptyAndTheSkinLoads)
{
    OrvakTest::WriteFlatPng(folder, "good.png", 4, 4, kOpaqueRed, 3);
    std::ifstream in(folder.PathOf("good.png"), std::ios::binary);
    const std::string valid((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    folder.Write("truncated.png", valid.substr(0, valid.size() / 2));
    // Each side is the largest a PNG may claim, and their product does not fit in 32 bits.
    folder.Write("huge.png", LyingPng(valid, 0x7FFFFFFF, 0x7FFFFFFF));
    // 400 by 4 is only 1600 pixels, well within the bounds on one picture, so here it is the pixel
    // data, enough for 4 by 4 only, that fails.
    folder.Write("wide.png", LyingPng(valid, 400, 4));
    folder.Write("text.png", "GIF89a, not a PNG at all");
    const char* const files[] = {"truncated.png", "huge.png", "wide.png", "text.png"};
    std::string content;
    for (const char* file : files)
        content += std::string(R"(<IMAGE image=")") + file + R"("/><IMAGE_GROUP_BOX image_top_left=")" + file +
                   R"(" width="10" height="10"/>)";
    ASSERT_TRUE(Parse(content + R"(<IMAGE image="good.png"/>)"));
    for (size_t i = 0; i < std::size(files); ++i)
    {
        // Each file adds an image and then a box, so file i has its image at 2 * i and its box at
        // 2 * i + 1. The good picture comes last, at 8, and shows that the failures before it do
        // no harm.
        EXPECT_EQ(Image(2 * i).GetImageGraphics().GetImageSize(), C2DSize(0, 0)) << files[i];
        EXPECT_EQ(Box(2 * i + 1).GetBoxGraphics().GetCellSize(0), C2DSize(0, 0)) << files[i];
    }
    EXPECT_EQ(Image(2 * std::size(files)).GetImageGraphics().GetImageSize(), C2DSize(4, 4));
}

TEST_F(SkinImages, ImagePathsAreJoinedToTheSkinsFolderWithParentFoldersKept)
{
    OrvakTest::WriteFlatPng(folder, "up.png", 5, 5, kOpaqueRed, 3);
    OrvakTest::WriteFlatPng(folder, "skins/in.png", 3, 3, kOpaqueRed, 3);
    // The skin lies in the skins folder, so "../up.png" leads out of it. A leading slash still
    // means the skin's folder, not the root of the disk, and a backslash separates folders as a
    // slash does.
    ASSERT_TRUE(Parse(R"(<IMAGE image="../up.png"/><IMAGE image="/in.png"/><IMAGE image="..\up.png"/>)", {},
                      "skins/skin.xml"));
    EXPECT_EQ(Image(0).GetImageGraphics().GetImageSize(), C2DSize(5, 5));
    EXPECT_EQ(Image(1).GetImageGraphics().GetImageSize(), C2DSize(3, 3));
    EXPECT_EQ(Image(2).GetImageGraphics().GetImageSize(), C2DSize(5, 5));
}

// One skin's pictures hold a bounded number of pixels together, each file counted once whatever its
// spelling; a picture past the bound is left out, the skin loads, and the report names it.
TEST_F(SkinImages, APicturePastTheSkinsPixelBoundIsLeftOutAndNamedInTheReport)
{
    for (const char* name : {"a.png", "b.png", "c.png"})
        OrvakTest::WriteFlatPng(folder, name, 4, 4, kOpaqueRed, 3);
    // The folder has to exist for "sub/../b.png" to be a path the file system can follow.
    std::filesystem::create_directories(folder.PathOf("sub"));
    // Room for two pictures of 16 pixels. a.png and b.png fill it and c.png would make 48. The
    // other spellings of a.png and b.png add nothing, so the last image still draws with the
    // budget full.
    skinData.GetPictureBudget().SetLimit(2 * 16);
    ASSERT_TRUE(Parse(R"(<IMAGE image="a.png"/><IMAGE image="./a.png"/><IMAGE image="b.png"/>
        <IMAGE image="c.png"/><IMAGE image="sub/../b.png"/>)"))
        << Orvak::SkinEngine::Testing::LogText(log);
    const C2DSize sizes[] = {{4, 4}, {4, 4}, {4, 4}, {0, 0}, {4, 4}};
    for (size_t i = 0; i < std::size(sizes); ++i)
        EXPECT_EQ(Image(i).GetImageGraphics().GetImageSize(), sizes[i]) << i;
    EXPECT_EQ(Warnings(), std::vector<std::string>{"IMAGE: picture \"" + folder.PathOf("c.png") +
                                                   "\" left out: a skin's pictures hold at most 32 pixels together."});
}

// A picture left out is named once for the skin, whichever widgets (or states of one widget) ask for it
// and however it is spelt: past the skin's pixel bound, or past what one picture may hold, which its
// header tells before anything is decoded.
TEST_F(SkinImages, APictureLeftOutIsNamedOnceWithWhyItWasLeftOut)
{
    OrvakTest::WriteFlatPng(folder, "small.png", 4, 4, kOpaqueRed, 3);
    OrvakTest::WriteFlatPng(folder, "wide.png", 8, 4, kOpaqueRed, 3);
    std::ifstream in(folder.PathOf("small.png"), std::ios::binary);
    const std::string valid((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 4100 squared is 16810000, just past the bound of 16777216, while the side is far below
    // 32767, so the pixel count alone rules these out. Their data is that of a 4 by 4 picture, so
    // the size can come only from the header.
    for (const uint32_t side : {4100u, 5000u, 5792u})
        folder.Write("p" + std::to_string(side) + ".png", LyingPng(valid, side, side));
    // small.png takes 16 of the 40 pixels. wide.png needs 32 and would make 48, so it is left out
    // although it would fit alone.
    skinData.GetPictureBudget().SetLimit(40);
    ASSERT_TRUE(Parse(R"(<IMAGE image="small.png"/><IMAGE_ACTION_BUTTON image="wide.png"/><IMAGE image="./wide.png"/>
        <IMAGE_ACTION_BUTTON image="p4100.png"/><IMAGE image="p4100.png"/><IMAGE image="p5000.png"/>
        <IMAGE_GROUP_BOX image_top_left="p5792.png" width="10" height="10"/><IMAGE image="p5792.png"/>)"))
        << Orvak::SkinEngine::Testing::LogText(log);
    const std::string tooLarge = "\" left out: one picture holds at most 16777216 pixels and 32767 a side.";
    // The warnings stand in the order of the first request, each under the element that made it.
    // The later IMAGE requests for wide.png, p4100.png and p5792.png add no line.
    EXPECT_EQ(Warnings(), (std::vector<std::string>{
                              "IMAGE_ACTION_BUTTON: picture \"" + folder.PathOf("wide.png") +
                                  "\" left out: a skin's pictures hold at most 40 pixels together.",
                              "IMAGE_ACTION_BUTTON: picture \"" + folder.PathOf("p4100.png") + tooLarge,
                              "IMAGE: picture \"" + folder.PathOf("p5000.png") + tooLarge,
                              "IMAGE_GROUP_BOX: picture \"" + folder.PathOf("p5792.png") + tooLarge,
                          }));
    // Unloaded, the skin's budget is empty again: the next skin's pictures are not left out.
    Restart();
    // The 16 pixels of small.png no longer count, so wide.png draws this time. p5000.png is
    // refused again, because the bound on one picture does not depend on what the skin holds.
    ASSERT_TRUE(Parse(R"(<IMAGE image="wide.png"/><IMAGE image="p5000.png"/>)"));
    EXPECT_EQ(Image(0).GetImageGraphics().GetImageSize(), C2DSize(8, 4));
    EXPECT_EQ(Warnings(), std::vector<std::string>{"IMAGE: picture \"" + folder.PathOf("p5000.png") + tooLarge})
        << "named again for the next skin";
}

// A picture as long as a bitmap may be on a side draws; one a pixel longer, either way, is left out and
// named with the bound the report gives.
TEST_F(SkinImages, APictureOfTheLongestSideDrawsAndOneLongerIsNamed)
{
    // A picture one pixel thick has at most 32768 pixels here, far below 16777216, so only the
    // length of the side can rule it out.
    OrvakTest::WriteFlatPng(folder, "longest.png", 32767, 1, kOpaqueRed, 3);
    OrvakTest::WriteFlatPng(folder, "wide.png", 32768, 1, kOpaqueRed, 3);
    OrvakTest::WriteFlatPng(folder, "tall.png", 1, 32768, kOpaqueRed, 3);
    ASSERT_TRUE(Parse(R"(<IMAGE image="longest.png"/><IMAGE image="wide.png"/><IMAGE image="tall.png"/>)"))
        << Orvak::SkinEngine::Testing::LogText(log);
    EXPECT_EQ(Image(0).GetImageGraphics().GetImageSize(), C2DSize(32767, 1));
    EXPECT_EQ(Image(1).GetImageGraphics().GetImageSize(), C2DSize());
    EXPECT_EQ(Image(2).GetImageGraphics().GetImageSize(), C2DSize());
    const std::string tooLarge = "\" left out: one picture holds at most 16777216 pixels and 32767 a side.";
    EXPECT_EQ(Warnings(), (std::vector<std::string>{"IMAGE: picture \"" + folder.PathOf("wide.png") + tooLarge,
                                                    "IMAGE: picture \"" + folder.PathOf("tall.png") + tooLarge}));
}

// The items of a skin's collections take their pictures from the skin's budget, not from one each; a
// picture an item leaves out is named with its element.
TEST_F(SkinImages, ACollectionItemsPicturesShareTheSkinsPixelBudget)
{
    for (const char* name : {"a.png", "b.png", "c.png"})
        OrvakTest::WriteFlatPng(folder, name, 4, 4, kOpaqueRed, 3);
    skinData.GetPictureBudget().SetLimit(2 * 16);
    ASSERT_TRUE(Parse(R"(<IMAGE image="a.png"/>
        <COLLECTION id="items" count="2"><IMAGE image="b.png"/><IMAGE image="c.png"/></COLLECTION>)"))
        << Orvak::SkinEngine::Testing::LogText(log);
    // The items are made as the widgets are built.
    ASSERT_TRUE(handler->BuildWidgets()) << Orvak::SkinEngine::Testing::LogText(log);
    // The order is a.png, then b.png and c.png for each of the two items. a.png and b.png use up
    // the 32 pixels, so c.png is empty in both items, while the second b.png is already held and
    // draws.
    const C2DSize sizes[] = {{4, 4}, {4, 4}, {0, 0}, {4, 4}, {0, 0}};
    // This stops the test on a wrong count, since the loop below reads a child at every index.
    ASSERT_EQ(RootChildren().size(), std::size(sizes));
    for (size_t i = 0; i < std::size(sizes); ++i)
        EXPECT_EQ(Image(i).GetImageGraphics().GetImageSize(), sizes[i]) << i;
    // Still 32 after two items, so b.png was counted once for both.
    EXPECT_EQ(skinData.GetPictureBudget().GetHeld(), 2 * 16);
    EXPECT_EQ(Warnings(), std::vector<std::string>{"IMAGE: picture \"" + folder.PathOf("c.png") +
                                                   "\" left out: a skin's pictures hold at most 32 pixels together."});
}
} // namespace
