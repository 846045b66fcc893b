/*
 * Follows objects from creation with a count of one, through retains, variables and class swaps,
 * to the dealloc message sent by the last release. The fixture builds a labelled base with two
 * sibling subclasses, one that overrides dealloc and one that overrides a method and adds a
 * variable, plus a class outside that family. The dealloc override appends the object's label to
 * g_deallocs, so the tests can check that an object died, and died once. It finds its superclass
 * through g_trackedClass, which SetUp sets before any tracked object exists.
 */
#include "Platform/Runtime/MessageSend.h"
#include "Platform/Runtime/Runtime.h"
#include "Support/RuntimeClasses.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace Platform::Runtime;
using OrvakTest::BuildClass;
using OrvakTest::CMisuseRecorder;

namespace
{
const Selector kDealloc = Selector::Register("dealloc");
const Selector kName = Selector::Register("name");

std::vector<std::string> g_deallocs;
Class* g_trackedClass = nullptr;

// An override that records itself, then lets the superclass free the object.
void TrackedDealloc(Object* self, Selector cmd)
{
    // The label has to be read before the superclass call below, which frees the object. It must
    // also have been set by then, because a string cannot be built from a null pointer; that is
    // why tests label tracked objects even where the text does not matter.
    g_deallocs.push_back(static_cast<const char*>(GetIvar(self, "m_label")));
    SendSuper<void>(self, GetSuperclass(g_trackedClass), cmd);
}

const char* BaseName(Object*, Selector)
{
    return "base";
}

const char* AdoptedName(Object*, Selector)
{
    return "adopted";
}

class Objects : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The list is global and would otherwise carry entries over from the test before.
        g_deallocs.clear();
        m_base = AllocateClass(OrvakTest::UniqueClassName("Base").c_str(), RootClass());
        // Variables have to be added before the class is registered; the subclasses below then
        // inherit this one.
        ASSERT_TRUE(AddIvar(m_base, "m_label", "*"));
        ASSERT_TRUE(AddMethod(m_base, kName, &BaseName, "*@:"));
        ASSERT_TRUE(RegisterClass(m_base));

        m_tracked = AllocateClass(OrvakTest::UniqueClassName("Tracked").c_str(), m_base);
        ASSERT_TRUE(AddMethod(m_tracked, kDealloc, &TrackedDealloc, "v@:"));
        ASSERT_TRUE(RegisterClass(m_tracked));
        g_trackedClass = m_tracked;

        // What an adopting layer builds over an existing class: an override and one more variable.
        m_adopted = AllocateClass(OrvakTest::UniqueClassName("Adopted").c_str(), m_base);
        ASSERT_TRUE(AddMethod(m_adopted, kName, &AdoptedName, "*@:"));
        ASSERT_TRUE(AddIvar(m_adopted, "m_widget", "^v"));
        ASSERT_TRUE(RegisterClass(m_adopted));

        m_unrelated = BuildClass("Unrelated");
    }

    void TearDown() override
    {
        // The order runs from subclasses to their base.
        for (Class* cls : {m_unrelated, m_adopted, m_tracked, m_base})
            DisposeClass(cls);
    }

    Class* m_base = nullptr;
    Class* m_tracked = nullptr;
    Class* m_adopted = nullptr;
    Class* m_unrelated = nullptr;
};
} // namespace

TEST_F(Objects, LastReleaseSendsDeallocThroughTheObjectsClassOnce)
{
    static const char kLabel[] = "first";
    Object* object = CreateInstance(m_tracked);
    ASSERT_NE(object, nullptr);
    SetIvar(object, "m_label", const_cast<char*>(kLabel));
    EXPECT_EQ(RetainCount(object), 1);

    EXPECT_EQ(Retain(object), object);
    // Sent as a message, "retain" reaches the root's method and works on the same count as the
    // direct call: 1 at creation plus 2 makes 3.
    EXPECT_EQ(Send<Object*>(object, Selector::Register("retain")), object);
    EXPECT_EQ(RetainCount(object), 3);
    Release(object);
    Send<void>(object, Selector::Register("release"));
    // Two of the three references are gone and the object lives on, so dealloc is tied to the last
    // release alone.
    EXPECT_TRUE(g_deallocs.empty());
    EXPECT_EQ(RetainCount(object), 1);

    Release(object); // the object is freed by the root's dealloc; ASan reports it otherwise
    EXPECT_EQ(g_deallocs, std::vector<std::string>{"first"});

    Release(nullptr);
    EXPECT_EQ(Retain(nullptr), nullptr);
    EXPECT_EQ(RetainCount(nullptr), 0);
}

TEST_F(Objects, NewInstancesHaveNullVariablesAndNoMessageSent)
{
    Object* object = CreateInstance(m_tracked);
    EXPECT_EQ(GetIvar(object, "m_label"), nullptr);
    EXPECT_TRUE(g_deallocs.empty());
    // Set only for the dealloc override, which needs a label when the next line frees the object.
    // The cast is there because variables hold non-const pointers; the text itself is only read.
    SetIvar(object, "m_label", const_cast<char*>("x"));
    Release(object);
    EXPECT_EQ(CreateInstance(nullptr), nullptr);
}

TEST_F(Objects, KindOfClassFollowsTheChain)
{
    Object* object = CreateInstance(m_tracked);
    struct SCase
    {
        const char* what;
        const Class* cls;
        bool kind;
    };
    const SCase cases[] = {
        {"own class", m_tracked, true},
        {"superclass", m_base, true},
        {"root", RootClass(), true},
        {"sibling", m_adopted, false},
        {"unrelated", m_unrelated, false},
        {"null class", nullptr, false},
    };
    // The answer comes from walking up from the object's class. The sibling shares the same base
    // but does not lie on that path, so it is no match.
    for (const SCase& c : cases)
        EXPECT_EQ(IsKindOfClass(object, c.cls), c.kind) << c.what;
    EXPECT_FALSE(IsKindOfClass(nullptr, m_base));
    SetIvar(object, "m_label", const_cast<char*>("kind"));
    Release(object);
}

TEST_F(Objects, RespondsToInheritedMethodsOnly)
{
    Object* object = CreateInstance(m_adopted);
    EXPECT_TRUE(RespondsToSelector(object, kName));
    // No class of this object's chain below the root defines dealloc, so the answer comes from the
    // root.
    EXPECT_TRUE(RespondsToSelector(object, kDealloc));
    EXPECT_FALSE(RespondsToSelector(object, Selector::Register("setEnabled:")));
    EXPECT_FALSE(RespondsToSelector(object, Selector()));
    EXPECT_FALSE(RespondsToSelector(nullptr, kName));
    EXPECT_TRUE(ClassRespondsToSelector(m_unrelated, Selector::Register("release")));
    // The unrelated class hangs directly from the root, so it knows "release" but not the "name"
    // that Base defines.
    EXPECT_FALSE(ClassRespondsToSelector(m_unrelated, kName));
    EXPECT_FALSE(ClassRespondsToSelector(nullptr, kName));
    Release(object);
}

TEST_F(Objects, ClassSwapChangesBehaviourAndKeepsSharedVariables)
{
    static const char kLabel[] = "swapped";
    Object* view = CreateInstance(m_base);
    SetIvar(view, "m_label", const_cast<char*>(kLabel));
    EXPECT_STREQ(Send<const char*>(view, kName), "base");

    // Adopt: the object gains the subclass's override and its variable.
    EXPECT_EQ(SetObjectClass(view, m_adopted), m_base);
    // The swap returned the previous class, which is what the later detach needs to put back.
    EXPECT_EQ(GetObjectClass(view), m_adopted);
    EXPECT_STREQ(Send<const char*>(view, kName), "adopted");
    EXPECT_EQ(GetIvar(view, "m_label"), kLabel);
    // The object was created without this variable, and after the swap it reads as null until it
    // is set.
    EXPECT_EQ(GetIvar(view, "m_widget"), nullptr);
    int widget = 0;
    EXPECT_TRUE(SetIvar(view, "m_widget", &widget));
    EXPECT_EQ(GetIvar(view, "m_widget"), &widget);

    // Detach: back to its own class, unchanged.
    EXPECT_EQ(SetObjectClass(view, m_base), m_adopted);
    EXPECT_STREQ(Send<const char*>(view, kName), "base");
    EXPECT_EQ(GetIvar(view, "m_label"), kLabel);
    EXPECT_EQ(GetIvar(view, "m_widget"), nullptr) << "the base class has no such variable";

    // Swapping for a class with an overriding dealloc makes the last release run it.
    EXPECT_EQ(SetObjectClass(view, m_tracked), m_base);
    // The label set while the object was a plain Base is still found by name, so the override
    // records "swapped".
    Release(view);
    EXPECT_EQ(g_deallocs, std::vector<std::string>{"swapped"});
}

TEST_F(Objects, SwapForNullOrUnusableClassDoesNothing)
{
    Object* object = CreateInstance(m_base);
    // Left unregistered on purpose: such a class is refused as a swap target although its
    // superclass is the object's own class.
    Class* building = AllocateClass(OrvakTest::UniqueClassName("Building").c_str(), m_base);
    struct SCase
    {
        const char* what;
        Class* cls;
    };
    const SCase cases[] = {{"null class", nullptr}, {"class being built", building}};
    for (const SCase& c : cases)
    {
        // Null means that the swap was refused, as a successful one returns the class the object
        // had before.
        EXPECT_EQ(SetObjectClass(object, c.cls), nullptr) << c.what;
        EXPECT_EQ(GetObjectClass(object), m_base) << c.what;
    }
    EXPECT_EQ(SetObjectClass(nullptr, m_adopted), nullptr);
    EXPECT_EQ(GetObjectClass(nullptr), nullptr);
    Release(object);
    DisposeClass(building);
}

// Many threads building classes, sending, swapping and sharing references at once; run under the
// thread sanitizer this checks the run time's own locking.
TEST_F(Objects, ConcurrentUseFromManyThreads)
{
    constexpr int kThreads = 6;
    constexpr int kRounds = 200;
    // This thread keeps one reference throughout, so no worker can bring the count to zero. The
    // workers' own objects have no dealloc override either, so g_deallocs, which has no lock, is
    // touched only here.
    Object* shared = CreateInstance(m_tracked);
    SetIvar(shared, "m_label", const_cast<char*>("shared"));
    std::atomic<int> answers{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        // The index is copied because the loop changes it while threads run; the rest is captured
        // by reference and outlives them, as they are joined below.
        threads.emplace_back([&, t] {
            // The index makes each class name unique, and the selector name below likewise, so no
            // two workers compete for one entry.
            const std::string name = OrvakTest::UniqueClassName("Worker") + std::to_string(t);
            Class* own = AllocateClass(name.c_str(), m_base);
            AddMethod(own, Selector::Register(("work" + std::to_string(t)).c_str()), &AdoptedName, "*@:");
            RegisterClass(own);
            for (int i = 0; i < kRounds; ++i)
            {
                Retain(shared);
                Object* local = CreateInstance(own);
                // Checked before the swap, while the object still inherits BaseName, so each round
                // sees "base" and adds one: 6 threads by 200 rounds gives 1200.
                if (Send<const char*>(local, kName)[0] == 'b')
                    answers.fetch_add(1);
                // Even rounds move the object to a sibling class that other threads use too; odd
                // rounds swap it for the class it already has.
                SetObjectClass(local, i % 2 == 0 ? m_adopted : own);
                EXPECT_EQ(LookupClass(name.c_str()), own);
                EXPECT_TRUE(IsKindOfClass(shared, m_base));
                // Released before the worker disposes of its class after the loop.
                Release(local);
                Release(shared);
            }
            DisposeClass(own);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(answers.load(), kThreads * kRounds);
    // Every Retain in the workers was paired with a Release, so only the creating reference is
    // left, and releasing it records a single dealloc.
    EXPECT_EQ(RetainCount(shared), 1);
    Release(shared);
    EXPECT_EQ(g_deallocs, std::vector<std::string>{"shared"});
}
