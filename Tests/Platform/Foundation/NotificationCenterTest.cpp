#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/ObjectRef.h"
#include "Platform/Foundation/String.h"
#include "Platform/Runtime/MessageSend.h"
#include "Platform/Runtime/Runtime.h"
#include "Support/RuntimeClasses.h"

#include <gtest/gtest.h>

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
    const char* label = static_cast<const char*>(GetIvar(self, "m_label"));
    Object* name = Send<Object*>(notification, Selector::Register("name"));
    g_notificationLog.heard.push_back(std::string(label) + ":" + StringUTF8(name));
    if (g_notificationLog.duringFirst)
        std::exchange(g_notificationLog.duringFirst, nullptr)();
}

void HeardNothingShaped(Object*, Selector) {}

class NotificationCenter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_notificationLog = SNotificationLog{};
        m_class = AllocateClass(OrvakTest::UniqueClassName("Observer").c_str(), RootClass());
        AddIvar(m_class, "m_label", "*");
        AddMethod(m_class, kHeard, &Heard, "v@:@");
        AddMethod(m_class, kWrongShape, &HeardNothingShaped, "v@:");
        RegisterClass(m_class);
    }

    void TearDown() override
    {
        for (const CObjectRef& observer : m_observers)
            RemoveObserver(observer.Get());
    }

    Object* Observer(const char* label)
    {
        Object* observer = CreateInstance(m_class);
        SetIvar(observer, "m_label", const_cast<char*>(label));
        m_observers.push_back(CObjectRef::Adopt(observer));
        return observer;
    }

    // Messages, as the native layer sends them.
    static void Add(Object* observer, Selector selector, Object* name, Object* object)
    {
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
    const CObjectRef sender = CObjectRef::Adopt(CreateInstance(m_class));
    const CObjectRef otherSender = CObjectRef::Adopt(CreateInstance(m_class));

    Add(Observer("b"), kHeard, resize, sender.Get());
    Add(Observer("a"), kHeard, resize, nullptr);
    Add(Observer("any"), kHeard, nullptr, sender.Get());
    Add(Observer("other"), kHeard, resize, otherSender.Get());

    // A name made at run time matches a constant one of the same text.
    const CObjectRef madeName = CObjectRef::Adopt(MakeString("Resize"));
    Post(madeName.Get(), sender.Get());
    Post(close, sender.Get());
    EXPECT_EQ(g_notificationLog.heard, (std::vector<std::string>{"b:Resize", "a:Resize", "any:Resize", "any:Close"}));
}

TEST_F(NotificationCenter, AnObserverRemovedDuringADeliveryIsNotCalledByIt)
{
    Object* name = ConstantString("Close");
    Object* first = Observer("first");
    Object* second = Observer("second");
    Add(first, kHeard, name, nullptr);
    Add(second, kHeard, name, nullptr);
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
    Add(Observer("right"), kHeard, name, nullptr);
    Post(name, nullptr);
    EXPECT_EQ(misuse.Messages().size(), 1u);
    EXPECT_EQ(g_notificationLog.heard, std::vector<std::string>{"right:Close"});
}
