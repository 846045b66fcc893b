// Links destroyed by what their own write or capture sets off, as a collection's count destroys the
// item that holds the link that wrote it: each stops where it stands and touches nothing of itself
// again (the sanitizers see any touch), and a link with several targets writes or holds no further one.

#include "DataModel/LinkHelpers.h"
#include "Support/ManualTimeTest.h"

#include "Orvak/DataModel/Objects/CCaptureCurve.h"
#include "Orvak/DataModel/Objects/CCaptureParamAnimation.h"
#include "Orvak/DataModel/Objects/CCaptureParamConnection.h"
#include "Orvak/DataModel/Objects/CCaptureParamLink.h"
#include "Orvak/DataModel/Objects/CCaptureParamTimeLink.h"
#include "Orvak/DataModel/Objects/CCaptureParamToStringLink.h"
#include "Orvak/DataModel/Objects/CCaptureString.h"
#include "Orvak/DataModel/Objects/CMultipleCaptureCurveLink.h"
#include "Orvak/DataModel/Objects/CMultipleCaptureParamLink.h"
#include "Orvak/DataModel/Objects/CMultipleCaptureStringLink.h"
#include "Orvak/Math/CConstantFunction.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

using namespace Orvak::DataModel::Objects;
using Orvak::Core::IEventProvider;
using OrvakTest::CDestroyOnEvent;
using OrvakTest::CTestParam;

namespace
{
using CParamLink = Orvak::DataModel::TBaseCaptureObjectLink<Orvak::DataModel::CaptureParamSource,
                                                            Orvak::DataModel::CaptureParamTarget>;

IEventProvider& ValueChanged(CTestParam& param) { return param.GetValueChangedEventProvider(); }

IEventProvider& Captured(CTestParam& param) { return param.GetCaptureEventProvider(); }

IEventProvider& Released(CTestParam& param) { return param.GetReleaseEventProvider(); }

// How a test drives a link into destroying itself: what it does to the link first (`prepare`, which
// destroys nothing), which of its parameters destroys the link on which of its events, and what then
// sets the link off (`act`).
template <class Objects>
struct SRoad
{
    const char* name;
    std::function<void(Objects&)> prepare;
    CTestParam Objects::*doomed;
    IEventProvider& (*event)(CTestParam&);
    std::function<void(Objects&)> act;

    [[nodiscard]] IEventProvider& Doom(Objects& o) const { return event(o.*doomed); }
};

// A source on 0..10 at 2 and a target on 0..10 at 0, with a spare of each for the roads that connect the
// link elsewhere, and a disabled link from the source to the target.
struct SOneWay
{
    CTestParam source{0.0f, 10.0f, 2.0f};
    CTestParam otherSource{0.0f, 10.0f, 7.0f};
    CTestParam target{0.0f, 10.0f, 0.0f};
    CTestParam otherTarget{0.0f, 10.0f, 0.0f};
    std::unique_ptr<CParamLink> link;
};

void Enable(SOneWay& o) { o.link->SetEnabled(true); }

// Enabled, with the source held and so the target too.
void EnableHeld(SOneWay& o)
{
    Enable(o);
    o.source.Capture();
}

const SRoad<SOneWay> kOneWayRoads[] = {
    {"enabling", [](SOneWay&) {}, &SOneWay::target, ValueChanged, Enable},
    {"a change of the source", Enable, &SOneWay::target, ValueChanged, [](SOneWay& o) { o.source.SetValue(5.0f); }},
    {"resuming after a change",
     [](SOneWay& o) {
         Enable(o);
         o.link->SetPaused(true);
         o.source.SetValue(5.0f);
     },
     &SOneWay::target, ValueChanged, [](SOneWay& o) { o.link->SetPaused(false); }},
    {"another source", Enable, &SOneWay::target, ValueChanged, [](SOneWay& o) { o.link->SetSource(&o.otherSource); }},
    {"another target", Enable, &SOneWay::otherTarget, ValueChanged,
     [](SOneWay& o) { o.link->SetTarget(&o.otherTarget); }},
    {"enabling while the source is held", [](SOneWay& o) { o.source.Capture(); }, &SOneWay::target, Captured, Enable},
    {"the source captured", Enable, &SOneWay::target, Captured, [](SOneWay& o) { o.source.Capture(); }},
    {"the source released", EnableHeld, &SOneWay::target, Released, [](SOneWay& o) { o.source.Release(); }},
    {"disabling while the source is held", EnableHeld, &SOneWay::target, Released,
     [](SOneWay& o) { o.link->SetEnabled(false); }},
    {"disconnecting while the source is held", EnableHeld, &SOneWay::target, Released,
     [](SOneWay& o) { o.link->Disconnect(); }},
};

class LinksDestroyedByTheirWrites : public OrvakTest::CManualTimeTest
{
protected:
    // Runs every road on a link that `make` builds, then lets an animated link's glide run out: the
    // road's event destroys the link on the way.
    void RunOneWayRoads(const char* kind, const std::function<CParamLink*(SOneWay&)>& make)
    {
        for (const SRoad<SOneWay>& road : kOneWayRoads)
        {
            SCOPED_TRACE(std::string(kind) + ", " + road.name);
            SOneWay o;
            o.link.reset(make(o));
            road.prepare(o);
            ASSERT_NE(o.link, nullptr);
            CDestroyOnEvent<CParamLink> doom(road.Doom(o), o.link);
            road.act(o);
            for (int tick = 0; tick < 10 && o.link != nullptr; ++tick)
                TickAfter(50);
            EXPECT_EQ(o.link, nullptr) << "the link's write never set its destruction off";
        }
    }
};
} // namespace

TEST_F(LinksDestroyedByTheirWrites, OneWayLinksStopWhereTheyStand)
{
    RunOneWayRoads("parameter link", [](SOneWay& o) { return new CCaptureParamLink(&o.source, &o.target); });
    RunOneWayRoads("animated link taking no time", [this](SOneWay& o) {
        auto* link = new CCaptureParamTimeLink(&timer, &o.source, &o.target);
        link->SetDuration(0);
        return link;
    });
    RunOneWayRoads("animated link",
                   [this](SOneWay& o) { return new CCaptureParamTimeLink(&timer, &o.source, &o.target); });
}

// What only some links do: rewrite their target when reversed, or when their text conversion changes
// (the link goes while the conversion tells of its change).
TEST_F(LinksDestroyedByTheirWrites, ReconfiguredLinksStopWhereTheyStand)
{
    {
        SOneWay o;
        auto* link = new CCaptureParamLink(&o.source, &o.target);
        o.link.reset(link);
        link->SetEnabled(true);
        CDestroyOnEvent<CParamLink> doom(ValueChanged(o.target), o.link);
        link->SetReversed(true);
        EXPECT_EQ(o.link, nullptr);
    }

    const struct
    {
        const char* name;
        std::function<void(CCaptureParamToStringLink&)> act;
    } roads[] = {
        {"enabling", [](CCaptureParamToStringLink& link) { link.SetEnabled(true); }},
        {"a new format",
         [](CCaptureParamToStringLink& link) {
             link.SetModifyOnly(true);
             link.SetEnabled(true);
             link.SetModifyOnly(false);
             link.GetTextConversion().SetFormat("%.3f");
         }},
    };
    for (const auto& road : roads)
    {
        SCOPED_TRACE(std::string("parameter to string link, ") + road.name);
        CTestParam source(0.0f, 10.0f, 2.0f);
        CCaptureString target;
        auto* link = new CCaptureParamToStringLink(&source, &target);
        std::unique_ptr<CCaptureParamToStringLink> held(link);
        CDestroyOnEvent<CCaptureParamToStringLink> doom(target.GetValueChangedEventProvider(), held);
        road.act(*link);
        EXPECT_EQ(held, nullptr);
    }
}

namespace
{
// A source on 0..10 at 2 and three targets on 0..10 at 0 (the first on -10..10), the first of which
// destroys the link, and a disabled multi-link from the source to the three.
struct SFanOut
{
    SFanOut()
    {
        link->AddSource(&source);
        for (CTestParam* target : {&first, &others[0], &others[1]})
            link->AddTarget(target);
    }

    CTestParam source{0.0f, 10.0f, 2.0f};
    CTestParam first{-10.0f, 10.0f, 0.0f};
    CTestParam others[2] = {{0.0f, 10.0f, 0.0f}, {0.0f, 10.0f, 0.0f}};
    std::unique_ptr<CMultipleCaptureParamLink> link = std::make_unique<CMultipleCaptureParamLink>();
};

void EnableFanOut(SFanOut& o) { o.link->SetEnabled(true); }

// Enabled, with the source held and so the targets too.
void EnableFanOutHeld(SFanOut& o)
{
    EnableFanOut(o);
    o.source.Capture();
}
} // namespace

// Once the first target's change or capture destroyed it, the link writes, captures or releases
// neither of the targets after it.
TEST(MultipleLinksDestroyedByTheirWrites, WriteNoFurtherTarget)
{
    const SRoad<SFanOut> roads[] = {
        {"enabling", [](SFanOut&) {}, &SFanOut::first, ValueChanged, EnableFanOut},
        {"a change of the source", EnableFanOut, &SFanOut::first, ValueChanged,
         [](SFanOut& o) { o.source.SetValue(5.0f); }},
        {"resuming after a change",
         [](SFanOut& o) {
             EnableFanOut(o);
             o.link->SetPaused(true);
             o.source.SetValue(5.0f);
         },
         &SFanOut::first, ValueChanged, [](SFanOut& o) { o.link->SetPaused(false); }},
        {"reversing", EnableFanOut, &SFanOut::first, ValueChanged, [](SFanOut& o) { o.link->SetReversed(true); }},
        {"another reducer", EnableFanOut, &SFanOut::first, ValueChanged,
         [](SFanOut& o) { o.link->SetMuxFunction(&MuxMinusMax); }},
        {"enabling while the source is held", [](SFanOut& o) { o.source.Capture(); }, &SFanOut::first, Captured,
         EnableFanOut},
        {"the source captured", EnableFanOut, &SFanOut::first, Captured, [](SFanOut& o) { o.source.Capture(); }},
        {"the source released", EnableFanOutHeld, &SFanOut::first, Released, [](SFanOut& o) { o.source.Release(); }},
    };
    for (const SRoad<SFanOut>& road : roads)
    {
        SCOPED_TRACE(road.name);
        SFanOut o;
        road.prepare(o);
        const float before[] = {o.others[0].GetValue(), o.others[1].GetValue()};
        const bool heldBefore[] = {o.others[0].IsCaptured(), o.others[1].IsCaptured()};
        CDestroyOnEvent<CMultipleCaptureParamLink> doom(road.Doom(o), o.link);
        road.act(o);
        EXPECT_EQ(o.link, nullptr) << "the link's write never set its destruction off";
        for (int i = 0; i < 2; ++i)
        {
            // "Another reducer" writes the negated source, which these targets would clamp to 0.
            EXPECT_EQ(o.others[i].GetValue(), before[i]) << "target " << i + 2 << " written";
            EXPECT_EQ(o.others[i].IsCaptured(), heldBefore[i]) << "target " << i + 2 << " held or let go";
        }
    }
}

// A target added to an enabled link is written at once; the write that destroys the link is its last.
TEST(MultipleLinksDestroyedByTheirWrites, AddingATargetStopsWhereItStands)
{
    CTestParam source(0.0f, 10.0f, 2.0f);
    CTestParam target(0.0f, 10.0f, 0.0f);
    auto link = std::make_unique<CMultipleCaptureParamLink>();
    link->AddSource(&source);
    link->SetEnabled(true);
    CDestroyOnEvent<CMultipleCaptureParamLink> doom(ValueChanged(target), link);
    link->AddTarget(&target);
    EXPECT_EQ(link, nullptr);
    EXPECT_EQ(target.GetValue(), 2.0f);
}

namespace
{
// A source and two targets of a kind, joined by an enabled link, which the first target's change destroys.
template <class Link, class Object>
struct STwoTargets
{
    STwoTargets()
    {
        link->AddSource(&source);
        link->AddTarget(&first);
        link->AddTarget(&second);
        link->SetEnabled(true);
        doom.emplace(first.GetValueChangedEventProvider(), link);
    }

    Object source;
    Object first;
    Object second;
    std::unique_ptr<Link> link = std::make_unique<Link>();
    std::optional<CDestroyOnEvent<Link>> doom;
};
} // namespace

TEST(MultipleLinksDestroyedByTheirWrites, CurveAndStringLinksWriteNoFurtherTarget)
{
    {
        STwoTargets<CMultipleCaptureCurveLink, CCaptureCurve> o;
        o.source.SetValue(Orvak::Math::CConstantFunction(3.0f));
        EXPECT_EQ(o.link, nullptr);
        EXPECT_EQ(o.first.GetValue().Evaluate(1.0f), 3.0f);
        EXPECT_NE(o.second.GetValue().Evaluate(1.0f), 3.0f) << "the second curve written";
    }
    {
        STwoTargets<CMultipleCaptureStringLink, CCaptureString> o;
        o.source.SetValue("abc");
        EXPECT_EQ(o.link, nullptr);
        EXPECT_STREQ(o.first.GetValue(), "abc");
        EXPECT_STREQ(o.second.GetValue(), "") << "the second text written";
    }
}

namespace
{
// A first parameter on 0..10 at 2 and a second on 0..`secondMax` at 0, with a spare first at 7, and a
// disabled connection between them.
struct STwoWays
{
    explicit STwoWays(float secondMax = 10.0f) : second(0.0f, secondMax, 0.0f) {}

    CTestParam first{0.0f, 10.0f, 2.0f};
    CTestParam otherFirst{0.0f, 10.0f, 7.0f};
    CTestParam second;
    std::unique_ptr<CCaptureParamConnection> connection = std::make_unique<CCaptureParamConnection>(&second, &first);
};

void EnableConnection(STwoWays& o) { o.connection->SetEnabled(true); }

// Enabled, with the first held, and so the second by the connection.
void EnableHoldingTheSecond(STwoWays& o)
{
    EnableConnection(o);
    o.first.Capture();
}
} // namespace

TEST(ConnectionsDestroyedByTheirWrites, StopWhereTheyStand)
{
    const auto constrained = [](STwoWays& o) {
        o.connection->SetConstrained(true);
        EnableConnection(o);
    };
    const struct
    {
        SRoad<STwoWays> road;
        // The second's range: a narrower one makes the constrained connection write the first back.
        float secondMax;
    } cases[] = {
        {{"enabling", [](STwoWays&) {}, &STwoWays::second, ValueChanged, EnableConnection}, 10.0f},
        {{"a change of the first", EnableConnection, &STwoWays::second, ValueChanged,
          [](STwoWays& o) { o.first.SetValue(5.0f); }},
         10.0f},
        {{"a change of the second", EnableConnection, &STwoWays::first, ValueChanged,
          [](STwoWays& o) { o.second.SetValue(6.0f); }},
         10.0f},
        {{"a change by differences",
          [](STwoWays& o) {
              o.connection->SetDiffMode(true);
              EnableConnection(o);
          },
          &STwoWays::second, ValueChanged, [](STwoWays& o) { o.first.SetValue(5.0f); }},
         10.0f},
        {{"a value the second clamps", constrained, &STwoWays::second, ValueChanged,
          [](STwoWays& o) { o.first.SetValue(8.0f); }},
         4.0f},
        {{"the clamped value written back", constrained, &STwoWays::first, ValueChanged,
          [](STwoWays& o) { o.first.SetValue(8.0f); }},
         4.0f},
        {{"resuming",
          [](STwoWays& o) {
              EnableConnection(o);
              o.connection->SetPaused(true);
              o.first.SetValue(5.0f);
          },
          &STwoWays::second, ValueChanged, [](STwoWays& o) { o.connection->SetPaused(false); }},
         10.0f},
        {{"reversing", EnableConnection, &STwoWays::second, ValueChanged,
          [](STwoWays& o) { o.connection->SetReversed(true); }},
         10.0f},
        {{"another response curve", EnableConnection, &STwoWays::second, ValueChanged,
          [](STwoWays& o) { o.connection->SetResponseCurve(0); }},
         10.0f},
        {{"another first", EnableConnection, &STwoWays::second, ValueChanged,
          [](STwoWays& o) { o.connection->SetFirst(&o.otherFirst); }},
         10.0f},
        {{"enabling while the first is held", [](STwoWays& o) { o.first.Capture(); }, &STwoWays::second, Captured,
          EnableConnection},
         10.0f},
        {{"enabling while the second is held", [](STwoWays& o) { o.second.Capture(); }, &STwoWays::first, Captured,
          EnableConnection},
         10.0f},
        {{"disabling while it holds the second", EnableHoldingTheSecond, &STwoWays::second, Released,
          [](STwoWays& o) { o.connection->SetEnabled(false); }},
         10.0f},
        {{"disconnecting while it holds the second", EnableHoldingTheSecond, &STwoWays::second, Released,
          [](STwoWays& o) { o.connection->Disconnect(); }},
         10.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.road.name);
        STwoWays o(c.secondMax);
        c.road.prepare(o);
        CDestroyOnEvent<CCaptureParamConnection> doom(c.road.Doom(o), o.connection);
        c.road.act(o);
        EXPECT_EQ(o.connection, nullptr) << "the connection's write never set its destruction off";
    }
}

// The animation's glide writes its target from the animation's own change when it takes no time, and
// from the timer's ticks otherwise.
TEST_F(LinksDestroyedByTheirWrites, AnimationsStopWhereTheyStand)
{
    for (const bool takesTime : {false, true})
    {
        SCOPED_TRACE(takesTime ? "gliding" : "taking no time");
        CTestParam target(0.0f, 10.0f, 0.0f);
        auto animation = std::make_unique<CCaptureParamAnimation>(&timer, &target);
        animation->SetEnabled(takesTime);
        CDestroyOnEvent<CCaptureParamAnimation> doom(ValueChanged(target), animation);
        animation->SetValue(5.0f);
        for (int tick = 0; tick < 10 && animation != nullptr; ++tick)
            TickAfter(50);
        EXPECT_EQ(animation, nullptr);
        EXPECT_GT(target.GetValue(), 0.0f);
    }
}
