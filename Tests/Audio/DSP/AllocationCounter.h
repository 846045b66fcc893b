#pragma once

// Counts the calls of the global operator new (any of its forms) made by this thread while a
// CountAllocations scope is alive, so that a test can prove a render path allocates nothing.
namespace OrvakTest
{
class CountAllocations
{
public:
    CountAllocations();
    CountAllocations(const CountAllocations&) = delete;
    CountAllocations& operator=(const CountAllocations&) = delete;
    ~CountAllocations();

    // Allocations made since the scope began.
    [[nodiscard]] long GetCount() const;
};
} // namespace OrvakTest
