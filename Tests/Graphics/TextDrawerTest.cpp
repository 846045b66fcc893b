/*
 * Checks how a text drawer keeps its size, its redraw requests and its drawing calls in step with
 * an observable text value. A test installs stub metrics first, since the drawer already measures
 * its text when it is built, then changes the text or the drawer's settings and reads the results.
 * Redraw requests gather in a log that is emptied on reading, so an expectation covers what
 * happened since the previous read. Drawing goes to a surface that records its calls instead of
 * painting.
 */
#include "Graphics/SurfaceTestSupport.h"
#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/TValue.h"
#include "Orvak/Graphics/CFont.h"
#include "Orvak/Graphics/CTextDrawer.h"
#include "Support/GeometryPrinting.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Orvak::Graphics;
using Orvak::Core::C2DPoint;
using Orvak::Core::C2DRectangle;
using Orvak::Core::C2DSize;
using OrvakTest::CRecordingSurface;
using OrvakTest::CRedrawLog;
using OrvakTest::CStubTextMetrics;

namespace
{
using CText = Orvak::Core::TValue<const char*, Orvak::Core::CEventProvider>;
} // namespace

TEST(TextDrawer, TakesTheSizeOfItsTextAsItChanges)
{
    // The box is rounded up to whole pixels: 37.3 becomes 38. Ascent and descent are added before
    // rounding, so 9.2 + 2.4 = 11.6 gives 12, where rounding them apart would give 13.
    CStubTextMetrics metrics(37.3, 9.2, 2.4);
    CText text("label");
    CTextDrawer drawer(text);
    EXPECT_EQ(drawer.GetSize(), C2DSize(38, 12));

    // An empty text measures 0 wide here; the drawer follows.
    CRedrawLog log(drawer);
    text.SetValue("");
    EXPECT_EQ(drawer.GetSize(), C2DSize(0, 12));
    // The redraw covers the size before the resize.
    EXPECT_EQ(log.Take(), std::vector<C2DRectangle>{C2DRectangle(0, 0, 38, 12)});

    // Fixed in both directions: changes redraw but keep the size.
    drawer.SetAutoSize(false, false);
    drawer.SetSize({100, 20});
    // Changing the stub notifies nobody. The new width of 5 shows only once automatic width is on
    // again and the drawer measures.
    metrics.SetWidth(5.0);
    text.SetValue("other");
    EXPECT_EQ(drawer.GetSize(), C2DSize(100, 20));
    // One request in total since the last read, so SetAutoSize and SetSize above added none of
    // their own.
    EXPECT_EQ(log.Take(), std::vector<C2DRectangle>{C2DRectangle(0, 0, 100, 20)});

    // Automatic height only: the width stays.
    drawer.SetAutoSize(false, true);
    EXPECT_EQ(drawer.GetSize(), C2DSize(100, 12));
    drawer.SetAutoSize(true);
    EXPECT_EQ(drawer.GetSize(), C2DSize(5, 12));
    // A turned font turns the measured box.
    const std::unique_ptr<CFont> turned = std::make_unique<CFont>(CFont::GetDefaultFontDescription());
    turned->SetEscapement(90.0f);
    drawer.SetFont(*turned);
    EXPECT_EQ(drawer.GetSize(), C2DSize(12, 5));
    EXPECT_EQ(drawer.GetFont().GetEscapement(), 90.0f);
    // Both SetAutoSize calls and SetFont ran since the last read, yet only one request is
    // expected.
    EXPECT_EQ(log.Take().size(), 1u);
}

TEST(TextDrawer, RedrawsOnRealChangesAndAlwaysOnAFormat)
{
    CStubTextMetrics metrics(10.0, 8.0, 2.0);
    CText text("label");
    CTextDrawer drawer(text);
    CRedrawLog log(drawer);
    // These three calls pass values the drawer already holds, so they must request nothing.
    drawer.SetTextColor(CRGBColor());
    drawer.SetBackgroundColor(CRGBColor());
    drawer.SetTransparent(false);
    EXPECT_TRUE(log.Take().empty());
    const int measured = metrics.GetMeasureCount();
    drawer.SetTextFormat(drawer.GetTextFormat());
    EXPECT_EQ(log.Take().size(), 1u);
    EXPECT_EQ(metrics.GetMeasureCount(), measured) << "the same format measures the same";
    drawer.SetTextColor(CRGBColor(1, 0, 0));
    drawer.SetBackgroundColor(CRGBColor(0, 0, 1));
    drawer.SetTransparent(true);
    EXPECT_EQ(log.Take().size(), 3u);
    EXPECT_EQ(drawer.GetTextColor(), CRGBColor(1, 0, 0));

    // A text of several lines measures its lines: here one, with no width to break at.
    metrics.SetWidth(14.0);
    // Setting the format makes the drawer measure again and pick up the width of 14; the height is
    // 8 + 2 = 10.
    drawer.SetTextFormat(CTextFormat(CTextFormat::kWordBreak, 0, 0));
    EXPECT_EQ(drawer.GetSize(), C2DSize(14, 10));
}

TEST(TextDrawer, DrawsItsTextOverItsBackgroundUnlessTransparent)
{
    CStubTextMetrics metrics(10.0, 8.0, 2.0);
    CText text("label");
    CTextDrawer drawer(text);
    drawer.SetTextColor(CRGBColor(200, 0, 0));
    drawer.SetBackgroundColor(CRGBColor(0, 0, 90));
    // Differs from the measured 10 x 10, so the rectangles below can only come from the drawer's
    // size.
    drawer.SetSize({40, 16});
    CRecordingSurface surface;
    drawer.Draw(surface, nullptr);
    // The fill has to precede the text or it would cover it, and the save and restore pair
    // encloses the state changes.
    EXPECT_EQ(surface.Operations(),
              "SaveState SetColor SetTransparentBackground SetFont SetFillColor FillRectangle DrawText RestoreState");
    EXPECT_EQ(surface.Calls("SetColor")[0].color, CRGBColor(200, 0, 0));
    EXPECT_EQ(surface.Calls("SetFillColor")[0].color, CRGBColor(0, 0, 90));
    EXPECT_EQ(surface.Calls("FillRectangle")[0].rectangle, C2DRectangle(0, 0, 40, 16));
    EXPECT_EQ(surface.Calls("DrawText")[0].text, "label");
    EXPECT_EQ(surface.Calls("DrawText")[0].rectangle, C2DRectangle(0, 0, 40, 16));

    drawer.SetTransparent(true);
    EXPECT_TRUE(drawer.IsTransparent());
    surface.Clear();
    drawer.Draw(surface, nullptr);
    EXPECT_TRUE(surface.Calls("FillRectangle").empty());
    EXPECT_TRUE(surface.Calls("SetTransparentBackground")[0].flag);
    // The last point lies far outside the 40 x 16 box: a hit does not depend on the bounds.
    for (const C2DPoint& point : {C2DPoint(0, 0), C2DPoint(39, 15), C2DPoint(-10, 500)})
        EXPECT_TRUE(drawer.HitTest(point));

    // Measuring on a surface asks that surface.
    surface.textSize = C2DSize(7, 3);
    // The stub metrics would give 10 x 10, so 7 x 3 proves the surface answered.
    EXPECT_EQ(drawer.GetTextSize(0, &surface), C2DSize(7, 3));
}

TEST(TextDrawer, ATextChangeAfterTheDrawerIsGoneReachesNothing)
{
    CStubTextMetrics metrics(10.0, 8.0, 2.0);
    CText text("label");
    {
        CTextDrawer first(text);
        CTextDrawer second(text);
        text.SetValue("both");
        EXPECT_EQ(second.GetSize(), C2DSize(10, 10));
    }
    // Both drawers are destroyed by now; a listener still registered would be called on a dead
    // object.
    text.SetValue("none");
    EXPECT_STREQ(text.GetValue(), "none");
}
