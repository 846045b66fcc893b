/*
 * Sends small request records to the host through its callback. The numbered functions fill a
 * record on the stack and pass it to SendHostRequest, which owns the memory block for the length
 * of the call.
 */
#include "PlugInLibrary/HostCallbackRequests.h"

#include "PlugInLibrary/CDAEError.h"
#include "Platform/Carbon/MemoryManager.h"

#include <cstring>

int32_t SendHostRequest(HostCallbackProc callback, int16_t request, const void* record, size_t size, bool moveHigh)
{
    if (callback == nullptr)
        return kDAEErrNoHostCallback;
    Handle block = NewHandle(static_cast<Size>(size));
    if (block == nullptr)
        return kDAEErrNoRequestMemory;
    // Comes before the lock, since a locked block cannot be moved.
    if (moveHigh)
        MoveHHi(block);
    HLock(block);
    std::memcpy(*block, record, size);
    int16_t result = 0;
    try
    {
        result = callback(request, nullptr, block);
    }
    catch (...)
    {
        // An exception from the callback passes on to the caller, but the block is released first.
        HUnlock(block);
        DisposeHandle(block);
        throw;
    }
    HUnlock(block);
    DisposeHandle(block);
    return result;
}

int32_t SendHostRequest19(HostCallbackProc callback, PIPointerWord a, PIPointerWord b, PIPointerWord c)
{
    const SPIRequest19Record record{a, b, c, 0};
    return SendHostRequest(callback, kPIHostRequest19, &record, sizeof record, false);
}

int32_t SendHostRequest20(HostCallbackProc callback, PIPointerWord a, PIPointerWord b)
{
    const SPIRequest20Record record{a, b, 0, 0};
    return SendHostRequest(callback, kPIHostRequest20, &record, sizeof record, false);
}

int32_t SendHostRequest15(HostCallbackProc callback, int32_t driverType, int32_t* result)
{
    // Built cleared, so that the padding between the words reaches the host as zeros.
    SPIRequest15Record record;
    std::memset(&record, 0, sizeof record);
    record.driverType = driverType;
    // The block carries the pointer itself, so what the host stores through it outlasts the block.
    record.result = result;
    return SendHostRequest(callback, kPIHostRequest15, &record, sizeof record, true);
}
