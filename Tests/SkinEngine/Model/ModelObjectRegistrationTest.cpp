/*
 * Covers what registering an object in a model puts into its dictionary: the object itself and
 * derived entries such as "gain.info" or "c.x_info", chosen by flags. The tests follow the derived
 * limits to and from the parameter's description, check who deletes an object and when, and check
 * that typed lookups tell a missing id from one of the wrong kind. The fixture's model writes to
 * an in-memory log, whose texts serve as the expected results.
 */
#include "Orvak/DataModel/Objects/CCaptureCurve.h"
#include "Orvak/DataModel/Objects/CCaptureString.h"
#include "Orvak/DataModel/Objects/CCaptureSurface.h"
#include "Orvak/SkinEngine/Model/CSkinModel.h"
#include "Orvak/SkinEngine/Model/FindDictionaryObject.h"

#include "Support/EventCounter.h"
#include "SkinEngine/Model/SkinModelTestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>
#include <set>
#include <string>

using Orvak::DataModel::Objects::CCaptureCurve;
using Orvak::DataModel::Objects::CCaptureParam;
using Orvak::DataModel::Objects::CCaptureString;
using Orvak::DataModel::Objects::IConstParamInfo;
using Orvak::SkinEngine::CConstParamObject;
using Orvak::SkinEngine::CParamObject;
using Orvak::SkinEngine::CSkinModel;
using Orvak::SkinEngine::FindDictionaryObject;
using OrvakTest::CEventCounter;

namespace
{

class ModelObjectRegistration : public ::testing::Test
{
protected:
    // The numbers are minimum 0, maximum 10 and default 2, and the limit entries are expected to
    // start from them.
    ModelObjectRegistration() { OrvakTest::Describe(gain, "Gain", 0.0f, 10.0f, 2.0f); }

    // Lent objects, limits of which the model owns, outlive the model.
    CCaptureParam gain;
    CCaptureParam source;
    CCaptureCurve curve;
    CCaptureString text;
    Orvak::DataModel::Objects::CCaptureSurface surface;
    Orvak::CoreUtilities::CMemMessageLog log;
    CSkinModel model{nullptr, nullptr, &log};
};
} // namespace

TEST_F(ModelObjectRegistration, FlagsDecideWhichEntriesAParamGets)
{
    struct SCase
    {
        int flags;
        std::set<std::string> ids;
    };
    // The flags are bits that add up: 1 gives the object, 2 its description and 16 the maximum, so
    // 17 = 16 + 1 yields "gain" and "gain.max". 31 sets five bits and yields five entries, and 0
    // succeeds without adding one.
    const SCase cases[] = {
        {31, {"gain", "gain.info", "gain.default", "gain.min", "gain.max"}},
        {1, {"gain"}},
        {2, {"gain.info"}},
        {17, {"gain", "gain.max"}},
        {0, {}},
    };
    for (const SCase& c : cases)
    {
        // A new model for each case, as the repeated "gain" would otherwise clash with the case
        // before.
        CSkinModel fresh(nullptr, nullptr, nullptr);
        EXPECT_TRUE(fresh.AddParam("gain", &gain, c.flags, false)) << c.flags;
        EXPECT_EQ(OrvakTest::IdsOf(fresh.GetObjects()), c.ids) << c.flags;
    }
}

TEST_F(ModelObjectRegistration, ASecondRegistrationFailsAtOnceWithOneMessage)
{
    ASSERT_TRUE(model.AddParam("gain", &gain, 1, false));
    CCaptureParam other;
    // Flags 31 would add five entries, but the taken id ends the call before any derived one is
    // added. That is why there is a single message and no "gain.info".
    EXPECT_FALSE(model.AddParam("gain", &other, 31, false));
    EXPECT_EQ(OrvakTest::IdsOf(model.GetObjects()), std::set<std::string>{"gain"});
    EXPECT_EQ(OrvakTest::MessagesOf(log),
              std::vector<std::string>{"0:'gain' : this object identifier already exists, use another identifier."});
    // The first object keeps the id; the failed call does not replace it.
    EXPECT_EQ(FindDictionaryObject<CParamObject>(model.GetObjects(), "gain", true), &gain);
}

TEST_F(ModelObjectRegistration, LimitsOfAnOwnParamSetItsDescription)
{
    ASSERT_TRUE(model.AddParam("gain", &gain, 31, false));
    auto* max = FindDictionaryObject<CParamObject>(model.GetObjects(), "gain.max", true);
    auto* min = FindDictionaryObject<CParamObject>(model.GetObjects(), "gain.min", true);
    auto* byDefault = FindDictionaryObject<CParamObject>(model.GetObjects(), "gain.default", true);
    ASSERT_NE(max, nullptr);
    ASSERT_NE(min, nullptr);
    ASSERT_NE(byDefault, nullptr);

    // The name is put together from the parameter's own name and the kind of limit.
    EXPECT_STREQ(max->GetInfo().GetName(), "Gain Max");
    // The limit of a writable parameter may itself be set freely, so its range spans the finite
    // floats. Its default is the value the description held at registration, 10 here.
    EXPECT_EQ(max->GetInfo().GetMin(), -FLT_MAX);
    EXPECT_EQ(max->GetInfo().GetMax(), FLT_MAX);
    EXPECT_EQ(max->GetInfo().GetDefault(), 10.0f);
    EXPECT_EQ(min->GetInfo().GetDefault(), 0.0f);
    EXPECT_EQ(byDefault->GetInfo().GetDefault(), 2.0f);

    CEventCounter minChanged(min->GetValueChangedEventProvider());
    CEventCounter maxChanged(max->GetValueChangedEventProvider());
    CEventCounter defaultChanged(byDefault->GetValueChangedEventProvider());
    // Writing the limit writes the parameter's description, whose maximum goes from 10 to 20.
    max->SetValue(20.0f);
    EXPECT_EQ(gain.GetInfo().GetMax(), 20.0f);
    EXPECT_EQ(max->GetValue(), 20.0f);
    // All three hear the description's one change, the written one through it too.
    EXPECT_EQ(maxChanged.Take(), 1);
    // Take also resets the counter: the same counter is expected to give 1 again after the next
    // write, not 2.
    EXPECT_EQ(minChanged.Take(), 1);
    EXPECT_EQ(defaultChanged.Take(), 1);

    min->SetValue(-5.0f);
    EXPECT_EQ(gain.GetInfo().GetMin(), -5.0f);
    EXPECT_EQ(minChanged.Take(), 1);
    byDefault->SetValue(3.0f);
    EXPECT_EQ(gain.GetInfo().GetDefault(), 3.0f);

    // The limits capture without any source; only changes are told.
    CEventCounter started(max->GetCaptureEventProvider());
    CEventCounter released(max->GetReleaseEventProvider());
    // Two captures followed by two releases give one start and one release event, since the second
    // capture finds the limit already captured.
    max->Capture();
    max->Capture();
    EXPECT_TRUE(max->IsCaptured());
    max->Release();
    max->Release();
    EXPECT_EQ(started.GetCount(), 1);
    EXPECT_EQ(released.GetCount(), 1);
}

TEST_F(ModelObjectRegistration, LimitsOfAReadOnlyParamFollowItsDescription)
{
    OrvakTest::Describe(source, "Pan", -1.0f, 1.0f, 0.0f);
    // The cast selects the read-only registration, which makes the derived limits read-only as
    // well.
    ASSERT_TRUE(model.AddParam("pan", static_cast<CConstParamObject*>(&source), 31, false));

    // Read-only: no writable side.
    EXPECT_EQ(FindDictionaryObject<CParamObject>(model.GetObjects(), "pan.min", false), nullptr);
    auto* min = FindDictionaryObject<CConstParamObject>(model.GetObjects(), "pan.min", true);
    auto* max = FindDictionaryObject<CConstParamObject>(model.GetObjects(), "pan.max", true);
    ASSERT_NE(min, nullptr);
    ASSERT_NE(max, nullptr);
    const IConstParamInfo& minInfo = min->GetInfo();
    EXPECT_STREQ(minInfo.GetName(), "Pan Min");
    // A limit that cannot be written has no room to move, so its minimum, maximum and default all
    // equal its value: -1 for "pan.min" and 1 for "pan.max".
    EXPECT_EQ(minInfo.GetMin(), -1.0f);
    EXPECT_EQ(minInfo.GetMax(), -1.0f);
    EXPECT_EQ(minInfo.GetDefault(), -1.0f);
    EXPECT_EQ(max->GetInfo().GetMin(), 1.0f);
    EXPECT_EQ(max->GetInfo().GetDefault(), 1.0f);

    CEventCounter minChanged(min->GetValueChangedEventProvider());
    // The change is made on the description, not on the limit. The limit follows from -1 to -2 and
    // tells its listeners once.
    source.GetInfo().SetMin(-2.0f);
    EXPECT_EQ(min->GetValue(), -2.0f);
    EXPECT_EQ(minChanged.GetCount(), 1);
}

TEST_F(ModelObjectRegistration, CurvesGetAxisDescriptionsAndStringsNone)
{
    // Flags 3 = 1 + 2 ask for the object and its description. The curve gets two axis entries, the
    // surface three and the string none, so 3 + 1 + 4 = 8 ids are expected, and the missing
    // description of the string is not logged as a problem.
    ASSERT_TRUE(model.AddCurve("c", &curve, 3, false));
    ASSERT_TRUE(model.AddString("s", &text, 3, false));
    ASSERT_TRUE(model.AddSurface("f", static_cast<Orvak::SkinEngine::CConstSurfaceObject*>(&surface), 3, false));
    EXPECT_EQ(OrvakTest::IdsOf(model.GetObjects()),
              (std::set<std::string>{"c", "c.x_info", "c.y_info", "s", "f", "f.x_info", "f.y_info", "f.z_info"}));
    // Compared by address: the entry is the curve's own axis description, not a copy.
    EXPECT_EQ(FindDictionaryObject<IConstParamInfo>(model.GetObjects(), "c.y_info", true), &curve.GetInfo().GetYInfo());
    EXPECT_EQ(log.GetMessagesCount(), 0);
}

TEST_F(ModelObjectRegistration, OwnedObjectsLiveWithTheModelOrDieAtOnce)
{
    int deletions = 0;
    // With flags 0 no entry refers to the object. As the model was given ownership, it deletes the
    // object within the call, although the call succeeds.
    EXPECT_TRUE(model.AddParam("gone", new OrvakTest::CCountedParam(&deletions), 0, true));
    EXPECT_EQ(deletions, 1);

    ASSERT_TRUE(model.AddParam("kept", new OrvakTest::CCountedParam(&deletions), 1, true));
    // Kept also when its registration fails.
    EXPECT_FALSE(model.AddParam("kept", new OrvakTest::CCountedParam(&deletions), 1, true));
    EXPECT_EQ(deletions, 1);
    model.Reset();
    // Reset deletes both objects passed as "kept", the registered one and the rejected one, so the
    // count goes from 1 to 3. A caller must not delete an owned object after a failed
    // registration.
    EXPECT_EQ(deletions, 3);
}

TEST_F(ModelObjectRegistration, LookupsReportMissingAndWrongKinds)
{
    // One object of another kind, one read-only and one writable parameter supply the mismatches
    // for the lookups below.
    ASSERT_TRUE(model.AddCurve("c", &curve, 1, false));
    ASSERT_TRUE(model.AddParam("out1", static_cast<CConstParamObject*>(&source), 1, false));
    ASSERT_TRUE(model.AddParam("gain", &gain, 1, false));

    EXPECT_EQ(FindDictionaryObject<CParamObject>(model.GetObjects(), "nothing", true), nullptr);
    EXPECT_EQ(FindDictionaryObject<CParamObject>(model.GetObjects(), "c", true), nullptr);
    // "out1" is a parameter, but only a read-only one, so asking for the writable side counts as
    // the wrong type.
    EXPECT_EQ(FindDictionaryObject<CParamObject>(model.GetObjects(), "out1", true), nullptr);
    EXPECT_EQ(FindDictionaryObject<Orvak::DataModel::ICollection>(model.GetObjects(), "gain", true), nullptr);
    EXPECT_EQ(FindDictionaryObject<Orvak::SkinEngine::CConstStringObject>(model.GetObjects(), "gain", true), nullptr);
    // A writable object answers its read-only side too.
    EXPECT_EQ(FindDictionaryObject<CConstParamObject>(model.GetObjects(), "gain", true), &gain);
    // The last argument is false, so this miss returns null without adding to the log.
    EXPECT_EQ(FindDictionaryObject<CParamObject>(model.GetObjects(), "missing", false), nullptr);
    // The five misses above that asked for a report appear in call order. Each wrong-type text
    // names the kind requested, so "gain" is called an unknown collection and then an unknown
    // read-only string, though it is a parameter.
    EXPECT_EQ(OrvakTest::MessagesOf(log), (std::vector<std::string>{
                                              "0:nothing: Unknown identifier (object does not exist).",
                                              "0:c: Unknown parameter identifier (wrong object type).",
                                              "0:out1: Unknown parameter identifier (wrong object type).",
                                              "0:gain: Unknown collection identifier (wrong object type).",
                                              "0:gain: Unknown read only string identifier (wrong object type).",
                                          }));
}
