/*
 * Tests the curve and surface viewers, which turn positions along the input axes into the position
 * of the function's value on the output axis. A viewer reads its function from a capture object
 * and its mapping from one config per axis, so a changed event can come from the value, a config
 * or an axis description. Counters check how many events are raised, and CRedrawLog checks what
 * the viewer answers during them. Connect moves a viewer to another curve or surface, after which
 * the old one must no longer reach it.
 */
#include "Support/EventCounter.h"
#include "Support/ListenerGrave.h"

#include "Orvak/Core/TCommand.h"
#include "Orvak/DataModel/Controls/CCurveViewer.h"
#include "Orvak/DataModel/Controls/CSurfaceViewer.h"
#include "Orvak/DataModel/Objects/CCaptureCurve.h"
#include "Orvak/DataModel/Objects/CCaptureSurface.h"
#include "Orvak/Math/CConstantBinaryFunction.h"
#include "Orvak/Math/CConstantFunction.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Orvak::DataModel::Controls;
using namespace Orvak::DataModel::Objects;
using OrvakTest::CEventCounter;

namespace
{
CParamInfo Axis(float min, float max)
{
    return CParamInfo(kParamTypeContinuous, min, max, min, nullptr, nullptr, nullptr, nullptr, 1);
}

// The identity curve y = x over x in [0, 10] and y in [0, 20].
struct CurveViewerTest : ::testing::Test
{
    CurveViewerTest()
    {
        curve.GetInfo().SetXInfo(Axis(0.0f, 10.0f));
        curve.GetInfo().SetYInfo(Axis(0.0f, 20.0f));
    }

    CCaptureCurve curve;
};

// What a redrawing widget sees at each changed event of a viewer.
template <class Viewer, class Probe>
class CRedrawLog
{
public:
    CRedrawLog(Viewer& viewer, Probe probe) : m_viewer(viewer), m_probe(probe)
    {
        m_viewer.GetChangedEventProvider().AddListener(m_command);
    }
    // m_command holds the address of this object and is what the viewer calls, so a copy would not
    // be the log that receives the events.
    CRedrawLog(const CRedrawLog&) = delete;
    CRedrawLog& operator=(const CRedrawLog&) = delete;
    // The log must be destroyed before its viewer, because the destructor still uses the viewer to
    // unregister.
    ~CRedrawLog() { m_viewer.GetChangedEventProvider().RemoveListener(m_command); }

    std::vector<float> Take() { return std::exchange(m_seen, {}); }

private:
    // The probe runs inside the event, so a viewer that notified halfway through an update would
    // have its intermediate position recorded.
    void OnChanged() { m_seen.push_back(m_probe(m_viewer)); }

    Viewer& m_viewer;
    Probe m_probe;
    Orvak::Core::TCommand<CRedrawLog> m_command{this, &CRedrawLog::OnChanged};
    std::vector<float> m_seen;
};

template <class Viewer, class Probe>
CRedrawLog<Viewer, Probe> MakeRedrawLog(Viewer& viewer, Probe probe)
{
    // The temporary is built directly in the caller's variable; with copying deleted, returning a
    // named local would not compile.
    return CRedrawLog<Viewer, Probe>(viewer, probe);
}
} // namespace

TEST_F(CurveViewerTest, MapsPositionsThroughBothAxes)
{
    CCurveViewer viewer(curve);
    EXPECT_EQ(&viewer.GetCurve(), &curve);
    // Position 0.5 is x = 5, the identity gives y = 5, and 5 / 20 = 0.25.
    EXPECT_FLOAT_EQ(viewer.GetYPosition(0.5f, true), 0.25f);
    EXPECT_FLOAT_EQ(viewer.GetYPosition(1.0f, true), 0.5f);

    struct Case
    {
        float value;
        float clamped;
        float unclamped;
    };
    const Case cases[] = {{30.0f, 1.0f, 1.5f}, {-5.0f, 0.0f, -0.25f}, {10.0f, 0.5f, 0.5f}};
    for (const Case& c : cases)
    {
        // With a constant function the x position has no influence, even outside [0, 1]. On the y
        // axis 30 / 20 = 1.5 is cut to 1 and -5 / 20 = -0.25 is raised to 0 when clamping is asked
        // for.
        curve.SetValue(Orvak::Math::CConstantFunction(c.value));
        for (float position : {-1.0f, 0.0f, 0.3f, 1.0f, 2.0f})
        {
            EXPECT_FLOAT_EQ(viewer.GetYPosition(position, true), c.clamped) << c.value;
            EXPECT_FLOAT_EQ(viewer.GetYPosition(position, false), c.unclamped) << c.value;
        }
    }

    // The axes' own mappings apply: a reversed y axis turns the graph upside down.
    curve.SetValue(Orvak::Math::CConstantFunction(5.0f));
    viewer.GetYConfig().SetReversed(true);
    EXPECT_FLOAT_EQ(viewer.GetYPosition(0.0f, true), 0.75f);
}

TEST_F(CurveViewerTest, OneChangedEventPerValueOrMappingChange)
{
    CCurveViewer viewer(curve);
    CEventCounter changed(viewer.GetChangedEventProvider());
    CEventCounter configChanged(viewer.GetConfigChangedEventProvider());
    CEventCounter zoomChanged(viewer.GetZoomChangedEventProvider());

    curve.SetValue(Orvak::Math::CConstantFunction(1.0f));
    curve.SetValue(Orvak::Math::CConstantFunction(1.0f));
    // An equal function is not filtered out: both SetValue calls raise an event.
    EXPECT_EQ(changed.Take(), 2);
    EXPECT_EQ(configChanged.Take(), 0);

    viewer.GetXConfig().SetZoom(2.0f);
    // A zoom change passes through all three events, once each; the log scale below leaves the
    // zoom event silent.
    EXPECT_EQ(zoomChanged.Take(), 1);
    EXPECT_EQ(configChanged.Take(), 1);
    EXPECT_EQ(changed.Take(), 1);

    viewer.GetYConfig().SetLogScale(true);
    EXPECT_EQ(zoomChanged.Take(), 0);
    EXPECT_EQ(configChanged.Take(), 1);
    EXPECT_EQ(changed.Take(), 1);

    // A change of an axis description re-maps that axis.
    curve.GetInfo().GetXInfo().SetMax(100.0f);
    EXPECT_EQ(configChanged.Take(), 1);
    EXPECT_EQ(changed.Take(), 1);

    viewer.SetDisplayFlag(true);
    viewer.SetDisplayFlag(true);
    EXPECT_TRUE(viewer.GetDisplayFlag());
    EXPECT_EQ(configChanged.Take(), 1);
    EXPECT_EQ(changed.Take(), 1);

    viewer.GetXConfig().SetStepsCount(5);
    viewer.GetYConfig().SetStepsCount(3);
    // Drops the events of the two setters above, so the count after the reset belongs to the reset
    // alone: one per axis.
    configChanged.Take();
    viewer.ResetStepsCount();
    EXPECT_EQ(viewer.GetXConfig().GetStepsCount(), -1);
    EXPECT_EQ(viewer.GetYConfig().GetStepsCount(), -1);
    EXPECT_EQ(configChanged.Take(), 2);
}

TEST_F(CurveViewerTest, CaptureIsTheCurves)
{
    CCurveViewer viewer(curve);
    CEventCounter started(viewer.GetCaptureEventProvider());
    CEventCounter released(viewer.GetReleaseEventProvider());
    curve.Capture();
    EXPECT_TRUE(viewer.IsCaptured());
    curve.Release();
    EXPECT_FALSE(viewer.IsCaptured());
    EXPECT_EQ(started.Take(), 1);
    EXPECT_EQ(released.Take(), 1);
}

TEST_F(CurveViewerTest, ConnectRemapsBothAxesBeforeAnyRedraw)
{
    CCaptureCurve other;
    other.GetInfo().SetXInfo(Axis(0.0f, 100.0f));
    other.GetInfo().SetYInfo(Axis(0.0f, 400.0f));
    other.SetValue(Orvak::Math::CConstantFunction(100.0f));
    CCurveViewer viewer(curve);
    CEventCounter configChanged(viewer.GetConfigChangedEventProvider());
    // Without clamping a stale axis shows up: the new value 100 on the old y axis would give 100 /
    // 20 = 5, which clamping would hide as 1. On the new axis it is 100 / 400 = 0.25.
    auto redraws = MakeRedrawLog(viewer, [](CCurveViewer& v) { return v.GetYPosition(0.5f, false); });

    viewer.Connect(other);
    EXPECT_EQ(redraws.Take(), std::vector<float>({0.25f}));
    EXPECT_EQ(configChanged.Take(), 1);
    // Compared by address: the config must refer to the other curve's own description, or it would
    // miss later changes to that axis.
    EXPECT_EQ(&viewer.GetXConfig().GetParamInfo(), &other.GetInfo().GetXInfo());

    // The old curve no longer reaches the viewer; the new one does.
    curve.SetValue(Orvak::Math::CConstantFunction(3.0f));
    curve.Capture();
    EXPECT_EQ(redraws.Take(), std::vector<float>());
    EXPECT_FALSE(viewer.IsCaptured());
    other.SetValue(Orvak::Math::CConstantFunction(200.0f));
    EXPECT_EQ(redraws.Take(), std::vector<float>({0.5f}));
}

TEST_F(CurveViewerTest, DestroyedViewersHearNothing)
{
    CCaptureCurve other;
    OrvakTest::CListenerGrave grave;
    grave.Emplace<CCurveViewer>(curve).Connect(other);
    grave.Bury();
    // The viewer was on both curves in turn, so both are made to raise their value, axis and
    // capture events; a registration left on either would show as a hit.
    for (CCaptureCurve* c : {&curve, &other})
    {
        c->SetValue(Orvak::Math::CConstantFunction(1.0f));
        c->GetInfo().GetXInfo().SetMax(3.0f);
        c->GetInfo().GetYInfo().SetMax(3.0f);
        c->Capture();
        c->Release();
    }
    EXPECT_EQ(grave.Hits(), 0);
}

namespace
{
// The average surface over x, y and z in [0, 10].
struct SurfaceViewerTest : ::testing::Test
{
    SurfaceViewerTest()
    {
        surface.GetInfo().SetXInfo(Axis(0.0f, 10.0f));
        surface.GetInfo().SetYInfo(Axis(0.0f, 10.0f));
        surface.GetInfo().SetZInfo(Axis(0.0f, 10.0f));
    }

    CCaptureSurface surface;
};
} // namespace

TEST_F(SurfaceViewerTest, MapsPositionsThroughTheThreeAxes)
{
    CSurfaceViewer viewer(surface);
    EXPECT_EQ(&viewer.GetSurface(), &surface);
    // x = 2 and y = 6 average to z = 4, and 4 / 10 = 0.4. Zoom 2 below doubles this to 0.8, and
    // the corner, z = 10, lands at 2.0 until clamped.
    EXPECT_FLOAT_EQ(viewer.GetZPosition(0.2f, 0.6f, true), 0.4f);
    viewer.GetZConfig().SetZoom(2.0f);
    EXPECT_FLOAT_EQ(viewer.GetZPosition(0.2f, 0.6f, true), 0.8f);
    EXPECT_FLOAT_EQ(viewer.GetZPosition(1.0f, 1.0f, false), 2.0f);
    EXPECT_FLOAT_EQ(viewer.GetZPosition(1.0f, 1.0f, true), 1.0f);

    surface.SetValue(Orvak::Math::CConstantBinaryFunction(-3.0f));
    EXPECT_EQ(viewer.GetZPosition(0.5f, 0.5f, true), 0.0f);
}

TEST_F(SurfaceViewerTest, EventsFollowTheSurfaceAndItsAxes)
{
    CCaptureSurface other;
    other.GetInfo().SetZInfo(Axis(0.0f, 1.0f));
    other.SetValue(Orvak::Math::CConstantBinaryFunction(0.5f));
    CSurfaceViewer viewer(surface);
    CEventCounter configChanged(viewer.GetConfigChangedEventProvider());
    CEventCounter zoomChanged(viewer.GetZoomChangedEventProvider());
    CEventCounter started(viewer.GetCaptureEventProvider());
    auto redraws = MakeRedrawLog(viewer, [](CSurfaceViewer& v) { return v.GetZPosition(0.0f, 0.0f, true); });

    surface.SetValue(Orvak::Math::CConstantBinaryFunction(5.0f));
    EXPECT_EQ(redraws.Take(), std::vector<float>({0.5f}));

    viewer.GetYConfig().SetZoom(3.0f);
    EXPECT_EQ(zoomChanged.Take(), 1);
    EXPECT_EQ(configChanged.Take(), 1);
    EXPECT_EQ(redraws.Take().size(), 1u);

    surface.Capture();
    EXPECT_TRUE(viewer.IsCaptured());
    EXPECT_EQ(started.Take(), 1);

    viewer.Connect(other);
    // The new value 0.5 on the new z axis [0, 1] gives 0.5. On the old axis it would give 0.05,
    // and the old value 5 on the new axis would be clamped to 1, so a redraw between the two steps
    // would show.
    EXPECT_EQ(redraws.Take(), std::vector<float>({0.5f}));
    EXPECT_EQ(configChanged.Take(), 1);
    // The old surface is still captured here; the viewer now reports the state of the new one.
    EXPECT_FALSE(viewer.IsCaptured());
    surface.Release();
    surface.SetValue(Orvak::Math::CConstantBinaryFunction(1.0f));
    EXPECT_EQ(redraws.Take(), std::vector<float>());

    viewer.GetXConfig().SetStepsCount(4);
    viewer.ResetStepsCount();
    EXPECT_EQ(viewer.GetXConfig().GetStepsCount(), -1);
}

TEST_F(SurfaceViewerTest, DestroyedViewersHearNothing)
{
    CCaptureSurface other;
    OrvakTest::CListenerGrave grave;
    grave.Emplace<CSurfaceViewer>(surface).Connect(other);
    grave.Bury();
    for (CCaptureSurface* s : {&surface, &other})
    {
        s->SetValue(Orvak::Math::CConstantBinaryFunction(1.0f));
        s->GetInfo().GetXInfo().SetMax(3.0f);
        s->GetInfo().GetYInfo().SetMax(3.0f);
        s->GetInfo().GetZInfo().SetMax(3.0f);
        s->Capture();
        s->Release();
    }
    EXPECT_EQ(grave.Hits(), 0);
}
