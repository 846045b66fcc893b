/*
 * Checks how a drawer's base keeps its size and which of its two events each operation raises. A
 * minimal drawer can ask for a redraw on demand, and a log listening to both events records the
 * stored size and the announced area for the test to compare.
 */
#include "Orvak/Core/TCommand.h"
#include "Orvak/Graphics/C2DGraphicsBase.h"
#include "Support/GeometryPrinting.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Orvak::Core;
using namespace Orvak::Graphics;

namespace
{
// The smallest drawer: it asks for a redraw of its whole area on demand.
class CTestDrawer : public C2DGraphicsBase
{
public:
    void Draw(IDrawSurface&, const ISimple2DRegion*) override {}
    [[nodiscard]] bool HitTest(const C2DPoint&) const override { return false; }
    [[nodiscard]] bool IsTransparent() const override { return true; }
    void Change() { NotifyRedraw(); }
};

// Counts the drawer's events.
struct CEventLog
{
    explicit CEventLog(C2DGraphicsBase& drawer) : drawer(drawer)
    {
        drawer.GetSizeChangedEventProvider().AddListener(onSize);
        drawer.GetRedrawEventProvider().AddListener(onRedraw);
    }
    // The commands hold a pointer to this log, so they must be removed before it goes. The test
    // declares the log after the drawer, so the drawer still exists at this point.
    ~CEventLog()
    {
        drawer.GetSizeChangedEventProvider().RemoveListener(onSize);
        drawer.GetRedrawEventProvider().RemoveListener(onRedraw);
    }
    void OnSize() { sizes.push_back(drawer.GetSize()); }
    void OnRedraw(const C2DRectangle& area) { redraws.push_back(area); }

    C2DGraphicsBase& drawer;
    std::vector<C2DSize> sizes;
    std::vector<C2DRectangle> redraws;
    TCommand<CEventLog> onSize{this, &CEventLog::OnSize};
    TArgCommand<CEventLog, const C2DRectangle&> onRedraw{this, &CEventLog::OnRedraw};
};
} // namespace

TEST(C2DGraphicsBase, SetSizeClampsNegativeExtentsAndAnnouncesOnlyTheSize)
{
    CTestDrawer drawer;
    CEventLog log(drawer);
    EXPECT_EQ(drawer.GetSize(), C2DSize(0, 0));

    drawer.SetSize(C2DSize(-3, 5));
    EXPECT_EQ(drawer.GetSize(), C2DSize(0, 5));
    ASSERT_EQ(log.sizes.size(), 1u);
    EXPECT_EQ(log.sizes[0], C2DSize(0, 5)) << "listeners see the stored size";
    EXPECT_TRUE(log.redraws.empty()) << "a size change is not a redraw request";

    drawer.SetSize(C2DSize(0, 5));
    EXPECT_EQ(log.sizes.size(), 1u) << "an equal request does nothing";

    // With no height the drawer has nothing to show, yet the request still goes out with the area
    // as stored, 7 x 0 at the origin.
    drawer.SetSize(C2DSize(7, 0));
    drawer.Change();
    ASSERT_EQ(log.redraws.size(), 1u);
    EXPECT_EQ(log.redraws[0], C2DRectangle(0, 0, 7, 0));
}
