// Replaces the global allocation functions of the test executable. They still allocate with malloc,
// so the sanitizers keep watching every block; they only count, and only on a thread that asked.

#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
thread_local bool t_counting = false;
thread_local long t_count = 0;

void* Allocate(std::size_t size)
{
    if (t_counting)
        ++t_count;
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}
} // namespace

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

namespace OrvakTest
{
CountAllocations::CountAllocations()
{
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
