/*
 * Checks how a CSkinModel saves its persistent objects into a data stream and takes them back. The
 * fixture registers parameters, a curve, a surface, a string and a collection and makes them
 * persistent; the tests then serialize the model, or build a state by hand, and read it back with
 * DeSerialize. Building states by hand lets the tests feed old versions, unknown names, broken
 * items and values outside a float's range. A state that cannot be read as a whole must change
 * nothing, while a single bad value or name must cost no more than itself. The last test separates
 * a parameter's live value from the one that gets saved.
 */
#include "Orvak/DataModel/Objects/CCaptureCurve.h"
#include "Orvak/DataModel/Objects/CCaptureString.h"
#include "Orvak/DataModel/Objects/CCaptureSurface.h"
#include "Orvak/DataModel/Objects/IParamInfo.h"
#include "Orvak/Math/CConstantBinaryFunction.h"
#include "Orvak/Math/CConstantFunction.h"
#include "Orvak/Serialization/CMemDataObject.h"
#include "Orvak/Serialization/CTypeSerializer.h"
#include "Orvak/Serialization/CXmlDataObject.h"
#include "Orvak/Serialization/IReadDataStream.h"
#include "Orvak/Serialization/IWriteDataStream.h"
#include "Orvak/SkinEngine/Model/CCountChange.h"
#include "Orvak/SkinEngine/Model/CSkinModel.h"
#include "Orvak/SkinEngine/Model/ModelObjectRegistration.h"

#include "SkinEngine/Model/SkinModelTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using Orvak::DataModel::Objects::CCaptureCurve;
using Orvak::DataModel::Objects::CCaptureParam;
using Orvak::DataModel::Objects::CCaptureString;
using Orvak::DataModel::Objects::CCaptureSurface;
using Orvak::DataModel::Objects::kParamTypeBoolean;
using Orvak::DataModel::Objects::kParamTypeContinuous;
using Orvak::DataModel::Objects::kParamTypeInteger;
using Orvak::Serialization::CMemDataObject;
using Orvak::Serialization::IReadDataStream;
using Orvak::Serialization::IWriteDataStream;
using Orvak::SkinEngine::CSkinModel;
using OrvakTest::CStreamReader;
using OrvakTest::CStreamWriter;

namespace
{
// A list of named scalars as the state writes it.
bool WriteNamedInts(IWriteDataStream& stream, const char* prefix, const std::vector<std::pair<std::string, int>>& items)
{
    // A list is a count followed by numbered objects, both named from the prefix: one item under
    // "collection" gives "collectionCount" = 1 and then "collection0" with a name and a value.
    bool result = stream.WriteInt((std::string(prefix) + "Count").c_str(), static_cast<int>(items.size()));
    for (size_t i = 0; i < items.size(); ++i)
        result = stream.WriteObject((prefix + std::to_string(i)).c_str(),
                                    CStreamWriter([&items, i](IWriteDataStream& item) {
                                        return item.WriteString("name", items[i].first.c_str()) &&
                                               item.WriteInt("value", items[i].second);
                                    })) &&
                 result;
    // The write stands to the left of && in the loop, so later items are still written after one
    // has failed, and the failure still shows in this result.
    return result;
}

bool WriteEmpty(IWriteDataStream& stream, const char* name, const char* prefix)
{
    // An empty list is written as an object with a count of 0 rather than left out.
    return stream.WriteObject(name, CStreamWriter([prefix](IWriteDataStream& list) {
                                  return list.WriteInt((std::string(prefix) + "Count").c_str(), 0);
                              }));
}

// A state with the given version, collection counts and one param value.
void WriteState(CMemDataObject& stream, int version, const std::vector<std::pair<std::string, int>>& counts,
                const char* param, float value)
{
    // ASSERT_TRUE returns from the enclosing function, which therefore has to be void. It ends
    // this helper only; the calling test goes on.
    ASSERT_TRUE(stream.WriteObject("state", CStreamWriter([&](IWriteDataStream& state) {
        bool ok = state.WriteInt("version", version);
        // As in the loop above, the write comes before "&& ok", so one failed section does not
        // keep the later ones from being written.
        ok = state.WriteObject("paramStates", CStreamWriter([&](IWriteDataStream& list) {
                 return list.WriteInt("paramCount", 1) &&
                        list.WriteObject("param0", CStreamWriter([&](IWriteDataStream& item) {
                            return item.WriteString("name", param) && item.WriteFloat("value", value);
                        }));
             })) && ok;
        ok = WriteEmpty(state, "curveStates", "curve") && ok;
        ok = WriteEmpty(state, "surfaceStates", "surface") && ok;
        ok = WriteEmpty(state, "stringStates", "string") && ok;
        // The caller passes complete names such as "items.count", which lets a test write damaged
        // ones too.
        ok = state.WriteObject("collectionCountStates", CStreamWriter([&](IWriteDataStream& list) {
                 return WriteNamedInts(list, "collection", counts);
             })) && ok;
        return ok;
    })));
}

class SkinModelState : public ::testing::Test
{
protected:
    // The checks in here are EXPECT ones because ASSERT returns from its function, which a
    // constructor does not allow.
    SkinModelState()
    {
        OrvakTest::StartFunctionClasses();
        // Both parameters run from 0 to 10, but their defaults differ, 1 and 4, so a test can tell
        // which default came back.
        OrvakTest::Describe(gain, "Gain", 0.0f, 10.0f, 1.0f);
        OrvakTest::Describe(other, "Other", 0.0f, 10.0f, 4.0f);
        EXPECT_TRUE(model.AddParam("gain", &gain, 1, false));
        EXPECT_TRUE(model.AddParam("other", &other, 1, false));
        EXPECT_TRUE(model.AddCollection("items", &items, false));
        EXPECT_TRUE(model.AddCurve("curve", &curve, 1, false));
        // The model takes writable surfaces only through proxies; the registration itself takes any.
        EXPECT_TRUE(Orvak::SkinEngine::AddModelObject<Orvak::SkinEngine::CConstSurfaceObject>(model, "surface",
                                                                                           &surface, false, 1));
        EXPECT_TRUE(model.AddString("text", &text, 1, false));
        // Only persistent objects take part in the state, so all six are marked.
        for (const char* id : {"gain", "other", "items", "curve", "surface", "text"})
            EXPECT_TRUE(model.MakePersistent(id, false)) << id;
        // The link records when it is paused and resumed, which shows what a restore does around
        // setting the values.
        model.AddDisconnectable(&link, false);
    }

    // The objects are declared before the model because it holds their addresses: it is destroyed
    // first, while they still exist.
    CCaptureParam gain;
    CCaptureParam other;
    // The count starts at 3, the value the tests compare with when a state must not change it.
    OrvakTest::CFakeCollection items{3};
    CCaptureCurve curve;
    CCaptureSurface surface;
    CCaptureString text;
    OrvakTest::CFakeLink link;
    CSkinModel model{nullptr, nullptr, nullptr};
};
} // namespace

TEST_F(SkinModelState, SavedStateListsPersistentValuesAndCounts)
{
    gain.SetValue(0.5f);
    CMemDataObject stream;
    ASSERT_TRUE(model.Serialize(stream));

    int version = 0;
    int paramCount = 0;
    std::string firstParam;
    float firstValue = 0.0f;
    std::string countName;
    int countValue = 0;
    // Readers are nested like the stream: the outer one sees the state's fields, the inner ones a
    // list and then one item. They capture the variables above by reference, and these are
    // compared once reading is over.
    CStreamReader reader([&](const IReadDataStream& state) {
        state.ReadInt("version", version);
        CStreamReader params([&](const IReadDataStream& list) {
            list.ReadInt("paramCount", paramCount);
            // Lists follow the dictionary's order: find gain by name.
            for (int i = 0; i < paramCount; ++i)
            {
                CStreamReader item([&](const IReadDataStream& entry) {
                    char* name = nullptr;
                    float value = 0.0f;
                    const bool ok = entry.ReadString("name", name) && entry.ReadFloat("value", value);
                    if (ok && std::string(name) == "gain")
                    {
                        firstParam = name;
                        firstValue = value;
                    }
                    // ReadString hands over a new[] buffer, so it is released on the failing path
                    // too; delete[] accepts null.
                    delete[] name;
                    return ok;
                });
                EXPECT_TRUE(list.ReadObject(("param" + std::to_string(i)).c_str(), item));
            }
            return true;
        });
        CStreamReader counts([&](const IReadDataStream& list) {
            int count = 0;
            list.ReadInt("collectionCount", count);
            EXPECT_EQ(count, 1);
            CStreamReader item([&](const IReadDataStream& entry) {
                char* name = nullptr;
                const bool ok = entry.ReadString("name", name) && entry.ReadInt("value", countValue);
                // The name may still be null when reading failed, and a std::string must not be
                // built from null.
                countName = name != nullptr ? name : "";
                delete[] name;
                return ok;
            });
            return list.ReadObject("collection0", item);
        });
        return state.ReadObject("paramStates", params) && state.ReadObject("collectionCountStates", counts);
    });
    ASSERT_TRUE(stream.ReadObject("state", reader));
    EXPECT_EQ(version, 2);
    // Two parameters are persistent, gain and other, and both are listed, although only gain was
    // set.
    EXPECT_EQ(paramCount, 2);
    EXPECT_EQ(firstParam, "gain");
    EXPECT_EQ(firstValue, 0.5f);
    // A collection is saved through its count, under its id with ".count" added.
    EXPECT_EQ(countName, "items.count");
    EXPECT_EQ(countValue, 3);
}

TEST_F(SkinModelState, ReadingAStateBackRestoresValuesAndDefaults)
{
    const Orvak::Math::CConstantFunction seven(7.0f);
    const Orvak::Math::CConstantBinaryFunction five(5.0f);
    gain.SetValue(0.5f);
    curve.SetValue(seven);
    text.SetValue("saved");
    items.SetCount(2);
    CMemDataObject stream;
    // This full state is taken now and read back later, after the objects have been changed.
    ASSERT_TRUE(model.Serialize(stream));

    // The state names no "other" and no "surface".
    CMemDataObject partial;
    WriteState(partial, 2, {{"items.count", 2}}, "gain", 0.5f);

    // Everything saved is moved to another value first, so a match afterwards can come only from
    // the restore.
    gain.SetValue(0.2f);
    other.SetValue(9.0f);
    curve.SetValue(Orvak::Math::CConstantFunction(1.0f));
    text.SetValue("changed");
    items.SetCount(5);
    // Earlier pauses are dropped so that the list holds those of the next restore alone.
    link.pauses.clear();
    ASSERT_TRUE(model.DeSerialize(stream));
    EXPECT_EQ(gain.GetValue(), 0.5f);
    EXPECT_EQ(curve.GetValue().Evaluate(0.0f), 7.0f);
    EXPECT_STREQ(text.GetValue(), "saved");
    EXPECT_EQ(items.GetCount(), 2);
    // One pause and one resume: links are held off while the values go in and are connected again
    // afterwards, with the model enabled at the end.
    EXPECT_EQ(link.pauses, (std::vector<bool>{true, false}));
    EXPECT_TRUE(model.IsEnabled());

    other.SetValue(9.0f);
    // The surface is set just before the partial state is read, because its absence there must
    // leave it alone, unlike a parameter or string, which falls back to its default.
    surface.SetValue(five);
    ASSERT_TRUE(model.DeSerialize(partial));
    EXPECT_EQ(other.GetValue(), 4.0f) << "absent persistent param returns to its default";
    EXPECT_EQ(surface.GetValue().Evaluate(0.0f, 0.0f), 5.0f) << "absent surface keeps its value";
    EXPECT_STREQ(text.GetValue(), "") << "absent string returns to its default";
}

TEST_F(SkinModelState, ValuesAreClampedAndOldVersionsKeepCounts)
{
    CMemDataObject stream;
    // This state carries version 1, and its value 50 lies above gain's maximum of 10.
    WriteState(stream, 1, {{"items.count", 7}}, "gain", 50.0f);
    ASSERT_TRUE(model.DeSerialize(stream));
    EXPECT_EQ(gain.GetValue(), 10.0f);
    // A version 1 state does not set counts, so the 7 is ignored and the fixture's 3 stays.
    EXPECT_EQ(items.GetCount(), 3);

    // Count names that are not a collection's: skipped, the others still applied.
    CMemDataObject damaged;
    // The wrong names sit around the ".count" ending: shorter than it, as long as it would be less
    // one letter, lacking the dot, or with nothing in front of it. The valid entry comes last, so
    // a reader that stopped at a bad name would miss it.
    WriteState(damaged, 2, {{"x", 1}, {".coun", 1}, {"count", 1}, {"items.coun", 1}, {".count", 1}, {"items.count", 4}},
               "unknown", 1.0f);
    ASSERT_TRUE(model.DeSerialize(damaged));
    EXPECT_EQ(items.GetCount(), 4);
    // One set over both restores: the damaged names set nothing, and neither did the version 1
    // state.
    EXPECT_EQ(items.setCounts, 1);
}

// A stepped param holds its steps only: a saved value between two of them (a page 1.5, which no
// page's "x==1" or "x==2" would show) comes back as the nearest, a continuous one as it was saved.
TEST_F(SkinModelState, ASteppedParamTakesTheStepNearestItsSavedValue)
{
    struct SCase
    {
        int type;
        float saved;
        float held;
    };
    // Halves go up, so 1.5 becomes 2, and values beside a step such as 1.9999 return to it. The 50
    // shows that the range still applies to stepped parameters: it ends at 10.
    const SCase cases[] = {
        {kParamTypeInteger, 1.5f, 2.0f},     {kParamTypeInteger, 0.4f, 0.0f},   {kParamTypeInteger, 0.6f, 1.0f},
        {kParamTypeInteger, 1.0001f, 1.0f},  {kParamTypeInteger, 1.9999f, 2.0f}, {kParamTypeInteger, 9.7f, 10.0f},
        {kParamTypeInteger, 50.0f, 10.0f},   {kParamTypeBoolean, 0.4f, 0.0f},   {kParamTypeBoolean, 0.6f, 1.0f},
        {kParamTypeContinuous, 1.5f, 1.5f},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.type) + ": " + std::to_string(c.saved));
        gain.GetInfo().SetType(c.type);
        // A boolean needs the range 0 to 1, as the fixture gives gain a maximum of 10.
        gain.GetInfo().SetMax(c.type == kParamTypeBoolean ? 1.0f : 10.0f);
        // No case expects 5, so a value that was never restored cannot pass.
        gain.SetValue(5.0f);
        CMemDataObject stream;
        WriteState(stream, 2, {}, "gain", c.saved);
        ASSERT_TRUE(model.DeSerialize(stream));
        EXPECT_EQ(gain.GetValue(), c.held);
    }
}

TEST_F(SkinModelState, ADamagedCurveItemKeepsTheItemsBeforeItAndAppliesNothing)
{
    const Orvak::Math::CConstantFunction two(2.0f);
    CMemDataObject stream;
    // The state has two curve items, a good constant 2 and one that cannot be read. Both name the
    // same curve, so if anything were applied it would show there.
    ASSERT_TRUE(stream.WriteObject("state", CStreamWriter([&](IWriteDataStream& state) {
        state.WriteInt("version", 2);
        WriteEmpty(state, "paramStates", "param");
        state.WriteObject("curveStates", CStreamWriter([&](IWriteDataStream& list) {
            list.WriteInt("curveCount", 2);
            list.WriteObject("curve0", CStreamWriter([&](IWriteDataStream& item) {
                return item.WriteString("name", "curve") &&
                       item.WriteObject("value", Orvak::Serialization::CTypeSerializer(&two));
            }));
            // The list returns this last write, while results of the earlier ones are dropped; the
            // ASSERT around the state therefore covers only the final sections.
            return list.WriteObject("curve1", CStreamWriter([&](IWriteDataStream& item) {
                return item.WriteString("name", "curve") &&
                       item.WriteObject("value", CStreamWriter([](IWriteDataStream& value) {
                           // The value claims not to be null but names a type that no class is
                           // registered for, so no function can be made from it.
                           return value.WriteBool("isNull", false) && value.WriteString("type", "{not-a-class}");
                       }));
            }));
        }));
        WriteEmpty(state, "surfaceStates", "surface");
        WriteEmpty(state, "stringStates", "string");
        return WriteEmpty(state, "collectionCountStates", "collection");
    })));

    CSkinModel::CState state;
    // Reading into a bare CState shows what was parsed before the failure, without a model
    // involved. The read reports failure but keeps curve0.
    ASSERT_TRUE(stream.ReadObject("state", *static_cast<Orvak::Serialization::IDeSerialize*>(&state)) == false);
    ASSERT_EQ(state.GetCurveStates().size(), 1u);
    EXPECT_EQ(state.GetCurveStates()[0].GetObject()->Evaluate(0.0f), 2.0f);

    gain.SetValue(3.0f);
    // The model sees the same failure and must stop before it touches its objects.
    EXPECT_FALSE(model.DeSerialize(stream));
    // The curve was never set in this test and gives back its x, 5; the readable item would have
    // made it 2.
    EXPECT_EQ(curve.GetValue().Evaluate(5.0f), 5.0f) << "nothing applied";
    EXPECT_EQ(gain.GetValue(), 3.0f);
}

// A saved value that no float holds can only come from a damaged or edited file. It once failed the
// whole list, and the model then took none of the state: the other values, the strings and the
// counts were lost with it. Now that value alone gives way to its param's default, and is named.
TEST_F(SkinModelState, AValueNoFloatHoldsTakesItsDefaultAndTheRestIsKept)
{
    // The largest float is about 3.4e38, so 3.5e38 lies just outside and 1e308 fits only a double.
    // The empty text and "x" are not numbers at all.
    const char* const texts[] = {"nan", "inf", "-inf", "1e308", "-1e308", "3.5e38", "-3.5e38", "", "x"};
    for (const char* value : texts)
    {
        SCOPED_TRACE(value);
        // The XML is put together by hand because the values under test have to arrive as text.
        const std::string xml =
            std::string("<Root><state><version>2</version><paramStates><paramCount>2</paramCount>"
                        "<param0><name>gain</name><value>") +
            value +
            "</value></param0><param1><name>other</name><value>7</value></param1></paramStates>"
            "<curveStates><curveCount>0</curveCount></curveStates>"
            "<surfaceStates><surfaceCount>0</surfaceCount></surfaceStates>"
            "<stringStates><stringCount>1</stringCount><string0><name>text</name><value>Mine</value></string0>"
            "</stringStates><collectionCountStates><collectionCount>1</collectionCount><collection0>"
            "<name>items.count</name><value>5</value></collection0></collectionCountStates></state></Root>";
        Orvak::Serialization::CXmlDataObject stream("Root", Orvak::Serialization::CXmlBaseDataObject::kNamedElements);
        ASSERT_TRUE(stream.LoadFromText(xml.c_str(), 0));
        // The values are set anew for each text, since the pass before left the restored ones.
        // Gain gets 3, which is neither its default nor anything the state holds.
        gain.SetValue(3.0f);
        other.SetValue(2.0f);
        text.SetValue("");
        items.SetCount(3);

        // The state is read on its own first, since it keeps the names of the refused parameters.
        // The model then reads the same stream again.
        CSkinModel::CState state;
        EXPECT_TRUE(stream.ReadObject("state", *static_cast<Orvak::Serialization::IDeSerialize*>(&state)));
        EXPECT_EQ(state.GetRefusedParams(), std::vector<std::string>{"gain"});
        ASSERT_TRUE(model.DeSerialize(stream));
        EXPECT_EQ(gain.GetValue(), 1.0f) << "the default";
        // The parameter listed after the refused one keeps its saved 7, so the list was read to
        // its end.
        EXPECT_EQ(other.GetValue(), 7.0f);
        EXPECT_STREQ(text.GetValue(), "Mine");
        EXPECT_EQ(items.GetCount(), 5);
    }

    // A stream of binary values hands the float over as it is.
    for (const float value : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity()})
    {
        SCOPED_TRACE(value);
        CMemDataObject stream;
        WriteState(stream, 2, {}, "gain", value);
        gain.SetValue(3.0f);
        CSkinModel::CState state;
        EXPECT_TRUE(stream.ReadObject("state", *static_cast<Orvak::Serialization::IDeSerialize*>(&state)));
        EXPECT_EQ(state.GetRefusedParams(), std::vector<std::string>{"gain"});
        ASSERT_TRUE(model.DeSerialize(stream));
        EXPECT_EQ(gain.GetValue(), 1.0f);
    }
}

namespace
{
// The value the model's state saves for the parameter; -1 when it saves none.
float SavedParam(const CSkinModel& model, const char* id)
{
    // Goes through a real Serialize, because the saved value can differ from what the parameter's
    // GetValue returns.
    CMemDataObject stream;
    EXPECT_TRUE(model.Serialize(stream));
    // The ranges used here start at 0, so -1 cannot be mistaken for a saved value.
    float saved = -1.0f;
    CStreamReader reader([&](const IReadDataStream& state) {
        CStreamReader params([&](const IReadDataStream& list) {
            int count = 0;
            list.ReadInt("paramCount", count);
            for (int i = 0; i < count; ++i)
            {
                CStreamReader item([&](const IReadDataStream& entry) {
                    char* name = nullptr;
                    float value = 0.0f;
                    const bool ok = entry.ReadString("name", name) && entry.ReadFloat("value", value);
                    if (ok && std::string(name) == id)
                        saved = value;
                    delete[] name;
                    return ok;
                });
                list.ReadObject(("param" + std::to_string(i)).c_str(), item);
            }
            return true;
        });
        return state.ReadObject("paramStates", params);
    });
    // This is an EXPECT because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(stream.ReadObject("state", reader));
    return saved;
}
} // namespace

// A parameter is saved as it was last asked for from outside the changes of collection counts and the
// build's steps: what those set follows from the values asked for, and the skin's build with them sets it
// again the same way. A value asked for again is saved as asked, and a parameter made within a change
// (an item's, as a count change builds it) is saved as it was made.
TEST_F(SkinModelState, AParameterIsSavedAsItWasAskedFor)
{
    using Orvak::SkinEngine::CCountChange;
    // Set outside any change, this 2 is the value the state has to keep for gain through the two
    // blocks below.
    gain.SetValue(2.0f);
    const float otherBefore = other.GetValue();
    {
        // The object marks a count change for as long as it lives, so the braces decide which sets
        // belong to it.
        const CCountChange change;
        gain.SetValue(4.0f);
        other.SetValue(5.0f);
    }
    {
        // Build steps get a scope of their own and are treated like a count change: the 8 reaches
        // the parameter but not the saved state.
        const CCountChange::CBuildSteps steps;
        gain.SetValue(8.0f);
    }
    // The live value and the saved one part here: the parameter holds 8 while the state still says
    // 2.
    EXPECT_EQ(gain.GetValue(), 8.0f);
    EXPECT_EQ(SavedParam(model, "gain"), 2.0f);
    EXPECT_EQ(SavedParam(model, "other"), otherBefore);

    // No change is active any more, so this set replaces the remembered 2.
    gain.SetValue(6.0f);
    EXPECT_EQ(SavedParam(model, "gain"), 6.0f) << "asked for again";

    CCaptureParam made;
    OrvakTest::Describe(made, "Made", 0.0f, 10.0f, 1.0f);
    // The value is given before the model knows the parameter; it is what counts as "made" once it
    // is added.
    made.SetValue(1.0f);
    {
        const CCountChange change;
        EXPECT_TRUE(model.AddParam("made", &made, 1, false));
        EXPECT_TRUE(model.MakePersistent("made", false));
        // Set within the same change that added the parameter, this 5 is not saved; the 1 it came
        // with is.
        made.SetValue(5.0f);
    }
    EXPECT_EQ(SavedParam(model, "made"), 1.0f) << "as it was made";
    made.SetValue(7.0f);
    EXPECT_EQ(SavedParam(model, "made"), 7.0f);
    // The parameter is a local and is destroyed before the fixture's model, so it has to be taken
    // out first.
    model.RemoveObject("made");
}
