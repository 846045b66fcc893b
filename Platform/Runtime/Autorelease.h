#pragma once

#include <cstddef>
#include <cstdint>

// Autorelease pools: each thread keeps a stack of pools, and an autoreleased object is released
// when the innermost pool open at that moment is popped. An object autoreleased while no pool is
// open goes to the thread's loose pool instead, which the run loop drains at the end of each turn
// and which the thread drains when it exits, so code called from outside any loop turn neither
// leaks nor needs a pool of its own.
namespace Platform::Runtime
{
struct Object;

// Names one pushed pool; zero names none.
using AutoreleasePoolToken = std::uint64_t;

// Opens a pool on the calling thread and answers its token.
[[nodiscard]] AutoreleasePoolToken AutoreleasePoolPush();

// Pops the pool of the token and every pool pushed after it, innermost first. Each pool is drained
// until it is empty, last in first out: what a dealloc autoreleases during the drain is released
// in the same pop. A token that names no open pool of this thread is misuse and pops nothing.
void AutoreleasePoolPop(AutoreleasePoolToken token);

// Puts the object in the innermost open pool (the loose pool when none is open) and answers it.
// Null does nothing.
Object* Autorelease(Object* object);

// Releases what the loose pool holds, including what those releases autorelease.
void DrainLoosePool();

// The number of objects waiting in the calling thread's pools, open and loose; for tests.
[[nodiscard]] std::size_t PendingAutoreleaseCount();

// Opens a pool for the lifetime of the scope.
class CAutoreleaseScope
{
public:
    CAutoreleaseScope() : m_token(AutoreleasePoolPush()) {}
    ~CAutoreleaseScope() { AutoreleasePoolPop(m_token); }
    CAutoreleaseScope(const CAutoreleaseScope&) = delete;
    CAutoreleaseScope& operator=(const CAutoreleaseScope&) = delete;

private:
    AutoreleasePoolToken m_token;
};
} // namespace Platform::Runtime
