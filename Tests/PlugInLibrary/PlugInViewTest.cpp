/*
 * Drives trees of CPlugInView objects through clicks, keys, focusing, drawing and moving on a
 * simulated Carbon port, then compares what happened with exact expected traces. The evidence
 * comes from two sides: probe views append their events to one log shared by the whole tree, while
 * the platform layer records drawing calls, invalidated rectangles, clips and live resource
 * counts. Input takes the same path in reverse, with mouse readings scripted in advance and events
 * passed to the root, which picks the view concerned. Reading the log empties it, so an
 * expectation covers just the steps since the last reading. The fixture deletes the tree before
 * its port and then compares the resource counts with those taken before the test.
 */
#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/CPlugInView.h"
#include "Platform/Carbon/Mouse.h"
#include "Platform/Carbon/QuickDraw.h"
#include "Platform/Carbon/ResourceManager.h"
#include "Support/CarbonPrinting.h"
#include "PlugInLibrary/HostSide/FourCharCode.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
using Platform::Carbon::GetDrawCalls;
using Platform::Carbon::SDrawCall;

// Writes the sides in the order top, left, bottom, right, the same as a Rect initialiser, so a
// logged string can be compared by eye with the frame in a test.
std::string RectText(const Rect& r)
{
    return "(" + std::to_string(r.top) + "," + std::to_string(r.left) + "," + std::to_string(r.bottom) + "," +
           std::to_string(r.right) + ")";
}

// A view that writes what happens to it into a log shared by the tree: "name event".
class CProbeView : public CPlugInView
{
public:
    // The log is held by reference and must outlive the view. The frame comes by value because
    // SetRect takes a pointer, and a temporary from the caller would have no usable address.
    CProbeView(std::vector<std::string>& log, std::string name, Rect frame, bool enabled = true)
        : m_log(log)
        , m_name(std::move(name))
    {
        SetRect(&frame);
        SetEnabled(enabled);
    }

    bool AcceptsFocus() override { return acceptsFocus; }
    void BeginFocus() override { Log("begin"); }
    void EndFocus(bool accept) override { Log(accept ? "end accept" : "end cancel"); }
    // Claims the key, so a true handled flag after KeyDown can come from here as well as from the
    // root's own treatment of Tab and the like.
    void FocusKey(int16_t key, bool* handled) override
    {
        Log("key " + std::to_string(key));
        *handled = true;
    }
    // Logs before calling the base class, because the base click may track the mouse until the
    // button comes up. The hilite and draw events of that tracking therefore follow "click" in the
    // log.
    void Click(EventRecord* event) override
    {
        Log("click");
        CPlugInView::Click(event);
    }
    // Compares with the state before the base call changes it, so only real changes are logged.
    // Setting the same state twice leaves one entry.
    void SetHilite(bool hilite) override
    {
        if (hilite != IsHilited())
            Log(hilite ? "hilite" : "unhilite");
        CPlugInView::SetHilite(hilite);
    }
    // The area logged is the one handed in after clipping to the owners, not the view's frame,
    // which is how the tests see what part was really visible.
    void DrawContent(const Rect* area) override
    {
        Log("draw " + RectText(*area));
        if (paints)
            PaintRect(area);
        CPlugInView::DrawContent(area);
    }
    // Reads the frame back from the dragged view, so the entry shows where the view stands at the
    // moment its owner is told.
    void SubviewDragged(CPlugInView* view) override
    {
        Rect frame;
        view->GetRect(&frame);
        Log("dragged " + RectText(frame));
    }
    PixPatHandle GetBackPattern() override { return backPattern != nullptr ? backPattern : CPlugInView::GetBackPattern(); }

    // With placeByFrame false the view goes directly under this one; with true, AddSubview looks
    // for the deepest view whose frame contains it. The reference stays valid until the view is
    // deleted, and a test that takes a view out of the tree deletes it itself.
    CProbeView& Add(const std::string& name, Rect frame, bool enabled = true, bool placeByFrame = false)
    {
        auto* view = new CProbeView(m_log, name, frame, enabled);
        AddSubview(view, placeByFrame);
        return *view;
    }

    // Views refuse the focus until a test turns this on, so plain views can sit among the
    // candidates.
    bool acceptsFocus = false;
    bool paints = false; // leaves a recorded call with the clip in force
    // Not owned: the test that sets it disposes of the pattern and resets this to null first.
    PixPatHandle backPattern = nullptr;

private:
    void Log(const std::string& event) { m_log.push_back(m_name + " " + event); }

    std::vector<std::string>& m_log;
    std::string m_name;
};

// The message field carries the key code for KeyDown and the pop-up marker for MouseDown. A Point
// is written vertical first, so Point{5, 20} is 5 down and 20 across.
EventRecord Event(Point where = Point{0, 0}, uint32_t message = 0, EventModifiers modifiers = 0)
{
    EventRecord event{};
    event.what = 1;
    event.where = where;
    event.message = message;
    event.modifiers = modifiers;
    return event;
}

// A root view over a 200 x 300 port at (100, 50) on the screen.
class PlugInView : public ::testing::Test
{
protected:
    // The counts are taken before the port exists, so whatever the port itself allocates is not
    // part of the baseline.
    void SetUp() override
    {
        m_regions = Platform::Carbon::CountLiveRegions();
        m_patterns = Platform::Carbon::CountLivePixPats();
        port = Platform::Carbon::NewTestPort(Rect{0, 0, 200, 300}, Point{100, 50});
    }
    // The order matters: the views still refer to the port, so they go first, and the counts are
    // compared only after both are gone. A Focus without its Unfocus would show up here as a
    // surplus region.
    void TearDown() override
    {
        Platform::Carbon::ScriptMouse({}, {});
        delete root;
        Platform::Carbon::DisposeTestPort(port);
        EXPECT_EQ(Platform::Carbon::CountLiveRegions(), m_regions) << "every saved clip is disposed of";
        EXPECT_EQ(Platform::Carbon::CountLivePixPats(), m_patterns) << "every pattern copy is disposed of";
    }
    // Swapping with an empty vector hands over the events and clears the shared log in one step;
    // the views keep their reference to the same vector.
    std::vector<std::string> TakeLog()
    {
        std::vector<std::string> taken;
        taken.swap(log);
        return taken;
    }
    // Clears the list after copying it, so a second call without new invalidation returns nothing.
    std::vector<Rect> Invalidated()
    {
        WindowRef window = GetWindowFromPort(port);
        std::vector<Rect> rects = Platform::Carbon::GetInvalidatedRects(window);
        Platform::Carbon::ClearInvalidatedRects(window);
        return rects;
    }
    // Reads the clip of whichever port is current, so a test must select the port first. The
    // temporary region is disposed of to keep the count checked in TearDown balanced.
    std::vector<Rect> CurrentClip()
    {
        RgnHandle region = NewRgn();
        GetClip(region);
        std::vector<Rect> rects = Platform::Carbon::GetRegionRects(region);
        DisposeRgn(region);
        return rects;
    }

    GrafPtr port = nullptr;
    std::vector<std::string> log;
    // Must stay declared after log: members are initialised in declaration order, and the root
    // binds a reference to the log.
    CProbeView* root = new CProbeView(log, "root", Rect{0, 0, 200, 300});

private:
    int m_regions = 0;
    int m_patterns = 0;
};
} // namespace

// Placement by frame walks down from the root: a frame of (30,30,40,40) fits in panel and then in
// inner, so it ends up under inner although the root was asked to add it.
TEST_F(PlugInView, SubviewsLandInTheDeepestContainerAndAreFoundThere)
{
    CProbeView& panel = root->Add("panel", Rect{10, 10, 100, 100});
    CProbeView& inner = panel.Add("inner", Rect{20, 20, 80, 80});
    CProbeView& deep = root->Add("deep", Rect{30, 30, 40, 40}, true, true);
    CProbeView& exact = root->Add("exact", Rect{20, 20, 80, 80}, true, true); // equal frames contain
    CProbeView& apart = root->Add("apart", Rect{150, 150, 160, 160}, true, true);
    // Crosses the panel's lower right corner at (100,100), and partial overlap is not containment,
    // so it stays with the root.
    CProbeView& overlap = root->Add("overlap", Rect{90, 90, 120, 120}, true, true);

    EXPECT_EQ(deep.GetOwner(), &inner);
    EXPECT_EQ(exact.GetOwner(), &inner);
    EXPECT_EQ(inner.GetFirstSubview(), &deep);
    EXPECT_EQ(deep.GetNextSibling(), &exact);
    // Not contained anywhere: appended at the end of the root's list.
    EXPECT_EQ(apart.GetOwner(), root);
    EXPECT_EQ(panel.GetNextSibling(), &apart);
    EXPECT_EQ(apart.GetNextSibling(), &overlap);

    // Where siblings overlap, the earlier one wins: (35,35) lies in deep and exact, (95,95) in
    // panel and overlap. Top and left edges belong to a frame, bottom and right do not, so row 199
    // hits the root and row 200 hits nothing.
    const struct
    {
        Point where;
        CPlugInView* found;
    } hits[] = {
        {Point{35, 35}, &deep}, {Point{50, 50}, &exact}, {Point{85, 85}, &panel}, {Point{15, 15}, &panel}, {Point{95, 95}, &panel},
        {Point{110, 110}, &overlap}, {Point{199, 299}, root}, {Point{200, 10}, nullptr}, {Point{-1, 10}, nullptr},
    };
    for (const auto& hit : hits)
        EXPECT_EQ(root->FindSubviewAt(hit.where), hit.found) << hit.where;

    // Direct sub-views are searched before any depth.
    inner.SetID(PlugInTest::FourCharCode("knob"));
    overlap.SetID(PlugInTest::FourCharCode("knob"));
    deep.SetID(PlugInTest::FourCharCode("deep"));
    EXPECT_EQ(root->FindSubview(PlugInTest::FourCharCode("knob")), &overlap);
    EXPECT_EQ(root->FindSubview(PlugInTest::FourCharCode("deep")), &deep);
    // The search covers the sub-views of the view it is called on, so the same ID gives another
    // result from here.
    EXPECT_EQ(panel.FindSubview(PlugInTest::FourCharCode("knob")), &inner);
    EXPECT_EQ(root->FindSubview(CPlugInView::kNoID), nullptr) << "most views carry 'NONE'";

    // Removal has to clear the owner and sibling links of the removed view as well as close the
    // gap in the list, since the view lives on and could be added elsewhere.
    inner.RemoveSubview(&deep);
    EXPECT_EQ(deep.GetOwner(), nullptr);
    EXPECT_EQ(deep.GetNextSibling(), nullptr);
    EXPECT_EQ(inner.GetFirstSubview(), &exact);
    EXPECT_EQ(root->FindSubview(PlugInTest::FourCharCode("deep")), nullptr);
    delete &deep;
    // Adding null has to be harmless; the test passes if the call returns.
    root->AddSubview(nullptr, true);
}

TEST_F(PlugInView, AClickGoesToTheNearestEnabledViewAndEndsAnotherFocus)
{
    // A click on a disabled view climbs to its owners. With the root disabled too, the climb from
    // loose finds nobody, which the last part of this test needs.
    root->SetEnabled(false);
    CProbeView& field = root->Add("field", Rect{0, 0, 20, 100});
    field.acceptsFocus = true;
    CProbeView& panel = root->Add("panel", Rect{50, 50, 150, 150});
    CProbeView& label = panel.Add("label", Rect{60, 60, 70, 70}, false);
    CProbeView& loose = root->Add("loose", Rect{160, 160, 170, 170}, false);
    root->SetPort(port);
    root->Activate();

    EventRecord click = Event(Point{5, 5});
    root->MouseDown(&click);
    EXPECT_EQ(root->GetKeyFocus(), &field);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"field click"});

    // The point is in label, which is disabled, so panel takes the click. The old focus is
    // cancelled before the click is delivered, as the order of the two entries shows.
    click.where = Point{65, 65};
    root->MouseDown(&click);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"field end cancel", "panel click"})) << "the owner of a disabled view";
    EXPECT_EQ(root->GetKeyFocus(), nullptr);

    root->MouseDown(&click);
    TakeLog();
    click.where = Point{5, 5};
    // The panel click left no focus, so a focus found after the next click on the field could only
    // come from that click.
    root->Deactivate();
    root->MouseDown(&click);
    EXPECT_EQ(root->GetKeyFocus(), nullptr) << "an inactive root gives no focus";
    root->Activate();
    // Gives the field the focus again, so that the click on loose has something to end.
    root->MouseDown(&click);
    TakeLog();

    // Nothing enabled under the point: no click, but the focus still ends.
    click.where = Point{165, 165};
    root->MouseDown(&click);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"field end cancel"});
    EXPECT_EQ(root->GetKeyFocus(), nullptr);
    (void)label;
    (void)loose;
}

// Of the five siblings, off is disabled and plain does not accept the focus, which leaves the
// cycle a, b, c for Tab in both directions.
TEST_F(PlugInView, KeysMoveTheFocusAmongEnabledSiblingsThatTakeIt)
{
    CProbeView& a = root->Add("a", Rect{0, 0, 10, 10});
    CProbeView& off = root->Add("off", Rect{0, 10, 10, 20}, false);
    CProbeView& b = root->Add("b", Rect{0, 20, 10, 30});
    CProbeView& plain = root->Add("plain", Rect{0, 30, 10, 40});
    CProbeView& c = root->Add("c", Rect{0, 40, 10, 50});
    for (CProbeView* view : {&a, &off, &b, &c})
        view->acceptsFocus = true;
    root->SetPort(port);
    root->Activate();
    EventRecord click = Event(Point{5, 5});
    root->MouseDown(&click);
    TakeLog();

    // The rows form one sequence: each starts from the focus the row before left behind, so
    // inserting or moving a row changes what the later ones must expect. Key 3 ends and begins the
    // focus on the same view, while key 13 ends it and leaves none.
    const struct
    {
        uint8_t key;
        EventModifiers modifiers;
        std::vector<std::string> events;
        CPlugInView* focus;
    } steps[] = {
        {9, 0, {"a end accept", "b begin"}, &b},
        {9, 0, {"b end accept", "c begin"}, &c},
        {9, 0, {"c end accept", "a begin"}, &a}, // wraps past the end
        {9, shiftKey, {"a end accept", "c begin"}, &c}, // Shift-Tab from the first goes to the last
        {9, shiftKey, {"c end accept", "b begin"}, &b},
        {3, 0, {"b end accept", "b begin"}, &b},
        {'x', 0, {"b key 120"}, &b},
        {13, 0, {"b end accept"}, nullptr},
    };
    for (const auto& step : steps)
    {
        EventRecord key = Event(Point{0, 0}, step.key, step.modifiers);
        bool handled = false;
        root->KeyDown(&key, &handled);
        EXPECT_TRUE(handled) << int(step.key);
        EXPECT_EQ(TakeLog(), step.events) << int(step.key);
        EXPECT_EQ(root->GetKeyFocus(), step.focus) << int(step.key);
    }

    // Starts as true so that the false expected below proves KeyDown wrote the flag and did not
    // just leave it alone.
    bool handled = true;
    EventRecord key = Event(Point{0, 0}, 'x');
    root->KeyDown(&key, &handled);
    EXPECT_FALSE(handled) << "no focus";

    root->MouseDown(&click);
    TakeLog();
    // Ends the focus as key 13 does, but with accept false, so the view logs "end cancel".
    key.message = 27;
    root->KeyDown(&key, &handled);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"a end cancel"});
    EXPECT_EQ(root->GetKeyFocus(), nullptr);

    // The only candidate: Tab clears the focus.
    b.SetEnabled(false);
    // With b and c out as well, no sibling is left for a to pass the focus to, and Tab does not
    // start a again the way key 3 does.
    c.SetEnabled(false);
    root->MouseDown(&click);
    key.message = 9;
    root->KeyDown(&key, &handled);
    EXPECT_EQ(root->GetKeyFocus(), nullptr);
    (void)plain;
}

TEST_F(PlugInView, ANullPortEndsTheKeyFocus)
{
    CProbeView& field = root->Add("field", Rect{0, 0, 20, 100});
    field.acceptsFocus = true;
    root->SetPort(port);
    root->Activate();
    EventRecord click = Event(Point{5, 5});
    root->MouseDown(&click);
    TakeLog();
    // The field was never given a port itself: setting the root's port passes it down the tree,
    // and setting null below does the same.
    EXPECT_EQ(field.GetPort(), port);

    root->SetPort(nullptr);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"field end cancel"}) << "ended once";
    EXPECT_EQ(root->GetKeyFocus(), nullptr);
    EXPECT_EQ(field.GetPort(), nullptr);

    // A focus view that leaves the tree, itself or with its owner, leaves no focus behind.
    CProbeView& panel = root->Add("panel", Rect{50, 50, 100, 100});
    CProbeView& inner = panel.Add("inner", Rect{60, 60, 70, 70});
    inner.acceptsFocus = true;
    // Activate is not called again. The root stays active through the null port, or the click
    // below would give inner no focus.
    root->SetPort(port);
    click.where = Point{65, 65};
    root->MouseDown(&click);
    ASSERT_EQ(root->GetKeyFocus(), &inner);
    // The focus view is a level below the one removed, so the root must look through the whole
    // removed branch. Otherwise it would keep a pointer to a view that is deleted on the next line
    // but one.
    root->RemoveSubview(&panel);
    EXPECT_EQ(root->GetKeyFocus(), nullptr);
    delete &panel;
}

TEST_F(PlugInView, TrackingHilitesWhileTheButtonIsDown)
{
    CProbeView& button = root->Add("button", Rect{10, 10, 30, 30});
    root->SetPort(port);
    // The port sits at (100, 50) on the screen: (120, 70) is inside the button, (150, 100) outside.
    Platform::Carbon::ScriptMouse({true, true, true, true, false}, {Point{120, 70}, Point{150, 100}, Point{120, 70}});
    // Event places are local to the port while scripted mouse places are on the screen.
    // Subtracting (100,50) turns the three places into (20,20), (50,50) and (20,20): in, out and
    // in again.
    EventRecord click = Event(Point{20, 20});
    root->MouseDown(&click);
    // A redraw follows each change of the hilite. The last pair comes from the release, which
    // removes the hilite while the mouse is still inside.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"button click", "button hilite", "button draw (10,10,30,30)",
                                                   "button unhilite", "button draw (10,10,30,30)", "button hilite",
                                                   "button draw (10,10,30,30)", "button unhilite",
                                                   "button draw (10,10,30,30)"}));
    EXPECT_FALSE(button.IsHilited());

    // A synthetic click from a pop-up and a click after the button came up track nothing.
    Platform::Carbon::ScriptMouse({true, true, false}, {Point{120, 70}});
    click.message = CPlugInView::kPopUpClickMarker;
    root->MouseDown(&click);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"button click"});
    EXPECT_EQ(Platform::Carbon::CountScriptedButtonReads(), 3u);
    // The button already reads as up, so the click is delivered but the view is never hilited.
    Platform::Carbon::ScriptMouse({false}, {});
    click.message = 0;
    root->MouseDown(&click);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"button click"});
}

TEST_F(PlugInView, DraggingKeepsTheViewInsideItsOwner)
{
    CProbeView& tile = root->Add("tile", Rect{10, 10, 30, 30});
    tile.SetDraggable(true);
    root->SetPort(port);
    // Grabbed at (15, 15): 5 pixels into the tile. The second place is far outside to the top-left.
    Platform::Carbon::ScriptMouse({true, true, true, false}, {Point{125, 75}, Point{0, 0}, Point{500, 500}});
    EventRecord click = Event(Point{15, 15});
    root->MouseDown(&click);
    // Keeps the reports to the owner and drops the hilite and draw entries, which are not the
    // point here.
    std::vector<std::string> dragged;
    for (const std::string& event : TakeLog())
    {
        if (event.rfind("root dragged", 0) == 0)
            dragged.push_back(event);
    }
    // The first place is (25,25) in the port, less the grab offset of 5 gives (20,20). The other
    // two are far outside and are held one pixel inside the owner: top left at (1,1), and bottom
    // right at (199,299) in a root of 200 x 300.
    EXPECT_EQ(dragged, (std::vector<std::string>{"root dragged (20,20,40,40)", "root dragged (1,1,21,21)",
                                                 "root dragged (179,279,199,299)"}));
    EXPECT_FALSE(tile.IsHilited());
    EXPECT_FALSE(tile.IsBeingDragged());
}

TEST_F(PlugInView, FocusClipsToEveryOwnerAndUnfocusRestores)
{
    CProbeView& panel = root->Add("panel", Rect{10, 10, 100, 100});
    CProbeView& knob = panel.Add("knob", Rect{50, 50, 150, 150});
    try
    {
        knob.Focus(nullptr);
        ADD_FAILURE() << "no port";
    }
    catch (const CDAEError& error)
    {
        EXPECT_EQ(error.GetCode(), -7053);
    }

    root->SetPort(port);
    // Cuts the panel off at row 90, above its own bottom edge of 100, so the limit is visible in
    // the clip expected below.
    const Rect limit{0, 0, 90, 300};
    panel.SetClipLimit(&limit);
    GrafPtr other = Platform::Carbon::NewTestPort(Rect{0, 0, 10, 10});
    // NewTestPort leaves the new port current, so this moves the origin of other, not of the
    // view's port.
    SetOrigin(7, 7);
    ::SetPort(port);
    // Moves the origin after the root took its port at (0,0). Focus has to go back to the origin
    // taken then, and the last Unfocus has to return to this one, which puts the bounds at
    // (4,3,204,303).
    SetOrigin(3, 4);
    const Rect before{1, 2, 3, 4};
    ClipRect(&before);
    ::SetPort(other);

    const Rect area{60, 0, 300, 95};
    knob.Focus(&area);
    GrafPtr current = nullptr;
    GetPort(&current);
    EXPECT_EQ(current, port);
    Rect bounds;
    EXPECT_EQ(*GetPortBounds(port, &bounds), (Rect{0, 0, 200, 300})) << "the origin the view took from its port";
    // The knob's (50,50,150,150) within the panel gives (50,50,100,100), the limit lowers the
    // bottom to 90, and the area raises the top to 60 and cuts the right to 95.
    EXPECT_EQ(CurrentClip(), std::vector<Rect>({Rect{60, 50, 90, 95}}));
    EXPECT_EQ(GetPortPenMode(port), 8);
    EXPECT_EQ(GetPortTextMode(port), 8);

    // Four levels at most; a failed region allocation is refused the same way as a missing port.
    knob.Focus(nullptr);
    // Together with the focus on area above, these calls fill the four levels, so the next one on
    // the knob is refused.
    knob.Focus(nullptr);
    knob.Focus(nullptr);
    const struct
    {
        std::function<void()> prepare;
        int32_t code;
        CPlugInView* view;
    } refusals[] = {
        {[] {}, -7400, &knob},
        {[] { Platform::Carbon::FailNextNewRgns(1); }, -7053, &panel},
    };
    for (const auto& refusal : refusals)
    {
        refusal.prepare();
        try
        {
            refusal.view->Focus(nullptr);
            ADD_FAILURE() << refusal.code;
            // Reached only if the focus was wrongly granted; undoing it keeps the later Unfocus
            // calls matched.
            refusal.view->Unfocus();
        }
        catch (const CDAEError& error)
        {
            EXPECT_EQ(error.GetCode(), refusal.code);
        }
    }
    // Exactly as many as the focuses that succeeded. The refused ones must have left nothing to
    // undo, or the port, origin and clip checked below would not be the original ones.
    for (int i = 0; i < 4; ++i)
        knob.Unfocus();
    GetPort(&current);
    EXPECT_EQ(current, other);
    ::SetPort(port);
    EXPECT_EQ(*GetPortBounds(port, &bounds), (Rect{4, 3, 204, 303}));
    EXPECT_EQ(CurrentClip(), std::vector<Rect>{before});
    Platform::Carbon::DisposeTestPort(other);
}

TEST_F(PlugInView, DrawingOutsideTheVisibleAreaDoesNotFocus)
{
    CProbeView& panel = root->Add("panel", Rect{10, 10, 100, 100});
    CProbeView& knob = panel.Add("knob", Rect{50, 50, 150, 150});
    knob.Draw(nullptr);
    EXPECT_TRUE(TakeLog().empty()) << "no port";

    root->SetPort(port);
    // Becomes the current port on creation and so serves as a marker: if it is still current after
    // the draw, no focus took place.
    GrafPtr other = Platform::Carbon::NewTestPort(Rect{0, 0, 10, 10});
    const Rect outside{120, 120, 140, 140}; // in the knob's frame, outside its owner
    knob.Draw(&outside);
    EXPECT_TRUE(TakeLog().empty());
    GrafPtr current = nullptr;
    GetPort(&current);
    EXPECT_EQ(current, other) << "the port was never focused";

    knob.Draw(nullptr);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"knob draw (50,50,100,100)"});
    // Owners draw before their sub-views, so a child lies on top, and each is handed its own
    // visible part of the area.
    root->Draw(nullptr);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"root draw (0,0,200,300)", "panel draw (10,10,100,100)",
                                                   "knob draw (50,50,100,100)"}));
    Platform::Carbon::DisposeTestPort(other);
}

TEST_F(PlugInView, RedrawsUnderAPopUpAreClippedAndReplayedWhenItCloses)
{
    CProbeView& left = root->Add("left", Rect{0, 0, 100, 100});
    CProbeView& right = root->Add("right", Rect{0, 100, 100, 200});
    left.paints = true;
    root->SetPort(port);
    // The menu's port sits at (100, 50) + (40, 60) on the screen: over (40, 60) to (60, 160) of ours.
    GrafPtr menu = Platform::Carbon::NewTestPort(Rect{0, 0, 20, 100}, Point{140, 110});
    const Rect menuArea{0, 0, 20, 100};
    CPlugInView::SetPopUpCover(menu, &menuArea);

    // Drops earlier calls, so the last one recorded below is the paint made by left with its clip.
    Platform::Carbon::ClearDrawCalls(port);
    const Rect top{0, 0, 50, 100};
    left.Draw(&top);
    const std::vector<SDrawCall>& calls = GetDrawCalls(port);
    ASSERT_FALSE(calls.empty());
    // The first strip is the part above the menu, rows 0 to 40. The second is rows 40 to 50, which
    // stop at column 60 where the menu begins.
    EXPECT_EQ(calls.back().clip,
              (std::vector<Rect>{Rect{0, 0, 40, 100}, Rect{40, 0, 50, 60}})) << "around the menu";
    // Meets the menu in rows 50 to 60, so left is postponed a second time. Its areas (0,0,50,100)
    // and (50,0,100,100) merge into one entry of (0,0,100,100).
    const Rect bottom{50, 0, 100, 100};
    left.Draw(&bottom);
    right.Draw(nullptr);
    const Rect away{80, 0, 100, 100};
    left.Draw(&away); // does not meet the menu: drawn, not postponed
    TakeLog();

    // A menu's own port is never clipped.
    CPlugInView* onMenu = new CProbeView(log, "menu item", Rect{0, 0, 20, 100});
    onMenu->SetPort(menu);
    onMenu->Draw(nullptr);
    TakeLog();
    delete onMenu;

    // A null port ends the cover and replays the waiting redraws.
    CPlugInView::SetPopUpCover(nullptr, nullptr);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"right draw (0,100,100,200)", "left draw (0,0,100,100)"}))
        << "the last first, each grown to the union of its postponed areas";
    CPlugInView::SetPopUpCover(nullptr, nullptr);
    EXPECT_TRUE(TakeLog().empty()) << "replayed once";
    Platform::Carbon::DisposeTestPort(menu);
}

TEST_F(PlugInView, PostponedRedrawsAreLimitedAndForgetDeletedViews)
{
    root->SetPort(port);
    GrafPtr menu = Platform::Carbon::NewTestPort(Rect{0, 0, 200, 300}, Point{100, 50});
    // Covers the whole root, so no draw can escape being postponed.
    const Rect menuArea{0, 0, 200, 300};
    CPlugInView::SetPopUpCover(menu, &menuArea);
    std::vector<CProbeView*> views;
    for (int i = 0; i < 129; ++i)
    {
        views.push_back(&root->Add("v" + std::to_string(i), Rect{0, 0, 10, 10}));
        // The views join after the root received its port, so each is given the port here.
        views.back()->SetPort(port);
    }
    for (int i = 0; i < 128; ++i)
        views[i]->Draw(nullptr);
    try
    {
        views[128]->Draw(nullptr);
        ADD_FAILURE() << "the 129th postponed redraw";
    }
    catch (const CDAEError& error)
    {
        EXPECT_EQ(error.GetCode(), -7400);
    }
    GrafPtr current = nullptr;
    GetPort(&current);
    EXPECT_EQ(current, menu) << "the refused focus was undone";

    // A view deleted while its redraw waits is not drawn when the menu closes.
    for (int i = 1; i < 129; ++i)
    {
        // The views are taken out before being deleted, as a tree must not hold a dead pointer.
        // The first view stays, so its single redraw shows that forgetting the others did not lose
        // the rest of the list.
        root->RemoveSubview(views[i]);
        delete views[i];
    }
    TakeLog();
    CPlugInView::SetPopUpCover(nullptr, nullptr);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"v0 draw (0,0,10,10)"});
    Platform::Carbon::DisposeTestPort(menu);
}

TEST_F(PlugInView, HiddenViewsComeBackToTheirPlace)
{
    CProbeView& knob = root->Add("knob", Rect{10, 20, 30, 40});
    knob.Hide();
    Rect frame;
    knob.GetRect(&frame);
    // Hiding shifts the frame 16384 pixels to the right, 20 to 16404 and 40 to 16424, and leaves
    // the rows alone.
    EXPECT_EQ(frame, (Rect{10, 16404, 30, 16424}));
    EXPECT_TRUE(Invalidated().empty()) << "no port";
    knob.SetPort(port);
    // A repeat on a hidden view must not shift it again, or the one Show below could not bring it
    // back to column 20.
    knob.Hide();
    knob.Show();
    knob.GetRect(&frame);
    EXPECT_EQ(frame, (Rect{10, 20, 30, 40}));
    EXPECT_EQ(Invalidated(), (std::vector<Rect>{Rect{10, 16404, 30, 16424}, Rect{10, 20, 30, 40}}));
    knob.Show();
    EXPECT_TRUE(Invalidated().empty()) << "already shown";

    // Horizontal comes first here, unlike in Rect, so (20, 10) is the knob's present top left
    // corner.
    knob.MoveTo(20, 10);
    EXPECT_TRUE(Invalidated().empty()) << "already there";
    // MoveTo invalidates the old and the new frame and leaves the drawing for later, whereas the
    // MoveBy tests below see immediate draws.
    knob.MoveTo(0, 0);
    EXPECT_EQ(Invalidated(), (std::vector<Rect>{Rect{10, 20, 30, 40}, Rect{0, 0, 20, 20}}));
}

TEST_F(PlugInView, MovingRedrawsTheViewAndWhatItUncovered)
{
    CProbeView& tile = root->Add("tile", Rect{10, 10, 30, 30});
    CProbeView& child = tile.Add("child", Rect{12, 12, 14, 14});
    tile.MoveBy(2, 3);
    // The child has to travel with its owner: 3 down and 2 to the right turn (12,12,14,14) into
    // (15,14,17,16).
    Rect frame;
    child.GetRect(&frame);
    EXPECT_EQ(frame, (Rect{15, 14, 17, 16})) << "without a port it only moves";
    EXPECT_TRUE(TakeLog().empty());
    tile.MoveBy(-2, -3);

    root->SetPort(port);
    // The tile starts each pair at (10,10,30,30), and the second move undoes the first. A diagonal
    // step uncovers an L shape, drawn as a full-width strip and a side strip that do not overlap.
    // A straight step leaves one strip, and the jump of 100 clears the old frame entirely, so all
    // of it is redrawn.
    const struct
    {
        int16_t dh;
        int16_t dv;
        std::vector<std::string> draws;
    } moves[] = {
        {5, 5, {"tile draw (15,15,35,35)", "root draw (10,10,15,30)", "root draw (15,10,30,15)"}},
        {-5, -5, {"tile draw (10,10,30,30)", "root draw (30,15,35,35)", "root draw (15,30,30,35)"}},
        {0, 4, {"tile draw (14,10,34,30)", "root draw (10,10,14,30)"}},
        {0, -4, {"tile draw (10,10,30,30)", "root draw (30,10,34,30)"}},
        {100, 0, {"tile draw (10,110,30,130)", "root draw (10,10,30,30)"}},
    };
    for (const auto& move : moves)
    {
        tile.MoveBy(move.dh, move.dv);
        std::vector<std::string> draws;
        for (const std::string& event : TakeLog())
        {
            // The child redraws along with the tile; its entries are left out to keep the table to
            // the tile and the uncovered strips.
            if (event.rfind("child", 0) != 0)
                draws.push_back(event);
        }
        EXPECT_EQ(draws, move.draws) << move.dh << "," << move.dv;
    }
    tile.MoveBy(0, 0);
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(PlugInView, OnlyTheRootErasesItsBackground)
{
    CProbeView& panel = root->Add("panel", Rect{10, 10, 100, 100});
    const RGBColor blue{0, 0, 0xFFFF};
    root->SetBackColor(&blue);
    root->SetPort(port);
    const RGBColor portColour{0x1111, 0x2222, 0x3333};
    ::SetPort(port);
    // Gives the port a colour different from the root's blue, so that restoring it can be told
    // apart from leaving blue behind.
    RGBBackColor(&portColour);
    Platform::Carbon::ClearDrawCalls(port);

    const Rect area{50, 50, 150, 150};
    panel.Draw(&area);
    std::vector<SDrawCall> erases;
    for (const SDrawCall& call : GetDrawCalls(port))
    {
        if (call.what == "erase")
            erases.push_back(call);
    }
    EXPECT_TRUE(erases.empty()) << "a sub-view draws no background";

    // With the root's own pattern, erased with it; the port's own pattern and colour come back and the
    // copy made of the port's pattern is disposed of (checked in TearDown).
    Platform::Carbon::ClearDrawCalls(port);
    PixPatHandle pattern = NewPixPat();
    root->backPattern = pattern;
    root->Draw(&area);
    const std::vector<SDrawCall>& calls = GetDrawCalls(port);
    // Stops the test here if too few calls were recorded, since the lines below index into the
    // list.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[1].what, "erase");
    EXPECT_EQ(calls[1].rect, (Rect{50, 50, 150, 150}));
    EXPECT_EQ(calls[1].colour, blue);
    EXPECT_EQ(calls[1].pattern, "");
    // Being the last call, the restored colour shows that nothing drawn afterwards uses the root's
    // blue.
    EXPECT_EQ(calls.back().what, "back colour");
    EXPECT_EQ(calls.back().colour, portColour);
    EXPECT_EQ(Platform::Carbon::DescribePortBackPattern(port), "white");
    // The root lets go of the pattern before it is disposed of, so no later draw can use a dead
    // handle.
    root->backPattern = nullptr;
    DisposePixPat(pattern);

    // A view's back colour is its root's; a hilited view's fore colour is the hilite blue.
    RGBColor colour;
    panel.GetBackColor(&colour);
    EXPECT_EQ(colour, blue);
    panel.GetForeColor(&colour);
    EXPECT_EQ(colour, (RGBColor{0, 0, 0x2222}));
    // Only the hilite changes between the two readings, so the new fore colour comes from it
    // alone.
    panel.SetHilite(true);
    panel.GetForeColor(&colour);
    EXPECT_EQ(colour, (RGBColor{0, 0x6666, 0xFFFF}));
}
