/*
 * Tests the default notification center by messages and, for removal, also by a direct call. An
 * observer carries a label, and its method appends "label:name" to a global log, so the log shows
 * who was called, for what and in which order. The center is shared by the process, while the log
 * and the observer class are made anew for each test. The fixture therefore removes its observers
 * at the end, so that they do not hear the posts of later tests.
 */
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/ObjectRef.h"
#include "Platform/Foundation/String.h"
#include "Platform/Runtime/MessageSend.h"
#include "Platform/Runtime/Runtime.h"
#include "Support/RuntimeClasses.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace Platform::Foundation;
using namespace Platform::Runtime;
using OrvakTest::CMisuseRecorder;

namespace
{
const Selector kHeard = Selector::Register("heard:");
const Selector kWrongShape = Selector::Register("heardNothing");

// Observers with a label; "heard:" records the label and the notification's name, and runs what
// the test asked of the first observer to hear something.
struct SNotificationLog
{
    std::vector<std::string> heard;
    std::function<void()> duringFirst;
} g_notificationLog;

void Heard(Object* self, Selector, Object* notification)
{
    // The ivar holds only the pointer given to Observer. The tests pass string literals, which
    // outlive the objects.
    const char* label = static_cast<const char*>(GetIvar(self, "m_label"));
    Object* name = Send<Object*>(notification, Selector::Register("name"));
    g_notificationLog.heard.push_back(std::string(label) + ":" + StringUTF8(name));
    // The hook is emptied before it runs, so it runs once even if it causes another notification.
    if (g_notificationLog.duringFirst)
        std::exchange(g_notificationLog.duringFirst, nullptr)();
}

// Takes no notification argument, so it does not fit the call that a delivery makes.
void HeardNothingShaped(Object*, Selector) {}

class NotificationCenter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_notificationLog = SNotificationLog{};
        // The class is made again for each test, so it needs a name that has not been registered
        // yet.
        m_class = AllocateClass(OrvakTest::UniqueClassName("Observer").c_str(), RootClass());
        AddIvar(m_class, "m_label", "*");
        // "v@:@" stands for a void return, self, the selector and one object, the notification.
        // The encoding has to agree with the C++ signature of Heard.
        AddMethod(m_class, kHeard, &Heard, "v@:@");
        AddMethod(m_class, kWrongShape, &HeardNothingShaped, "v@:");
        RegisterClass(m_class);
    }

    void TearDown() override
    {
        // Runs before m_observers gives up its references, so the observers are still alive while
        // they are removed.
        for (const CObjectRef& observer : m_observers)
            RemoveObserver(observer.Get());
    }

    Object* Observer(const char* label)
    {
        Object* observer = CreateInstance(m_class);
        SetIvar(observer, "m_label", const_cast<char*>(label));
        // The fixture owns the observer, so the returned pointer stays valid for the whole test
        // and the caller must not release it.
        m_observers.push_back(CObjectRef::Adopt(observer));
        return observer;
    }

    // Messages, as the native layer sends them.
    static void Add(Object* observer, Selector selector, Object* name, Object* object)
    {
        // A null name or object makes the observation match any name or any sender.
        Send<void>(DefaultNotificationCenter(), Selector::Register("addObserver:selector:name:object:"), observer,
                   selector, name, object);
    }

    static void Post(Object* name, Object* object)
    {
        Send<void>(DefaultNotificationCenter(), Selector::Register("postNotificationName:object:"), name, object);
    }

    Class* m_class = nullptr;
    std::vector<CObjectRef> m_observers;
};
} // namespace

TEST_F(NotificationCenter, DeliversInRegistrationOrderToMatchingObservers)
{
    Object* resize = ConstantString("Resize");
    Object* close = ConstantString("Close");
    // Senders only need an identity, so plain instances of the observer class do.
    const CObjectRef sender = CObjectRef::Adopt(CreateInstance(m_class));
    const CObjectRef otherSender = CObjectRef::Adopt(CreateInstance(m_class));

    // "b" is added before "a" so that delivery sorted by label would not pass for registration
    // order.
    Add(Observer("b"), kHeard, resize, sender.Get());
    Add(Observer("a"), kHeard, resize, nullptr);
    Add(Observer("any"), kHeard, nullptr, sender.Get());
    Add(Observer("other"), kHeard, resize, otherSender.Get());

    // A name made at run time matches a constant one of the same text.
    const CObjectRef madeName = CObjectRef::Adopt(MakeString("Resize"));
    Post(madeName.Get(), sender.Get());
    Post(close, sender.Get());
    // Resize from sender reaches b, a and any, but not other, which waits for a different sender.
    // Close reaches only any, which was added without a name.
    EXPECT_EQ(g_notificationLog.heard, (std::vector<std::string>{"b:Resize", "a:Resize", "any:Resize", "any:Close"}));
}

TEST_F(NotificationCenter, AnObserverRemovedDuringADeliveryIsNotCalledByIt)
{
    Object* name = ConstantString("Close");
    Object* first = Observer("first");
    Object* second = Observer("second");
    Add(first, kHeard, name, nullptr);
    Add(second, kHeard, name, nullptr);
    // The hook runs inside the delivery to first, before second has had its turn. A delivery that
    // walked a list taken at the start without checking it again would still call second.
    g_notificationLog.duringFirst = [second] {
        Send<void>(DefaultNotificationCenter(), Selector::Register("removeObserver:"), second);
    };
    Post(name, nullptr);
    EXPECT_EQ(g_notificationLog.heard, std::vector<std::string>{"first:Close"});

    // Removal by name and object: nil matches any.
    Send<void>(DefaultNotificationCenter(), Selector::Register("removeObserver:name:object:"), first, name, nullptr);
    Post(name, nullptr);
    EXPECT_EQ(g_notificationLog.heard.size(), 1u) << "nothing arrives after removal";
}

TEST_F(NotificationCenter, AnObserverOfTheWrongShapeIsMisuseAndSkipped)
{
    const CMisuseRecorder misuse;
    Object* name = ConstantString("Close");
    Add(Observer("wrong"), kWrongShape, name, nullptr);
    // Added after the misshapen observer, so it is heard only if the delivery goes on past that
    // one.
    Add(Observer("right"), kHeard, name, nullptr);
    Post(name, nullptr);
    EXPECT_EQ(misuse.Messages().size(), 1u);
    EXPECT_EQ(g_notificationLog.heard, std::vector<std::string>{"right:Close"});
}

TEST_F(NotificationCenter, RemovalByNameOrSenderLeavesTheObserversOtherObservations)
{
    Object* resize = ConstantString("Resize");
    Object* close = ConstantString("Close");
    const CObjectRef first = CObjectRef::Adopt(CreateInstance(m_class));
    const CObjectRef second = CObjectRef::Adopt(CreateInstance(m_class));
    Object* observer = Observer("o");
    Add(observer, kHeard, resize, first.Get());
    Add(observer, kHeard, close, first.Get());
    Add(observer, kHeard, resize, second.Get());
    Add(observer, kHeard, nullptr, second.Get());
    Add(Observer("bystander"), kHeard, resize, first.Get());

    const Selector removeNamed = Selector::Register("removeObserver:name:object:");
    // The null sender matches any, so this takes the observer's Resize observations for both
    // senders. The observation added without a name is kept, because a removal by name does not
    // match it.
    Send<void>(DefaultNotificationCenter(), removeNamed, observer, resize, nullptr);
    Post(resize, first.Get());
    Post(close, first.Get());
    Post(resize, second.Get());
    // In order: Resize from first reaches only the bystander, Close from first reaches the
    // observation that was kept, and Resize from second arrives through the one without a name.
    EXPECT_EQ(g_notificationLog.heard,
              (std::vector<std::string>{"bystander:Resize", "o:Close", "o:Resize"}))
        << "only the named observations went; the one of any name still hears Resize";

    g_notificationLog.heard.clear();
    // With a null name this removes whatever the observer still has for first, here the Close
    // observation, so the first post below is not heard.
    Send<void>(DefaultNotificationCenter(), removeNamed, observer, nullptr, first.Get());
    Post(close, first.Get());
    Post(close, second.Get());
    EXPECT_EQ(g_notificationLog.heard, std::vector<std::string>{"o:Close"}) << "the second sender's, of any name";

    // The same observation twice is heard twice, and both go with one removal.
    g_notificationLog.heard.clear();
    Add(observer, kHeard, close, nullptr);
    Add(observer, kHeard, close, nullptr);
    // Posted without a sender, so the older observation bound to second does not match and both
    // entries come from the two just added.
    Post(close, nullptr);
    EXPECT_EQ(g_notificationLog.heard, (std::vector<std::string>{"o:Close", "o:Close"}));
    Send<void>(DefaultNotificationCenter(), Selector::Register("removeObserver:"), observer);
    // Before the removal this post would have matched the two new observations and the older one
    // for second. The size staying at 2 shows that removal without a name or sender took them all.
    Post(close, second.Get());
    EXPECT_EQ(g_notificationLog.heard.size(), 2u);
}

// A window of many views, each hearing its own frame: adding, posting to and removing each costs what
// its own observations cost, not what everyone's do.
TEST_F(NotificationCenter, ObserversOfTheirOwnSenderCostInProportionToTheirNumber)
{
    Object* name = ConstantString("FrameChanged");
    // Pairs count observers with a sender each, adds them, posts once per sender and removes them
    // again, then returns how many observations were walked on the way. The log size confirms that
    // the posts reached one observer apiece.
    const auto walkedFor = [&](std::size_t count) {
        std::vector<CObjectRef> senders;
        std::vector<Object*> observers;
        for (std::size_t i = 0; i < count; ++i)
        {
            senders.push_back(CObjectRef::Adopt(CreateInstance(m_class)));
            observers.push_back(Observer("v"));
        }
        // The counter keeps running from earlier work, so only the difference from here on is
        // used.
        const std::uint64_t before = ObservationsWalked();
        for (std::size_t i = 0; i < count; ++i)
            Add(observers[i], kHeard, name, senders[i].Get());
        for (std::size_t i = 0; i < count; ++i)
            Post(name, senders[i].Get());
        // Removes from the last to the first. The test comes before the decrement, so the body
        // sees count - 1 down to 0 and the unsigned index does not wrap inside it.
        for (std::size_t i = count; i-- > 0;)
            RemoveObserver(observers[i], name, senders[i].Get());
        EXPECT_EQ(g_notificationLog.heard.size(), count);
        g_notificationLog.heard.clear();
        return ObservationsWalked() - before;
    };
    const std::uint64_t small = walkedFor(200);
    const std::uint64_t large = walkedFor(800);
    // A counter that never moved would satisfy the limits below, so it has to be seen to rise.
    EXPECT_GT(small, 0u);
    // Cost in proportion to the number gives about 4 times the work, and 5 leaves some room. If
    // each step walked all the observations, the work would grow about 16 times and fail.
    EXPECT_LE(large, 5 * small) << "four times the observers, " << large << " walked against " << small;
    // The limit is 2400, on average one observation each for adding, posting and removing per
    // observer.
    EXPECT_LE(large, 3u * 800u) << "a few observations looked at per observer";
}
