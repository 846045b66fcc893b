#include "Platform/Runtime/Autorelease.h"

#include "Platform/Runtime/Runtime.h"

#include <string>
#include <vector>

namespace Platform::Runtime
{
namespace
{
struct SPool
{
    AutoreleasePoolToken token = 0;
    std::vector<Object*> objects;
};

// One thread's pools. Its destructor runs at thread exit and drains everything still waiting.
struct SThreadPools
{
    ~SThreadPools()
    {
        while (!open.empty())
            AutoreleasePoolPop(open.front().token);
        DrainLoosePool();
    }

    // Releases the last object of the pool at `index` (of `open`, or the loose pool for npos)
    // until it is empty. Indices, not references: a dealloc may push pools and move the storage.
    void Drain(std::size_t index)
    {
        for (;;)
        {
            std::vector<Object*>& objects = index == kLoose ? loose : open[index].objects;
            if (objects.empty())
                return;
            Object* object = objects.back();
            objects.pop_back();
            Release(object);
        }
    }

    static constexpr std::size_t kLoose = static_cast<std::size_t>(-1);

    std::vector<SPool> open;
    std::vector<Object*> loose;
    AutoreleasePoolToken nextToken = 1;
};

SThreadPools& Pools()
{
    thread_local SThreadPools pools;
    return pools;
}
} // namespace

AutoreleasePoolToken AutoreleasePoolPush()
{
    SThreadPools& pools = Pools();
    pools.open.push_back(SPool{pools.nextToken++, {}});
    return pools.open.back().token;
}

void AutoreleasePoolPop(AutoreleasePoolToken token)
{
    SThreadPools& pools = Pools();
    std::size_t depth = pools.open.size();
    while (depth > 0 && pools.open[depth - 1].token != token)
        --depth;
    if (depth == 0)
    {
        ReportMisuse(("popping autorelease pool " + std::to_string(token) + ", which is not open on this thread")
                         .c_str());
        return;
    }
    const std::size_t target = depth - 1;
    // Innermost first; a pool stays on the stack while it drains, so that what its releases
    // autorelease lands in it and goes in the same pop.
    while (pools.open.size() > target)
    {
        const std::size_t top = pools.open.size() - 1;
        pools.Drain(top);
        // A dealloc that pushed a pool and left it open is popped with this one.
        if (pools.open.size() - 1 == top && pools.open[top].objects.empty())
            pools.open.pop_back();
    }
}

Object* Autorelease(Object* object)
{
    if (object == nullptr)
        return nullptr;
    SThreadPools& pools = Pools();
    if (pools.open.empty())
        pools.loose.push_back(object);
    else
        pools.open.back().objects.push_back(object);
    return object;
}

void DrainLoosePool()
{
    Pools().Drain(SThreadPools::kLoose);
}

std::size_t PendingAutoreleaseCount()
{
    const SThreadPools& pools = Pools();
    std::size_t count = pools.loose.size();
    for (const SPool& pool : pools.open)
        count += pool.objects.size();
    return count;
}
} // namespace Platform::Runtime
