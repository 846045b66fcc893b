/*
 * Tests the mapping between a parameter's value and a position in [0, 1], in both directions. The
 * config takes type and range from a CParamInfo it listens to and adds its own settings: log
 * scale, reversal, zoom window, step count and response curve. The tests check how these settings
 * change ValueToPosition, PositionToValue and the step counts, and that setting the same state
 * again raises no further event. The last ones replace the description, destroy the config and
 * feed in NaN, empty and oversized ranges.
 */
#include "Support/EventCounter.h"

#include "Orvak/DataModel/Controls/CParamViewerConfig.h"
#include "Orvak/DataModel/Objects/CParamInfo.h"
#include "Orvak/Math/FunctionsLibrary.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>

using namespace Orvak::DataModel::Objects;
using Orvak::DataModel::Controls::CParamViewerConfig;
using OrvakTest::CEventCounter;
namespace Library = Orvak::Math::FunctionsLibrary;

namespace
{
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

CParamInfo Info(int type, float min, float max, float defaultValue = 0.0f)
{
    return CParamInfo(type, min, max, defaultValue, "p", "", "", nullptr, 1);
}
} // namespace

TEST(CParamViewerConfig, IntegerParameterHasOnePositionPerValue)
{
    CParamInfo info = Info(kParamTypeInteger, 0.0f, 10.0f, 4.0f);
    CParamViewerConfig config(info);
    // 10 - 0 + 1 whole values, both ends included.
    EXPECT_EQ(config.GetStepsCount(), 11);
    EXPECT_FLOAT_EQ(config.ValueToPosition(3.0f, true), 0.3f);
    EXPECT_FLOAT_EQ(config.GetDefaultPosition(true), 0.4f);
    // k = int(10 × 0.34 + 0.5) = 3.
    EXPECT_EQ(config.PositionToValue(0.34f), 3.0f);
    // int(10 * 0.36 + 0.5) = int(4.1) = 4; the switch from 3 to 4 lies at 0.35.
    EXPECT_EQ(config.PositionToValue(0.36f), 4.0f);
    // Converting a whole number to its position and back must return it exactly, or a control
    // would drift off its value when its own position is set again.
    for (int value = 0; value <= 10; ++value)
        EXPECT_EQ(config.PositionToValue(config.ValueToPosition(static_cast<float>(value), true)), value);
}

// A whole number that rounds to zero from below is 0, never -0: a choice of a menu's first item
// would otherwise be saved in a state as "-0".
TEST(CParamViewerConfig, WholeNumbersRoundToAZeroWithoutSign)
{
    // A choice of three, as a page menu's parameter is.
    CParamInfo choice = Info(kParamTypeInteger, 0.0f, 2.0f, 0.0f);
    CParamInfo span = Info(kParamTypeInteger, -5.0f, 5.0f, 0.0f);
    CParamViewerConfig menu(choice);
    CParamViewerConfig integer(span);
    // Position 0.5 on the span is -5 + int(10 * 0.5 + 0.5) = -5 + 5 = 0, a zero reached from a
    // negative minimum.
    for (const float value : {menu.PositionToValue(0.0f), integer.PositionToValue(0.5f)})
    {
        EXPECT_EQ(value, 0.0f);
        // 0.0f and -0.0f compare equal, so the sign bit needs its own check.
        EXPECT_FALSE(std::signbit(value));
    }
    EXPECT_EQ(integer.PositionToValue(0.0f), -5.0f);
}

TEST(CParamViewerConfig, PositionsOfFlagsSplitAtHalfTheRangeWidth)
{
    struct Case
    {
        int type;
        float min;
        float max;
        float position;
        float value;
    };
    const Case cases[] = {
        {kParamTypeBoolean, 0.0f, 1.0f, 0.6f, 1.0f},
        {kParamTypeBoolean, 0.0f, 1.0f, 0.4f, 0.0f},
        {kParamTypeTrigger, 0.0f, 1.0f, 0.9f, 1.0f},
        // The threshold is (max - min)/2 = 1, not the midpoint 3: position 0 (value 2) gives max.
        {kParamTypeBoolean, 2.0f, 4.0f, 0.0f, 4.0f},
    };
    for (const Case& c : cases)
    {
        CParamInfo info = Info(c.type, c.min, c.max);
        CParamViewerConfig config(info);
        // A flag has two positions whatever its range; an integer from 2 to 4 would have three.
        EXPECT_EQ(config.GetStepsCount(), 2);
        EXPECT_EQ(config.PositionToValue(c.position), c.value) << "position " << c.position;
    }
}

TEST(CParamViewerConfig, LogScale)
{
    CParamInfo info = Info(kParamTypeContinuous, 20.0f, 20000.0f, 1000.0f);
    CParamInfo fromZero = Info(kParamTypeContinuous, 0.0f, 100.0f);
    CParamInfo negative = Info(kParamTypeContinuous, -10.0f, 10.0f);
    CParamViewerConfig config(info);
    CEventCounter configChanged(config.GetConfigChangedEventProvider());
    config.SetLogScale(true);
    config.SetLogScale(true);
    EXPECT_EQ(configChanged.GetCount(), 1);

    // log(200 / 20) / log(20000 / 20) = 1 / 3. Going back, position 0.5 gives 20 * sqrt(1000) =
    // 632.46, the geometric middle of the range.
    EXPECT_NEAR(config.ValueToPosition(200.0f, true), 1.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(config.PositionToValue(0.5f), 632.46f, 0.01f);
    EXPECT_NEAR(config.PositionToValue(config.ValueToPosition(5000.0f, true)), 5000.0f, 0.05f);
    EXPECT_FLOAT_EQ(config.ValueToPosition(20000.0f, true), 1.0f);

    // No log mapping from 0: every value sits at 0 and every position gives the minimum.
    config.SetParamInfo(fromZero);
    EXPECT_EQ(config.ValueToPosition(50.0f, false), 0.0f);
    EXPECT_EQ(config.PositionToValue(0.7f), 0.0f);
    // A negative ratio has no log mapping either; clamping turns it into position 0.
    config.SetParamInfo(negative);
    EXPECT_EQ(config.ValueToPosition(5.0f, true), 0.0f);
}

TEST(CParamViewerConfig, ReversedRunsFromMaxToMin)
{
    CParamInfo info = Info(kParamTypeContinuous, 0.0f, 10.0f);
    CParamViewerConfig config(info);
    CEventCounter reversedChanged(config.GetReversedChangedEventProvider());
    CEventCounter configChanged(config.GetConfigChangedEventProvider());
    config.SetReversed(true);
    config.SetReversed(true);
    EXPECT_EQ(reversedChanged.GetCount(), 1);
    EXPECT_EQ(configChanged.GetCount(), 1);

    EXPECT_EQ(config.ValueToPosition(0.0f, true), 1.0f);
    // Reversed, the range starts at its maximum: 10 sits at position 0 and 0 at position 1.
    EXPECT_EQ(config.GetRangeStartPosition(true), 0.0f);
    EXPECT_EQ(config.ValueToPosition(10.0f, true), 0.0f);
    EXPECT_EQ(config.GetRangeEndPosition(true), 1.0f);
    EXPECT_FLOAT_EQ(config.PositionToValue(0.25f), 7.5f);
}

TEST(CParamViewerConfig, ZoomShowsAWindowOfTheRange)
{
    CParamInfo info = Info(kParamTypeContinuous, 0.0f, 1.0f);
    CParamViewerConfig config(info);
    CEventCounter zoomChanged(config.GetZoomChangedEventProvider());
    CEventCounter offsetChanged(config.GetZoomOffsetChangedEventProvider());
    config.SetZoom(2.0f);
    config.SetZoomOffset(0.5f);
    config.SetZoomOffset(0.5f);
    EXPECT_EQ(zoomChanged.Take(), 1);
    EXPECT_EQ(offsetChanged.Take(), 1);

    // Zoom 2 shows half the range, and offset 0.5 centres it: 0.25 to 0.75. A value v lies at (v -
    // 0.25) * 2, so 0.75 gives 1 and 0 gives -0.5, which clamping raises to 0.
    EXPECT_FLOAT_EQ(config.ValueToPosition(0.25f, true), 0.0f);
    EXPECT_FLOAT_EQ(config.ValueToPosition(0.75f, true), 1.0f);
    EXPECT_FLOAT_EQ(config.ValueToPosition(0.0f, false), -0.5f);
    EXPECT_EQ(config.ValueToPosition(0.0f, true), 0.0f);
    EXPECT_FLOAT_EQ(config.PositionToValue(0.0f), 0.25f);

    // Below 1, and NaN, the zoom is 1.
    config.SetZoom(0.5f);
    EXPECT_EQ(config.GetZoom(), 1.0f);
    config.SetZoom(kNaN);
    EXPECT_EQ(config.GetZoom(), 1.0f);
    // At zoom 1 the window is the full range, so the offset of 0.5 set earlier has no effect.
    EXPECT_FLOAT_EQ(config.ValueToPosition(0.25f, true), 0.25f);
}

TEST(CParamViewerConfig, ZoomPositionsDecidesWhetherTheCountGrowsWithTheZoom)
{
    CParamInfo info = Info(kParamTypeContinuous, 0.0f, 1.0f);
    CParamViewerConfig config(info);
    config.SetStepsCount(11);
    config.SetZoom(2.0f);
    EXPECT_EQ(config.GetStepsCount(), 11);
    // The visible half covers half of the 10 intervals plus the closing position: 10 / 2 + 1 = 6.
    EXPECT_FLOAT_EQ(config.GetVisibleStepsCount(), 6.0f);
    config.SetZoomPositions(false);
    // Now the 11 steps stay in view at this zoom, so the full range needs 10 * 2 + 1 = 21, of
    // which 20 / 2 + 1 = 11 are visible.
    EXPECT_EQ(config.GetStepsCount(), 21);
    EXPECT_FLOAT_EQ(config.GetVisibleStepsCount(), 11.0f);

    // A continuous mapping stays continuous at any zoom.
    config.SetStepsCount(-1);
    EXPECT_EQ(config.GetStepsCount(), -1);
    EXPECT_EQ(config.GetVisibleStepsCount(), -1.0f);
    // A zoom without bound saturates the count instead of overflowing it.
    config.SetStepsCount(11);
    config.SetZoom(kInfinity);
    EXPECT_EQ(config.GetStepsCount(), INT_MAX);
}

TEST(CParamViewerConfig, StepsCountIsLimitedByTheType)
{
    struct Case
    {
        int type;
        float max;
        int count;
        int stored;
        bool changed;
    };
    // The natural count is -1 for a continuous parameter, max - min + 1 for an integer and 2 for a
    // flag. Requests above the natural count of an integer or flag are cut to it, negative ones
    // return to it, and 0 on a continuous parameter becomes 1. An event is expected when the
    // stored count differs from the one before.
    const Case cases[] = {
        {kParamTypeContinuous, 1.0f, 0, 1, true},
        {kParamTypeContinuous, 1.0f, -5, -1, false},
        {kParamTypeContinuous, 1.0f, 7, 7, true},
        {kParamTypeInteger, 10.0f, 50, 11, false},
        {kParamTypeInteger, 10.0f, -5, 11, false},
        {kParamTypeInteger, 10.0f, 5, 5, true},
        {kParamTypeBoolean, 1.0f, 3, 2, false},
    };
    for (const Case& c : cases)
    {
        CParamInfo info = Info(c.type, 0.0f, c.max);
        CParamViewerConfig config(info);
        CEventCounter configChanged(config.GetConfigChangedEventProvider());
        config.SetStepsCount(c.count);
        EXPECT_EQ(config.GetStepsCount(), c.stored) << "type " << c.type << " count " << c.count;
        EXPECT_EQ(configChanged.GetCount(), c.changed ? 1 : 0) << "type " << c.type << " count " << c.count;
        config.ResetStepsCount();
        EXPECT_EQ(config.GetStepsCount(), config.GetNaturalStepsCount());
    }
}

TEST(CParamViewerConfig, FollowsItsDescription)
{
    CParamInfo info = Info(kParamTypeContinuous, 0.0f, 1.0f);
    CParamInfo other = Info(kParamTypeContinuous, 0.0f, 100.0f);
    auto config = std::make_unique<CParamViewerConfig>(info);
    {
        // The counters sit in an inner scope because the events they listen to belong to the
        // configuration, which is destroyed right after it.
        CEventCounter configChanged(config->GetConfigChangedEventProvider());
        EXPECT_EQ(config->GetStepsCount(), -1);

        info.SetInfo(Info(kParamTypeInteger, 0.0f, 4.0f));
        EXPECT_EQ(config->GetStepsCount(), 5);
        EXPECT_FLOAT_EQ(config->ValueToPosition(1.0f, true), 0.25f);
        EXPECT_EQ(configChanged.Take(), 1);

        // A larger range keeps the count the user chose; a smaller one limits it.
        config->SetStepsCount(3);
        info.SetMax(8.0f);
        // Maximum 8 allows 9 positions, so 3 stays; maximum 1 allows 2, so 3 is cut down.
        EXPECT_EQ(config->GetStepsCount(), 3);
        info.SetMax(1.0f);
        EXPECT_EQ(config->GetStepsCount(), 2);

        // Listening moves to the new description, whose range the conversion then uses. The count
        // of the integer stays until the user clears it.
        CEventCounter infoChanged(config->GetParamInfoChangedEventProvider());
        config->SetParamInfo(other);
        EXPECT_EQ(infoChanged.GetCount(), 1);
        EXPECT_EQ(&config->GetParamInfo(), &other);
        EXPECT_EQ(config->GetStepsCount(), 2);
        config->SetStepsCount(-1);
        // Empties the counter, so the next two expectations see just the range changes on the old
        // and the new description.
        configChanged.Take();
        info.SetMax(50.0f);
        EXPECT_EQ(configChanged.Take(), 0);
        other.SetMax(200.0f);
        EXPECT_EQ(configChanged.Take(), 1);
        EXPECT_FLOAT_EQ(config->ValueToPosition(50.0f, true), 0.25f);
    }
    // Once gone, the configuration hears nothing more of its description.
    config.reset();
    // A listener left registered would be called here on a destroyed object.
    other.SetMax(10.0f);
}

TEST(CParamViewerConfig, ResponseCurveBendsTheMapping)
{
    CParamInfo info = Info(kParamTypeContinuous, 0.0f, 1.0f);
    CParamViewerConfig config(info);
    CEventCounter configChanged(config.GetConfigChangedEventProvider());
    config.SetResponseCurve(6);
    EXPECT_EQ(configChanged.Take(), 1);

    // "log": positions come from values through the inverse (NormExp), values from positions
    // through the shaping function (NormLog).
    config.SetResponseCurve(5);
    EXPECT_FLOAT_EQ(config.ValueToPosition(0.5f, true), Library::NormExp(0.5f));
    EXPECT_FLOAT_EQ(config.PositionToValue(0.5f), Library::NormLog(0.5f));
    // The two functions work as a pair: the round trip returns 0.3 only if one undoes the other.
    EXPECT_NEAR(config.PositionToValue(config.ValueToPosition(0.3f, true)), 0.3f, 1e-6f);

    // A missing function stands for the identity.
    config.SetResponseFunctions(nullptr, nullptr);
    EXPECT_FLOAT_EQ(config.ValueToPosition(0.3f, true), 0.3f);
}

TEST(CParamViewerConfig, DegenerateAndNonFiniteInputGiveFixedResults)
{
    CParamInfo empty = Info(kParamTypeContinuous, 3.0f, 3.0f);
    CParamInfo range = Info(kParamTypeContinuous, 0.0f, 1.0f);
    CParamInfo huge = Info(kParamTypeInteger, 0.0f, 1e10f);
    CParamViewerConfig config(empty);
    // The range has no width to divide by, so the value 7 sits at position 0 and position 0.8
    // gives the single value 3.
    EXPECT_EQ(config.ValueToPosition(7.0f, false), 0.0f);
    EXPECT_EQ(config.PositionToValue(0.8f), 3.0f);

    config.SetParamInfo(range);
    config.SetStepsCount(5);
    // Clamping turns NaN into position 0; without clamping it passes through, as the last check on
    // this range shows.
    EXPECT_EQ(config.ValueToPosition(kNaN, true), 0.0f);
    EXPECT_EQ(config.ValueToPosition(1e30f, true), 1.0f);
    EXPECT_TRUE(std::isnan(config.ValueToPosition(kNaN, false)));

    // An integer range too wide for an int: the count saturates and values keep their size
    // instead of wrapping.
    config.SetParamInfo(huge);
    // The range holds 1e10 + 1 whole numbers, far above 2147483647, the INT_MAX of a 32-bit int.
    // Converting such a float to int is undefined in C++, so the count has to be limited before
    // the conversion.
    EXPECT_EQ(config.GetNaturalStepsCount(), INT_MAX);
    // The rounded offset 1e10 does not fit a 32-bit int either, so the value must not pass through
    // one.
    EXPECT_EQ(config.PositionToValue(1.0f), 1e10f);
    EXPECT_EQ(config.PositionToValue(0.0f), 0.0f);
}
