/*
 * Reads and writes DSP, card and shell records either through the Dsi calls or directly in memory,
 * as g_dsiAccess says. ChooseDSPAccess tries the installed hardware and may turn the flag on; the
 * DSP and shell functions then test it first. The flag should be settled before shells are made,
 * because a shell must be destroyed the way it was created. Host port calls use the Dsi functions
 * whatever the flag says, and the host interface is cached once the host has answered.
 */
#include "PlugInLibrary/DSPCardAccess.h"

#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/HostFrameworks.h"

#include <cstring>
#include <new>

namespace
{
bool g_dsiAccess = false;
IHostInterface* g_hostInterface = nullptr;

constexpr int32_t kHostPortTimeout = 1000000000;
constexpr uint32_t kHostInterfaceSelector = 0x70697369; // 'pisi'

bool IsPrestoCard(int16_t type, int16_t revision)
{
    // The revision limit depends on the type: type 28 qualifies up to revision 2, type 31 up to 3,
    // type 26 at every revision.
    return type == 26 || (type == 28 && revision <= 2) || (type == 31 && revision <= 3);
}

bool IsTDM2CardType(int16_t type)
{
    return type == 25 || type == 26 || type == 28 || type == 30 || type == 31;
}

int32_t DriverTypeOfCard(int16_t type)
{
    switch (type)
    {
    case 10:
        return 1072;
    case 18:
        return 60960;
    case 20:
        return 61056;
    case 21:
        return 61072;
    case 25:
    case 26:
    case 28:
    case 29:
    case 31:
        return 61120;
    default:
        // DSPGetDriverType stores this -1 and still returns 0 with direct access, so its callers
        // must check the value too.
        return -1;
    }
}

bool HasCard(const SDSPRecord* dsp)
{
    return dsp != nullptr && dsp->card != nullptr;
}

// The value is worked out before this is called, so callers guard their own dereferences with the
// same test they pass as `present`. Setters pass the field's address as `out`, null when the
// record is missing. On failure nothing is written.
template <typename Value>
int32_t StoreOrMissing(Value* out, bool present, Value value)
{
    if (out == nullptr || !present)
        return kDAEErrMissingObject;
    *out = value;
    return 0;
}
} // namespace

bool IsDSIAccessChosen()
{
    return g_dsiAccess;
}

void SetDSIAccessChosen(bool chosen)
{
    g_dsiAccess = chosen;
}

void ChooseDSPAccess()
{
    SDSPRecord* first = nullptr;
    // A failing list counts as an empty one and leaves the flag as it was.
    if (GetDSPList(&first) != 0)
        first = nullptr;
    // A card of type 18 rules out the switch to Dsi access. The check itself throws when the
    // framework does not start.
    if (IsCardTypePresent(18))
        return;
    SDSIShell* shell = nullptr;
    // A trial call: success on the first DSP turns the flag on, and the shell it answers is not
    // used.
    if (first != nullptr && DsiGetDSPShell(first, &shell) == 0)
        g_dsiAccess = true;
}

int32_t DSPIsDSP321(SDSPRecord* dsp, uint8_t* result)
{
    if (g_dsiAccess)
        return DsiIsDSP321(dsp, result);
    return StoreOrMissing<uint8_t>(result, dsp != nullptr, dsp != nullptr && (dsp->coreType & kDSPCoreTypeDSP321) != 0);
}

int32_t DSPIsPresto(SDSPRecord* dsp, uint8_t* result)
{
    if (g_dsiAccess)
        return DsiIsPresto(dsp, result);
    return StoreOrMissing<uint8_t>(result, HasCard(dsp), HasCard(dsp) && IsPrestoCard(dsp->card->type, dsp->revision));
}

int32_t DSPGetCardType(SDSPRecord* dsp, int16_t* type)
{
    if (g_dsiAccess)
        return DsiGetCardTypeFromDSP(dsp, type);
    return StoreOrMissing<int16_t>(type, HasCard(dsp), HasCard(dsp) ? dsp->card->type : 0);
}

int32_t DSPGetDriverType(SDSPRecord* dsp, int32_t* driverType)
{
    if (g_dsiAccess)
        return DsiDSPToDriverType(dsp, driverType);
    return StoreOrMissing<int32_t>(driverType, HasCard(dsp), HasCard(dsp) ? DriverTypeOfCard(dsp->card->type) : -1);
}

int32_t DSPGetNext(SDSPRecord* dsp, SDSPRecord** next)
{
    if (g_dsiAccess)
        return DsiGetNextDSP(dsp, next);
    // The last DSP gives null with result 0; an error here means a null argument.
    return StoreOrMissing<SDSPRecord*>(next, dsp != nullptr, dsp != nullptr ? dsp->next : nullptr);
}

int32_t DSPGetClient(SDSPRecord* dsp, void** client)
{
    if (g_dsiAccess)
        return DsiGetDSPClient(dsp, client);
    return StoreOrMissing<void*>(client, dsp != nullptr, dsp != nullptr ? dsp->client : nullptr);
}

int32_t DSPGetClientValue(SDSPRecord* dsp, PIPointerWord* value)
{
    if (g_dsiAccess)
        return DsiGetDSPClientVal(dsp, value);
    return StoreOrMissing<PIPointerWord>(value, dsp != nullptr, dsp != nullptr ? dsp->clientValue : 0);
}

int32_t DSPSetClientValue(SDSPRecord* dsp, PIPointerWord value)
{
    if (g_dsiAccess)
        return DsiSetDSPClientVal(dsp, value);
    return StoreOrMissing<PIPointerWord>(dsp != nullptr ? &dsp->clientValue : nullptr, true, value);
}

int32_t DSPGetShell(SDSPRecord* dsp, SDSIShell** shell)
{
    if (g_dsiAccess)
        return DsiGetDSPShell(dsp, shell);
    return StoreOrMissing<SDSIShell*>(shell, dsp != nullptr, dsp != nullptr ? dsp->shell : nullptr);
}

int32_t DSPGetInfoRecord(SDSPRecord* dsp, unsigned char* info)
{
    if (g_dsiAccess)
        return DsiGetDSPInfoRecord(dsp, info);
    if (dsp == nullptr || info == nullptr)
        return kDAEErrMissingObject;
    // The caller's buffer must hold sizeof dsp->info bytes; its size is not passed in.
    std::memcpy(info, dsp->info, sizeof dsp->info);
    return 0;
}

int32_t DSPGetCoreType(SDSPRecord* dsp, uint32_t* coreType)
{
    if (g_dsiAccess)
        return DsiGetDSPCoreType(dsp, coreType);
    return StoreOrMissing<uint32_t>(coreType, dsp != nullptr, dsp != nullptr ? dsp->coreType : 0);
}

int32_t ShellCreate(SDSIShell** shell)
{
    if (g_dsiAccess)
        return DsiCreateShell(shell);
    if (shell == nullptr)
        return kDAEErrMissingObject;
    *shell = new (std::nothrow) SDSIShell{};
    // The nothrow form gives null when memory is short, which becomes an error code instead of an
    // exception.
    return *shell != nullptr ? 0 : kDAEErrOutOfMemory;
}

int32_t ShellDestroy(SDSIShell* shell)
{
    if (g_dsiAccess)
        return DsiDestroyShell(shell);
    // Matches the new in ShellCreate; a null shell is accepted and answers 0.
    delete shell;
    return 0;
}

int32_t ShellSetID(SDSIShell* shell, uint32_t id)
{
    if (g_dsiAccess)
        return DsiSetShellID(shell, id);
    return StoreOrMissing<uint32_t>(shell != nullptr ? &shell->id : nullptr, true, id);
}

int32_t ShellSetIsStandard(SDSIShell* shell, int32_t value)
{
    if (g_dsiAccess)
        return DsiSetShellIsStandard(shell, value);
    return StoreOrMissing<int32_t>(shell != nullptr ? &shell->isStandard : nullptr, true, value);
}

int32_t ShellSetMaxLocation(SDSIShell* shell, int32_t value)
{
    if (g_dsiAccess)
        return DsiSetShellMaxLocation(shell, value);
    return StoreOrMissing<int32_t>(shell != nullptr ? &shell->maxLocation : nullptr, true, value);
}

int32_t ShellSetDSPCode(SDSIShell* shell, void* code)
{
    if (g_dsiAccess)
        return DsiSetShellDSPCode(shell, code);
    return StoreOrMissing<void*>(shell != nullptr ? &shell->dspCode : nullptr, true, code);
}

int32_t ShellSetHostCodeHandler(SDSIShell* shell, void* handler)
{
    if (g_dsiAccess)
        return DsiSetShellHostCodeHandler(shell, handler);
    return StoreOrMissing<void*>(shell != nullptr ? &shell->hostCodeHandler : nullptr, true, handler);
}

PIPointerWord CardGetMenuWord(const SDSICard* card)
{
    // With Dsi access the record is not read, so a 0 may also mean that the word is not available.
    if (g_dsiAccess || card == nullptr)
        return 0;
    return card->menuWord;
}

bool IsAnyDSPDSP321()
{
    SDSPRecord* dsp = nullptr;
    if (GetDSPList(&dsp) != 0)
        return false;
    // A list that loops back on itself ends after as many DSPs as any host could hold.
    for (int guard = 0; dsp != nullptr && guard < 65536; ++guard)
    {
        uint8_t isDSP321 = 0;
        // A DSP whose query fails is passed over, while a failing step to the next one ends the
        // search.
        if (DSPIsDSP321(dsp, &isDSP321) == 0 && isDSP321 != 0)
            return true;
        SDSPRecord* next = nullptr;
        if (DSPGetNext(dsp, &next) != 0)
            break;
        dsp = next;
    }
    return false;
}

bool IsCardTypePresent(int16_t type)
{
    // The framework is started before the card list is read, and an error there is thrown, not
    // answered as false.
    ThrowIfError(static_cast<int16_t>(InitializeDSIFramework()));
    SDSICard* card = nullptr;
    if (GetCardList(&card) != 0)
        return false;
    for (int guard = 0; card != nullptr && guard < 65536; ++guard)
    {
        int16_t cardType = -1;
        // Type 29 is asked as a group: with Dsi access the framework decides for each card,
        // otherwise IsTDM2CardType decides from the card's type, so a card of type 30 matches.
        if (type == 29 && g_dsiAccess)
        {
            uint8_t isTDM2 = 0;
            if (DsiIsTDM2(card, &isTDM2) == 0 && isTDM2 != 0)
                return true;
        }
        else if (DsiGetCardType(card, &cardType) == 0)
        {
            if (type == 29 ? IsTDM2CardType(cardType) : cardType == type)
                return true;
        }
        SDSICard* next = nullptr;
        if (DsiGetNextCard(card, &next) != 0)
            break;
        card = next;
    }
    return false;
}

bool IsDSPCardOfType21(SDSPRecord* dsp)
{
    int16_t type = 0;
    // False also covers a card type that could not be read.
    return DSPGetCardType(dsp, &type) == 0 && type == 21;
}

bool IsDSPCardOfType18(SDSPRecord* dsp)
{
    int16_t type = 0;
    return DSPGetCardType(dsp, &type) == 0 && type == 18;
}

int32_t HostPortDoCommand(SDSPRecord* dsp, int32_t command, int32_t timeout)
{
    // The host port calls from here on do not test g_dsiAccess, and the Dsi function's result code
    // is passed back unchanged.
    return DsiDoHostCommand(dsp, command, timeout);
}

int32_t HostPortSend(SDSPRecord* dsp, int32_t word, int32_t timeout)
{
    return DsiSendLo24of32(dsp, word, timeout);
}

int32_t HostPortSendChecked(SDSPRecord* dsp, int32_t word, int32_t timeout)
{
    return DsiSendLo24of32Check(dsp, word, timeout);
}

int32_t HostPortReceive(SDSPRecord* dsp, int32_t* word, int32_t timeout)
{
    return DsiGetLo24ofS32(dsp, word, timeout);
}

int32_t HostPortReceiveChecked(SDSPRecord* dsp, int32_t* word, int32_t timeout)
{
    return DsiGetLo24ofS32Check(dsp, word, timeout);
}

int32_t HostPortSetBit(SDSPRecord* dsp, int32_t bit, int32_t value)
{
    return DsiSetHostBit(dsp, bit, value);
}

int32_t HostPortGetBit(SDSPRecord* dsp, int32_t bit, uint8_t* value)
{
    return DsiGetHostBit(dsp, bit, value);
}

int32_t HostPortWaitForBit(SDSPRecord* dsp, int32_t mask)
{
    int32_t bit = -1;
    // The masks do not map to bits by a formula: 1 waits on bit 2, 4 on bit 0 and 8 on bit 7.
    // Combined masks such as 3 answer -1 without waiting.
    switch (mask)
    {
    case 1:
        bit = 2;
        break;
    case 2:
        bit = 1;
        break;
    case 4:
        bit = 0;
        break;
    case 8:
        bit = 7;
        break;
    case 16:
        bit = 8;
        break;
    case 32:
        bit = 9;
        break;
    default:
        return -1;
    }
    return DsiWaitHostBit(dsp, bit, 1, kHostPortTimeout);
}

int32_t HostPortSendCommand(SDSPRecord* dsp, int32_t command)
{
    // The caller cannot choose the timeout; it is the one HostPortWaitForBit uses.
    return DsiDoHostCommandOnEmptyHostPort(dsp, command, kHostPortTimeout);
}

int32_t HostPortSendCommandWithData(SDSPRecord* dsp, int32_t command, int32_t wordsFirst, int32_t readCount,
    int32_t* read, int32_t sendCount, const int32_t* words)
{
    return DsiDoHostCommandWithDataList(dsp, command, wordsFirst, readCount, read, sendCount, words);
}

IHostInterface* GetHostInterface()
{
    if (g_hostInterface != nullptr)
        return g_hostInterface;
    PIPointerWord answer = 0;
    // The answer carries the interface's address as an integer. A failed query or a 0 leaves the
    // cache null, so the next call asks again.
    if (FicGestalt(kHostInterfaceSelector, &answer) == 0)
        g_hostInterface = reinterpret_cast<IHostInterface*>(answer);
    return g_hostInterface;
}

void ForgetHostInterface()
{
    // Drops the pointer without releasing the object; the next GetHostInterface asks the host
    // again.
    g_hostInterface = nullptr;
}
