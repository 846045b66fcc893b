/*
 * Supplies ticks, a keyboard map and an event poll that tests can steer. The observer and the key
 * map share one mutex-guarded state, while the test clock lives in two atomics, so TickCount takes
 * no such lock.
 */
#include "Platform/Carbon/EventManager.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>

namespace
{
struct SEventState
{
    std::mutex lock;
    std::function<void(EventMask)> observer;
    KeyMapByteArray keys{};
};

SEventState& State()
{
    static SEventState state;
    return state;
}
std::atomic<bool> g_testTicks{false};
std::atomic<uint32_t> g_testTickCount{0};
} // namespace

uint32_t TickCount()
{
    if (g_testTicks.load(std::memory_order_acquire))
        return g_testTickCount.load(std::memory_order_acquire);
    using Clock = std::chrono::steady_clock;
    static const Clock::time_point start = Clock::now();
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
    // Multiplying before dividing keeps fractions of a second: 50,000 microseconds give 3 ticks.
    // The result wraps at 32 bits.
    return static_cast<uint32_t>(static_cast<uint64_t>(elapsed) * 60 / 1000000);
}

void Platform::Carbon::UseTestTickClock(bool on, uint32_t start)
{
    // The count is stored before the flag, so a thread that sees the test clock switched on also
    // sees its starting value.
    g_testTickCount.store(start, std::memory_order_release);
    g_testTicks.store(on, std::memory_order_release);
}

void Platform::Carbon::AdvanceTicks(uint32_t ticks)
{
    g_testTickCount.fetch_add(ticks, std::memory_order_acq_rel);
}

Boolean EventAvail(EventMask mask, EventRecord* event)
{
    std::function<void(EventMask)> observer;
    {
        std::lock_guard<std::mutex> guard(State().lock);
        // The observer is copied under the lock and called after its release, so it may itself set
        // keys or replace the observer without deadlocking.
        observer = State().observer;
    }
    if (observer)
        observer(mask);
    if (event != nullptr)
        *event = EventRecord{};
    return false;
}

void GetKeys(KeyMapByteArray keys)
{
    std::lock_guard<std::mutex> guard(State().lock);
    // The size comes from the type because the array parameter is really a pointer.
    std::memcpy(keys, State().keys, sizeof(KeyMapByteArray));
}

namespace Platform::Carbon
{
void SetEventAvailObserver(std::function<void(EventMask)> observer)
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().observer = std::move(observer);
}

void SetKeyHeld(int keyCode, bool held)
{
    if (keyCode < 0 || keyCode >= 128)
        return;
    std::lock_guard<std::mutex> guard(State().lock);
    // Key code 37 lands in byte 4, bit 5 (mask 0x20).
    const auto bit = static_cast<unsigned char>(1u << (keyCode % 8));
    unsigned char& byte = State().keys[keyCode / 8];
    byte = static_cast<unsigned char>(held ? (byte | bit) : (byte & ~bit));
}

void ReleaseAllKeys()
{
    std::lock_guard<std::mutex> guard(State().lock);
    std::memset(State().keys, 0, sizeof(KeyMapByteArray));
}
} // namespace Platform::Carbon
