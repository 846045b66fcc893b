// Links paused while what they join stands still, then resumed where they missed something: one that
// missed nothing writes nothing (what another writer set meanwhile stands, a glide goes on where it is),
// one whose source changed or was held meanwhile catches up as a plain resume does. And every link
// tells what it reads and what it writes.

#include "DataModel/LinkHelpers.h"
#include "Support/EventCounter.h"
#include "Support/ManualTimeTest.h"

#include "Orvak/DataModel/Objects/CCaptureParamAnimation.h"
#include "Orvak/DataModel/Objects/CCaptureParamConnection.h"
#include "Orvak/DataModel/Objects/CCaptureParamLink.h"
#include "Orvak/DataModel/Objects/CCaptureParamTimeLink.h"
#include "Orvak/DataModel/Objects/CMultipleCaptureParamLink.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <memory>
#include <vector>

using namespace Orvak::DataModel::Objects;
using Orvak::DataModel::IDisconnectAndPause;
using OrvakTest::CEventCounter;
using OrvakTest::CTestParam;

namespace
{
// A source on 0..10 at 2, a target on 0..10 at 0, and an enabled link of one kind between them.
struct SJoined
{
    CTestParam source{0.0f, 10.0f, 2.0f};
    CTestParam target{0.0f, 10.0f, 0.0f};
    std::unique_ptr<IDisconnectAndPause> link;
};

struct SKind
{
    const char* name;
    std::function<std::unique_ptr<IDisconnectAndPause>(SJoined&)> make;
    // A connection reads its target too: another writer's change of it is a change it missed.
    bool oneWay;
};

const SKind kKinds[] = {
    {"a plain link",
     [](SJoined& j) {
         auto link = std::make_unique<CCaptureParamLink>(&j.source, &j.target);
         link->SetEnabled(true);
         return link;
     },
     true},
    {"a multi-link",
     [](SJoined& j) {
         auto link = std::make_unique<CMultipleCaptureParamLink>();
         link->SetMuxFunction(&MuxMax);
         link->AddSource(&j.source);
         link->AddTarget(&j.target);
         link->SetEnabled(true);
         return link;
     },
     true},
    {"a connection",
     [](SJoined& j) {
         // The first drives the second.
         auto link = std::make_unique<CCaptureParamConnection>(&j.target, &j.source);
         link->SetEnabled(true);
         return link;
     },
     false},
};
} // namespace

TEST(LinksResumedWhereMissed, WriteOnlyWhatChangedWhilePaused)
{
    for (const SKind& kind : kKinds)
    {
        SCOPED_TRACE(kind.name);
        SJoined joined;
        joined.link = kind.make(joined);
        ASSERT_EQ(joined.target.GetValue(), 2.0f);
        CEventCounter writes(joined.target.GetValueSetEventProvider());

        // Nothing it reads changed: it writes nothing, and another writer's value stands.
        joined.link->SetPaused(true);
        joined.link->ResumeWhereMissed();
        EXPECT_EQ(writes.Take(), 0) << "nothing missed";
        if (kind.oneWay)
        {
            joined.link->SetPaused(true);
            joined.target.SetValue(7.0f);
            joined.link->ResumeWhereMissed();
            EXPECT_EQ(joined.target.GetValue(), 7.0f) << "another writer's value";
        }
        joined.source.SetValue(3.0f);
        EXPECT_EQ(joined.target.GetValue(), 3.0f) << "resumed, it follows its source again";

        // Its source changed while it was paused: it catches up.
        joined.link->SetPaused(true);
        joined.source.SetValue(4.0f);
        EXPECT_EQ(joined.target.GetValue(), 3.0f) << "paused";
        joined.link->ResumeWhereMissed();
        EXPECT_EQ(joined.target.GetValue(), 4.0f) << "a change missed";

        // What it missed is forgotten once it caught up: the next pause starts afresh; a plain resume
        // writes all the same.
        writes.Take();
        joined.link->SetPaused(true);
        joined.link->ResumeWhereMissed();
        EXPECT_EQ(writes.Take(), 0) << "nothing missed since";
        joined.link->SetPaused(true);
        joined.link->SetPaused(false);
        EXPECT_GT(writes.Take(), 0) << "a plain resume";
    }
}

// A hold of the source that started while the link was paused is missed like a change: resumed, the
// link takes its hold, as a plain resume does.
TEST(LinksResumedWhereMissed, AHoldStartedWhilePausedIsTaken)
{
    for (const SKind& kind : kKinds)
    {
        SCOPED_TRACE(kind.name);
        SJoined joined;
        joined.link = kind.make(joined);
        joined.link->SetPaused(true);
        joined.source.Capture();
        joined.link->ResumeWhereMissed();
        EXPECT_TRUE(joined.target.IsCaptured());
        joined.source.Release();
        EXPECT_FALSE(joined.target.IsCaptured());
    }
}

// A glide under way when the link paused goes on where it is once resumed with nothing missed; a plain
// resume starts it again from where the target is, with the whole duration.
class LinksResumedOnTime : public OrvakTest::CManualTimeTest
{
};

TEST_F(LinksResumedOnTime, AGlideGoesOnWhereItIs)
{
    for (const bool plain : {false, true})
    {
        SCOPED_TRACE(plain ? "a plain resume" : "resumed where missed");
        CTestParam source(0.0f, 1.0f, 0.0f);
        CTestParam target(0.0f, 1.0f, 0.0f);
        CCaptureParamTimeLink link(&timer, &source, &target);
        link.SetDuration(1000);
        link.SetRefreshTime(100);
        link.SetEnabled(true);
        source.SetValue(1.0f);
        TickAfter(500);
        const float halfway = target.GetValue();
        ASSERT_GT(halfway, 0.0f);
        ASSERT_LT(halfway, 1.0f);
        link.SetPaused(true);
        if (plain)
            link.SetPaused(false);
        else
            link.ResumeWhereMissed();
        TickAfter(500);
        EXPECT_EQ(target.GetValue() == 1.0f, !plain) << "at the glide's planned end";
        TickAfter(500);
        EXPECT_EQ(target.GetValue(), 1.0f);
    }
}

// What a link reads and writes, each by its most derived part: a plain link its source and target, a
// multi-link its sources and targets, a connection both of its parameters both ways, an animation its
// own value and its target.
TEST(LinksResumedWhereMissed, LinksTellWhatTheyReadAndWrite)
{
    CTestParam a(0.0f, 10.0f, 1.0f);
    CTestParam b(0.0f, 10.0f, 2.0f);
    CTestParam c(0.0f, 10.0f, 3.0f);
    const auto id = [](const CTestParam& param) { return static_cast<const void*>(&param); };
    const auto ends = [](const IDisconnectAndPause& link) {
        std::pair<std::vector<const void*>, std::vector<const void*>> listed;
        link.ListEnds(listed.first, listed.second);
        return listed;
    };

    CCaptureParamLink plain(&a, &b);
    EXPECT_EQ(ends(plain).first, std::vector<const void*>{id(a)});
    EXPECT_EQ(ends(plain).second, std::vector<const void*>{id(b)});

    CMultipleCaptureParamLink multi;
    multi.AddSource(&a);
    multi.AddSource(&b);
    multi.AddTarget(&c);
    EXPECT_EQ(ends(multi).first, (std::vector<const void*>{id(a), id(b)}));
    EXPECT_EQ(ends(multi).second, std::vector<const void*>{id(c)});

    CCaptureParamConnection connection(&b, &a);
    EXPECT_EQ(ends(connection).first, (std::vector<const void*>{id(a), id(b)}));
    EXPECT_EQ(ends(connection).second, (std::vector<const void*>{id(a), id(b)}));

    CCaptureParamAnimation animation(nullptr, &c);
    const auto animated = ends(animation);
    EXPECT_EQ(animated.first, std::vector<const void*>{dynamic_cast<const void*>(&animation)});
    EXPECT_EQ(animated.second, std::vector<const void*>{id(c)});

    plain.Disconnect();
    EXPECT_TRUE(ends(plain).first.empty());
    EXPECT_TRUE(ends(plain).second.empty());
}

// A multi-link whose write pauses it (the item holding it is let go, to be woken later) writes no
// further target in that round; resumed where it missed, it writes them all.
TEST(LinksResumedWhereMissed, AMultiLinkPausedByItsOwnWriteWritesNoFurtherTarget)
{
    CTestParam source(0.0f, 10.0f, 0.0f);
    CTestParam first(0.0f, 10.0f, 0.0f);
    CTestParam second(0.0f, 10.0f, 0.0f);
    CMultipleCaptureParamLink link;
    link.SetMuxFunction(&MuxMax);
    link.AddSource(&source);
    link.AddTarget(&first);
    link.AddTarget(&second);
    link.SetEnabled(true);
    struct SPauser final : Orvak::Core::ICommand
    {
        explicit SPauser(CMultipleCaptureParamLink& link) : link(link) {}
        void Execute() override { link.SetPaused(true); }
        CMultipleCaptureParamLink& link;
    } pauser(link);
    first.GetValueChangedEventProvider().AddListener(pauser);
    source.SetValue(5.0f);
    first.GetValueChangedEventProvider().RemoveListener(pauser);
    EXPECT_EQ(first.GetValue(), 5.0f);
    EXPECT_EQ(second.GetValue(), 0.0f) << "paused by its own write";
    link.ResumeWhereMissed();
    EXPECT_EQ(second.GetValue(), 5.0f) << "resumed, it writes the round it cut short";
}
