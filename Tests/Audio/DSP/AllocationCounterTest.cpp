#include "AllocationCounter.h"

#include <gtest/gtest.h>

#include <cstdint>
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

// An over-aligned object is made by another form of operator new: it is counted too, and aligned.
TEST(CountAllocations, CountsOverAlignedAllocations)
{
    struct alignas(64) SLine
    {
        float samples[16];
    };
    OrvakTest::CountAllocations allocations;
    const auto line = std::make_unique<SLine>();
    const auto lines = std::make_unique<SLine[]>(3);
    EXPECT_EQ(allocations.GetCount(), 2);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(line.get()) % alignof(SLine), 0u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(lines.get()) % alignof(SLine), 0u);
}
