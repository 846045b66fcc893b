/*
 * Checks when TValue and TValueFactory announce a change and who owns the data they store.
 * Numbers, flags and enumerations are compared by value and texts by content, while clonable
 * objects are not compared, so every set of one is announced. Listeners on the change event count
 * the calls, and some also read the value back from inside the callback. A TValue lends out its
 * own copy, whereas the factory makes a new one for the caller on each CreateValue.
 */
#include "Support/TestClonable.h"

#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/Core/TValue.h"
#include "Orvak/Core/TValueFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

using namespace Orvak::Core;
using OrvakTest::CTestClonable;

namespace
{
// Counts notifications of a value's change event and records the value read inside the listener.
// For numbers, flags and texts.
template <class T>
class CValueWatcher
{
public:
    // The command member is initialised before this body runs, so it is ready to be added. Declare
    // a watcher after its value: it is then destroyed first, and its destructor can still reach
    // the value's event provider.
    explicit CValueWatcher(TIConstValue<T>& value) : m_value(value)
    {
        m_value.GetValueChangedEventProvider().AddListener(m_command);
    }
    ~CValueWatcher() { m_value.GetValueChangedEventProvider().RemoveListener(m_command); }

    void OnChanged()
    {
        ++m_count;
        m_seen = m_value.GetValue();
    }

    int m_count = 0;
    // For texts this keeps only the pointer, not the characters. It goes stale once the value
    // drops that text, so compare it with null but do not read through it.
    T m_seen{};

private:
    TIConstValue<T>& m_value;
    TCommand<CValueWatcher> m_command{this, &CValueWatcher::OnChanged};
};

template <class F>
void CheckNumberChanges()
{
    constexpr F nan = std::numeric_limits<F>::quiet_NaN();
    constexpr F inf = std::numeric_limits<F>::infinity();
    struct Case
    {
        F initial;
        F set;
        bool notifies;
        F held; // NaN: a NaN is held
    };
    const Case cases[] = {
        {1, 1, false, 1},
        {1, 2, true, 2},
        {1, nan, false, 1},     // a NaN is refused, the old value stays
        {nan, nan, false, nan}, // NaN to NaN is no change
        {nan, 3, true, 3},      // a held NaN gives way to a number
        {0, -F(0), false, 0},   // equal zeros
        {1, inf, true, inf},
        {-inf, -inf, false, -inf},
    };
    for (const Case& c : cases)
    {
        TValue<F, CEventProvider> value(c.initial);
        CValueWatcher<F> watcher(value);
        value.SetValue(c.set);
        EXPECT_EQ(watcher.m_count, c.notifies ? 1 : 0) << c.initial << " -> " << c.set;
        // A NaN is unequal even to itself, so a held NaN needs its own check.
        if (std::isnan(c.held))
        {
            EXPECT_TRUE(std::isnan(value.GetValue()));
        }
        else
        {
            // Equality cannot tell 0 from -0, so for the equal zeros it is the count above that
            // shows the set was no change.
            EXPECT_EQ(value.GetValue(), c.held) << c.initial << " -> " << c.set;
        }
        // Without a notification m_seen still has its initial 0, which says nothing about the
        // value.
        if (c.notifies)
        {
            EXPECT_EQ(watcher.m_seen, c.held) << "listeners read the new value";
        }
    }
}
} // namespace

TEST(Value, NumbersNotifyOnlyOnARealChange)
{
    CheckNumberChanges<float>();
    CheckNumberChanges<double>();
}

TEST(Value, FlagsAndEnumerationsNotifyOnlyWhenDifferent)
{
    TValue<bool, CEventProvider> flag(true);
    CValueWatcher<bool> flagWatcher(flag);
    flag.SetValue(true);
    flag.SetValue(false);
    EXPECT_EQ(flagWatcher.m_count, 1);
    EXPECT_FALSE(flagWatcher.m_seen);

    enum EState
    {
        eDisabled,
        eNormal,
        eFocused
    };
    TValue<EState, CEventProvider> state(eNormal);
    CValueWatcher<EState> stateWatcher(state);
    state.SetValue(eNormal);
    state.SetValue(eFocused);
    EXPECT_EQ(stateWatcher.m_count, 1);
    EXPECT_EQ(state.GetValue(), eFocused);
}

TEST(Value, TextKeepsItsOwnCopyAndNotifiesOnRealChange)
{
    char buffer[] = "gain";
    TValue<const char*, CEventProvider> text(buffer);
    CValueWatcher<const char*> watcher(text);
    EXPECT_NE(text.GetValue(), buffer);
    buffer[0] = 'p';
    EXPECT_STREQ(text.GetValue(), "gain") << "the value holds its own copy";

    // A separate array is certain to have another address, so a comparison of pointers instead of
    // characters would wrongly notify here.
    const char equal[] = "gain";
    text.SetValue(equal);
    EXPECT_EQ(watcher.m_count, 0) << "an equal text at another address is no change";

    // The value's own pointer comes back in: the text is equal, so nothing is announced and the
    // held copy must stay valid.
    text.SetValue(text.GetValue());
    EXPECT_EQ(watcher.m_count, 0);

    // A text inside the held copy is copied before the old copy goes.
    text.SetValue(text.GetValue() + 2);
    EXPECT_EQ(watcher.m_count, 1);
    // Two characters into "gain" is "in".
    EXPECT_STREQ(text.GetValue(), "in");

    text.SetValue(nullptr);
    EXPECT_EQ(watcher.m_count, 2);
    EXPECT_EQ(text.GetValue(), nullptr);
    // The previous notification left a non-null pointer in m_seen, so null here shows that the
    // listener ran after the change.
    EXPECT_EQ(watcher.m_seen, nullptr);
    text.SetValue(nullptr);
    EXPECT_EQ(watcher.m_count, 2);

    text.SetValue("");
    EXPECT_EQ(watcher.m_count, 3) << "the empty text is not null";

    TValue<const char*, CEventProvider> none;
    EXPECT_EQ(none.GetValue(), nullptr);
}

TEST(Value, FunctionHoldsACloneAndNotifiesOnEverySet)
{
    // Live objects before the test. Later counts are relative to it, so objects alive elsewhere do
    // not disturb them.
    const int before = CTestClonable::LiveCount();
    {
        CTestClonable curve(1);
        TValue<const CTestClonable&, CEventProvider> value(curve);
        int notified = 0;
        struct CCounter
        {
            int& count;
            void OnChanged() { ++count; }
        } counter{notified};
        TCommand<CCounter> listener(&counter, &CCounter::OnChanged);
        value.GetValueChangedEventProvider().AddListener(listener);

        EXPECT_NE(&value.GetValue(), &curve);
        EXPECT_EQ(value.GetValue().GetId(), 1);

        // The same unchanged object is set twice, and each call still stores a new clone and
        // notifies.
        value.SetValue(curve);
        value.SetValue(curve);
        EXPECT_EQ(notified, 2) << "functions are not compared";
        EXPECT_NE(&value.GetValue(), &curve);

        // Setting the held clone itself must clone it before the old one is deleted.
        value.SetValue(value.GetValue());
        EXPECT_EQ(value.GetValue().GetId(), 1);
        EXPECT_EQ(notified, 3);
        // The two are curve and the one clone now held. Construction and three sets made four
        // clones, of which three are gone.
        EXPECT_EQ(CTestClonable::LiveCount(), before + 2) << "each replaced clone is deleted";

        // The listener is declared after the value and so is destroyed first. It has to be removed
        // while both still exist.
        value.GetValueChangedEventProvider().RemoveListener(listener);
    }
    EXPECT_EQ(CTestClonable::LiveCount(), before);
}

TEST(ValueFactory, HandsOutCopiesTheCallerOwns)
{
    TValueFactory<const char*, CEventProvider> text;
    // With no text set there is nothing to copy, and the caller gets null.
    EXPECT_EQ(text.CreateValue(), nullptr);

    int notified = 0;
    struct CCounter
    {
        int& count;
        void OnChanged() { ++count; }
    } counter{notified};
    TCommand<CCounter> listener(&counter, &CCounter::OnChanged);
    text.GetValueChangedEventProvider().AddListener(listener);

    text.SetValue("left");
    // An equal text is no change for the factory either, so only the first set is counted.
    text.SetValue("left");
    EXPECT_EQ(notified, 1);
    // The caller owns an array, so the array form of unique_ptr is needed to release it with
    // delete[].
    std::unique_ptr<char[]> first(text.CreateValue());
    std::unique_ptr<char[]> second(text.CreateValue());
    EXPECT_STREQ(first.get(), "left");
    EXPECT_NE(first.get(), second.get());
    text.GetValueChangedEventProvider().RemoveListener(listener);

    const int before = CTestClonable::LiveCount();
    {
        TValueFactory<const CTestClonable&, CEventProvider> curves;
        EXPECT_EQ(curves.CreateValue(), nullptr);
        CTestClonable curve(5);
        curves.SetValue(curve);
        std::unique_ptr<CTestClonable> copy(curves.CreateValue());
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy.get(), &curve);
        EXPECT_EQ(copy->GetId(), 5);
        // The three are curve, the clone stored in the factory and the copy handed out.
        EXPECT_EQ(CTestClonable::LiveCount(), before + 3);
    }
    // The copy belongs to its unique_ptr and the stored clone to the factory, so leaving the scope
    // deletes both along with curve.
    EXPECT_EQ(CTestClonable::LiveCount(), before);
}
