/*
 * Checks the factories that keep the latest text, curve or surface of an output and give each
 * reader its own copy. Values arrive by SetValue, by Stage followed by PublishLocked, or by the
 * locked store methods, and leave by CreateValue as objects the reader must free. The tests look
 * at which events fire, who owns a copy, which transfers allocate and how a lock shared by several
 * factories is used. Single factories come first, then whole lists built from a filter's
 * descriptions and values, and finally concurrent use and buffer reuse.
 */
#include "Orvak/Audio/Plugin/TMTCaptureObjectFactory.h"

#include "Audio/DSP/AllocationCounter.h"
#include "Audio/Plugin/PluginTestFilter.h"
#include "Audio/Plugin/PluginTestSupport.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/DataModel/Objects/CCurveInfo.h"
#include "Orvak/DataModel/Objects/CStringInfo.h"
#include "Orvak/DataModel/Objects/CSurfaceInfo.h"
#include "Orvak/Math/CConstantBinaryFunction.h"
#include "Orvak/Math/CConstantFunction.h"
#include "Orvak/Math/CBinaryFunctionComposition.h"
#include "Orvak/Math/CBinaryFunctionProxy.h"
#include "Orvak/Math/CBinaryFunctionsCombination.h"
#include "Orvak/Math/CFunctionProxy.h"
#include "Orvak/Math/CFunctionsCombination.h"
#include "Orvak/Math/CFunctionsComposition.h"
#include "Orvak/Math/CSweptCurvesFunction.h"
#include "Orvak/Math/CJoinedFunctions.h"
#include "Orvak/Math/TBinaryFunction.h"
#include "Orvak/Math/TFunction.h"
#include "Orvak/Math/TFunctionsOperation.h"
#include "Orvak/System/CCriticalSection.h"
#include "Support/CountingCommand.h"
#include "Support/EventCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <deque>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

using Orvak::Audio::Plugin::CMTCurveFactories;
using Orvak::Audio::Plugin::CMTCurveFactory;
using Orvak::Audio::Plugin::CMTStringFactories;
using Orvak::Audio::Plugin::CMTStringFactory;
using Orvak::Audio::Plugin::CMTSurfaceFactories;
using Orvak::DataModel::Objects::CCurveInfo;
using Orvak::DataModel::Objects::CStringInfo;
using Orvak::DataModel::Objects::CSurfaceInfo;
using Orvak::DataModel::Objects::IConstCurveInfo;
using Orvak::DataModel::Objects::IConstStringInfo;
using Orvak::DataModel::Objects::IConstSurfaceInfo;
using Orvak::Math::CConstantBinaryFunction;
using Orvak::Math::CConstantFunction;
using Orvak::Math::IBinaryFunction;
using Orvak::Math::IFunction;
using OrvakTest::CEventCounter;
using PluginTests::TakeText;

namespace
{
// Descriptions as a filter hands them out.
template <class Item, class Interface>
using TDescriptions = PluginTests::TItems<Item, Interface>;

// Keeps the pointers and not the characters, so the texts must outlive this object; the string
// literals used below do.
class CTexts final : public Orvak::Containers::IConstValueVector<const char*>
{
public:
    explicit CTexts(std::vector<const char*> texts) : m_texts(std::move(texts)) {}
    [[nodiscard]] int GetCount() const override { return static_cast<int>(m_texts.size()); }
    [[nodiscard]] const char* GetValue(int index) const override { return m_texts[index]; }

private:
    std::vector<const char*> m_texts;
};

// Makes one constant function per number, so value i of the list evaluates to number i everywhere.
template <class F, class Base>
class TConstants final : public Orvak::Containers::IConstValueVector<const Base&>
{
public:
    explicit TConstants(const std::vector<float>& values)
    {
        for (float value : values)
            m_functions.emplace_back(value);
    }
    [[nodiscard]] int GetCount() const override { return static_cast<int>(m_functions.size()); }
    [[nodiscard]] const Base& GetValue(int index) const override { return m_functions[index]; }

private:
    std::deque<F> m_functions;
};

// Counts locks and unlocks, and checks that they pair up.
class CCountingLock final : public Orvak::Core::ILock
{
public:
    // It only counts and never blocks, and its counters are plain ints, so it suits
    // single-threaded tests. The depth rises here and falls in Unlock, and is zero when all calls
    // have paired up.
    void Lock() override
    {
        ++locks;
        ++depth;
    }
    void Unlock() override
    {
        // On failure the assertion returns from the method, so an unlock too many is reported and
        // the depth does not go below zero.
        ASSERT_GT(depth, 0);
        --depth;
    }
    int locks = 0;
    int depth = 0;
};

// Meant for constants, for which the argument makes no difference. The copy must not be null.
float CurveValue(const std::unique_ptr<IFunction>& copy)
{
    return copy->Evaluate(0.0f);
}

// A function of another class than CConstantFunction, which that class cannot copy in place.
class CSlopeFunction final : public CConstantFunction
{
public:
    using CConstantFunction::CConstantFunction;
    // The slope vanishes at 0, where this class looks like its base. Tests therefore evaluate at
    // 5, where a held 3 gives 8 instead of 3.
    [[nodiscard]] float Evaluate(float x) const override { return CConstantFunction::Evaluate(x) + x; }
    // Overridden so that a clone made through the interface keeps the class, and with it the
    // slope.
    [[nodiscard]] IFunction* Clone() const override { return new CSlopeFunction(*this); }
};

TDescriptions<CStringInfo, IConstStringInfo> StringDescriptions(int count)
{
    TDescriptions<CStringInfo, IConstStringInfo> descriptions;
    for (int i = 0; i < count; ++i)
        descriptions.items.emplace_back().SetName(("string " + std::to_string(i)).c_str());
    return descriptions;
}
} // namespace

// Which stores are changes: every one for a function, a different text (null counts) for a text. The
// readers' event fires for every SetValue all the same.
TEST(MTCaptureObjectFactory, StringStoresFireTheInnerEventOnlyOnAChange)
{
    struct SCase
    {
        const char* held;
        const char* stored;
        bool change;
    };
    // Null and "" count as different texts in both directions, and so do texts that differ only in
    // case.
    const SCase cases[] = {
        {nullptr, nullptr, false}, {nullptr, "", true}, {"", nullptr, true},
        {"left", "left", false},   {"left", "Left", true},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.held ? c.held : "(null)") + " -> " + (c.stored ? c.stored : "(null)"));
        CMTStringFactory factory;
        // The first text is stored before the counters are attached, so they see the second store
        // alone.
        factory.SetValue(c.held);
        CEventCounter inner(factory.GetInnerValueChangedEventProvider());
        CEventCounter changed(factory.GetValueChangedEventProvider());
        factory.SetValue(c.stored);
        // The two events part ways on equal texts: for "left" over "left" the inner count stays 0
        // while the readers' count is 1.
        EXPECT_EQ(inner.GetCount(), c.change ? 1 : 0);
        EXPECT_EQ(changed.GetCount(), 1);
        EXPECT_EQ(TakeText(factory.CreateValue()), c.stored ? c.stored : "(null)");
    }
}

TEST(MTCaptureObjectFactory, CopiesAreTheReadersOwnAndNeverChange)
{
    CMTCurveFactory curve;
    EXPECT_EQ(curve.CreateValue(), nullptr) << "nothing stored yet";
    CConstantFunction value(1.0f);
    curve.SetValue(value);
    // Changing the caller's object after the store would show up in the copy below if the factory
    // had kept a reference to it.
    value.SetValue(2.0f);
    std::unique_ptr<IFunction> kept(curve.CreateValue());
    EXPECT_EQ(CurveValue(kept), 1.0f) << "the factory keeps its own copy, not the caller's object";

    CEventCounter inner(curve.GetInnerValueChangedEventProvider());
    // Both stores pass the same unchanged function with value 2, so an equal value counts as a
    // change too.
    curve.SetValue(value);
    curve.SetValue(value);
    EXPECT_EQ(inner.GetCount(), 2) << "functions cannot be compared: every store is a change";
    // The copy taken before these stores still gives 1, so later stores do not reach into objects
    // already handed out.
    EXPECT_EQ(CurveValue(kept), 1.0f);
    std::unique_ptr<IFunction> fresh(curve.CreateValue());
    EXPECT_EQ(CurveValue(fresh), 2.0f);
    EXPECT_NE(fresh.get(), kept.get());

    CMTStringFactory text;
    text.SetValue("first");
    // Held as a raw pointer across the next store to show that the buffer is independent of the
    // factory. TakeText then frees it.
    char* first = text.CreateValue();
    text.SetValue("second");
    EXPECT_EQ(TakeText(first), "first");
}

// The audio thread's transfers: staged copies go into the spare in place while its class allows,
// the held and spare objects swapping at each publication; a value of another class, staged or stored
// from another thread, takes a new object and the copies still land in the right one.
TEST(MTCaptureObjectFactory, StagedCopiesFollowTheClassOfEachValue)
{
    CMTCurveFactory curve;
    // A first value is stored before the spare is prepared, so the test starts with a constant in
    // the factory.
    curve.SetValue(CConstantFunction(0.0f));
    curve.PrepareSpare();
    // Reads through a new copy each time and frees it on return. Since the reading itself
    // allocates, it has to stay outside the counted block below.
    const auto held = [&curve](float x) {
        std::unique_ptr<IFunction> copy(curve.CreateValue());
        return copy->Evaluate(x);
    };
    // Staging comes first and publication second: the value is copied beforehand, and publishing
    // makes it the held one. No other thread uses this factory, so no lock is taken here.
    const auto publish = [&curve](const IFunction& value) {
        curve.Stage(value);
        curve.PublishLocked();
    };
    const CConstantFunction one(1.0f), two(2.0f);
    const CSlopeFunction slope(3.0f);

    // Two publications go ahead of the count, so that the held and the spare object have both
    // taken part in a swap.
    publish(one);
    EXPECT_EQ(held(5.0f), 1.0f);
    publish(two);
    EXPECT_EQ(held(5.0f), 2.0f);
    {
        // The block contains nothing but the two transfers, and its end stops the counting before
        // held is called again.
        const OrvakTest::CountAllocations counter;
        publish(one);
        publish(two);
        EXPECT_EQ(counter.GetCount(), 0) << "copies of the same class are made in place";
    }
    EXPECT_EQ(held(5.0f), 2.0f);

    // A slope of 3 evaluated at 5 gives 3 + 5 = 8. The constant published after it must read 1,
    // with no trace of the slope.
    publish(slope);
    EXPECT_EQ(held(5.0f), 8.0f);
    publish(one);
    EXPECT_EQ(held(5.0f), 1.0f);
    // An ordinary store between publications changes the class of the held value without going
    // through Stage, so the transfers after it start from a different pairing of classes.
    curve.SetValue(slope);
    EXPECT_EQ(held(5.0f), 8.0f);
    // The sequence covers a change of class in both directions as well as two slopes and two
    // constants in a row, so either object of the pair meets both classes. Expected values are
    // taken at 5: the constants give 2 and 1, the slope 8.
    const float expected[] = {2.0f, 1.0f, 8.0f, 8.0f, 2.0f, 1.0f};
    const IFunction* values[] = {&two, &one, &slope, &slope, &two, &one};
    for (size_t i = 0; i < std::size(values); ++i)
    {
        publish(*values[i]);
        EXPECT_EQ(held(5.0f), expected[i]) << "publication " << i;
    }
}

namespace
{
// Stages and publishes values made for 1, 2, then 3 (the last two counted) into a fresh factory; the
// allocations of the counted ones, with the value held at the end evaluated at (0.5, 0.5).
template <class Factory, class Make>
long CountedTransferAllocations(const Make& make, float& held)
{
    Factory factory;
    // The temporary dies at the end of this statement, so the factory has to have its own copy by
    // then.
    factory.SetValue(*make(0.0f));
    factory.PrepareSpare();
    // All three values are built before counting starts, otherwise their own construction would be
    // charged to the transfer.
    const auto first = make(1.0f), second = make(2.0f), third = make(3.0f);
    // The first transfer is left out of the count, since it may still have to create objects that
    // the later ones reuse.
    factory.Stage(*first);
    factory.PublishLocked();
    long allocations = 0;
    {
        const OrvakTest::CountAllocations counter;
        factory.Stage(*second);
        factory.PublishLocked();
        factory.Stage(*third);
        factory.PublishLocked();
        // Read while the counter is alive, and before CreateValue below, which makes a new object
        // for the reader.
        allocations = counter.GetCount();
    }
    // Created is a pointer type, so the pointer is stripped to name the class the unique_ptr owns
    // and deletes.
    const std::unique_ptr<const std::remove_pointer_t<typename Factory::Created>> copy(factory.CreateValue());
    // A curve takes one argument and a surface two. The choice has to be made at compile time,
    // because the call in the other branch would not compile for the given factory.
    if constexpr (std::is_same_v<Factory, CMTCurveFactory>)
        held = copy->Evaluate(0.5f);
    else
        held = copy->Evaluate(0.5f, 0.5f);
    return allocations;
}
} // namespace

// Every class of curve and surface an output may hold is copied in place by the transfer: once a copy
// of the class exists, the audio thread allocates nothing for it.
TEST(MTCaptureObjectFactory, EveryCurveAndSurfaceClassIsCopiedInPlace)
{
    using namespace Orvak::Math;
    using Curve = std::unique_ptr<IFunction>;
    using Surface = std::unique_ptr<IBinaryFunction>;
    // The maker takes a number so that one structure can be built three times with different
    // contents. The expected result belongs to the last one made, with v = 3, evaluated at 0.5.
    struct SCurveCase
    {
        const char* name;
        std::function<Curve(float)> make;
        float expected;
    };
    // Cases that ignore v, such as the library function, give the same result each time: 0.5
    // squared is 0.25. They still check that the class is copied without allocating.
    const SCurveCase curves[] = {
        {"constant", [](float v) { return Curve(new CConstantFunction(v)); }, 3.0f},
        {"library function", [](float) { return Curve(TFunction<&FunctionsLibrary::Square>::GetInstance()->Clone()); },
         0.25f},
        {"joined",
         [](float v) {
             auto* joined = new CJoinedFunctions(2, true);
             // With the junction at 0, the argument 0.5 falls in the second piece, which yields 3;
             // picking the first would yield -3.
             joined->SetJunction(0, 0.0f);
             joined->SetFunction(0, new CConstantFunction(-v));
             joined->SetFunction(1, new CConstantFunction(v));
             return Curve(joined);
         },
         3.0f},
        {"composition",
         [](float v) {
             auto* chain = new CFunctionsComposition(2, true);
             // The order matters: the constant 3 is fed to the square and gives 9, whereas the
             // other way round the result would be 3.
             chain->SetFunction(0, new CConstantFunction(v));
             chain->SetFunction(1, TFunction<&FunctionsLibrary::Square>::GetInstance()->Clone());
             return Curve(chain);
         },
         9.0f},
        {"operation",
         [](float v) {
             auto* sum = new TFunctionsOperation<&FunctionsLibrary::Sum>(2, true);
             sum->SetFunction(0, new CConstantFunction(v));
             // One slot is left null on purpose, so copying has to cope with a missing function.
             // The sum is then 3 from the other slot alone.
             sum->SetFunction(1, nullptr);
             return Curve(sum);
         },
         3.0f},
        {"proxy", [](float v) { return Curve(new CFunctionProxy(new CConstantFunction(v), true)); }, 3.0f},
        {"combination",
         [](float v) {
             // Two curves joined by a two-argument function: 3 from the first plus 1 from the
             // second gives 4.
             return Curve(new CFunctionsCombination(new CConstantFunction(v), new CConstantFunction(1.0f),
                                                    TBinaryFunction<&FunctionsLibrary::Sum>::GetInstance()->Clone(),
                                                    true));
         },
         4.0f},
    };
    for (const SCurveCase& c : curves)
    {
        float held = 0.0f;
        EXPECT_EQ(CountedTransferAllocations<CMTCurveFactory>(c.make, held), 0) << c.name;
        EXPECT_EQ(held, c.expected) << c.name;
    }

    // The same pattern as for curves, with the results taken at the point (0.5, 0.5).
    struct SSurfaceCase
    {
        const char* name;
        std::function<Surface(float)> make;
        float expected;
    };
    // At that point the library sum gives 0.5 + 0.5 = 1, and the combination multiplies 3 by 2 to
    // get 6.
    const SSurfaceCase surfaces[] = {
        {"constant", [](float v) { return Surface(new CConstantBinaryFunction(v)); }, 3.0f},
        {"library function",
         [](float) { return Surface(TBinaryFunction<&FunctionsLibrary::Sum>::GetInstance()->Clone()); }, 1.0f},
        {"proxy", [](float v) { return Surface(new CBinaryFunctionProxy(new CConstantBinaryFunction(v), true)); },
         3.0f},
        {"composition",
         [](float v) {
             // The outer function is constant, so the result is 3 whatever the inner surface of
             // value 0 contributes.
             return Surface(new CBinaryFunctionComposition(new CConstantFunction(v),
                                                           new CConstantBinaryFunction(0.0f), true));
         },
         3.0f},
        {"combination",
         [](float v) {
             return Surface(new CBinaryFunctionsCombination(
                 new CConstantBinaryFunction(v), new CConstantBinaryFunction(2.0f),
                 TBinaryFunction<&FunctionsLibrary::Product>::GetInstance()->Clone(), true));
         },
         6.0f},
        {"swept curves",
         [](float v) {
             auto* swept = new CSweptCurvesFunction();
             // Six curves are added to a size of 4, so the copied object has been filled past its
             // size. With v = 3 the constants run from -2 to 3, and the expected 3 is that of the
             // curve added last.
             swept->SetSize(4);
             for (int i = 0; i < 6; ++i)
                 swept->AddCurve(static_cast<float>(i), CConstantFunction(v - 5.0f + static_cast<float>(i)));
             return Surface(swept);
         },
         3.0f},
    };
    for (const SSurfaceCase& c : surfaces)
    {
        float held = 0.0f;
        EXPECT_EQ(CountedTransferAllocations<Orvak::Audio::Plugin::CMTSurfaceFactory>(c.make, held), 0) << c.name;
        EXPECT_EQ(held, c.expected) << c.name;
    }
}

TEST(MTCaptureObjectFactory, CaptureFiresOnlyOnARealChange)
{
    CMTStringFactory factory;
    CEventCounter captured(factory.GetCaptureEventProvider());
    CEventCounter released(factory.GetReleaseEventProvider());
    // Releasing a factory that was never captured must stay silent.
    factory.Release();
    EXPECT_EQ(released.GetCount(), 0);
    // The second capture finds the factory captured already, so the two calls together give one
    // event. The pair of releases below works the same way.
    factory.Capture();
    factory.Capture();
    EXPECT_TRUE(factory.IsCaptured());
    EXPECT_EQ(captured.GetCount(), 1);
    factory.Release();
    factory.Release();
    EXPECT_FALSE(factory.IsCaptured());
    EXPECT_EQ(released.GetCount(), 1);
}

TEST(MTCaptureObjectFactories, ItemIDescribesOutputIAndStartsWithValueI)
{
    TDescriptions<CStringInfo, IConstStringInfo> strings = StringDescriptions(3);
    // One value short: the last output starts empty rather than reading past the values.
    CTexts texts({"zero", nullptr});
    // The lock counts from zero and is shared by every factory list of this test, so its totals
    // run on from one step to the next.
    CCountingLock lock;
    CMTStringFactories factories(strings, texts, &lock);
    EXPECT_EQ(lock.locks, 0) << "the first values are stored before the lock is given";
    ASSERT_EQ(factories.GetCount(), 3);
    for (int i = 0; i < 3; ++i)
    {
        // Addresses are compared, not contents: a factory refers to the filter's description
        // itself, so the descriptions must outlive the factories.
        EXPECT_EQ(&factories.GetItem(i).GetInfo(), &strings.items[i]);
        EXPECT_STREQ(factories.GetItem(i).GetInfo().GetName(), ("string " + std::to_string(i)).c_str());
    }
    EXPECT_EQ(TakeText(factories.GetItem(0).CreateValue()), "zero");
    // Outputs 1 and 2 read alike for different reasons: one was given null as its value, the other
    // had no value at all.
    EXPECT_EQ(TakeText(factories.GetItem(1).CreateValue()), "(null)");
    EXPECT_EQ(TakeText(factories.GetItem(2).CreateValue()), "(null)");
    EXPECT_EQ(lock.locks, 3) << "every copy is taken under the shared lock";
    // A store takes the lock once, which brings the total from 3 to 4.
    factories.GetFactory(2).SetValue("two");
    EXPECT_EQ(lock.locks, 4);
    // A depth of zero shows that each of the four locks was released again.
    EXPECT_EQ(lock.depth, 0);

    TDescriptions<CCurveInfo, IConstCurveInfo> curves;
    curves.items.emplace_back("a", "");
    curves.items.emplace_back("b", "");
    // Two different constants are used, so a factory that started with the wrong entry would give
    // 0.5 instead of 1.5.
    TConstants<CConstantFunction, IFunction> curveValues({0.5f, 1.5f});
    CMTCurveFactories curveFactories(curves, curveValues, &lock);
    std::unique_ptr<IFunction> second(curveFactories.GetItem(1).CreateValue());
    EXPECT_EQ(CurveValue(second), 1.5f);

    TDescriptions<CSurfaceInfo, IConstSurfaceInfo> noSurfaces;
    TConstants<CConstantBinaryFunction, IBinaryFunction> noValues({});
    // Empty descriptions and values are accepted and give an empty list.
    EXPECT_EQ(CMTSurfaceFactories(noSurfaces, noValues, &lock).GetCount(), 0);
}

// A transfer as the plug-in makes it: the whole batch under the shared lock, the readers' events last,
// still under the lock. A reader that copies from inside its notification takes the lock again on the
// same thread.
TEST(MTCaptureObjectFactories, ReaderCopyingInsideALockedNotificationDoesNotBlock)
{
    TDescriptions<CStringInfo, IConstStringInfo> strings = StringDescriptions(2);
    CTexts texts({"a", "b"});
    // A real lock is needed here, as a counting one would never block. It has to let the owning
    // thread enter again, or the reader below would hang.
    Orvak::System::CCriticalSection lock;
    CMTStringFactories factories(strings, texts, &lock);

    std::string seen;
    // Copies both outputs although the listener is attached to the first only, so the result shows
    // what one notification finds in the whole batch.
    auto read = [&] {
        seen += TakeText(factories.GetItem(0).CreateValue()) + TakeText(factories.GetItem(1).CreateValue());
    };
    OrvakTest::CCountingCommand reader(read);
    factories.GetItem(0).GetValueChangedEventProvider().AddListener(reader);

    // The caller holds the lock from the first store to the last notification, so no other thread
    // can take a copy of a half-stored batch.
    lock.Lock();
    EXPECT_TRUE(factories.GetFactory(0).StoreLocked("A"));
    EXPECT_TRUE(factories.GetFactory(1).StoreLocked("B"));
    // The result tells whether the text changed, and storing the same "B" again does not count.
    EXPECT_FALSE(factories.GetFactory(1).StoreLocked("B"));
    // Notification waits until both texts are in place. Sent right after the first store, it would
    // have let the reader see "Ab".
    factories.GetFactory(0).NotifyValueChanged();
    lock.Unlock();
    EXPECT_EQ(seen, "AB") << "a reader of one output finds every output of the transfer stored";
    // The reader is declared after the factories and so destroyed before them, which is why it
    // must be removed from the event here.
    factories.GetItem(0).GetValueChangedEventProvider().RemoveListener(reader);
}

// One thread stores while another copies: every copy is one whole value. Run under ThreadSanitizer,
// a copy taken outside the lock is reported as a race.
TEST(MTCaptureObjectFactories, CopiesTakenWhileAnotherThreadStoresAreWhole)
{
    TDescriptions<CStringInfo, IConstStringInfo> strings = StringDescriptions(1);
    CTexts texts({"aaaaaaaa"});
    TDescriptions<CCurveInfo, IConstCurveInfo> curves;
    curves.items.emplace_back("curve", "");
    TConstants<CConstantFunction, IFunction> curveValues({0.0f});
    Orvak::System::CCriticalSection lock;
    CMTStringFactories stringFactories(strings, texts, &lock);
    CMTCurveFactories curveFactories(curves, curveValues, &lock);

    std::atomic<bool> done{false};
    // The writer captures locals by reference, so it has to be joined before they go out of scope.
    std::thread writer([&] {
        const char* const patterns[] = {"aaaaaaaa", "bbbbbbbbbbbbbbbb", nullptr};
        CConstantFunction curve;
        for (int i = 0; i < 2000; ++i)
        {
            // Going through the patterns in turn changes the length, the letter and the presence
            // of the text, so a copy mixed from two stores can be recognised.
            stringFactories.GetFactory(0).SetValue(patterns[i % 3]);
            // The curve's value only ever rises, from 0 to 1999, which gives the reader an order
            // to check.
            curve.SetValue(static_cast<float>(i));
            curveFactories.GetFactory(0).SetValue(curve);
        }
        done = true;
    });
    // Faults are counted in the loop and checked once after the writer has finished, rather than
    // asserted on every pass.
    int torn = 0;
    // Starts below the initial value 0, so the first copy cannot count as a step back.
    float last = -1.0f;
    int backwards = 0;
    while (!done)
    {
        std::unique_ptr<char[]> text(stringFactories.GetItem(0).CreateValue());
        // Null is one of the stored patterns and therefore a valid copy.
        if (text != nullptr)
        {
            const size_t length = std::strlen(text.get());
            // A whole text has 8 or 16 characters, all equal to the first. For eight b's followed
            // by eight a's, strspn stops at 8 while the length is 16, so that copy counts as torn.
            if ((length != 8 && length != 16) || std::strspn(text.get(), text.get()[0] == 'a' ? "a" : "b") != length)
                ++torn;
        }
        std::unique_ptr<IFunction> curve(curveFactories.GetItem(0).CreateValue());
        const float value = CurveValue(curve);
        // Equal values are fine, as the reader may copy several times between two stores: 5, 5, 7
        // passes, while 7, 5 counts once.
        if (value < last)
            ++backwards;
        last = value;
    }
    // Joining comes before the checks and is required in any case, since destroying a joinable
    // std::thread ends the program.
    writer.join();
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(backwards, 0);
}

// A text stored for a thread that must not allocate reuses the buffers of the texts before it: only a
// text longer than any before takes a new one. Every change, to and from null included, is reported
// once and read back whole.
TEST(MTCaptureObjectFactories, TextsStoredInPlaceReuseTheirBuffers)
{
    struct SStore
    {
        const char* text;
        bool changes;
        // Allocations the store may make.
        long allocations;
    };
    // "Left 12" and "Right 3" have seven characters each and may allocate once each. From then on
    // "Left 40" must fit into what exists. The 17 characters of "Wider than before" may allocate
    // once more, but not when the text comes back after "L".
    const SStore stores[] = {
        {"Left 12", true, 1},  {"Left 12", false, 0}, {"Right 3", true, 1}, {"C", true, 0},
        {nullptr, true, 0},    {nullptr, false, 0},   {"Left 40", true, 0}, {"Centre", true, 0},
        {"Wider than before", true, 1}, {"L", true, 0}, {"Wider than before", true, 0}, {"R 7", true, 0},
    };
    TDescriptions<CStringInfo, IConstStringInfo> strings = StringDescriptions(1);
    CTexts texts({"start"});
    Orvak::System::CCriticalSection lock;
    CMTStringFactories factories(strings, texts, &lock);
    // Attached after the factories took their first text, so "start" is not counted.
    OrvakTest::CEventCounter inner(factories.GetFactory(0).GetInnerValueChangedEventProvider());
    for (const SStore& store : stores)
    {
        const std::string name = store.text != nullptr ? store.text : "(null)";
        long allocations = 0;
        bool changed = false;
        {
            // The counted block holds just the locked store. The name above and the copy below
            // allocate for themselves and stay outside.
            const OrvakTest::CountAllocations counter;
            lock.Lock();
            // This variant expects the caller to hold the lock already, hence the explicit Lock
            // and Unlock around it.
            changed = factories.GetFactory(0).StoreTextLocked(store.text);
            lock.Unlock();
            allocations = counter.GetCount();
        }
        EXPECT_EQ(changed, store.changes) << name;
        // Take also resets the counter, so each row is judged by its own events.
        EXPECT_EQ(inner.Take(), store.changes ? 1 : 0) << name;
        // An upper bound rather than an exact count: a store that needs fewer allocations than its
        // row permits also passes.
        EXPECT_LE(allocations, store.allocations) << name;
        // Read back after every row, so a short text stored over a longer one must not show
        // leftover characters: "C" after "Right 3" reads as "C".
        EXPECT_EQ(TakeText(factories.GetItem(0).CreateValue()), name);
    }
}
