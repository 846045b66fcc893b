#include "Support/CountingCommand.h"
#include "Support/EventCounter.h"

#include "Orvak/Core/TCommand.h"
#include "Orvak/DataModel/Objects/CCaptureParam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

using namespace Orvak::DataModel::Objects;
using OrvakTest::CEventCounter;

namespace
{
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Writes the notifications of a parameter's value events, in order, as "c" (changed) and "s" (set).
class CValueEventLog
{
public:
    explicit CValueEventLog(CCaptureParam& param) : m_param(param)
    {
        m_param.GetValueChangedEventProvider().AddListener(m_changed);
        m_param.GetValueSetEventProvider().AddListener(m_set);
    }
    ~CValueEventLog()
    {
        m_param.GetValueChangedEventProvider().RemoveListener(m_changed);
        m_param.GetValueSetEventProvider().RemoveListener(m_set);
    }

    std::string Take() { return std::exchange(m_log, std::string()); }

private:
    void OnChanged() { m_log += 'c'; }
    void OnSet() { m_log += 's'; }

    CCaptureParam& m_param;
    std::string m_log;
    Orvak::Core::TCommand<CValueEventLog> m_changed{this, &CValueEventLog::OnChanged};
    Orvak::Core::TCommand<CValueEventLog> m_set{this, &CValueEventLog::OnSet};
};

void SetRange(CCaptureParam& param, float min, float max)
{
    // The order avoids a moment where SetMin would be refused for equalling the stored max.
    param.GetInfo().SetMax(max);
    param.GetInfo().SetMin(min);
}
} // namespace

TEST(CCaptureParam, StartsEmptyAndSilent)
{
    CCaptureParam param;
    EXPECT_EQ(param.GetValue(), 0.0f);
    EXPECT_FALSE(param.IsCaptured());
    EXPECT_EQ(param.GetInfo().GetType(), kParamTypeContinuous);
    EXPECT_EQ(param.GetInfo().GetMin(), 0.0f);
    EXPECT_EQ(param.GetInfo().GetMax(), 0.0f);
    EXPECT_STREQ(param.GetInfo().GetName(), "");
}

TEST(CCaptureParam, SetValueClampsAndNotifiesChangedBeforeSet)
{
    struct Case
    {
        float min;
        float max;
        float start;
        float value;
        float stored;
        const char* events;
    };
    const Case cases[] = {
        {0.0f, 1.0f, 0.3f, 5.0f, 1.0f, "cs"},   // above max
        {0.0f, 1.0f, 1.0f, 1.0f, 1.0f, "s"},    // the same value again
        {0.0f, 1.0f, 0.3f, kNaN, 1.0f, "cs"},   // NaN becomes max
        {0.0f, 1.0f, 0.3f, -2.0f, 0.0f, "cs"},  // below min
        {0.0f, 1.0f, 0.3f, 0.7f, 0.7f, "cs"},   // inside
        {2.0f, 1.0f, 1.0f, 5.0f, 1.0f, "s"},    // inverted bounds: always max
        {2.0f, 1.0f, 0.0f, -5.0f, 1.0f, "cs"},  // ... from below as well
        {-1.0f, 1.0f, 0.0f, -0.0f, 0.0f, "s"},  // -0 equals +0
    };
    for (const Case& c : cases)
    {
        CCaptureParam param;
        SetRange(param, -10.0f, 10.0f);
        param.SetValue(c.start);
        SetRange(param, c.min, c.max);
        ASSERT_EQ(param.GetInfo().GetMin(), c.min);
        ASSERT_EQ(param.GetInfo().GetMax(), c.max);
        CValueEventLog log(param);
        param.SetValue(c.value);
        EXPECT_EQ(param.GetValue(), c.stored) << c.min << ".." << c.max << " at " << c.start << " set " << c.value;
        EXPECT_EQ(log.Take(), c.events) << c.min << ".." << c.max << " at " << c.start << " set " << c.value;
    }
}

TEST(CCaptureParam, RepeatedSetsOnTheSameParameter)
{
    CCaptureParam param;
    SetRange(param, 0.0f, 1.0f);
    param.SetValue(0.3f);
    CValueEventLog log(param);
    param.SetValue(5.0f);
    param.SetValue(1.0f);
    param.SetValue(kNaN);
    EXPECT_EQ(log.Take(), "csss");
    EXPECT_EQ(param.GetValue(), 1.0f);
    // +0 stored, then -0 set: no change, and the stored zero keeps its sign.
    param.SetValue(0.0f);
    param.SetValue(-0.0f);
    EXPECT_EQ(log.Take(), "css");
    EXPECT_FALSE(std::signbit(param.GetValue()));
}

TEST(CCaptureParam, RangeChangesDoNotReclamp)
{
    CCaptureParam param;
    SetRange(param, 0.0f, 10.0f);
    param.SetValue(8.0f);
    CValueEventLog log(param);
    param.GetInfo().SetMax(5.0f);
    EXPECT_EQ(param.GetValue(), 8.0f);
    EXPECT_EQ(log.Take(), "");
    param.SetValue(8.0f);
    EXPECT_EQ(param.GetValue(), 5.0f);
    EXPECT_EQ(log.Take(), "cs");
}

TEST(CCaptureParam, CaptureNotifiesOnlyOnChangesAndLeavesTheValue)
{
    CCaptureParam param;
    SetRange(param, 0.0f, 1.0f);
    CEventCounter started(param.GetCaptureEventProvider());
    CEventCounter released(param.GetReleaseEventProvider());
    CEventCounter changed(param.GetValueChangedEventProvider());
    param.Release();
    EXPECT_EQ(released.Take(), 0);
    param.Capture();
    param.Capture();
    EXPECT_TRUE(param.IsCaptured());
    EXPECT_EQ(started.Take(), 1);
    param.SetValue(0.5f);
    EXPECT_TRUE(param.IsCaptured());
    param.Release();
    param.Release();
    EXPECT_FALSE(param.IsCaptured());
    EXPECT_EQ(released.Take(), 1);
    EXPECT_EQ(changed.Take(), 1);
    EXPECT_EQ(param.GetValue(), 0.5f);
}

// A listener of the change may destroy the parameter (a link from it to the count of the collection
// whose item holds the parameter): the parameter then tells nothing more, not even that it was set.
TEST(CCaptureParam, AParameterDestroyedByItsChangeTellsNothingMore)
{
    auto param = std::make_unique<CCaptureParam>();
    SetRange(*param, 0.0f, 10.0f);
    OrvakTest::CCountingCommand destroy([&param] { param.reset(); });
    OrvakTest::CCountingCommand later;
    OrvakTest::CCountingCommand set;
    // Never removed: the entries go with the parameter.
    param->GetValueChangedEventProvider().AddListener(destroy);
    param->GetValueChangedEventProvider().AddListener(later);
    param->GetValueSetEventProvider().AddListener(set);
    param->SetValue(4.0f);
    EXPECT_EQ(param, nullptr);
    EXPECT_EQ(destroy.runs, 1);
    EXPECT_EQ(later.runs, 0);
    EXPECT_EQ(set.runs, 0);
}
