/*
 * Checks how a wrapper turns an object's getter, setter and capture operations into a float
 * parameter with change, capture and release events. A small recording object stands behind each
 * wrapper: calls go down through the wrapper and are counted there, while reports come back only
 * when a test notifies one of the object's events by hand. This keeps the two directions apart, so
 * a test can tell whether the wrapper fires by itself or waits for the object. The later tests
 * cover the end of the connection: what a disconnected wrapper still does, and what happens when
 * either side is destroyed before the other.
 */
#include "Support/EventCounter.h"

#include "Orvak/DataModel/TCaptureValueWrapperImpl.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

using Orvak::Core::CEventProvider;
using Orvak::Core::IEventProvider;
using Orvak::DataModel::TCaptureValueWrapper;
using Orvak::DataModel::Objects::CParamInfo;
using Orvak::DataModel::Objects::IConstParamInfo;
using OrvakTest::CEventCounter;

namespace
{
// An ordinary object with a flag, a number and a level, capture operations and its own events, recording what
// the wrappers ask of it; each operation then does what `afterwards` says.
class CWrappedObject
{
public:
    [[nodiscard]] bool GetFlag() const { return flag; }
    // The value is stored and the call counted before Then runs, so the callback finds the object
    // up to date even if it ends the wrapper that made the call.
    void SetFlag(bool value) { flag = value, ++sets, Then(); }
    [[nodiscard]] int GetNumber() const { return number; }
    void SetNumber(int value) { number = value, ++sets, Then(); }
    [[nodiscard]] float GetLevel() const { return level; }
    void SetLevel(float value) { level = value, ++sets, Then(); }
    void Hold() { ++holds, Then(); }
    void LetGo() { ++letGoes, Then(); }
    void Then()
    {
        // Calling an empty std::function throws, and most tests leave the callback unset.
        if (afterwards)
            afterwards();
    }

    // Runs inside the wrapper's call to the object. It belongs to the object, so it outlives a
    // wrapper that it destroys.
    std::function<void()> afterwards;

    bool flag = false;
    int number = 0;
    float level = 0.0f;
    int sets = 0;
    int holds = 0;
    int letGoes = 0;
    // No operation above notifies these three; a test does so itself to play the object's report.
    CEventProvider changed;
    CEventProvider captured;
    CEventProvider released;
};

template <class V>
using TWrapper = TCaptureValueWrapper<CWrappedObject, IConstParamInfo, CParamInfo, V, V, CEventProvider>;

using CFlagWrapper = TWrapper<bool>;
using CNumberWrapper = TWrapper<int>;
using CLevelWrapper = TWrapper<float>;

// Wrappers without capture operations or object events unless a test says otherwise.
std::unique_ptr<CFlagWrapper> FlagOf(CWrappedObject& object, IEventProvider* changed = nullptr)
{
    // After the getter and setter come the capture and release operations, then the changed,
    // captured and released events. A null leaves that part out, and the wrapper then relies on
    // its own state or its own firing.
    return std::make_unique<CFlagWrapper>(&object, &CWrappedObject::GetFlag, &CWrappedObject::SetFlag, nullptr, nullptr,
                                          changed, nullptr, nullptr);
}

std::unique_ptr<CNumberWrapper> NumberOf(CWrappedObject& object)
{
    return std::make_unique<CNumberWrapper>(&object, &CWrappedObject::GetNumber, &CWrappedObject::SetNumber, nullptr,
                                            nullptr, nullptr, nullptr, nullptr);
}

// A level wrapper whose object captures through its operations and reports through its events.
std::unique_ptr<CLevelWrapper> ReportingLevelOf(CWrappedObject& object)
{
    return std::make_unique<CLevelWrapper>(&object, &CWrappedObject::GetLevel, &CWrappedObject::SetLevel,
                                           &CWrappedObject::Hold, &CWrappedObject::LetGo, &object.changed,
                                           &object.captured, &object.released);
}

TEST(TCaptureValueWrapperTest, ConvertsTheFloatToWhatTheSetterTakes)
{
    struct SFlagCase
    {
        float value;
        bool expected;
    };
    const float nan = std::nanf("");
    // 0.5 gives true, so the value is compared with zero and not cut to an integer first. NaN must
    // give false, although a plain C++ conversion of NaN to bool gives true.
    for (const SFlagCase& row : {SFlagCase{0.5f, true}, SFlagCase{-0.0f, false}, SFlagCase{nan, false},
                                 SFlagCase{-2.0f, true}, SFlagCase{0.0f, false}})
    {
        CWrappedObject object;
        // Starting from the opposite value makes the check fail if the setter is never called.
        object.flag = !row.expected;
        FlagOf(object)->SetValue(row.value);
        EXPECT_EQ(row.expected, object.flag) << row.value;
    }

    struct SNumberCase
    {
        float value;
        int expected;
    };
    // Fractions are cut toward zero: 7.9 gives 7 and -7.9 gives -7. 3e9 lies above INT_MAX and
    // ends at that limit, and NaN gives 0; a bare cast of either to int would be undefined
    // behaviour.
    for (const SNumberCase& row : {SNumberCase{7.9f, 7}, SNumberCase{-7.9f, -7}, SNumberCase{3e9f, INT_MAX},
                                   SNumberCase{-3e9f, INT_MIN}, SNumberCase{nan, 0}, SNumberCase{-0.5f, 0}})
    {
        CWrappedObject object;
        // 99 is no row's expected result, so even the rows that expect 0 prove that the setter
        // ran.
        object.number = 99;
        NumberOf(object)->SetValue(row.value);
        EXPECT_EQ(row.expected, object.number) << row.value;
    }
}

TEST(TCaptureValueWrapperTest, ReadsTheObjectAsAFloat)
{
    CWrappedObject object;
    object.flag = true;
    object.number = -12;
    EXPECT_EQ(1.0f, FlagOf(object)->GetValue());
    EXPECT_EQ(-12.0f, NumberOf(object)->GetValue());
    object.flag = false;
    EXPECT_EQ(0.0f, FlagOf(object)->GetValue());
}

TEST(TCaptureValueWrapperTest, WithoutAnObjectEventEverySetFiresEvenWhenDisconnected)
{
    CWrappedObject object;
    const auto wrapper = FlagOf(object);
    CEventCounter changes(wrapper->GetValueChangedEventProvider());

    wrapper->SetValue(1.0f);
    // The same value again still counts: the wrapper does not compare it with the old one, hence
    // two events.
    wrapper->SetValue(1.0f);
    EXPECT_EQ(2, changes.Take());

    wrapper->Disconnect();
    wrapper->SetValue(0.0f);
    EXPECT_EQ(1, changes.Take());
    EXPECT_EQ(2, object.sets) << "a disconnected wrapper never calls the setter";
}

TEST(TCaptureValueWrapperTest, WithAnObjectEventOnlyTheObjectFires)
{
    CWrappedObject object;
    const auto wrapper = FlagOf(object, &object.changed);
    CEventCounter changes(wrapper->GetValueChangedEventProvider());

    wrapper->SetValue(1.0f);
    EXPECT_EQ(1, object.sets);
    EXPECT_EQ(0, changes.Take()) << "the object did not report the change";

    object.changed.Notify();
    object.changed.Notify();
    EXPECT_EQ(2, changes.Take()) << "every report of the object is passed on";
}

TEST(TCaptureValueWrapperTest, OwnCaptureStateFiresOnlyOnAChange)
{
    CWrappedObject object;
    const auto wrapper = FlagOf(object);
    CEventCounter captures(wrapper->GetCaptureEventProvider());
    CEventCounter releases(wrapper->GetReleaseEventProvider());

    // Nothing is captured yet, so this release changes no state and must stay silent.
    wrapper->Release();
    EXPECT_EQ(0, releases.Take());
    wrapper->Capture();
    wrapper->Capture();
    EXPECT_TRUE(wrapper->IsCaptured());
    EXPECT_EQ(1, captures.Take());
    wrapper->Release();
    wrapper->Release();
    EXPECT_FALSE(wrapper->IsCaptured());
    EXPECT_EQ(1, releases.Take());
}

TEST(TCaptureValueWrapperTest, AnObjectThatReportsCapturesDrivesTheState)
{
    CWrappedObject object;
    const auto wrapper = ReportingLevelOf(object);
    CEventCounter captures(wrapper->GetCaptureEventProvider());
    CEventCounter releases(wrapper->GetReleaseEventProvider());

    // The operation is called at once, but the state turns only with the object's captured event.
    wrapper->Capture();
    EXPECT_EQ(1, object.holds);
    EXPECT_FALSE(wrapper->IsCaptured()) << "waits for the object's report";
    EXPECT_EQ(0, captures.Take());

    object.captured.Notify();
    // Unlike a second Capture on a wrapper that keeps its own state, a second report fires again,
    // although the state is already captured.
    object.captured.Notify();
    EXPECT_TRUE(wrapper->IsCaptured());
    EXPECT_EQ(2, captures.Take()) << "repeated reports are passed on";

    wrapper->Release();
    EXPECT_EQ(1, object.letGoes);
    EXPECT_TRUE(wrapper->IsCaptured());
    object.released.Notify();
    EXPECT_FALSE(wrapper->IsCaptured());
    EXPECT_EQ(1, releases.Take());
}

TEST(TCaptureValueWrapperTest, DisconnectEndsTheCaptureSilentlyAndGivesTheDefault)
{
    // Held by pointer so that the test can destroy the object while the wrapper still exists.
    auto object = std::make_unique<CWrappedObject>();
    object->level = 0.75f;
    const auto wrapper = ReportingLevelOf(*object);
    wrapper->GetOwnedInfo().SetMax(1.0f);
    // Differs from the object's 0.75, so the value read shows whether it came from the object or
    // from the default.
    wrapper->GetOwnedInfo().SetDefault(0.25f);
    CEventCounter changes(wrapper->GetValueChangedEventProvider());
    CEventCounter releases(wrapper->GetReleaseEventProvider());
    // Puts the wrapper into the captured state, so that Disconnect has a capture to end.
    object->captured.Notify();
    EXPECT_EQ(0.75f, wrapper->GetValue());

    wrapper->Disconnect();
    EXPECT_FALSE(wrapper->IsCaptured());
    EXPECT_EQ(0, releases.Take());
    EXPECT_EQ(0.25f, wrapper->GetValue());

    object->changed.Notify();
    object->released.Notify();
    EXPECT_EQ(0, changes.Take()) << "no listener stays on the object's events";
    EXPECT_EQ(0, releases.Take());

    wrapper->Capture();
    EXPECT_EQ(0, object->holds) << "a disconnected wrapper only toggles its own state";
    EXPECT_TRUE(wrapper->IsCaptured());
    // Disconnects a second time, now with a capture that the wrapper took on its own.
    wrapper->Disconnect();
    // The object and its events go first: destroying the wrapper must not touch them.
    object.reset();
}
} // namespace

// An operation of the object may destroy the wrapper (a link's flag whose change drops the collection item
// that holds the link and the wrapper): the wrapper's call ends there, telling nothing.
TEST(TCaptureValueWrapperTest, AnOperationThatDestroysTheWrapperEndsItsCall)
{
    const struct
    {
        const char* name;
        void (*call)(CFlagWrapper&);
    } calls[] = {
        {"set", [](CFlagWrapper& wrapper) { wrapper.SetValue(1.0f); }},
        {"capture", [](CFlagWrapper& wrapper) { wrapper.Capture(); }},
        {"release", [](CFlagWrapper& wrapper) { wrapper.Release(); }},
    };
    for (const auto& call : calls)
    {
        SCOPED_TRACE(call.name);
        CWrappedObject object;
        // Captures through operations, without object events: the wrapper fires its own after each.
        auto wrapper = std::make_unique<CFlagWrapper>(&object, &CWrappedObject::GetFlag, &CWrappedObject::SetFlag,
                                                      &CWrappedObject::Hold, &CWrappedObject::LetGo, nullptr, nullptr,
                                                      nullptr);
        // Gives Release a capture to end. It must come before the callback is set, or this call
        // would already destroy the wrapper.
        if (std::string(call.name) == "release")
            wrapper->Capture();
        // Destroys the wrapper while its own member function is still running, so that function
        // must not touch its members once the operation returns.
        object.afterwards = [&wrapper] { wrapper.reset(); };
        call.call(*wrapper);
        EXPECT_EQ(wrapper, nullptr);
        // The release row counts two calls, one Hold from the preparation and one LetGo; the other
        // rows count just the one under test.
        EXPECT_EQ(object.sets + object.holds + object.letGoes, std::string(call.name) == "release" ? 2 : 1);
    }
}
