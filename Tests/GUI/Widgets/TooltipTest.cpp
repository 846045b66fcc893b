/*
 * Places tooltips over native widgets, windows and light widgets, and asks the driver which text
 * appears at given pixels of the window's content. Creating a tooltip registers a rectangle with
 * the host's view; the text and the hit test are consulted when a pixel is asked for, so a new
 * text or a narrower hit area shows without registering again. The rectangle follows the host's
 * size changes and, for light widgets, its moves. Host and tooltip may be destroyed in either
 * order, and the tests go through both. One test uses the text holder alone, without a host.
 */
#include "../Mac/NativeTestSupport.h"
#include "../Mac/TestWidgets.h"

#include "Orvak/Core/CEventProvider.h"
#include "Orvak/GUI/LightWidgets/CLightWidget.h"
#include "Orvak/GUI/LightWidgets/CLightWidgetAdapter.h"
#include "Orvak/GUI/Mac/CWidget.h"
#include "Orvak/GUI/Mac/OSXViewHelpers.h"
#include "Orvak/GUI/Widgets/CTooltip.h"
#include "Orvak/Graphics/C2DGraphicsBase.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/Runtime/MessageSend.h"
#include "Support/EventCounter.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

using namespace Orvak::GUI;
using Orvak::Core::C2DPoint;
using Orvak::Core::C2DSize;
using Orvak::GUI::Widgets::CTooltip;
using Orvak::GUI::Widgets::CTooltipBase;
namespace Runtime = Platform::Runtime;
namespace Driver = Platform::AppKit::Driver;
using Text = std::optional<std::string>;

namespace
{
// Hit where its view is, and only left of a given column (all of it by default), as a widget with a
// transparent part.
class CHalfHitWidget : public OrvakTest::CTestWidget
{
public:
    bool HitTest(const C2DPoint& point) override { return point.x < hitWidth && CTestWidget::HitTest(point); }
    // About a million columns, far wider than the widgets here, so by default only the base
    // class's test decides.
    int hitWidth = 1 << 20;
};

class CSolidGraphics : public Orvak::Graphics::C2DGraphicsBase
{
public:
    void Draw(Orvak::Graphics::IDrawSurface&, const Orvak::Graphics::ISimple2DRegion*) override {}
    bool HitTest(const C2DPoint& point) const override
    {
        // The point is relative to the graphics' own corner, so hitWidth counts columns of the
        // widget, not of the window.
        return point.x < hitWidth && point.IsInside({{0, 0}, GetSize()});
    }
    bool IsTransparent() const override { return false; }
    int hitWidth = 1 << 20;
};

class CSizedLightWidget : public CLightWidget
{
public:
    CSizedLightWidget(C2DPoint position, C2DSize size)
    {
        // Size and position are set before the listeners are connected, so that setting them up is
        // not reported as a change.
        graphics.SetSize(size);
        SetPosition(position);
        ConnectGraphicsListeners();
    }
    // The graphics member is destroyed before the base class, so the listeners have to be
    // disconnected here while it still exists.
    ~CSizedLightWidget() override { DisconnectGraphicsListeners(); }
    Orvak::Graphics::I2DGraphics& GetGraphics() override { return graphics; }

    CSolidGraphics graphics;
};

// A text source that answers null.
class CNullText : public Orvak::Core::TIConstValue<const char*>
{
public:
    [[nodiscard]] const char* GetValue() const override { return nullptr; }
    Orvak::Core::IEventProvider& GetValueChangedEventProvider() override { return m_changed; }

private:
    Orvak::Core::CEventProvider m_changed;
};

// A new titled window (+1) with a content of 200 x 100, key and in front.
NativeObject* MakeShownWindow()
{
    return OrvakTest::MakeKeyNativeWindow(NSMakeRect(100, 400, 200, 100), 1);
}

// A titled window 200 x 100 whose content holds a 100 x 50 widget at (20, 10).
class TooltipTest : public OrvakTest::CNativeTest
{
protected:
    void SetUp() override
    {
        CNativeTest::SetUp();
        m_window = Keep(MakeShownWindow());
        // The native rectangle counts y from the bottom. With a content height of 100, a bottom at
        // 40 and a height of 50, the widget's top is at 100 - 40 - 50 = 10 in the pixels that At
        // takes.
        m_widget.Attach(OrvakTest::AddNativeSubview(OrvakTest::ContentViewOf(m_window),
                                                    OrvakTest::MakeNativeView(NSMakeRect(20, 40, 100, 50))));
    }

    // The tooltip at a pixel of the window's content.
    Text At(int x, int y) { return Driver::TooltipAt(m_window, x, y); }

    NativeObject* m_window = nullptr;
    CHalfHitWidget m_widget;
};
} // namespace

TEST_F(TooltipTest, AWidgetsTooltipShowsTheTextCurrentWhenAsked)
{
    CTooltip tooltip;
    ASSERT_TRUE(tooltip.Create(static_cast<IWidget&>(m_widget)));
    // An empty text means that a tooltip is there but has no words; std::nullopt means that there
    // is no tooltip at all.
    EXPECT_EQ(At(30, 20), Text("")) << "a text never set shows empty";
    tooltip.SetText("Gain");
    EXPECT_EQ(At(30, 20), Text("Gain"));
    tooltip.SetText("Gain in dB");
    // The widget's last pixel: 20 + 100 - 1 = 119 across and 10 + 50 - 1 = 59 down.
    EXPECT_EQ(At(119, 59), Text("Gain in dB")) << "a changed text shows without registering again";
    EXPECT_EQ(At(10, 20), std::nullopt) << "outside the widget";

    m_widget.hitWidth = 50;
    // The widget starts at column 20, so window column 69 is its column 49 and is still hit.
    // Column 70 is its column 50 and no longer is.
    EXPECT_EQ(At(69, 20), Text("Gain in dB"));
    EXPECT_EQ(At(70, 20), std::nullopt) << "no tooltip where the widget is not hit";

    CNullText null;
    // A second tooltip on the same host while the first is still registered.
    CTooltipBase empty(&null);
    ASSERT_TRUE(empty.Create(static_cast<IWidget&>(m_widget)));
    EXPECT_EQ(At(30, 20), Text("")) << "the later tooltip answers first, with an empty text for null";
}

TEST_F(TooltipTest, TheRectangleFollowsTheHostsSize)
{
    CTooltip tooltip;
    tooltip.SetText("Pan");
    ASSERT_TRUE(tooltip.Create(static_cast<IWidget&>(m_widget)));

    // The view grows (upwards: it keeps its native origin), but until its size change is told the
    // old rectangle stays registered.
    SetViewSize(m_widget.GetNativeView(), C2DSize(160, 80));
    // The old rectangle covers columns 20 to 119, so column 150 lies only in the grown view, which
    // reaches column 179.
    EXPECT_EQ(At(150, 20), std::nullopt);
    m_widget.NotifySizeChanged();
    EXPECT_EQ(At(150, 20), Text("Pan"));
    EXPECT_EQ(At(175, 55), Text("Pan"));
    EXPECT_EQ(At(30, 20), Text("Pan"));
}

TEST_F(TooltipTest, CreatingAgainMovesTheTooltipAndDestroyingItDetachesIt)
{
    CHalfHitWidget other;
    // In content pixels this view covers columns 150 to 189 and rows 60 to 99, clear of m_widget,
    // so each probe below meets one host only.
    other.Attach(OrvakTest::AddNativeSubview(OrvakTest::ContentViewOf(m_window),
                                             OrvakTest::MakeNativeView(NSMakeRect(150, 0, 40, 40))));
    {
        CTooltip tooltip;
        tooltip.SetText("Moving");
        ASSERT_TRUE(tooltip.Create(static_cast<IWidget&>(m_widget)));
        // Creating on a second host has to undo the first registration; otherwise the text would
        // show over both.
        ASSERT_TRUE(tooltip.Create(static_cast<IWidget&>(other)));
        EXPECT_EQ(At(30, 20), std::nullopt) << "the first host let go";
        EXPECT_EQ(At(160, 70), Text("Moving"));
    }
    EXPECT_EQ(At(160, 70), std::nullopt) << "a destroyed tooltip leaves nothing behind";
    // The hosts no longer call a destroyed tooltip when they change size.
    other.NotifySizeChanged();
    // A listener still held by either host would be called here, after the tooltip is gone.
    m_widget.NotifySizeChanged();
}

// A host may go before its tooltip: the tooltip takes its rectangle away with it and later touches
// neither the host nor its view. The test widget leaves its view behind; a real widget takes its
// view away as it goes.
TEST_F(TooltipTest, AHostDestroyedFirstTakesTheTooltipAway)
{
    // Declared outside both blocks, so it outlives each host and is used again for the next one.
    CTooltip tooltip;
    tooltip.SetText("Gone");
    {
        auto host = std::make_unique<CHalfHitWidget>();
        host->Attach(OrvakTest::AddNativeSubview(OrvakTest::ContentViewOf(m_window),
                                                 OrvakTest::MakeNativeView(NSMakeRect(150, 0, 40, 40))));
        ASSERT_TRUE(tooltip.Create(static_cast<IWidget&>(*host)));
        EXPECT_EQ(At(160, 70), Text("Gone"));
        host.reset();
        EXPECT_EQ(At(160, 70), std::nullopt) << "the view stays; the tooltip over it does not";
    }
    {
        auto host = std::make_unique<CCustomWidget>();
        ASSERT_TRUE(host->CreateNativeView(m_widget));
        // Relative to m_widget at (20, 10), so the host covers columns 30 to 59 and rows 15 to 34
        // of the window, and the probe at (35, 20) falls inside.
        host->SetPosition({10, 5});
        host->SetSize({30, 20});
        ASSERT_TRUE(tooltip.Create(static_cast<IWidget&>(*host)));
        EXPECT_EQ(At(35, 20), Text("Gone"));
        host.reset();
        EXPECT_EQ(At(35, 20), std::nullopt);
    }
    // Moving on to another host after a host went works as ever.
    ASSERT_TRUE(tooltip.Create(static_cast<IWidget&>(m_widget)));
    // Shows that losing two hosts has left the tooltip able to register again.
    EXPECT_EQ(At(30, 20), Text("Gone"));
}

TEST_F(TooltipTest, OnAWindowTheTooltipGoesToItsContent)
{
    CTooltip tooltip;
    OrvakTest::CTestWindow empty;
    // A window without content has no view to put the rectangle on, so Create reports failure.
    EXPECT_FALSE(tooltip.Create(static_cast<IWindow&>(empty)));

    OrvakTest::CTestWindow window;
    window.SetContent(&m_widget, 0);
    tooltip.SetText("Window");
    EXPECT_TRUE(tooltip.Create(static_cast<IWindow&>(window)));
    EXPECT_EQ(At(30, 20), Text("Window"));
    // The widget belongs to the fixture, so it is taken out before the local window is destroyed.
    window.SetContent(nullptr, 0);
}

TEST(TooltipHolderTest, EverySetTextNotifiesEvenWithTheSameText)
{
    CTooltip tooltip(true);
    // The held text can be watched without any host, so no Create is needed here.
    OrvakTest::CEventCounter changed(tooltip.GetHeld().GetValueChangedEventProvider());
    EXPECT_STREQ(tooltip.GetHeld().GetValue(), "");
    tooltip.SetText("Same");
    tooltip.SetText("Same");
    // Two calls with an equal text count as two changes: the holder does not compare the texts.
    EXPECT_EQ(changed.GetCount(), 2);
    // Null is accepted and reads back as an empty text, the same as one never set.
    tooltip.SetText(nullptr);
    EXPECT_STREQ(tooltip.GetHeld().GetValue(), "");
}

namespace
{
// The window's content is a light widget adapter over a root with two children: A at (10, 10),
// 40 x 40, and a box at (100, 10), 60 x 30, holding B at (40, 10), 40 x 40, cut off at the box's
// right and bottom edges.
class LightTooltipTest : public OrvakTest::CNativeTest
{
protected:
    void SetUp() override
    {
        CNativeTest::SetUp();
        m_window = Keep(MakeShownWindow());
        // The root and the box are hit nowhere themselves, so a tooltip has to come from the
        // widget it was created for.
        root.graphics.hitWidth = 0;
        box.graphics.hitWidth = 0;
        root.AddChild(a, 0);
        root.AddChild(box, 0);
        box.AddChild(b, 0);
        ASSERT_TRUE(adapter.CreateCustomView(OrvakTest::ContentViewOf(m_window)));
        Driver::Pump();
    }

    void TearDown() override
    {
        // The widgets are members and are destroyed in reverse order, children before the root.
        // They are detached first so that no parent still lists a child that is gone.
        box.RemoveAllChildren();
        root.RemoveAllChildren();
        CNativeTest::TearDown();
    }

    Text At(int x, int y) { return Driver::TooltipAt(m_window, x, y); }

    NativeObject* m_window = nullptr;
    CSizedLightWidget root{{0, 0}, {200, 100}};
    CSizedLightWidget a{{10, 10}, {40, 40}};
    CSizedLightWidget box{{100, 10}, {60, 30}};
    CSizedLightWidget b{{40, 10}, {40, 40}};
    // Declared last because it takes the root's address; it is therefore destroyed before the
    // widgets.
    CLightWidgetAdapter adapter{&root, 0};
};
} // namespace

TEST_F(LightTooltipTest, ALightWidgetsTooltipCoversItsVisiblePartWhereItIsHit)
{
    CTooltip onA;
    onA.SetText("A");
    ASSERT_TRUE(onA.Create(static_cast<ILightWidget&>(a)));
    EXPECT_EQ(At(10, 10), Text("A")) << "the widget's first row and column are its own";
    // A covers columns and rows 10 to 49, so this is its last pixel and column 50 is already
    // outside.
    EXPECT_EQ(At(49, 49), Text("A"));
    EXPECT_EQ(At(50, 20), std::nullopt);
    a.graphics.hitWidth = 20;
    // With a hit width of 20, window column 29 is the widget's column 19 and is hit, while column
    // 30 is its column 20 and is not.
    EXPECT_EQ(At(29, 20), Text("A"));
    EXPECT_EQ(At(30, 20), std::nullopt) << "no tooltip where the light widget is not hit";

    CTooltip onB;
    onB.SetText("B");
    ASSERT_TRUE(onB.Create(static_cast<ILightWidget&>(b)));
    // B starts at (100 + 40, 10 + 10) = (140, 20) in the window. The box ends at column 159 and
    // row 39, so only columns 140 to 159 and rows 20 to 39 of B are visible. The probes below take
    // the last visible pixel, then one point past each cut edge.
    EXPECT_EQ(At(145, 25), Text("B"));
    EXPECT_EQ(At(159, 39), Text("B"));
    EXPECT_EQ(At(165, 25), std::nullopt) << "the part the box cuts off has no tooltip";
    EXPECT_EQ(At(145, 45), std::nullopt);
}

TEST_F(LightTooltipTest, TheRectangleFollowsALightWidgetThatOnlyMoves)
{
    CTooltip onA;
    onA.SetText("A");
    ASSERT_TRUE(onA.Create(static_cast<ILightWidget&>(a)));
    // Only the position changes here, so following the size alone would not be enough. A now
    // covers columns 20 to 59 and rows 50 to 89.
    a.SetPosition({20, 50});
    EXPECT_EQ(At(25, 55), Text("A"));
    EXPECT_EQ(At(59, 89), Text("A"));
    EXPECT_EQ(At(15, 15), std::nullopt) << "nothing left where it was";
    // Move takes a distance: (20, 50) less (10, 40) is the first position, (10, 10).
    a.Move({-10, -40});
    EXPECT_EQ(At(15, 15), Text("A")) << "back";
    EXPECT_EQ(At(55, 85), std::nullopt);
}

TEST_F(LightTooltipTest, ALightWidgetDestroyedFirstTakesTheTooltipAway)
{
    struct SCase
    {
        const char* how;
        // Gets both the parent and the host, since one case deletes the host directly and the
        // other leaves that to the parent. Either way the host is gone when the call returns.
        std::function<void(CSizedLightWidget& parent, CSizedLightWidget* host)> destroy;
    };
    const SCase cases[] = {
        {"deleted in the tree", [](CSizedLightWidget&, CSizedLightWidget* host) { delete host; }},
        // The owning parent lets go of the host before deleting it: no root is left to ask for the view.
        {"deleted by its owning parent",
         [](CSizedLightWidget& parent, CSizedLightWidget*) { parent.RemoveAllChildren(); }},
    };
    for (const SCase& c : cases)
    {
        CSizedLightWidget parent{{10, 60}, {60, 30}};
        parent.graphics.hitWidth = 0;
        root.AddChild(parent, 0);
        auto* host = new CSizedLightWidget({0, 0}, {30, 30});
        // With 1 the parent owns the host, so RemoveAllChildren deletes it. The widgets added with
        // 0 stay with their own scopes.
        parent.AddChild(*host, 1);
        {
            // The inner scope ends the tooltip after its host has gone but while the parent still
            // exists.
            CTooltip tooltip;
            tooltip.SetText("Gone");
            ASSERT_TRUE(tooltip.Create(static_cast<ILightWidget&>(*host)));
            EXPECT_EQ(At(20, 70), Text("Gone")) << c.how;
            c.destroy(parent, host);
            EXPECT_EQ(At(20, 70), std::nullopt) << c.how;
        }
        // The parent is a local of this round and must leave the root before it is destroyed.
        root.RemoveChild(parent);
    }
}

TEST_F(LightTooltipTest, AWidgetWithoutARootRegistersAtItsNextSizeChange)
{
    CSizedLightWidget loose{{10, 60}, {30, 30}};
    CTooltip tooltip;
    tooltip.SetText("Later");
    // Without a root there is no view to register with. Create fails, yet the tooltip stays tied
    // to the widget, and the size change below completes the registration.
    EXPECT_FALSE(tooltip.Create(static_cast<ILightWidget&>(loose)));

    root.AddChild(loose, 0);
    EXPECT_EQ(At(20, 70), std::nullopt) << "not registered before its size changes";
    loose.SetSize({40, 30});
    EXPECT_EQ(At(20, 70), Text("Later"));
    // Column 45 lies outside the first width, which ended at column 39, and inside the new one,
    // which ends at column 49.
    EXPECT_EQ(At(45, 70), Text("Later")) << "with its new size";
    root.RemoveChild(loose);
}
