#include "Platform/Carbon/EventManager.h"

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
} // namespace

Boolean EventAvail(EventMask mask, EventRecord* event)
{
    std::function<void(EventMask)> observer;
    {
        std::lock_guard<std::mutex> guard(State().lock);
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
