/*
 * Checks the layer between the host's numbered selectors and the plug-in group behind them. A
 * lookup turns a selector into a routine, and the routine shapes its arguments, enters a critical
 * section where needed, calls the group and turns exceptions into error codes. The group here is
 * scripted: a test sets what it should answer or throw, then reads which operation was called and
 * with which arguments. The script must be given to the bundle before a group is created, and
 * selectors that need a group fail until that is done.
 */
#include "PlugInLibrary/HostSide/CHostCallbackRecorder.h"
#include "PlugInLibrary/HostSide/CSelectorCaller.h"
#include "PlugInLibrary/HostSide/LoadedTestBundle.h"
#include "PlugInLibraryBundle/TestGroupScript.h"
#include "Platform/CoreFoundation/CFBundle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{
using PlugInTest::CSelectorCaller;
using PlugInTest::EFactory;
using PlugInTest::EThrow;
using PlugInTest::STestGroupScript;

// Opening is left to each test, because some of them check the state before a group exists or a
// creation that fails.
class SelectorDispatch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(bundle.module, nullptr);
        ASSERT_NE(bundle.newPlugIn, nullptr);
        ASSERT_NE(bundle.closePlugIn, nullptr);
        ASSERT_NE(bundle.lookup, nullptr);
        ASSERT_NE(bundle.setScript, nullptr);
        bundle.setScript(&script);
        m_bundleRef = Platform::CoreFoundation::CreateBundle("/tmp/TestGroup.bundle", "com.example.testgroup");
        ASSERT_NE(m_bundleRef, nullptr);
    }

    void TearDown() override
    {
        // Also runs after tests that never opened a group or have closed it already, so it must
        // work without one. It gives back the reference newPlugIn took, which the count below
        // depends on.
        bundle.closePlugIn();
        bundle.setScript(nullptr);
        EXPECT_EQ(CFGetRetainCount(m_bundleRef), 1) << "the bundle is released once";
        CFRelease(m_bundleRef);
    }

    // A failed ASSERT in here leaves only this helper; the calling test carries on.
    void Open()
    {
        ASSERT_EQ(bundle.newPlugIn(m_bundleRef), 0);
        ASSERT_EQ(script.created, 1);
    }

    // Reports the selector number when there is no routine, so the failure is named before the
    // caller uses the result.
    template <typename Prototype>
    Prototype* Routine(uint32_t selector) const
    {
        Prototype* routine = caller.Get<Prototype>(selector);
        EXPECT_NE(routine, nullptr) << "selector " << selector;
        return routine;
    }

    // Copies only the first argumentCount entries, so values left by a longer earlier call do not
    // show.
    std::vector<int64_t> Arguments() const
    {
        return std::vector<int64_t>(script.arguments, script.arguments + script.argumentCount);
    }

    // The script records arguments as 64-bit integers, so an expected pointer has to be turned
    // into the same form.
    static int64_t Word(const void* pointer) { return static_cast<int64_t>(reinterpret_cast<intptr_t>(pointer)); }

    const PlugInTest::SLoadedTestBundle& bundle = PlugInTest::LoadedTestBundle();
    CSelectorCaller caller{bundle.lookup};
    STestGroupScript script;
    CFBundleRef m_bundleRef = nullptr;
};

TEST_F(SelectorDispatch, LookupAnswersEveryAnsweredSelectorAndNoOther)
{
    // These nine gaps lie below 174. The loop runs on to 179 to cover the first numbers past the
    // end as well.
    const std::vector<uint32_t> without = {11, 13, 21, 26, 34, 60, 61, 106, 107};
    for (uint32_t selector = 0; selector < 180; ++selector)
    {
        // Starts as some non-null address that is never called. Finding null afterwards then shows
        // that the lookup cleared it, and did not just leave it alone.
        PIGenericRoutine routine = reinterpret_cast<PIGenericRoutine>(&Word);
        const int32_t result = caller.Look(selector, &routine);
        const bool expected = selector < 174 && std::find(without.begin(), without.end(), selector) == without.end();
        EXPECT_EQ(result, expected ? 0 : -9007) << selector;
        EXPECT_EQ(routine != nullptr, expected) << selector;
    }
    // A refused selector must not write through the null pointer passed here.
    EXPECT_EQ(caller.Look(0xFFFFFFFF, nullptr), -9007);
}

TEST_F(SelectorDispatch, LibrarySelectorsNeedNoGroup)
{
    // Starts at 1 so that the 0 below shows the routine wrote its answer.
    uint8_t flag = 1;
    EXPECT_EQ(Routine<PISelector98Routine>(98)(1, 2, 3, &flag), 0);
    EXPECT_EQ(flag, 0);
    // These selectors are called through one prototype without arguments, as they only answer 0.
    for (uint32_t selector : {43u, 56u, 57u, 58u, 76u, 77u, 78u, 83u, 84u, 112u, 119u})
        EXPECT_EQ(Routine<PISelector43Routine>(selector)(), 0) << selector;
    Open();
    EXPECT_EQ(Routine<PISelector43Routine>(43)(), 0);
    // The second round has a group, yet it is neither called nor is its section entered.
    EXPECT_EQ(script.calls, 0);
    EXPECT_EQ(script.entered, 0);
}

TEST_F(SelectorDispatch, RoutinesWithoutAGroupCallNothing)
{
    EXPECT_EQ(Routine<PISelector16Routine>(16)(), -7003);
    // A routine that returns a pointer has no room for an error code, so a missing group shows as
    // null.
    EXPECT_EQ(Routine<PISelector74Routine>(74)(1, 2, 3), nullptr);
    Open();
    bundle.closePlugIn();
    EXPECT_EQ(script.destroyed, 1);
    // After closing, the answer is the same as before a group was ever created: the routines must
    // not keep using the deleted one.
    EXPECT_EQ(Routine<PISelector16Routine>(16)(), -7003);
    EXPECT_EQ(script.calls, 0);
}

TEST_F(SelectorDispatch, NewAndCloseCreateInitialiseAndDeleteTheGroup)
{
    Open();
    EXPECT_EQ(script.initialized, 1) << "its answer is not looked at";
    // One reference belongs to the fixture and one was taken by newPlugIn.
    EXPECT_EQ(CFGetRetainCount(m_bundleRef), 2);
    bundle.closePlugIn();
    EXPECT_EQ(script.destroyed, 1);
    EXPECT_EQ(CFGetRetainCount(m_bundleRef), 1);
    // A second close finds nothing more to release.
    bundle.closePlugIn();
    EXPECT_EQ(CFGetRetainCount(m_bundleRef), 1);
}

TEST_F(SelectorDispatch, FactoryFailures)
{
    const struct
    {
        EFactory factory;
        int32_t code;
        // Only the low 16 bits of a thrown code survive, read as signed: 0x1FFFF becomes 0xFFFF,
        // which is -1. -7125 fits and passes unchanged.
        int32_t expected;
    } cases[] = {
        {EFactory::Null, 0, -7003},
        {EFactory::ThrowHostError, -7125, -7125},
        {EFactory::ThrowHostError, 0x1FFFF, -1},
        {EFactory::ThrowOther, 0, -7401},
    };
    for (const auto& c : cases)
    {
        script.factory = c.factory;
        script.errorCode = c.code;
        EXPECT_EQ(bundle.newPlugIn(m_bundleRef), c.expected);
        EXPECT_EQ(CFGetRetainCount(m_bundleRef), 2) << "the bundle stays retained";
        EXPECT_EQ(script.created, 0);
        // A failed newPlugIn still holds its reference to the bundle, so closing is needed here
        // too. Without it the count would grow with each case.
        bundle.closePlugIn();
        EXPECT_EQ(CFGetRetainCount(m_bundleRef), 1);
    }
}

TEST_F(SelectorDispatch, GuardedCallConvertsExceptionsAndLeavesTheSection)
{
    Open();
    const struct
    {
        EThrow thrown;
        int32_t code;
        int32_t expected;
    } cases[] = {
        {EThrow::Nothing, 0, 0},
        {EThrow::HostError, -7125, -7125},
        {EThrow::OutOfMemory, 0, -9006},
        {EThrow::Other, 0, -7401},
    };
    for (const auto& c : cases)
    {
        script.operationThrows = c.thrown;
        script.errorCode = c.code;
        // The counters add up over calls, so they start again for each case.
        script.entered = 0;
        script.left = 0;
        EXPECT_EQ(Routine<PISelector16Routine>(16)(), c.expected);
        EXPECT_EQ(script.entered, 1);
        // Leaving must happen on the exception paths as well, or the section would stay locked for
        // the next call.
        EXPECT_EQ(script.left, 1);
        // The operation ran at depth 1, inside the section and entered just once.
        EXPECT_EQ(script.depthAtLastCall, 1);
    }
}

TEST_F(SelectorDispatch, CriticalSectionFollowsTheHostVersion)
{
    Open();
    Rect area{};
    const struct
    {
        // Each selector has its own rule. Selector 0 enters the section at 99 and 100 but not at
        // 98, selector 75 only at 100, and selector 16 at each version here except 0.
        int32_t version;
        bool drawEnters;
        bool request75Enters;
        bool request16Enters;
    } cases[] = {
        {99, true, false, true}, {100, true, true, true}, {98, false, false, true}, {0, false, false, false},
    };
    // How often a call entered the section; it left as often.
    auto entries = [&](const std::function<int32_t()>& call) {
        // Reset before each call, so the result is that call's count alone, 0 or 1.
        script.entered = 0;
        script.left = 0;
        EXPECT_EQ(call(), 0);
        EXPECT_EQ(script.left, script.entered);
        return script.entered;
    };
    for (const auto& c : cases)
    {
        bundle.setHostVersion(c.version);
        EXPECT_EQ(entries([&] { return Routine<PISelector0Routine>(0)(1, 2, &area); }), c.drawEnters ? 1 : 0)
            << "selector 0 at version " << c.version;
        // The arguments must arrive unchanged whether or not the section was entered.
        EXPECT_EQ(Arguments(), (std::vector<int64_t>{1, 2, Word(&area)}));
        EXPECT_EQ(entries([&] { return Routine<PISelector75Routine>(75)(); }), c.request75Enters ? 1 : 0)
            << "selector 75 at version " << c.version;
        EXPECT_EQ(entries([&] { return Routine<PISelector16Routine>(16)(); }), c.request16Enters ? 1 : 0)
            << "selector 16 at version " << c.version;
    }
}

TEST_F(SelectorDispatch, RoutinesShapeTheirArguments)
{
    Open();
    char text[8] = {};
    int16_t result16 = 0;
    int32_t result32 = 0;
    SFicPlugInSpec spec{};
    const CSelectorCaller& c = caller;
    // Narrow parameters are cut in different ways. Selector 39 tests for non-zero, so 2 and 0x100
    // both become 1, while 143 keeps the low byte: 0x100 gives 0 and 0x1FF gives 0xFF. Selector 23
    // keeps 16 bits, 0x12345 to 0x2345, and 147 one character, 0x141 to 0x41, 'A'. Selector 59
    // also changes the order: 10, 20, 30 arrive as 20, 30, 10.
    const struct
    {
        std::function<int32_t()> call;
        const char* operation;
        std::vector<int64_t> arguments;
    } cases[] = {
        {[&] { return c.Get<PISelector39Routine>(39)(1, 2, 3, 2); }, "SetBypassed", {1, 2, 3, 1}},
        {[&] { return c.Get<PISelector39Routine>(39)(1, 2, 3, 0x100); }, "SetBypassed", {1, 2, 3, 1}},
        {[&] { return c.Get<PISelector39Routine>(39)(1, 2, 3, 0); }, "SetBypassed", {1, 2, 3, 0}},
        {[&] { return c.Get<PISelector143Routine>(143)(1, 2, 3, 0x100); }, "HostRequest143", {1, 2, 3, 0}},
        {[&] { return c.Get<PISelector143Routine>(143)(1, 2, 3, 0x1FF); }, "HostRequest143", {1, 2, 3, 0xFF}},
        {[&] { return c.Get<PISelector23Routine>(23)(1, 2, 0x12345); }, "SetNumInputs", {1, 2, 0x2345}},
        {[&] { return c.Get<PISelector147Routine>(147)(1, 2, 0x141, &result32); }, "CountMetersOfType",
         {1, 2, 'A', Word(&result32)}},
        {[&] { return c.Get<PISelector59Routine>(59)(10, 20, 30, 40, &result16); }, "HostRequest59",
         {20, 30, 10, 40, Word(&result16)}},
        {[&] { return c.Get<PISelector138Routine>(138)(&spec, 2, 3, 4, 5, 6); }, "FindCompatibleTypeForStems",
         {Word(&spec), 2, 3, 4, 5, 6}},
        {[&] { return c.Get<PISelector90Routine>(90)(1, 2, 3, 4, text, 6); }, "GetControlValueStringC",
         {1, 2, 3, 4, Word(text), 6}},
        {[&] { return c.Get<PISelector96Routine>(96)(1, 2, 3, 4, 5, &result16); }, "HostRequest96",
         {1, 2, 3, 4, 5, Word(&result16)}},
        {[&] { return c.Get<PISelector97Routine>(97)(1, 2, 3, 4, -5, 6, text); }, "HostRequest97",
         {1, 2, 3, 4, -5, 6, Word(text)}},
        {[&] { return c.Get<PISelector121Routine>(121)(1, 2, 3, 4, 5, 6); }, "GetPageTableEntry", {1, 2, 3, 4, 5, 6}},
        {[&] { return c.Get<PISelector131Routine>(131)(1, 2, 3, text, 5, 6, &result16); }, "GetControlNameOfLength",
         {1, 2, 3, Word(text), 5, 6, Word(&result16)}},
        {[&] { return c.Get<PISelector6Routine>(6)(-4, nullptr, nullptr, nullptr); }, "GetProcessTypeIDs", {-4}},
    };
    for (const auto& row : cases)
    {
        EXPECT_EQ(row.call(), 0) << row.operation;
        EXPECT_STREQ(script.lastOperation, row.operation);
        // Compares the number of arguments too, so an extra or missing one fails like a wrong
        // value.
        EXPECT_EQ(Arguments(), row.arguments) << row.operation;
    }
}

TEST_F(SelectorDispatch, CallbackAndPointerRoutines)
{
    Open();
    // The callback adapter answers 0 whatever the operation answered (here the callback itself).
    EXPECT_EQ(Routine<PISelector14Routine>(14)(&PlugInTest::CHostCallbackRecorder::Callback), 0);
    EXPECT_STREQ(script.lastOperation, "SetHostCallback");

    // Only the address matters: both pointer routines must hand it back unchanged.
    int element = 0;
    script.pointerAnswer = &element;
    EXPECT_EQ(Routine<PISelector73Routine>(73)(1, 2, 3), static_cast<void*>(&element));
    EXPECT_EQ(Arguments(), (std::vector<int64_t>{1, 2, 3}));
    EXPECT_EQ(Routine<PISelector74Routine>(74)(4, 5, 6), static_cast<void*>(&element));
    EXPECT_STREQ(script.lastOperation, "HostRequest74");
    script.operationThrows = EThrow::HostError;
    script.errorCode = -7126;
    // The thrown code is lost here, as the caller gets nothing but null.
    EXPECT_EQ(Routine<PISelector74Routine>(74)(4, 5, 6), nullptr);
    // The counters were not reset in this test, so this covers its calls together, including the
    // one that threw.
    EXPECT_EQ(script.entered, script.left);
}
} // namespace
