/*
 * Checks value parameters computed from other objects: one reads a curve at an x parameter, the
 * other a surface at an x and a y parameter. While a source is missing they return the default
 * copied from the curve's y axis or the surface's z axis. Changes and captures of the sources are
 * passed on to the value's own listeners, with overlapping captures merged into one. The tests
 * swap, remove and destroy sources and values to show that listeners follow the current
 * connections.
 */
#include "Support/EventCounter.h"

#include "Orvak/DataModel/Objects/CCaptureCurve.h"
#include "Orvak/DataModel/Objects/CCaptureCurveValueParam.h"
#include "Orvak/DataModel/Objects/CCaptureParam.h"
#include "Orvak/DataModel/Objects/CCaptureSurface.h"
#include "Orvak/DataModel/Objects/CCaptureSurfaceValueParam.h"
#include "Orvak/Math/CConstantFunction.h"
#include "Orvak/Math/TBinaryFunction.h"
#include "Orvak/Math/TFunction.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Orvak::DataModel::Objects;
using namespace Orvak::Math;
using OrvakTest::CEventCounter;

namespace
{
CParamInfo MakeAxis(const char* name, float min, float max, float defaultValue)
{
    return CParamInfo(kParamTypeContinuous, min, max, defaultValue, name, "dB", nullptr, nullptr, 0);
}

// The lower bound doubles as the default value.
CParamInfo MakeRange(float min, float max)
{
    return CParamInfo(kParamTypeContinuous, min, max, min, "x", nullptr, nullptr, nullptr, 0);
}

// A curve y = x² whose y axis says "Level", -60..0, default -12, and an x parameter 0..10.
class CurveValueParamTest : public ::testing::Test
{
protected:
    CurveValueParamTest()
    {
        m_curve.SetValue(*TFunction<&FunctionsLibrary::Square>::GetInstance());
        m_curve.GetInfo().SetYInfo(MakeAxis("Level", -60.0f, 0.0f, -12.0f));
        m_x.GetInfo().SetInfo(MakeRange(0.0f, 10.0f));
        m_other.GetInfo().SetYInfo(MakeAxis("Other", 0.0f, 1.0f, 0.5f));
        m_x2.GetInfo().SetInfo(MakeRange(0.0f, 10.0f));
    }

    CCaptureCurve m_curve;
    CCaptureCurve m_other;
    CCaptureParam m_x;
    CCaptureParam m_x2;
};
} // namespace

TEST_F(CurveValueParamTest, ValueIsTheCurveAtXOrTheCopiedDefaultWhileASourceIsMissing)
{
    // With no curve there is no description to copy yet, so the value is a plain 0.
    CCaptureCurveValueParam value(nullptr, nullptr);
    EXPECT_EQ(value.GetValue(), 0.0f);
    EXPECT_STREQ(value.GetInfo().GetName(), "");

    CEventCounter changed(value.GetValueChangedEventProvider());
    CEventCounter infoChanged(value.GetInfo().GetInfoChangedEventProvider());
    value.SetCurve(&m_curve);
    // The curve alone is not enough: without x the value is the y axis default just copied.
    EXPECT_EQ(value.GetValue(), -12.0f);
    EXPECT_STREQ(value.GetInfo().GetName(), "Level");
    EXPECT_EQ(value.GetInfo().GetMin(), -60.0f);
    EXPECT_EQ(infoChanged.Take(), 1);

    m_x.SetValue(3.0f);
    value.SetXParam(&m_x);
    // The curve is the square function, so x = 3 gives 9 and, further down, x = 4 gives 16.
    EXPECT_EQ(value.GetValue(), 9.0f);
    // Connecting announces no value.
    EXPECT_EQ(changed.Take(), 0);

    // Nothing is cached: the current sources are read on every call.
    m_x.SetValue(4.0f);
    EXPECT_EQ(value.GetValue(), 16.0f);
    m_curve.SetValue(CConstantFunction(7.0f));
    EXPECT_EQ(value.GetValue(), 7.0f);
    // One change came from x and one from the curve; the SetXParam call above added none.
    EXPECT_EQ(changed.Take(), 2);

    value.SetXParam(nullptr);
    // The curve is the constant 7 by now, yet without an x parameter the default is returned and
    // the curve is not evaluated.
    EXPECT_EQ(value.GetValue(), -12.0f);
}

TEST_F(CurveValueParamTest, EveryChangeOfXFiresEvenWhenTheCurveValueStaysTheSame)
{
    // A constant curve keeps the result at 5 whatever x is, which shows that the value forwards a
    // change of x without comparing old and new results.
    m_curve.SetValue(CConstantFunction(5.0f));
    CCaptureCurveValueParam value(&m_curve, &m_x);
    CEventCounter changed(value.GetValueChangedEventProvider());
    m_x.SetValue(1.0f);
    m_x.SetValue(2.0f);
    EXPECT_EQ(value.GetValue(), 5.0f);
    EXPECT_EQ(changed.Take(), 2);
    // The parameter itself fires nothing for an unchanged value, so neither does the value.
    m_x.SetValue(2.0f);
    EXPECT_EQ(changed.Take(), 0);
}

TEST_F(CurveValueParamTest, CapturedWhileAnySourceIsCaptured)
{
    CCaptureCurveValueParam value(&m_curve, &m_x);
    CEventCounter started(value.GetCaptureEventProvider());
    CEventCounter released(value.GetReleaseEventProvider());

    // The two captures overlap: the first to begin fires the capture event and the last to end
    // fires the release event, so listeners see a single span.
    m_x.Capture();
    m_curve.Capture();
    EXPECT_EQ(started.Take(), 1);
    EXPECT_TRUE(value.IsCaptured());
    m_x.Release();
    EXPECT_EQ(released.Take(), 0);
    EXPECT_TRUE(value.IsCaptured());
    m_curve.Release();
    EXPECT_EQ(released.Take(), 1);
    EXPECT_FALSE(value.IsCaptured());
    EXPECT_EQ(started.Take(), 0);
}

TEST_F(CurveValueParamTest, ReplacingTheCurveMovesDescriptionAndListeners)
{
    CCaptureCurveValueParam value(&m_curve, &m_x);
    value.SetCurve(&m_other);
    EXPECT_STREQ(value.GetInfo().GetName(), "Other");
    EXPECT_EQ(value.GetInfo().GetDefault(), 0.5f);

    CEventCounter changed(value.GetValueChangedEventProvider());
    CEventCounter started(value.GetCaptureEventProvider());
    // The old curve reaches the value parameter no more.
    m_curve.SetValue(CConstantFunction(1.0f));
    m_curve.Capture();
    // Changing the detached curve's axis must not overwrite the description taken from the new
    // one.
    m_curve.GetInfo().SetYInfo(MakeAxis("Renamed", 0.0f, 2.0f, 1.0f));
    EXPECT_EQ(changed.Take(), 0);
    EXPECT_EQ(started.Take(), 0);
    EXPECT_STREQ(value.GetInfo().GetName(), "Other");

    // The new one does, its description included.
    m_other.GetInfo().GetYInfo().SetUnit("Hz");
    EXPECT_STREQ(value.GetInfo().GetUnit(), "Hz");
    m_other.SetValue(CConstantFunction(2.0f));
    EXPECT_EQ(changed.Take(), 1);
    EXPECT_EQ(value.GetValue(), 2.0f);
}

TEST_F(CurveValueParamTest, DisconnectingACapturingSourceEndsItsCapture)
{
    CCaptureCurveValueParam value(&m_curve, &m_x);
    CEventCounter released(value.GetReleaseEventProvider());
    m_x.Capture();
    // The captured parameter leaves while it is the sole capturing source, so the value has to end
    // the capture itself. Otherwise it would stay captured, as the later release of m_x no longer
    // reaches it.
    value.SetXParam(&m_x2);
    EXPECT_FALSE(value.IsCaptured());
    EXPECT_EQ(released.Take(), 1);
    // The old parameter's release no longer counts, the new one's capture does.
    m_x.Release();
    EXPECT_EQ(released.Take(), 0);
    m_x2.Capture();
    EXPECT_TRUE(value.IsCaptured());

    // Disconnecting ends the capture held through m_x2 in the same way. The copied description
    // outlives the sources, so the value is still the default of -12.
    value.Disconnect();
    EXPECT_FALSE(value.IsCaptured());
    EXPECT_EQ(released.Take(), 1);
    EXPECT_EQ(value.GetValue(), -12.0f);
}

TEST_F(CurveValueParamTest, DestroyedValueParamLeavesNoListenerBehind)
{
    {
        auto value = std::make_unique<CCaptureCurveValueParam>(&m_curve, &m_x);
        // Both values listen to the same curve and parameter, so destroying the first must remove
        // its own listeners and leave those of the second working.
        CCaptureCurveValueParam second(&m_curve, &m_x);
        value.reset();
        CEventCounter changed(second.GetValueChangedEventProvider());
        m_x.SetValue(1.0f);
        EXPECT_EQ(changed.Take(), 1);
    }
    // Under the sanitizers, a listener left behind would be a use after free here.
    m_x.SetValue(2.0f);
    m_x.Capture();
    m_curve.SetValue(CConstantFunction(1.0f));
    m_curve.GetInfo().SetName("after");
}

namespace
{
// A surface x − y whose z axis says "Gain", -24..24, default 6, and parameters 0..10.
class SurfaceValueParamTest : public ::testing::Test
{
protected:
    // With x = 8 and y = 3 the difference is 5, which differs from the default of 6, so a test can
    // tell a computed value from the fallback.
    SurfaceValueParamTest()
    {
        m_surface.SetValue(*TBinaryFunction<&FunctionsLibrary::Difference>::GetInstance());
        m_surface.GetInfo().SetZInfo(MakeAxis("Gain", -24.0f, 24.0f, 6.0f));
        for (CCaptureParam* param : {&m_x, &m_y})
            param->GetInfo().SetInfo(MakeRange(0.0f, 10.0f));
        m_x.SetValue(8.0f);
        m_y.SetValue(3.0f);
    }

    CCaptureSurface m_surface;
    CCaptureParam m_x;
    CCaptureParam m_y;
};
} // namespace

TEST_F(SurfaceValueParamTest, ValueIsTheSurfaceAtXAndYOrTheCopiedDefault)
{
    // The surface is connected, so its z axis is copied at once, but the missing y parameter still
    // forces the default.
    CCaptureSurfaceValueParam value(&m_surface, &m_x, nullptr);
    EXPECT_STREQ(value.GetInfo().GetName(), "Gain");
    EXPECT_EQ(value.GetValue(), 6.0f);
    value.SetYParam(&m_y);
    EXPECT_EQ(value.GetValue(), 5.0f);

    CEventCounter changed(value.GetValueChangedEventProvider());
    m_x.SetValue(9.0f);
    m_y.SetValue(1.0f);
    m_surface.SetValue(*TBinaryFunction<&FunctionsLibrary::Sum>::GetInstance());
    // One change each for x, y and the surface. The sum of the new parameters is 9 + 1 = 10.
    EXPECT_EQ(changed.Take(), 3);
    EXPECT_EQ(value.GetValue(), 10.0f);

    // A later change of the z axis default is copied as well, and the copy remains after the
    // surface is removed below.
    m_surface.GetInfo().GetZInfo().SetDefault(-1.0f);
    EXPECT_EQ(value.GetInfo().GetDefault(), -1.0f);
    value.SetSurface(nullptr);
    EXPECT_EQ(value.GetValue(), -1.0f);
    m_surface.SetValue(*TBinaryFunction<&FunctionsLibrary::Sum>::GetInstance());
    EXPECT_EQ(changed.Take(), 0);
}

TEST_F(SurfaceValueParamTest, CaptureSpansAllThreeSources)
{
    CCaptureSurfaceValueParam value(&m_surface, &m_x, &m_y);
    CEventCounter started(value.GetCaptureEventProvider());
    CEventCounter released(value.GetReleaseEventProvider());
    // The sources are released in a different order from their capture. Only the number still
    // captured matters: x is the last one, so its release is the one reported.
    m_y.Capture();
    m_surface.Capture();
    m_x.Capture();
    m_surface.Release();
    m_y.Release();
    EXPECT_EQ(started.Take(), 1);
    EXPECT_EQ(released.Take(), 0);
    m_x.Release();
    EXPECT_EQ(released.Take(), 1);
}

TEST_F(SurfaceValueParamTest, OneParameterForBothAxes)
{
    // Both axes read the same parameter, so the difference is 8 - 8 = 0.
    CCaptureSurfaceValueParam value(&m_surface, &m_x, &m_x);
    EXPECT_EQ(value.GetValue(), 0.0f);
    CEventCounter changed(value.GetValueChangedEventProvider());
    CEventCounter started(value.GetCaptureEventProvider());
    CEventCounter released(value.GetReleaseEventProvider());

    // One change of the one parameter is one change of the value.
    m_x.SetValue(2.0f);
    EXPECT_EQ(changed.Take(), 1);
    m_x.Capture();
    m_x.Release();
    EXPECT_EQ(started.Take(), 1);
    EXPECT_EQ(released.Take(), 1);

    // Moving x elsewhere leaves y listening to the parameter.
    value.SetXParam(&m_y);
    m_x.SetValue(4.0f);
    EXPECT_EQ(changed.Take(), 1);
    // x now reads m_y, still 3 from the fixture, and y reads the 4 just set.
    EXPECT_EQ(value.GetValue(), 3.0f - 4.0f);
}
