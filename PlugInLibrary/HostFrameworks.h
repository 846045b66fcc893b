#pragma once

// The host's frameworks as the rest of the library calls them: loading, initialising and unloading
// each framework, and one wrapper per framework function. A wrapper answers -2812 while its framework
// is not loaded and -2802 when the framework lacks the function; otherwise the function's result, as
// 16 bits sign-extended unless said otherwise.

#include "Platform/HostInterface/HostFrameworks.h"

#include <stdint.h>

class UHostLibAccess;

// Load: creates and loads the access object; nothing when it exists. A failure deletes it again and
// answers the error. Unload deletes it, so no wrapper reaches the framework afterwards.
int32_t LoadDAEFramework();
int32_t LoadDSIFramework();
int32_t LoadDSPManagerFramework();
void UnloadDAEFramework();
void UnloadDSIFramework();
// Also releases the DSP manager interface.
void UnloadDSPManagerFramework();

// The access objects, null while unloaded.
[[nodiscard]] UHostLibAccess* GetDAEAccess();
[[nodiscard]] UHostLibAccess* GetDSIAccess();
[[nodiscard]] UHostLibAccess* GetDSPManagerAccess();

// Initialise the audio engine: initialises the DSP interface (its result is not looked at), loads the
// engine and answers a load error or FicMain's result.
int32_t InitializeDAEFramework();
// Loads the DSP interface and answers a load error or InitSADriver's result.
int32_t InitializeDSIFramework();
// Loads the DSP manager and answers GetDSPManager's new object, null when the load or the call fails.
[[nodiscard]] IHostUnknown* InitializeDSPManagerFramework();

// The wrappers of the Word16 and Word32 functions of each list.
#define ORVAK_DECLARE_Word16(name, parameters) int32_t name parameters;
#define ORVAK_DECLARE_Word32(name, parameters) int32_t name parameters;
#define ORVAK_DECLARE_Special(name, parameters)
#define ORVAK_DECLARE_Entry(name, parameters)
#define ORVAK_DECLARE_WRAPPER(index, name, kind, result, parameters, arguments) ORVAK_DECLARE_##kind(name, parameters)
ORVAK_DAE_FUNCTIONS(ORVAK_DECLARE_WRAPPER)
ORVAK_DSI_FUNCTIONS(ORVAK_DECLARE_WRAPPER)
#undef ORVAK_DECLARE_WRAPPER
#undef ORVAK_DECLARE_Entry
#undef ORVAK_DECLARE_Special
#undef ORVAK_DECLARE_Word32
#undef ORVAK_DECLARE_Word16

// The engine's idle routine; null when unavailable.
void* FicPersonalityDoIdle();
// The low byte of the answer; 4 without the engine, 14 without the function.
uint8_t FicPrepareForConnectionsStatus(void* context);
// The low byte of the answer; true when the engine or the function is unavailable.
uint8_t FicIsAlive();

// Sends a host command once the host port is empty: the framework's own call when it has one,
// otherwise waits for host bit 2 and then sends the command's 16 bits. -2812 without the framework.
int32_t DsiDoHostCommandOnEmptyHostPort(SDSPRecord* dsp, int32_t command, int32_t timeout);
// Sends a command with data words and reads words back: the framework's own call when it has one,
// otherwise the words before the command (wordsFirst set) or after it, then the reads, stopping at
// the first failure. Answers the last result; -2812 without the framework.
int32_t DsiDoHostCommandWithDataList(SDSPRecord* dsp, int32_t command, int32_t wordsFirst, int32_t readCount,
    int32_t* read, int32_t sendCount, const int32_t* words);

// The host service interface, asked for once through host request 18. Without a host callback
// nothing is asked and the operations answer 0; once the request fails the service stays unavailable
// and every operation answers 0.
int16_t HostServicesObjectOperation1(void* object, uint8_t flag);
int16_t HostServicesObjectOperation2(void* object);
int16_t HostServicesObjectOperation3(void* object, void* record);
// Forgets the service (when the host callback changes or the library closes).
void ResetHostServices();

// The DSP manager interface, obtained once from the DSP manager framework and held until the
// framework is unloaded; null while it cannot be had (a later call tries again).
[[nodiscard]] IDSPManager* GetDSPManagerInterface();
