#pragma once

// The memory-mapped registers of a DSP card's host port. Every access goes through these functions,
// so that a simulated chip can answer reads and take writes as the hardware would: an observer is
// told before each read (it may change the register first) and after each write.

#include <stdint.h>

uint8_t HostPortRead8(const volatile uint8_t* address);
void HostPortWrite8(volatile uint8_t* address, uint8_t value);
uint32_t HostPortRead32(const volatile uint32_t* address);
void HostPortWrite32(volatile uint32_t* address, uint32_t value);

namespace Platform::HostInterface
{
class IHostPortObserver
{
public:
    virtual void BeforeRead(const volatile void* address) = 0;
    virtual void AfterWrite(volatile void* address) = 0;

protected:
    ~IHostPortObserver() = default;
};

// One observer at a time; null removes it.
void SetHostPortObserver(IHostPortObserver* observer);
} // namespace Platform::HostInterface
