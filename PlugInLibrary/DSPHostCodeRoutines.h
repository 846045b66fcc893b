#pragma once

// What the host's DSP interface reaches of the DSP-card objects: the routines of the shells'
// host-code selectors 256 to 273, and the exported functions the engine calls with a DSP. Each
// finds the DSP-card object through the DSP's client value.

#include "PlugInLibrary/PlugInEntryPoints.h"
#include "Platform/HostInterface/HostFrameworks.h"

#include <stdint.h>

// The routine of a host-code selector; null outside 256 to 273. When the plug-in's bundle exports
// "Dispatcher", it is offered the routine and its answer is the routine used.
PIGenericRoutine LookUpDSPHostCodeRoutine(int16_t selector);

// A host command without waiting for the chip; nothing without a DSP or its object.
PI_EXPORT void CDSPDoHostCommand(SDSPRecord* dsp, int16_t vector);
// A word read from the chip; 0 without a DSP or its object.
PI_EXPORT int32_t CDSPGetLoLong(SDSPRecord* dsp);
// A word written to the chip; nothing without a DSP or its object.
PI_EXPORT void CDSPSendLoLong(SDSPRecord* dsp, int32_t word);
// Request 0 answers the routine it is offered; a null record or any other request answers 0.
PI_EXPORT PIPointerWord Dispatcher(SDSPDispatcherRecord* record);
