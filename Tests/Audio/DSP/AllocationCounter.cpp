// Replaces the global allocation functions of the test executable, every form of them: they still
// allocate with malloc (aligned_alloc for an alignment of its own), so the sanitizers keep watching every
// block; they only count, and only on a thread that asked. A form left out would be the run time's, and
// an allocation it made would go uncounted.
//
// Clang's sanitizers link their run time's forms into the program whole, where none can be replaced:
// there the sanitizer's own allocation hook counts instead, every block it allocates for the thread
// (malloc's included).

#include "AllocationCounter.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

#if defined(__clang__) && defined(__has_feature)
#if __has_feature(thread_sanitizer) || __has_feature(address_sanitizer)
#define ORVAK_COUNTS_THROUGH_SANITIZER_HOOK 1
#include <sanitizer/allocator_interface.h>
#endif
#endif

namespace
{
thread_local bool t_counting = false;
thread_local long t_count = 0;

#ifdef ORVAK_COUNTS_THROUGH_SANITIZER_HOOK
void CountAllocation(const volatile void*, std::size_t)
{
    if (t_counting)
        ++t_count;
}

void IgnoreFree(const volatile void*) {}
#else
void* Allocate(std::size_t size)
{
    if (t_counting)
        ++t_count;
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment)
{
    if (t_counting)
        ++t_count;
    // aligned_alloc takes whole multiples of the alignment.
    const auto align = static_cast<std::size_t>(alignment);
    const std::size_t asked = size == 0 ? 1 : size;
    if (asked <= SIZE_MAX - (align - 1))
    {
        if (void* block = std::aligned_alloc(align, (asked + align - 1) / align * align))
            return block;
    }
    throw std::bad_alloc();
}
#endif
} // namespace

#ifndef ORVAK_COUNTS_THROUGH_SANITIZER_HOOK
void* operator new(std::size_t size)
{
    return Allocate(size);
}

void* operator new[](std::size_t size)
{
    return Allocate(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return Allocate(size);
    }
    catch (...)
    {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return Allocate(size);
    }
    catch (...)
    {
        return nullptr;
    }
}

void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete[](void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    std::free(block);
}

void operator delete(void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}

void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}

void* operator new(std::size_t size, std::align_val_t alignment)
{
    return AllocateAligned(size, alignment);
}

void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return AllocateAligned(size, alignment);
}

void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    try
    {
        return AllocateAligned(size, alignment);
    }
    catch (...)
    {
        return nullptr;
    }
}

void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    try
    {
        return AllocateAligned(size, alignment);
    }
    catch (...)
    {
        return nullptr;
    }
}

void operator delete(void* block, std::align_val_t) noexcept
{
    std::free(block);
}

void operator delete[](void* block, std::align_val_t) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t, std::align_val_t) noexcept
{
    std::free(block);
}

void operator delete[](void* block, std::size_t, std::align_val_t) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(block);
}

void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(block);
}
#endif

namespace OrvakTest
{
CountAllocations::CountAllocations()
{
#ifdef ORVAK_COUNTS_THROUGH_SANITIZER_HOOK
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(CountAllocation, IgnoreFree) != 0;
    if (!installed)
    {
        std::fputs("CountAllocations: the sanitizer takes no allocation hook: nothing could be counted\n", stderr);
        std::abort();
    }
#endif
    t_count = 0;
    t_counting = true;
}

CountAllocations::~CountAllocations()
{
    t_counting = false;
}

long CountAllocations::GetCount() const
{
    return t_count;
}
} // namespace OrvakTest
