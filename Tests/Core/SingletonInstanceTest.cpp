/*
 * Checks that holders of the same TSingletonInstance type share one instance, which the first
 * Acquire creates and the last acquiring holder deletes as it goes. The instance type counts its
 * own creations, deletions and highest live number in static atomics, which the tests read after
 * the holders have gone. One test follows the sequence on a single thread, one races two threads,
 * and one replaces the creation step.
 */
#include "Orvak/Core/TSingletonInstance.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

using namespace Orvak::Core;

namespace
{
// The lock type handed to the singleton. The mutex is recursive, so a thread that already holds it
// can lock it again without blocking itself.
class CTestLock
{
public:
    void Lock() { m_mutex.lock(); }
    void Unlock() { m_mutex.unlock(); }

private:
    std::recursive_mutex m_mutex;
};

// Counts creations and deletions; Tag keeps each test's singleton state apart.
template <int Tag>
struct CCountedInstance
{
    CCountedInstance()
    {
        ++s_created;
        const int live = ++s_live;
        int seen = s_maxLive.load();
        // Raises the maximum without a lock. A failed exchange reloads seen, so the loop ends once
        // this thread has stored its value or another has recorded one at least as high.
        while (live > seen && !s_maxLive.compare_exchange_weak(seen, live))
        {
        }
    }
    virtual ~CCountedInstance()
    {
        --s_live;
        ++s_deleted;
    }

    static inline std::atomic<int> s_created{0};
    static inline std::atomic<int> s_deleted{0};
    static inline std::atomic<int> s_live{0};
    static inline std::atomic<int> s_maxLive{0};
};
} // namespace

TEST(SingletonInstance, FirstAcquisitionCreatesAndLastReleaseDeletes)
{
    using Instance = CCountedInstance<1>;
    using Holder = TSingletonInstance<Instance, CTestLock>;

    // The counters are static and outlive the test, so the checks compare against their values at
    // the start.
    const int created = Instance::s_created;
    const int deleted = Instance::s_deleted;
    Instance* first = nullptr;
    {
        // Never acquires, so its destruction must not count as a release. It is destroyed after a,
        // when the instance is already gone.
        Holder never;
        Holder a;
        first = a.Acquire();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(a.Acquire(), first) << "a holder acquires once";
        {
            Holder b;
            EXPECT_EQ(b.GetInstance(), nullptr);
            EXPECT_EQ(b.Acquire(), first);
            EXPECT_EQ(Instance::s_created, created + 1);
        }
        EXPECT_EQ(Instance::s_deleted, deleted) << "the first release keeps the instance";
    }
    EXPECT_EQ(Instance::s_deleted, deleted + 1);
    EXPECT_EQ(Instance::s_live, 0);

    Holder later;
    EXPECT_NE(later.Acquire(), nullptr);
    EXPECT_EQ(Instance::s_created, created + 2) << "a later acquisition builds a new instance";
}

TEST(SingletonInstance, HoldersOnTwoThreadsShareOneInstance)
{
    using Instance = CCountedInstance<2>;
    using Holder = TSingletonInstance<Instance, CTestLock>;
    constexpr int rounds = 2000;

    // Both threads acquire and release in lock step, so that the first acquisition and the last
    // release keep racing with the other thread's.
    std::atomic<int> arrived{0};
    auto worker = [&] {
        for (int round = 0; round < rounds; ++round)
        {
            arrived.fetch_add(1);
            // A barrier whose counter is never reset: round 0 waits for 2 arrivals, round 1 for 4.
            // A thread arrives only after its previous holder is destroyed, so no instance carries
            // over into the next round.
            while (arrived.load() < 2 * (round + 1))
                std::this_thread::yield();
            Holder holder;
            Instance* instance = holder.Acquire();
            EXPECT_NE(instance, nullptr);
        }
    };
    std::thread one(worker);
    std::thread two(worker);
    one.join();
    two.join();

    EXPECT_EQ(Instance::s_maxLive, 1) << "never two instances at once";
    // Only the balance is fixed, not the number. A round creates one instance if the two holders
    // overlap and two if they do not, so 2000 to 4000 in all.
    EXPECT_EQ(Instance::s_created.load(), Instance::s_deleted.load());
    EXPECT_EQ(Instance::s_live, 0);
}

TEST(SingletonInstance, CreateInstanceCanBeOverridden)
{
    struct CProduct
    {
        explicit CProduct(int value = 0) : m_value(value) {}
        virtual ~CProduct() = default;
        int m_value;
    };
    struct CSeededHolder : TSingletonInstance<CProduct, CTestLock>
    {
        ~CSeededHolder() override = default;
        CProduct* CreateInstance() override { return new CProduct(42); }
    };
    // A default-built CProduct would hold 0, so 42 shows that Acquire went through the override.
    CSeededHolder holder;
    EXPECT_EQ(holder.Acquire()->m_value, 42);
}
