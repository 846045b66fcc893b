/*
 * Exercises two owners used by the native layer: a registry that registers classes and disposes of
 * them when it goes, and a list that detaches and then deletes the adapters on it. The registry
 * tests allocate classes, hand them over and ask the run time what is left. The list tests use an
 * adapter that writes its detach and delete calls to a shared log, so that order and repeats can
 * be compared exactly.
 */
#include "Orvak/GUI/Mac/CLockedObjectList.h"
#include "Orvak/GUI/Mac/CNativeClassRegistry.h"
#include "Orvak/GUI/Mac/IObjectAdapter.h"
#include "Platform/Runtime/Runtime.h"
#include "Support/RuntimeClasses.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using Orvak::GUI::CLockedObjectList;
using Orvak::GUI::CNativeClassRegistry;
using Orvak::GUI::IObjectAdapter;
namespace Runtime = Platform::Runtime;

namespace
{
// Returns a class that is allocated but not yet registered, because registering it is the
// registry's part in these tests.
Runtime::Class* AllocateUnder(const char* stem)
{
    return Runtime::AllocateClass(OrvakTest::UniqueClassName(stem).c_str(), Runtime::RootClass());
}
} // namespace

TEST(NativeClassRegistry, DisposesOfEveryRecordedClassWhenDestroyed)
{
    Runtime::Class* first = AllocateUnder("First");
    Runtime::Class* second = AllocateUnder("Second");
    const std::string firstName = Runtime::GetClassName(first);
    {
        // The inner scope ends the registry's life before the checks that follow, so they see what
        // its destructor did.
        CNativeClassRegistry registry;
        EXPECT_TRUE(registry.RegisterClass(first));
        EXPECT_TRUE(registry.RegisterClass(second));
        EXPECT_EQ(Runtime::LookupClass(firstName.c_str()), first) << "registered with the run time";
        EXPECT_FALSE(registry.RegisterClass(nullptr));
        // The refused second call must not undo the first: the class stays recorded and is still
        // disposed of at the end of the scope.
        EXPECT_FALSE(registry.RegisterClass(first)) << "the run time registers a class once";
    }
    EXPECT_EQ(Runtime::LookupClass(firstName.c_str()), nullptr);
    EXPECT_EQ(Runtime::LookupClass(Runtime::GetClassName(second)), nullptr);
    EXPECT_FALSE(Runtime::DisposeClass(first)) << "already disposed, once";
    EXPECT_FALSE(Runtime::DisposeClass(second));
}

TEST(NativeClassRegistry, ANameAlreadyRecordedKeepsItsFirstClass)
{
    CNativeClassRegistry registry;
    Runtime::Class* first = AllocateUnder("Shared");
    const std::string name = Runtime::GetClassName(first);
    ASSERT_TRUE(registry.RegisterClass(first));
    // Another copy of the layer disposed of it behind the registry's back and built its own.
    ASSERT_TRUE(Runtime::DisposeClass(first));
    // The name is free again only because the first class was disposed of just above; otherwise
    // this allocation would return null.
    Runtime::Class* second = Runtime::AllocateClass(name.c_str(), Runtime::RootClass());
    ASSERT_NE(second, nullptr);
    // True reports that the run time accepted the class, not that it was recorded. The registry's
    // entry for this name still holds the first class, so the second stays with the test, which
    // disposes of it below.
    EXPECT_TRUE(registry.RegisterClass(second));

    registry.DisposeAll();
    EXPECT_EQ(Runtime::LookupClass(name.c_str()), second) << "only the recorded class is disposed of";
    EXPECT_TRUE(Runtime::DisposeClass(second));
}

namespace
{
// An adapter that, as the widget adapters do, takes itself off its list when detached or destroyed
// (or not, to model any other adapter), and reports what happened to it.
class CTestAdapter final : public IObjectAdapter
{
public:
    CTestAdapter(std::string name, std::vector<std::string>& log, CLockedObjectList* list)
        : m_name(std::move(name)), m_log(log), m_list(list)
    {
    }

    ~CTestAdapter() override
    {
        m_log.push_back("delete " + m_name);
        // Calls back into the list while the list may be in the middle of deleting this adapter,
        // so DetachAll has to cope with its entries changing under it.
        if (m_list != nullptr)
            m_list->Remove(this);
    }

    void Detach() override
    {
        m_log.push_back("detach " + m_name);
        if (m_list != nullptr)
            m_list->Remove(this);
    }

private:
    std::string m_name;
    // Held by reference and written to even by the destructor, so the log must outlive the
    // adapter; the tests declare it first.
    std::vector<std::string>& m_log;
    // Not owned. Null makes an adapter that leaves its removal to the list.
    CLockedObjectList* m_list;
};
} // namespace

TEST(LockedObjectList, DetachesAndDeletesEachListedAdapterOnce)
{
    struct SCase
    {
        const char* what;
        std::vector<int> entries; // indexes into the adapters a, b, c; -1 is a null entry
        bool removeThemselves;
        std::vector<std::string> expected;
    };
    const std::vector<std::string> all = {"detach a", "delete a", "detach b", "delete b", "detach c", "delete c"};
    // Whatever the entries, the log must be the same. In {0, 1, 0, 2} adapter a is deleted at its
    // first entry, so the later entry has to be gone by then or a would be detached after its
    // deletion.
    const SCase cases[] = {
        {"self-removing adapters", {0, 1, 2}, true, all},
        {"adapters that stay listed", {0, 1, 2}, false, all},
        {"one adapter listed twice in a row", {0, 0, 1, 2}, true, all},
        {"a duplicate that does not remove itself", {0, 1, 0, 2}, false, all},
        {"null entries", {-1, 0, 1, -1, 2}, false, all},
    };
    for (const SCase& c : cases)
    {
        std::vector<std::string> log;
        {
            CLockedObjectList list;
            CLockedObjectList* self = c.removeThemselves ? &list : nullptr;
            // No delete appears in the test because DetachAll deletes what is listed; each case
            // lists a, b and c at least once, so none is left over.
            IObjectAdapter* adapters[] = {new CTestAdapter("a", log, self), new CTestAdapter("b", log, self),
                                          new CTestAdapter("c", log, self)};
            for (int entry : c.entries)
                list.Add(entry < 0 ? nullptr : adapters[entry]);
            list.DetachAll();
            EXPECT_EQ(log, c.expected) << c.what;
            // Emptied so that anything logged by the list's destructor would show up on its own.
            log.clear();
        } // the destructor finds the list empty
        EXPECT_TRUE(log.empty()) << c.what;
    }
}

TEST(LockedObjectList, RemoveTakesEveryEntryAndTheDestructorDetachesTheRest)
{
    std::vector<std::string> log;
    // Lives on the stack, so the list must no longer hold it when it is destroyed, or it would
    // delete it. It is added twice, and a single Remove has to take both entries.
    CTestAdapter kept("kept", log, nullptr);
    {
        CLockedObjectList list;
        list.Add(&kept);
        list.Add(new CTestAdapter("left", log, &list));
        list.Add(&kept);
        list.Remove(&kept);
        list.Remove(nullptr);
    }
    // Runs before kept is destroyed, so its own delete line is not yet in the log.
    EXPECT_EQ(log, (std::vector<std::string>{"detach left", "delete left"}));
}
