/*
 * Implements handles as heap records, each pointing to a separately allocated data block.
 * NewHandle creates both parts and DisposeHandle frees both, keeping the live count in step.
 * Locking and moving high only set flags in the record, so the data stays at its address. The
 * calls that set an error leave it per thread for MemError, while the test queries leave it
 * untouched.
 */
#include "Platform/Carbon/MemoryManager.h"

#include <atomic>
#include <cstring>
#include <new>

namespace
{
// The master pointer is the first member, so that a Handle is the address of the block record.
struct SBlock
{
    // Must stay first: BlockOf casts a handle straight back to the record.
    Ptr data = nullptr;
    Size size = 0;
    bool locked = false;
    bool movedHigh = false;
};

std::atomic<int> g_failures{0};
std::atomic<int> g_liveHandles{0};
thread_local OSErr t_lastError = noErr;

SBlock* BlockOf(Handle handle)
{
    return reinterpret_cast<SBlock*>(handle);
}

bool TakeFailure()
{
    int failures = g_failures.load();
    // A failed exchange reloads the count, so threads racing here use up each requested failure
    // once and the count stops at zero.
    while (failures > 0)
        if (g_failures.compare_exchange_weak(failures, failures - 1))
            return true;
    return false;
}
} // namespace

Handle NewHandle(Size byteCount)
{
    // A negative size fails before TakeFailure runs, so it uses up no requested failure.
    if (byteCount < 0 || TakeFailure())
    {
        t_lastError = memFullErr;
        return nullptr;
    }
    auto* block = new (std::nothrow) SBlock;
    // An empty block still gets one byte of storage, though its recorded size stays 0.
    Ptr data = block != nullptr ? new (std::nothrow) char[byteCount > 0 ? byteCount : 1] : nullptr;
    if (data == nullptr)
    {
        // The record may exist without its data; deleting a null one does nothing.
        delete block;
        t_lastError = memFullErr;
        return nullptr;
    }
    std::memset(data, Platform::Carbon::kUnwrittenByte, static_cast<size_t>(byteCount));
    block->data = data;
    block->size = byteCount;
    ++g_liveHandles;
    t_lastError = noErr;
    return &block->data;
}

void DisposeHandle(Handle handle)
{
    if (handle == nullptr)
    {
        t_lastError = nilHandleErr;
        return;
    }
    SBlock* block = BlockOf(handle);
    delete[] block->data;
    delete block;
    --g_liveHandles;
    t_lastError = noErr;
}

void HLock(Handle handle)
{
    if (handle != nullptr)
        BlockOf(handle)->locked = true;
    t_lastError = handle != nullptr ? noErr : nilHandleErr;
}

void HUnlock(Handle handle)
{
    if (handle != nullptr)
        BlockOf(handle)->locked = false;
    t_lastError = handle != nullptr ? noErr : nilHandleErr;
}

void MoveHHi(Handle handle)
{
    if (handle == nullptr)
    {
        t_lastError = nilHandleErr;
        return;
    }
    SBlock* block = BlockOf(handle);
    // A locked block keeps its movedHigh flag as it was, so callers must move first and lock
    // afterwards.
    if (block->locked)
    {
        t_lastError = memLockedErr;
        return;
    }
    block->movedHigh = true;
    t_lastError = noErr;
}

Size GetHandleSize(Handle handle)
{
    t_lastError = handle != nullptr ? noErr : nilHandleErr;
    // Null also gives 0, so only MemError tells it from an empty block.
    return handle != nullptr ? BlockOf(handle)->size : 0;
}

OSErr MemError()
{
    return t_lastError;
}

namespace Platform::Carbon
{
void FailNextNewHandles(int count)
{
    g_failures.store(count > 0 ? count : 0);
}

int CountLiveHandles()
{
    return g_liveHandles.load();
}

bool IsHandleLocked(Handle handle)
{
    return handle != nullptr && BlockOf(handle)->locked;
}

bool WasHandleMovedHigh(Handle handle)
{
    return handle != nullptr && BlockOf(handle)->movedHigh;
}
} // namespace Platform::Carbon
