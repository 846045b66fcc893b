/*
 * Checks who deletes an object, and when, across owning holders, cloning holders, values held in a
 * base class and connectable pointers. The ownership tests compare absolute counts of live
 * CTestClonable objects, so each has to leave none behind for the next. The holder and pointer
 * tests write a string log instead, and the order of its entries is the result.
 */
#include "Support/TestClonable.h"

#include "Orvak/Core/THolder.h"
#include "Orvak/Core/TConnectablePointer.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/Core/TOwnership.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

using namespace Orvak::Core;
using OrvakTest::CTestClonable;

static_assert(!std::is_copy_constructible_v<TOwnership<CTestClonable>>, "two owners would delete twice");
static_assert(!std::is_copy_assignable_v<TOwnership<CTestClonable>>, "two owners would delete twice");
// The cloning flavour may be copied because each copy gets a clone of its own, so no object has
// two owners.
static_assert(std::is_copy_constructible_v<TOwnershipWithClone<const CTestClonable>>);

TEST(Ownership, DeletesOnlyOwnedObjectsAndOnlyOnce)
{
    struct Case
    {
        int ownership;
        bool withObject;
        // Live objects once the holder's scope has ended: 0 means the holder deleted the object,
        // or there was none; 1 means it survived.
        int liveAfter;
    };
    const Case cases[] = {
        {1, true, 0},
        {0, true, 1},
        {2, true, 1}, // only 1 means owned
        {1, false, 0},
    };
    for (const Case& c : cases)
    {
        CTestClonable* object = c.withObject ? new CTestClonable(1) : nullptr;
        {
            TOwnership<CTestClonable> holder(object, c.ownership);
            EXPECT_EQ(holder.GetObject(), object);
            EXPECT_EQ(static_cast<IVoid&>(holder).GetPointer(), object);
        }
        EXPECT_EQ(CTestClonable::LiveCount(), c.liveAfter) << "ownership " << c.ownership;
        // An object that survived its holder still belongs to the test. Without this delete the
        // next case would start from a count of 1.
        if (c.liveAfter == 1)
            delete object;
    }
}

TEST(Ownership, ReplacingDeletesOnlyAnOwnedPredecessor)
{
    // This stack object lives through the whole test and adds 1 to every count below, so a count
    // of 2 means it and the one object held.
    CTestClonable borrowed(1);
    TOwnership<CTestClonable> holder(&borrowed, 0);

    holder.Replace(new CTestClonable(2), 1);
    EXPECT_EQ(CTestClonable::LiveCount(), 2) << "a borrowed object is left alone";

    holder.Replace(new CTestClonable(3), 1);
    EXPECT_EQ(CTestClonable::LiveCount(), 2) << "the owned one is deleted";

    // Holding the same object again must not delete it under the holder's feet.
    holder.Replace(holder.GetObject(), 1);
    EXPECT_EQ(holder.GetObject()->GetId(), 3);

    // Reset deletes object 3 and clears the pointer, yet the ownership still reads 1 afterwards.
    // Only the borrowed object is left.
    holder.Reset();
    EXPECT_EQ(holder.GetObject(), nullptr);
    EXPECT_EQ(holder.GetOwnership(), 1);
    EXPECT_EQ(CTestClonable::LiveCount(), 1);
}

TEST(Ownership, MovingHandsTheObjectOver)
{
    std::vector<TOwnership<CTestClonable>> holders;
    holders.emplace_back(new CTestClonable(1), 1);
    holders.emplace_back(new CTestClonable(2), 1);
    holders.emplace_back(); // forces the vector to move the first two

    TOwnership<CTestClonable> target(new CTestClonable(3), 1);
    // Move assignment deletes the target's own object 3 before or while taking over object 1.
    // Objects 1 and 2 remain, and the source must end up null or object 1 would have two owners.
    target = std::move(holders[0]);
    EXPECT_EQ(holders[0].GetObject(), nullptr);
    EXPECT_EQ(target.GetObject()->GetId(), 1);
    EXPECT_EQ(CTestClonable::LiveCount(), 2);

    // The emptied first holder deletes nothing and the second deletes object 2, which leaves
    // object 1 in the target.
    holders.clear();
    EXPECT_EQ(CTestClonable::LiveCount(), 1);
}

TEST(OwnershipWithClone, CopyHoldsAnOwnedClone)
{
    CTestClonable borrowed(7);
    // The source only borrows. Its copy must own what it holds all the same, because nobody else
    // could delete the clone.
    TOwnershipWithClone<const CTestClonable> source(&borrowed, 0);
    {
        TOwnershipWithClone<const CTestClonable> copy(source);
        ASSERT_NE(copy.GetObject(), nullptr);
        EXPECT_NE(copy.GetObject(), &borrowed);
        EXPECT_EQ(copy.GetObject()->GetId(), 7);
        EXPECT_EQ(copy.GetOwnership(), 1);

        // Assignment replaces (and deletes) the owned clone by a new clone.
        TOwnershipWithClone<const CTestClonable> other(new CTestClonable(8), 1);
        copy = other;
        EXPECT_EQ(copy.GetObject()->GetId(), 8);
        EXPECT_EQ(CTestClonable::LiveCount(), 3) << "borrowed, other's object, and one clone";
    }
    EXPECT_EQ(CTestClonable::LiveCount(), 1);
    EXPECT_EQ(source.GetObject(), &borrowed);

    TOwnershipWithClone<const CTestClonable> empty;
    // An empty holder has nothing to clone, so copying it must give another empty holder.
    TOwnershipWithClone<const CTestClonable> emptyCopy(empty);
    EXPECT_EQ(emptyCopy.GetObject(), nullptr);
}

namespace
{
// Shared by the two logging types below. It is global, so a test has to clear it before building
// anything that logs.
std::string g_order;

struct CLogged
{
    explicit CLogged(const char* name) : m_name(name) { g_order += std::string("+") + m_name; }
    ~CLogged() { g_order += std::string("-") + m_name; }
    const char* m_name;
};

struct CUsesHeld
{
    explicit CUsesHeld(CLogged& held) : m_held(held) { g_order += std::string("+user(") + held.m_name + ")"; }
    ~CUsesHeld() { g_order += std::string("-user(") + m_held.m_name + ")"; }
    CLogged& m_held;
};

// The order of the bases matters. They are built in the order listed and destroyed in reverse, so
// the held CLogged exists before CUsesHeld takes a reference to it and is still there when
// ~CUsesHeld reads its name. A data member would be too late, since members are built after all
// bases. Swapping the two bases would pass on a reference to an object not yet built.
class CHolderUser : private TRefHolder<CLogged>, public CUsesHeld
{
public:
    CHolderUser() : TRefHolder<CLogged>("held"), CUsesHeld(GetHeld()) {}
};
} // namespace

TEST(Holder, HeldValueOutlivesTheFollowingBases)
{
    g_order.clear();
    {
        CHolderUser user;
    }
    EXPECT_EQ(g_order, "+held+user(held)-user(held)-held");

    THolder<std::string> holder("text");
    EXPECT_EQ(holder.GetHeld(), "text");
}

namespace
{
class CWatcher
{
public:
    explicit CWatcher(TConnectablePointer<CTestClonable>& pointer) : m_pointer(pointer) {}
    void OnChanging() { m_log += "changing:" + Id() + ";"; }
    void OnChanged() { m_log += "changed:" + Id() + ";"; }

    TCommand<CWatcher> m_changing{this, &CWatcher::OnChanging};
    TCommand<CWatcher> m_changed{this, &CWatcher::OnChanged};
    std::string m_log;

private:
    // Looks the pointer up at the time of the callback, so the log shows which object each event
    // sees: the old one while changing, the new one once changed.
    std::string Id() const { return m_pointer.GetPointer() ? std::to_string(m_pointer.GetPointer()->GetId()) : "none"; }
    TConnectablePointer<CTestClonable>& m_pointer;
};
} // namespace

TEST(ConnectablePointer, AnnouncesEveryConnectionAroundTheChange)
{
    CTestClonable first(1);
    CTestClonable second(2);
    TConnectablePointer<CTestClonable> pointer(&first);
    CWatcher watcher(pointer);
    pointer.GetChangingEventProvider().AddListener(watcher.m_changing);
    pointer.GetChangedEventProvider().AddListener(watcher.m_changed);

    TIConnect<CTestClonable>& connect = pointer;
    // Connecting the object that is already connected is announced as well. The first call logs
    // "changing:1;changed:2;" and the second "changing:2;changed:2;".
    connect.Connect(second);
    connect.Connect(second);
    EXPECT_EQ(watcher.m_log, "changing:1;changed:2;changing:2;changed:2;");
    EXPECT_EQ(pointer.GetPointer(), &second);
}
