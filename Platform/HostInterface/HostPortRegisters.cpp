/*
 * Passes 8-bit and 32-bit volatile register accesses to one process-wide observer. Reads notify it
 * before the load and writes after the store, so it can still change the value a read returns and
 * finds a written value already in place.
 */
#include "Platform/HostInterface/HostPortRegisters.h"

#include <atomic>

namespace
{
std::atomic<Platform::HostInterface::IHostPortObserver*> g_observer{nullptr};

void BeforeRead(const volatile void* address)
{
    // Loaded once, so the null test and the call use the same pointer even if another thread swaps
    // the observer in between.
    if (auto* observer = g_observer.load())
        observer->BeforeRead(address);
}

void AfterWrite(volatile void* address)
{
    if (auto* observer = g_observer.load())
        observer->AfterWrite(address);
}
} // namespace

uint8_t HostPortRead8(const volatile uint8_t* address)
{
    BeforeRead(address);
    return *address;
}

void HostPortWrite8(volatile uint8_t* address, uint8_t value)
{
    *address = value;
    AfterWrite(address);
}

uint32_t HostPortRead32(const volatile uint32_t* address)
{
    BeforeRead(address);
    return *address;
}

void HostPortWrite32(volatile uint32_t* address, uint32_t value)
{
    *address = value;
    AfterWrite(address);
}

namespace Platform::HostInterface
{
void SetHostPortObserver(IHostPortObserver* observer)
{
    g_observer.store(observer);
}
} // namespace Platform::HostInterface
