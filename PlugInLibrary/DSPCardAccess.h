#pragma once

// The host's DSP and card records as the library reads them: through the DSP-interface framework
// when DSI access is chosen, otherwise from the records in memory. Each accessor answers 0 or the
// framework's 16-bit result; a null record answers -7053.

#include "Platform/HostInterface/HostFrameworks.h"

#include <stdint.h>

// Whether the records are read through the framework; off until chosen.
[[nodiscard]] bool IsDSIAccessChosen();
void SetDSIAccessChosen(bool chosen);
// Chooses the access at group initialisation: unchanged when a card of type 18 is present; otherwise
// DSI access when the DSP list has a first DSP whose shell the framework answers. Throws CDAEError
// when the DSP interface cannot be initialised.
void ChooseDSPAccess();

int32_t DSPIsDSP321(SDSPRecord* dsp, uint8_t* result);
int32_t DSPIsPresto(SDSPRecord* dsp, uint8_t* result);
int32_t DSPGetCardType(SDSPRecord* dsp, int16_t* type);
// The driver type of the DSP's card; -1 for a card type without one.
int32_t DSPGetDriverType(SDSPRecord* dsp, int32_t* driverType);
int32_t DSPGetNext(SDSPRecord* dsp, SDSPRecord** next);
int32_t DSPGetClient(SDSPRecord* dsp, void** client);
int32_t DSPGetClientValue(SDSPRecord* dsp, PIPointerWord* value);
int32_t DSPSetClientValue(SDSPRecord* dsp, PIPointerWord value);
int32_t DSPGetShell(SDSPRecord* dsp, SDSIShell** shell);
// Copies the DSP's 78-byte information record.
int32_t DSPGetInfoRecord(SDSPRecord* dsp, unsigned char* info);
int32_t DSPGetCoreType(SDSPRecord* dsp, uint32_t* coreType);

int32_t ShellCreate(SDSIShell** shell);
int32_t ShellDestroy(SDSIShell* shell);
int32_t ShellSetID(SDSIShell* shell, uint32_t id);
int32_t ShellSetIsStandard(SDSIShell* shell, int32_t value);
int32_t ShellSetMaxLocation(SDSIShell* shell, int32_t value);
int32_t ShellSetDSPCode(SDSIShell* shell, void* code);
int32_t ShellSetHostCodeHandler(SDSIShell* shell, void* handler);

// The card's menu word; 0 with DSI access or for a null card.
[[nodiscard]] PIPointerWord CardGetMenuWord(const SDSICard* card);

// Derived queries.
[[nodiscard]] bool IsAnyDSPDSP321();
// Type 29 stands for any TDM2 card. Throws CDAEError when the DSP interface cannot be initialised.
[[nodiscard]] bool IsCardTypePresent(int16_t type);
[[nodiscard]] bool IsDSPCardOfType21(SDSPRecord* dsp);
[[nodiscard]] bool IsDSPCardOfType18(SDSPRecord* dsp);

// The DSP's host port: thin forwards with 16-bit results.
int32_t HostPortDoCommand(SDSPRecord* dsp, int32_t command, int32_t timeout);
int32_t HostPortSend(SDSPRecord* dsp, int32_t word, int32_t timeout);
int32_t HostPortSendChecked(SDSPRecord* dsp, int32_t word, int32_t timeout);
int32_t HostPortReceive(SDSPRecord* dsp, int32_t* word, int32_t timeout);
int32_t HostPortReceiveChecked(SDSPRecord* dsp, int32_t* word, int32_t timeout);
int32_t HostPortSetBit(SDSPRecord* dsp, int32_t bit, int32_t value);
int32_t HostPortGetBit(SDSPRecord* dsp, int32_t bit, uint8_t* value);
// Waits for the host bit of a mask 1, 2, 4, 8, 16 or 32 (bits 2, 1, 0, 7, 8, 9) to be set; any other
// mask answers -1.
int32_t HostPortWaitForBit(SDSPRecord* dsp, int32_t mask);
// Sends a command once the port is empty, and a command with data words.
int32_t HostPortSendCommand(SDSPRecord* dsp, int32_t command);
int32_t HostPortSendCommandWithData(SDSPRecord* dsp, int32_t command, int32_t wordsFirst, int32_t readCount,
    int32_t* read, int32_t sendCount, const int32_t* words);

// The host interface the engine answers for 'pisi'; asked until the engine answers it.
[[nodiscard]] IHostInterface* GetHostInterface();
void ForgetHostInterface();
