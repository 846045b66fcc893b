#pragma once

#include "Platform/HostInterface/HostInterface.h"

#include <stddef.h>
#include <stdint.h>

// Sends a request record to the host: the record is copied into a new memory block (moved high first
// when asked), which the callback receives locked as (request, null, block); the block is disposed
// of afterwards. Answers the callback's result, -7175 without a callback and -7176 when no block can
// be allocated; nothing is sent in either case.
int32_t SendHostRequest(HostCallbackProc callback, int16_t request, const void* record, size_t size, bool moveHigh);

// The requests that the DSP side of the library sends.
int32_t SendHostRequest19(HostCallbackProc callback, PIPointerWord a, PIPointerWord b, PIPointerWord c);
int32_t SendHostRequest20(HostCallbackProc callback, PIPointerWord a, PIPointerWord b);
int32_t SendHostRequest15(HostCallbackProc callback, int32_t driverType, int32_t* result);
