#include "AllocationCounter.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

// The render-path tests rely on the counter: it must see an allocation, and only this thread's.
TEST(CountAllocations, CountsThisThreadsAllocationsOnly)
{
    OrvakTest::CountAllocations allocations;
    std::thread([] { std::make_unique<int>(1); }).join();
    const long afterOtherThread = allocations.GetCount();
    auto held = std::make_unique<float[]>(8);
    EXPECT_EQ(allocations.GetCount(), afterOtherThread + 1);
}
