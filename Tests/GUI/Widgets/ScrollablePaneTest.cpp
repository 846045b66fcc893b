/*
 * Tests a scrolling pane by the pixels it shows and by the state of its native NSScrollView. The
 * content paints a red 10 x 10 corner on white, so a single pixel tells which part of it is in
 * view. The fixture sets the pane up first, then creates the content inside it and hands it over.
 * A second test follows who deletes a content when it is replaced or removed.
 */
#include "TestControls.h"
#include "WidgetsTestSupport.h"

#include "Orvak/GUI/Widgets/NativeControlSupport.h"
#include "Orvak/Graphics/C2DGraphicsBase.h"
#include "Orvak/Graphics/IDrawSurface.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/Runtime/MessageSend.h"

using namespace Orvak::GUI;
using namespace Orvak::GUI::Widgets;
namespace Runtime = Platform::Runtime;
namespace Driver = Platform::AppKit::Driver;
using Runtime::Send;

namespace
{
// Paints its top-left 10 x 10 pixels red and the rest white.
class CTopLeftGraphics : public Orvak::Graphics::C2DGraphicsBase
{
public:
    void Draw(Orvak::Graphics::IDrawSurface& surface, const Orvak::Graphics::ISimple2DRegion*) override
    {
        surface.SetFillColor({255, 255, 255});
        // White goes first and covers more than the whole content; the red corner is painted over
        // it.
        surface.FillRectangle({0, 0, 1000, 1000});
        surface.SetFillColor({255, 0, 0});
        surface.FillRectangle({0, 0, 10, 10});
    }
    bool HitTest(const Orvak::Core::C2DPoint&) const override { return true; }
    bool IsTransparent() const override { return false; }
};

class CMarkedContent : public CCustomWidget
{
public:
    Orvak::Graphics::I2DGraphics* GetGraphics() override { return &m_graphics; }

private:
    CTopLeftGraphics m_graphics;
};

// Opaque red with alpha in the top byte, the same colour as {255, 0, 0} in Draw.
constexpr std::uint32_t kRed = 0xFFFF0000u;

class ScrollablePaneTest : public OrvakTest::CNativeControlsTest
{
protected:
    // The pane at (20, 20), 100 x 100, with the scroll steps set before it exists.
    void MakePane(int verticalStep)
    {
        m_pane.SetSize({100, 100});
        m_pane.SetVerticalLineScroll(verticalStep);
        m_pane.SetHorizontalLineScroll(3);
        Place(m_pane, 20, 20);
        m_pane.SetHasVerticalScroller(true);
    }

    // A content of 80 x 300 made inside the pane and handed over to it.
    CMarkedContent* MakeContent()
    {
        auto* content = new CMarkedContent;
        content->SetSize({80, 300});
        // The content is created as a child of the pane, so the pane needs its native view before
        // this.
        EXPECT_TRUE(content->Create(static_cast<IWidget&>(m_pane)));
        // With 1 the pane owns the content and deletes it; with 0 it is merely lent.
        m_pane.SetContentWidget(content, 1);
        return content;
    }

    NativeObject* Document() { return Send<NativeObject*>(m_pane.GetNativeView(), Sel("documentView")); }

    OrvakTest::CTestScrollablePane m_pane;
};
} // namespace

TEST_F(ScrollablePaneTest, TheContentShowsFromItsTopLeftAndTheWheelStepsByTheLine)
{
    MakePane(12);
    EXPECT_STREQ(PlatformClassOf(m_pane), "NSScrollView");
    CMarkedContent* content = MakeContent();
    EXPECT_EQ(Document(), content->GetNativeView());
    // Lets pending drawing happen before pixels are read.
    Driver::Pump();
    // The pane starts at (20, 20), so content pixels 0 to 9 appear at 20 to 29. That makes (29,
    // 29) the last red one on the diagonal, and (20, 30) is just below the corner.
    EXPECT_EQ(Driver::PixelAt(m_window, 20, 20), kRed) << "the content's top-left pixel at the visible top-left";
    EXPECT_EQ(Driver::PixelAt(m_window, 29, 29), kRed);
    EXPECT_NE(Driver::PixelAt(m_window, 20, 30), kRed);
    EXPECT_EQ(Send<signed char>(m_pane.GetNativeView(), Sel("hasVisibleVerticalScroller")), 1);

    Driver::Wheel(m_window, 50, 50, -1);
    Driver::Pump();
    const NSRect visible = Send<NSRect>(Send<NativeObject*>(m_pane.GetNativeView(), Sel("contentView")), Sel("bounds"));
    // Subtracting the document's own origin gives the distance scrolled within the content,
    // wherever its frame begins. One wheel step equals the 12 passed to MakePane.
    EXPECT_EQ(visible.origin.y - Send<NSRect>(Document(), Sel("frame")).origin.y, 12.0f) << "one line step down";
    // Content row 12 is now at the top, past the ten red rows, so the pixel is white.
    EXPECT_EQ(Driver::PixelAt(m_window, 20, 20), 0xFFFFFFFFu);
    EXPECT_NE(Driver::PixelAt(m_window, 20, 20), kRed) << "the marked corner scrolled out of view";
}

TEST_F(ScrollablePaneTest, ReplacingTheContentDeletesOnlyWhatThePaneOwns)
{
    MakePane(1);
    bool ownedDeleted = false;
    bool lentDeleted = false;
    auto* owned = new OrvakTest::CWatchedWidget(ownedDeleted);
    OrvakTest::CWatchedWidget lent(lentDeleted);
    m_pane.SetContentWidget(owned, 1);
    // Handing over the same widget again must not delete it as the old content, or the pane would
    // be left with a dangling pointer.
    m_pane.SetContentWidget(owned, 1);
    EXPECT_FALSE(ownedDeleted) << "the content already held is kept";
    EXPECT_EQ(m_pane.GetContentWidget(), owned);
    // The lent widget is on the stack, so the pane must not delete it. Taking it in does delete
    // the owned one before it.
    m_pane.SetContentWidget(&lent, 0);
    EXPECT_TRUE(ownedDeleted);
    m_pane.SetContentWidget(nullptr, 0);
    EXPECT_FALSE(lentDeleted);
    EXPECT_EQ(Document(), nullptr) << "no document view";

    MakeContent();
    EXPECT_NE(Document(), nullptr);
    m_pane.SetContentWidget(nullptr, 0);
    EXPECT_EQ(Document(), nullptr);
}
