// The sanitizers' settings of the test programs (CMakeLists.txt), against a fault of the run times that
// they keep out of the tests' verdicts.

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

#if defined(__SANITIZE_THREAD__)
#define ORVAK_UNDER_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ORVAK_UNDER_THREAD_SANITIZER 1
#endif
#endif

// A module's thread-local block that the allocator lays 16 bytes into a page, right after an allocation
// holding a pointer and then a small number. An old C library put the block's size and start there;
// ThreadSanitizer, left to read them, would clear the shadow of a range from the small number up to past
// the pointer, terabytes, and end the process ("failed to allocate ... (errno: 12)"). Where the block
// lies in a test's run is chance; here it is laid so.
TEST(SanitizerSettings, AThreadLocalBlockIsNotMeasuredByTheAllocationBeforeIt)
{
#ifndef ORVAK_UNDER_THREAD_SANITIZER
    GTEST_SKIP() << "the block is laid out for ThreadSanitizer's allocator";
#else
    void* module = dlopen(ORVAK_TEST_THREAD_LOCAL_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    const auto value = reinterpret_cast<long* (*)()>(dlsym(module, "OrvakTestThreadLocalValue"));
    ASSERT_NE(value, nullptr);
    // On a thread of its own, whose block the module does not have yet: among small allocations of one
    // size, one 16 bytes into a page after another, given back; the allocator hands the last one given
    // back out first, to the block. Taken in rounds until the pages they come from hold such a pair.
    bool laidOut = false;
    std::thread([&] {
        std::vector<void*> chunks;
        std::vector<uintptr_t> sorted;
        void* laid = nullptr;
        for (int round = 0; round < 64 && laid == nullptr; ++round)
        {
            chunks.reserve(chunks.size() + 4096);
            for (int i = 0; i < 4096; ++i)
                chunks.push_back(std::malloc(16));
            sorted.assign(chunks.size(), 0);
            for (size_t i = 0; i < chunks.size(); ++i)
                sorted[i] = reinterpret_cast<uintptr_t>(chunks[i]);
            std::sort(sorted.begin(), sorted.end());
            for (size_t i = 1; i < sorted.size() && laid == nullptr; ++i)
                if (sorted[i] % 4096 == 16 && sorted[i - 1] + 16 == sorted[i])
                {
                    auto* before = reinterpret_cast<uintptr_t*>(sorted[i - 1]);
                    before[0] = sorted.back();
                    before[1] = 0x737000;
                    laid = reinterpret_cast<void*>(sorted[i]);
                }
        }
        if (laid != nullptr)
        {
            *std::find(chunks.begin(), chunks.end(), laid) = nullptr;
            std::free(laid);
            laidOut = value() == laid;
        }
        for (void* chunk : chunks)
            std::free(chunk);
    }).join();
    dlclose(module);
    if (!laidOut)
        GTEST_SKIP() << "the allocator put the block elsewhere";
#endif
}
