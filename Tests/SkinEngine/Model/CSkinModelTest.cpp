/*
 * Registers parameters, collections and links with a CSkinModel, some lent and some owned, then
 * drives them and checks what the model's dictionaries and events show. The last argument of each
 * Add call tells ownership: false leaves the object to the test, true hands it to the model. Event
 * counters watch the model from outside, while the fakes count their own disconnections and
 * deletions, so a step done twice or left out shows as a wrong number. One test leaves the model
 * aside and checks how attribute text becomes a parameter type and a response curve.
 */
#include "Orvak/Containers/CNamedAttributes.h"
#include "Orvak/SkinEngine/Model/CSkinModel.h"
#include "Orvak/SkinEngine/Model/ModelKeywords.h"

#include "Support/EventCounter.h"
#include "SkinEngine/Model/SkinModelTestSupport.h"

#include <gtest/gtest.h>

using Orvak::DataModel::Objects::CCaptureParam;
using Orvak::SkinEngine::CConstParamObject;
using Orvak::SkinEngine::CSkinModel;
using OrvakTest::CEventCounter;
using OrvakTest::CFakeCollection;
using OrvakTest::CFakeLink;

namespace
{
// Disconnected by the model and counted.
class CFakeWrapper : public Orvak::DataModel::TIConstCaptureObjectWrapper<float, Orvak::DataModel::Objects::IConstParamInfo>
{
public:
    // One provider serves value changes, capture and release alike, as this fake raises none of
    // them.
    Orvak::Core::IEventProvider& GetValueChangedEventProvider() override { return m_event; }
    [[nodiscard]] float GetValue() const override { return 0.0f; }
    [[nodiscard]] const Orvak::DataModel::Objects::IConstParamInfo& GetInfo() const override { return m_info; }
    Orvak::DataModel::Objects::IConstParamInfo& GetInfo() override { return m_info; }
    Orvak::Core::IEventProvider& GetCaptureEventProvider() override { return m_event; }
    Orvak::Core::IEventProvider& GetReleaseEventProvider() override { return m_event; }
    [[nodiscard]] bool IsCaptured() const override { return false; }
    void Disconnect() override { ++disconnects; }

    int disconnects = 0;

private:
    Orvak::Core::CEventProvider m_event;
    Orvak::DataModel::Objects::CParamInfo m_info;
};
} // namespace

TEST(CSkinModel, PlaceholdersDescribeWhatWasNotFound)
{
    CSkinModel model(nullptr, nullptr, nullptr);
    const auto& param = model.GetNotFoundParam()->GetInfo();
    EXPECT_STREQ(param.GetName(), "?");
    EXPECT_STREQ(param.GetUnit(), "?");
    EXPECT_STREQ(param.GetComment(), "Parameter not found");
    EXPECT_EQ(param.GetType(), Orvak::DataModel::Objects::kParamTypeContinuous);
    EXPECT_EQ(param.GetMin(), 0.0f);
    // Minimum and maximum are both 0, so the placeholder's value of 0 is the sole one in its
    // range.
    EXPECT_EQ(param.GetMax(), 0.0f);
    EXPECT_EQ(model.GetNotFoundParam()->GetValue(), 0.0f);

    const auto& curve = model.GetNotFoundCurve()->GetInfo();
    EXPECT_STREQ(curve.GetComment(), "Curve not found");
    EXPECT_STREQ(curve.GetXInfo().GetName(), "?");
    EXPECT_STREQ(curve.GetYInfo().GetUnit(), "?");
    // The message belongs to the curve and not to its axes; a null pointer and an empty text both
    // count as no comment.
    EXPECT_TRUE(curve.GetXInfo().GetComment() == nullptr || *curve.GetXInfo().GetComment() == '\0');
    EXPECT_STREQ(model.GetNotFoundSurface()->GetInfo().GetComment(), "Surface not found");
    EXPECT_STREQ(model.GetNotFoundSurface()->GetInfo().GetZInfo().GetName(), "?");
    EXPECT_STREQ(model.GetNotFoundString()->GetValue(), "?");
    EXPECT_STREQ(model.GetNotFoundString()->GetInfo().GetComment(), "String not found");
    EXPECT_STREQ(model.GetNotFoundAction()->GetInfo().GetComment(), "Action not found");
    EXPECT_STREQ(model.GetNotFoundAction()->GetInfo().GetName(), "?");
    EXPECT_FALSE(model.IsEnabled());
    EXPECT_STREQ(model.GetName(), "");
}

TEST(CSkinModel, PersistenceAndExposureNeedARegisteredIdentifierOnce)
{
    CCaptureParam gain;
    CSkinModel model(nullptr, nullptr, nullptr);
    OrvakTest::Describe(gain, "Gain", 0.0f, 1.0f, 0.0f);
    ASSERT_TRUE(model.AddParam("gain", &gain, 1, false));
    // Both counters start before the gain becomes persistent, so the single event expected further
    // down also shows that MakePersistent and ExposeObject raise neither event themselves.
    CEventCounter changed(model.GetPersistentChangedEventProvider());
    CEventCounter notified(model.GetPersistentNotifyEventProvider());

    EXPECT_FALSE(model.MakePersistent("unknown", false));
    EXPECT_TRUE(model.MakePersistent("gain", true));
    // A second request must fail without adding another listener, or one SetValue would be counted
    // twice.
    EXPECT_FALSE(model.MakePersistent("gain", true));
    EXPECT_FALSE(model.ExposeObject("unknown"));
    EXPECT_TRUE(model.ExposeObject("gain"));
    EXPECT_FALSE(model.ExposeObject("gain"));
    // Exposing shares the registered entry: both dictionaries return the same pointer.
    EXPECT_EQ(model.GetExposedObjects().FindObject("gain"), model.GetObjects().FindObject("gain"));

    // Disabled or not, one listener each.
    gain.SetValue(0.5f);
    // Take returns the count and starts again from zero, so the checks after the removal see later
    // events alone.
    EXPECT_EQ(changed.Take(), 1);
    EXPECT_EQ(notified.Take(), 1);

    // One call has to take the identifier out of all three dictionaries and end the listening; an
    // unknown identifier is simply ignored.
    model.RemoveObject("gain");
    model.RemoveObject("unknown");
    EXPECT_EQ(model.GetObjects().FindObject("gain"), nullptr);
    EXPECT_EQ(model.GetPersistentObjects().FindObject("gain"), nullptr);
    EXPECT_EQ(model.GetExposedObjects().FindObject("gain"), nullptr);
    // The gain is lent, so it is still alive here. Going from 0.5 to 0.7 is a real change, and the
    // zero counts therefore mean that the model no longer listens.
    gain.SetValue(0.7f);
    EXPECT_EQ(changed.GetCount(), 0);
    EXPECT_EQ(notified.GetCount(), 0);
}

TEST(CSkinModel, PersistentCollectionsTellCountChangesOnlyWhenWritable)
{
    CFakeCollection writable;
    CFakeCollection readOnly;
    CSkinModel model(nullptr, nullptr, nullptr);
    ASSERT_TRUE(model.AddCollection("items", &writable, false));
    // Both fakes have the same class; the cast to the const interface is what makes the model
    // treat this one as read-only.
    ASSERT_TRUE(model.AddCollection("each", static_cast<Orvak::DataModel::IConstCollection*>(&readOnly), false));
    ASSERT_TRUE(model.MakePersistent("items", false));
    ASSERT_TRUE(model.MakePersistent("each", false));
    CEventCounter changed(model.GetPersistentChangedEventProvider());

    writable.SetCount(2);
    EXPECT_EQ(changed.Take(), 1);
    // MakePersistent accepted this collection as well, but its count change must not be reported
    // as a change to persistent data.
    readOnly.SetCount(2);
    EXPECT_EQ(changed.Take(), 0);
}

TEST(CSkinModel, ClearDisconnectsOnceAndKeepsEntries)
{
    // Lent objects outlive the model.
    CCaptureParam gain;
    CFakeWrapper wrapper;
    CFakeCollection collection;
    CFakeLink link;
    CFakeLink connector;
    CSkinModel model(nullptr, nullptr, nullptr);
    ASSERT_TRUE(model.AddParam("gain", &gain, 1, false));
    ASSERT_TRUE(model.AddParam("wrapped", &wrapper, 1, false));
    ASSERT_TRUE(model.AddCollection("items", &collection, false));
    model.AddDisconnectable(&link, false);
    // The cast hands the connector over as a plain IDisconnect, whereas the link above goes in
    // under its own type.
    model.AddDisconnectable(static_cast<Orvak::Core::IDisconnect*>(&connector), false);
    ASSERT_TRUE(model.MakePersistent("gain", true));
    // Enabled before the counter is attached, so the one event counted later comes from Clear
    // switching the model off.
    model.SetEnabled(true);
    CEventCounter changed(model.GetPersistentChangedEventProvider());
    CEventCounter enabled(model.GetEnabledChangedEventProvider());

    model.Clear();
    EXPECT_FALSE(model.IsEnabled());
    EXPECT_EQ(enabled.Take(), 1);
    EXPECT_EQ(wrapper.disconnects, 1);
    EXPECT_EQ(collection.disconnects, 1);
    EXPECT_EQ(link.disconnects, 1);
    EXPECT_EQ(connector.disconnects, 1);
    // Clear cuts connections but leaves the dictionaries filled, unlike Reset.
    EXPECT_NE(model.GetObjects().FindObject("gain"), nullptr);
    EXPECT_NE(model.GetPersistentObjects().FindObject("gain"), nullptr);
    // The gain is still listed as persistent, yet its changes no longer reach the model's event.
    gain.SetValue(1.0f);
    EXPECT_EQ(changed.GetCount(), 0);

    // The lists were emptied: nothing is disconnected twice.
    model.Clear();
    EXPECT_EQ(wrapper.disconnects, 1);
    EXPECT_EQ(link.disconnects, 1);
    // The model was already disabled, so the second Clear has no change to tell.
    EXPECT_EQ(enabled.GetCount(), 0);
}

TEST(CSkinModel, ResetEmptiesTheDictionariesAndDestroysOwnedObjectsOnce)
{
    // Declared outside the block so that it can still be read once the model is destroyed.
    int deletions = 0;
    CCaptureParam lent;
    {
        CSkinModel model(nullptr, nullptr, nullptr);
        model.GetExposure().AddName("gain");
        ASSERT_TRUE(model.AddParam("owned", new OrvakTest::CCountedParam(&deletions), 31, true));
        ASSERT_TRUE(model.AddParam("lent", &lent, 31, false));
        ASSERT_TRUE(model.AddCollection("items", new CFakeCollection(0, &deletions), true));
        model.AddDisconnectable(new CFakeLink(&deletions), true);
        ASSERT_TRUE(model.MakePersistent("lent", false));
        ASSERT_TRUE(model.ExposeObject("owned"));

        model.Reset();
        // The three are the owned parameter, the collection and the link; the lent parameter isn't
        // among them.
        EXPECT_EQ(deletions, 3);
        EXPECT_EQ(model.GetObjects().FindObject("owned.max"), nullptr);
        EXPECT_EQ(model.GetObjects().FindObject("lent"), nullptr);
        EXPECT_EQ(model.GetPersistentObjects().FindObject("lent"), nullptr);
        EXPECT_EQ(model.GetExposedObjects().FindObject("owned"), nullptr);
        // The exposure set stays; the model can be filled again.
        EXPECT_TRUE(model.GetExposure().Matches("gain"));
        EXPECT_TRUE(model.AddParam("lent", &lent, 31, false));
        lent.GetInfo().SetMax(5.0f);
    }
    // The model's destructor ran at the end of the block and must not delete again what Reset had
    // already destroyed.
    EXPECT_EQ(deletions, 3);
}

TEST(CSkinModel, EnabledChangesAreToldOnce)
{
    CSkinModel model(nullptr, nullptr, nullptr);
    CEventCounter enabled(model.GetEnabledChangedEventProvider());
    // A new model is disabled, so this call changes nothing. Of the three calls the second alone
    // raises the event.
    model.SetEnabled(false);
    model.SetEnabled(true);
    model.SetEnabled(true);
    EXPECT_TRUE(model.IsEnabled());
    EXPECT_EQ(enabled.GetCount(), 1);
}

TEST(ModelKeywords, ParamTypesAndResponseCurves)
{
    struct SCase
    {
        const char* value;
        int type;
        int curve;
    };
    // Both readers get the same text, so each row also checks the fallback of the reader that
    // doesn't know the word: "boolean" gives type 0 but curve 6, "log3" gives curve 0 but type 2.
    // Matching is exact, so a capital letter or a trailing space falls back to 2 and 6.
    const SCase cases[] = {
        {"boolean", 0, 6},   {"integer", 1, 6},  {"enumeration", 1, 6}, {"Boolean", 2, 6}, {"log3", 2, 0},
        {"log2", 2, 1},      {"log1", 2, 2},     {"square_root", 2, 4}, {"log", 2, 5},     {"linear", 2, 6},
        {"exp", 2, 7},       {"square", 2, 8},   {"exp1", 2, 10},       {"exp2", 2, 11},   {"exp3", 2, 12},
        {"Exp", 2, 6},       {"", 2, 6},         {"log ", 2, 6},
    };
    for (const SCase& c : cases)
    {
        Orvak::Containers::CNamedAttributes attributes;
        attributes.SetValue("a", c.value);
        EXPECT_EQ(Orvak::SkinEngine::ReadParamType(attributes, "a"), c.type) << c.value;
        EXPECT_EQ(Orvak::SkinEngine::ReadResponseCurve(attributes, "a"), c.curve) << c.value;
    }
    // A missing attribute gives the same fallbacks as an unknown word.
    const Orvak::Containers::CNamedAttributes none;
    EXPECT_EQ(Orvak::SkinEngine::ReadParamType(none, "a"), 2);
    EXPECT_EQ(Orvak::SkinEngine::ReadResponseCurve(none, "a"), 6);
}

TEST(CSkinModel, KeptObjectsWhoseIdentifierWasRefusedAreDisconnectedToo)
{
    CSkinModel model(nullptr, nullptr, nullptr);
    // The model owns these objects; the plain pointers are kept just to read the counters
    // afterwards.
    auto* first = new CFakeCollection;
    auto* second = new CFakeCollection;
    auto* wrapper = new CFakeWrapper;
    ASSERT_TRUE(model.AddCollection("items", first, true));
    // The identifier is taken, so the call fails, but the model has still accepted ownership and
    // must disconnect the object later. The caller must not delete it.
    EXPECT_FALSE(model.AddCollection("items", second, true));
    ASSERT_TRUE(model.AddParam("w", new CFakeWrapper, 1, true));
    EXPECT_FALSE(model.AddParam("w", wrapper, 1, true));
    // Clear disconnects without destroying, which keeps the pointers valid for the checks below;
    // after Reset they would dangle.
    model.Clear();
    EXPECT_EQ(first->disconnects, 1);
    EXPECT_EQ(second->disconnects, 1);
    EXPECT_EQ(wrapper->disconnects, 1);
}
