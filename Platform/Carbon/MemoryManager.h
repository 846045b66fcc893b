#pragma once

#include "Platform/Carbon/MacTypes.h"

// Relocatable memory blocks. A new block's contents are not cleared, as on the real platform; the
// stand-in fills them with kUnwrittenByte so that a field nobody wrote shows up in tests.

[[nodiscard]] Handle NewHandle(Size byteCount);
void DisposeHandle(Handle handle);
void HLock(Handle handle);
void HUnlock(Handle handle);
// Moves the block to the top of memory so that it does not fragment while locked. A locked block
// stays where it is.
void MoveHHi(Handle handle);
Size GetHandleSize(Handle handle);
// The result of the last Memory Manager call.
OSErr MemError();

namespace Platform::Carbon
{
constexpr unsigned char kUnwrittenByte = 0xE5;

// Makes the next `count` calls of NewHandle fail (null, memFullErr).
void FailNextNewHandles(int count);
// The number of blocks allocated and not yet disposed of.
[[nodiscard]] int CountLiveHandles();
[[nodiscard]] bool IsHandleLocked(Handle handle);
// True once MoveHHi has moved the block.
[[nodiscard]] bool WasHandleMovedHigh(Handle handle);
} // namespace Platform::Carbon
