/*
 * Checks a box drawn from nine images, four corners, four edges and a centre, by the geometry it
 * reports, the areas it redraws and the pixels it puts in a window. The fixture makes one flat
 * image for each cell, and Fill hands them to the box. Cells are laid out when the box is given a
 * size, not when it is given an image, so the tests set images first and then call SetSize or
 * Place. Since the colours differ, a pixel read back tells which cell covers it.
 */
#include "DataModel/GUIWidgets/ImageWidgetsTestSupport.h"
#include "DataModel/GUIWidgets/TextWidgetsTestSupport.h"
#include "Graphics/SurfaceTestSupport.h"

#include "Orvak/DataModel/GUIWidgets/CGUIImageGroupBox.h"
#include "Orvak/Graphics/CSharedImage.h"
#include "Orvak/Graphics/IImage.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/Graphics/Image.h"

#include <memory>
#include <vector>

using namespace Orvak::DataModel::GUIWidgets;
using Orvak::Core::C2DPoint;
using Orvak::Core::C2DSize;
using Orvak::Graphics::CRGBColor;
namespace Driver = Platform::AppKit::Driver;

namespace
{
// Cell i's colour: distinct, opaque.
CRGBColor CellColor(int i)
{
    // For cells 0 to 8 red climbs from 20 to 220 and green falls from 200 to 40, so the casts to a
    // byte lose nothing and red alone tells two cells apart.
    return CRGBColor(static_cast<uint8_t>(20 + 25 * i), static_cast<uint8_t>(200 - 20 * i),
                     static_cast<uint8_t>(60 * (i % 4)));
}

// 10 x 10 corners and 10-pixel edges of flat colours, each image 10 x 10.
class ImageGroupBoxTest : public OrvakTest::CLightWidgetsTest
{
protected:
    void SetUp() override
    {
        CLightWidgetsTest::SetUp();
        for (int i = 0; i < CImageGroupBoxGraphics::kCellCount; ++i)
        {
            const CRGBColor color = CellColor(i);
            images.push_back(OrvakTest::MakeImage(C2DSize(10, 10), [color](int, int) { return color; }));
        }
    }
    void TearDown() override
    {
        // The box is a member of the fixture and is still alive here, so it leaves the root before
        // the base class tears down.
        m_root.RemoveAllChildren();
        CLightWidgetsTest::TearDown();
    }
    void Fill(int skip = -1)
    {
        // The default skip of -1 matches no index and fills each cell; Fill(8) leaves out the
        // centre.
        for (int i = 0; i < CImageGroupBoxGraphics::kCellCount; ++i)
            if (i != skip)
                box.GetBoxGraphics().SetImage(i, *images[static_cast<size_t>(i)], nullptr);
    }

    // Declared before the box and so destroyed after it: the images outlast the box that was given
    // them.
    std::vector<std::unique_ptr<Orvak::Graphics::ISharedImage>> images;
    CGUIImageGroupBox box;
};
} // namespace

TEST_F(ImageGroupBoxTest, CellsFitTheBoxAndCornersOverlapInANarrowOne)
{
    Fill();
    struct SCase
    {
        C2DSize box;
        int cell;
        C2DPoint position;
        C2DSize size;
    };
    // Cells 0 to 3 are the corners top-left, top-right, bottom-left and bottom-right; 4 to 7 the
    // top, left, right and bottom edges; 8 the centre. At width 200 the top edge gets 200 - 10 -
    // 10 = 180. At width 15 that would be -5, so it is held at 0, while the right corner stays
    // flush at 15 - 10 = 5 and overlaps the left one.
    const SCase cases[] = {
        {{200, 100}, 0, {0, 0}, {10, 10}},    {{200, 100}, 1, {190, 0}, {10, 10}},
        {{200, 100}, 3, {190, 90}, {10, 10}}, {{200, 100}, 4, {10, 0}, {180, 10}},
        {{200, 100}, 5, {0, 10}, {10, 80}},   {{200, 100}, 6, {190, 10}, {10, 80}},
        {{200, 100}, 7, {10, 90}, {180, 10}}, {{200, 100}, 8, {10, 10}, {180, 80}},
        {{15, 100}, 4, {10, 0}, {0, 10}},     {{15, 100}, 1, {5, 0}, {10, 10}},
        {{15, 100}, 8, {10, 10}, {0, 80}},
    };
    for (const SCase& c : cases)
    {
        box.GetBoxGraphics().SetSize(c.box);
        EXPECT_EQ(box.GetBoxGraphics().GetCellPosition(c.cell), c.position) << c.box.width << " cell " << c.cell;
        EXPECT_EQ(box.GetBoxGraphics().GetCellSize(c.cell), c.size) << c.box.width << " cell " << c.cell;
    }
}

// Corners of four sizes: each edge runs between the corners at its ends and takes its length from
// their sizes on its own side, the right edge from the top-right corner's height.
TEST_F(ImageGroupBoxTest, EdgesRunBetweenUnequalCorners)
{
    const C2DSize sizes[] = {{10, 10}, {12, 20}, {8, 6}, {14, 4}, {5, 10}, {10, 5}, {6, 5}, {5, 7}, {5, 5}};
    std::vector<std::unique_ptr<Orvak::Graphics::ISharedImage>> cells;
    for (int i = 0; i < CImageGroupBoxGraphics::kCellCount; ++i)
    {
        const CRGBColor color = CellColor(i);
        cells.push_back(OrvakTest::MakeImage(sizes[i], [color](int, int) { return color; }));
        box.GetBoxGraphics().SetImage(i, *cells.back(), nullptr);
    }
    const C2DPoint at(20, 20);
    Place(box, at, {60, 50});
    // The cell whose colour a pixel of the box shows, as its index.
    const auto cell = [this, at](int x, int y) {
        // Window coordinates, hence the box's own position is added. A pixel of no cell's colour
        // gives '?', which shows up in the compared string.
        const uint32_t pixel = Driver::PixelAt(m_window, at.x + x, at.y + y);
        for (int i = 0; i < CImageGroupBoxGraphics::kCellCount; ++i)
            if (pixel == OrvakTest::Argb(CellColor(i)))
                return static_cast<char>('0' + i);
        return '?';
    };
    struct SCase
    {
        const char* line;
        bool column; // else a row
        int at;
        std::string cells;
    };
    using OrvakTest::Runs;
    // Each line runs along the outermost pixels of the 60 x 50 box. On the right, corners 20 and 4
    // high leave 50 - 20 - 4 = 26 for the edge; on top, corners 10 and 12 wide leave 60 - 10 - 12
    // = 38.
    const SCase cases[] = {
        {"right edge", true, 59, Runs({{'1', 20}, {'6', 26}, {'3', 4}})},
        {"left edge", true, 0, Runs({{'0', 10}, {'5', 34}, {'2', 6}})},
        {"top edge", false, 0, Runs({{'0', 10}, {'4', 38}, {'1', 12}})},
        {"bottom edge", false, 49, Runs({{'2', 8}, {'7', 38}, {'3', 14}})},
    };
    for (const SCase& c : cases)
    {
        std::string shown;
        for (int i = 0; i < static_cast<int>(c.cells.size()); ++i)
            shown += c.column ? cell(c.at, i) : cell(i, c.at);
        EXPECT_EQ(shown, c.cells) << c.line;
    }
}

TEST_F(ImageGroupBoxTest, AnImageSetAfterTheSizeRedrawsAllButKeepsTheLayout)
{
    box.GetBoxGraphics().SetSize({200, 100});
    // Started after SetSize, so the log holds just what SetImage causes.
    OrvakTest::CRedrawLog redraws(box.GetGraphics());
    box.GetBoxGraphics().SetImage(0, *images[0], nullptr);
    const std::vector<Orvak::Core::C2DRectangle> areas = redraws.Take();
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(C2DSize(areas[0].width, areas[0].height), C2DSize(200, 100)) << "the whole box";
    EXPECT_EQ(C2DPoint(areas[0].x, areas[0].y), C2DPoint(0, 0));
    EXPECT_EQ(box.GetBoxGraphics().GetCellPosition(4), C2DPoint(0, 0)) << "the old layout";
    // The size is unchanged, yet the call must not be skipped as a repeat: it is what moves the
    // top edge from 0 to 10, past the new corner.
    box.GetBoxGraphics().SetSize({200, 100});
    EXPECT_EQ(box.GetBoxGraphics().GetCellPosition(4), C2DPoint(10, 0)) << "laid out at the same size";
}

TEST_F(ImageGroupBoxTest, TransparentUnlessAllNineOrOnlyTheCentre)
{
    EXPECT_TRUE(box.GetGraphics().IsTransparent()) << "no images";
    Fill(8);
    EXPECT_TRUE(box.GetGraphics().IsTransparent()) << "no centre";
    box.GetBoxGraphics().SetImage(8, *images[8], nullptr);
    EXPECT_FALSE(box.GetGraphics().IsTransparent());

    // A separate box, because the fixture's has its nine images by now.
    CGUIImageGroupBox centreOnly;
    centreOnly.GetBoxGraphics().SetImage(8, *images[8], nullptr);
    EXPECT_FALSE(centreOnly.GetGraphics().IsTransparent());
    EXPECT_FALSE(box.IsMouseSensitive());
}

TEST_F(ImageGroupBoxTest, HidesWhatLiesBelowOnlyWhereOpaqueCellsTileTheArea)
{
    using Orvak::Core::C2DRectangle;
    // Every picture but the top edge's is vouched for as opaque.
    for (int i = 0; i < CImageGroupBoxGraphics::kCellCount; ++i)
        if (i != 4)
            Platform::Graphics::MarkImageOpaque(
                static_cast<const Orvak::Graphics::IImage&>(*images[static_cast<size_t>(i)]).GetNativeImage());
    struct SCase
    {
        const char* name;
        int missing; // the cell left without a picture, or -1
        C2DSize box;
        C2DRectangle area;
        bool opaqueOver;
    };
    // The top edge, cell 4, is the unmarked one, so an area starting at y = 5 fails on its rows 5
    // to 9. A height of 91 from y = 10 ends one row past the box. In the 15-pixel box the two
    // bottom corners cover the area between them, but they overlap instead of tiling it, so the
    // answer is still no.
    const SCase cases[] = {
        {"below the top edge, across five cells", -1, {200, 100}, {0, 10, 200, 90}, true},
        {"the centre alone", -1, {200, 100}, {50, 20, 30, 30}, true},
        {"meeting the top edge", -1, {200, 100}, {0, 5, 200, 20}, false},
        {"past the box", -1, {200, 100}, {0, 10, 200, 91}, false},
        {"over a cell without a picture", 8, {200, 100}, {0, 10, 200, 90}, false},
        {"beside the cell without a picture", 8, {200, 100}, {0, 10, 10, 80}, true},
        {"over corners that overlap", -1, {15, 100}, {0, 90, 15, 10}, false},
    };
    for (const SCase& c : cases)
    {
        // A new box for each case, so that a cell left out has no picture from the case before.
        CGUIImageGroupBox fresh;
        for (int i = 0; i < CImageGroupBoxGraphics::kCellCount; ++i)
            if (i != c.missing)
                fresh.GetBoxGraphics().SetImage(i, *images[static_cast<size_t>(i)], nullptr);
        fresh.GetBoxGraphics().SetSize(c.box);
        EXPECT_EQ(fresh.GetGraphics().IsOpaqueOver(c.area), c.opaqueOver) << c.name;
    }
}

TEST_F(ImageGroupBoxTest, PictureShowsEachColourOverItsCell)
{
    Fill();
    Place(box, {20, 20}, {200, 100});
    // Window points in cell order, with the box at (20, 20): 25 is 5 pixels into a near corner,
    // 215 and 115 are 5 pixels into a far one, 120 and 70 lie midway.
    const int x[] = {25, 215, 25, 215, 120, 25, 215, 120, 120};
    const int y[] = {25, 25, 115, 115, 25, 70, 70, 115, 70};
    for (int i = 0; i < CImageGroupBoxGraphics::kCellCount; ++i)
        EXPECT_EQ(Driver::PixelAt(m_window, x[i], y[i]), OrvakTest::Argb(CellColor(i))) << "cell " << i;
}

TEST_F(ImageGroupBoxTest, ATiledEdgeRepeatsFromItsOriginAndEndsInASlice)
{
    // An 8-pixel top edge whose columns differ, along 25 pixels between the corners.
    auto edge = OrvakTest::MakeImage(C2DSize(8, 10),
                                     [](int x, int) { return CRGBColor(static_cast<uint8_t>(30 * x), 0, 0); });
    Fill();
    box.GetBoxGraphics().SetImage(4, *edge, nullptr);
    Place(box, {20, 20}, {45, 40});
    // The box starts at 20 and its corner is 10 wide. The edge is 45 - 20 = 25 pixels long: three
    // whole copies of 8, then one pixel showing column 0 again, then the right corner at 55.
    const int origin = 30;
    for (int copy = 0; copy < 3; ++copy)
        for (int column = 0; column < 8; ++column)
            EXPECT_EQ(Driver::PixelAt(m_window, origin + 8 * copy + column, 25),
                      OrvakTest::Argb(CRGBColor(30 * column, 0, 0)))
                << copy << " " << column;
    EXPECT_EQ(Driver::PixelAt(m_window, origin + 24, 25), OrvakTest::Argb(CRGBColor(0, 0, 0))) << "the slice";
    EXPECT_EQ(Driver::PixelAt(m_window, origin + 25, 25), OrvakTest::Argb(CellColor(1))) << "the corner after it";
}
