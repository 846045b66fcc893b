#pragma once

#include "Platform/CoreFoundation/CFBundle.h"
#include "Platform/HostInterface/HostInterface.h"

#include <stdint.h>

class CProcessGroupInterface;

#define PI_EXPORT extern "C" __attribute__((visibility("default")))

// The bundle's entry points. The host calls NewMachOPlugIn once with the bundle, then the routines
// that the lookup in _PI_GetRoutineDescriptor hands out, and CloseMachOPlugIn at the end.
PI_EXPORT int32_t NewMachOPlugIn(CFBundleRef bundle);
PI_EXPORT void CloseMachOPlugIn(void);
PI_EXPORT PIRoutineLookup* _PI_GetRoutineDescriptor;

// The routine lookup itself: 0 and the selector's routine, or -9007 and null.
int32_t LookUpSelectorRoutine(uint32_t selector, PIGenericRoutine* routine);
