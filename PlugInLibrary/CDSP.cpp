/*
 * Drives one DSP of a card through two routes: memory-mapped host-port registers, or calls into
 * the DSP interface when m_dsiMode is set. Attach picks the route and builds the shell record,
 * LoadCode then puts a code resource on the chip, and Detach hands the DSP back. Command and word
 * transfers each branch on the mode; the direct branch goes through WaitPort, ReadPort and
 * WritePort, which pace themselves with Sync. The shell operations instead forward to global
 * functions of the same name while CDSPLock is held. A factory at the end picks the subclass that
 * suits the card.
 */
#include "PlugInLibrary/CDSP.h"

#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/C321ChipDSP.h"
#include "PlugInLibrary/COnyxChipDSP.h"
#include "PlugInLibrary/DSPCardAccess.h"
#include "PlugInLibrary/DSPHostCodeRoutines.h"
#include "PlugInLibrary/HostFrameworks.h"
#include "Platform/Carbon/MemoryManager.h"
#include "Platform/Carbon/ResourceManager.h"
#include "Platform/HostInterface/HostPortRegisters.h"

#include <cstring>
#include <stdexcept>

namespace
{
// The host port: byte registers in the last byte of each 32-bit word.
constexpr int kInterruptControl = 3;
constexpr int kCommandVector = 7;
constexpr int kInterruptStatus = 11;
constexpr int kPacing = 15;
// The data bytes sit in words 5, 6 and 7 of the port: 5 * 4 + 3 = 23, then 27 and 31. Word 4,
// offset 19, is not accessed here.
constexpr int kDataHigh = 23;
constexpr int kDataMiddle = 27;
constexpr int kDataLow = 31;
constexpr uint8_t kReceiveDataFull = 0x01;
constexpr uint8_t kTransmitDataEmpty = 0x02;
constexpr uint8_t kTransmitterReady = 0x04;
constexpr uint8_t kCommandPending = 0x80;

// A port that never gets ready is given up on; the access then goes ahead regardless.
constexpr int32_t kPollLimit = 1000001;
constexpr int32_t kWordTimeout = 1000000000;
// Passed for each word by WriteWords and ReadWords in DSI mode, twice what a single-word transfer
// gets. It still fits an int32_t, whose maximum is 2147483647.
constexpr int32_t kArrayTimeout = 2000000000;

constexpr ResType kCodeResourceType = 0x53414344; // 'SACD'
constexpr uint32_t kShellID = 0x486D6B72;         // 'Hmkr'
// Thrown by LoadCode both when the bundle's resource map does not open and when the map holds no
// code resource of the requested id.
constexpr int16_t kErrMissingCode = -7061;

// Copies the bytes instead of casting the pointer, so the field may lie at any alignment in the
// info record. The value is taken in the machine's own byte order.
int32_t ReadInt32(const unsigned char* bytes)
{
    int32_t value = 0;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// Closes the bundle's resource map and makes the previous file current again, however the load ends.
class CBundleResources
{
public:
    // Members initialise in the order they are declared, so the current file is recorded before
    // the map is opened. Moving m_map above m_previous would record it too late.
    explicit CBundleResources(CFBundleRef bundle)
        : m_bundle(bundle)
        , m_previous(CurResFile())
        , m_map(CFBundleOpenBundleResourceMap(bundle))
    {
        if (m_map > 0)
            UseResFile(m_map);
    }
    ~CBundleResources()
    {
        if (m_map > 0)
            CFBundleCloseBundleResourceMap(m_bundle, m_map);
        UseResFile(m_previous);
    }
    CBundleResources(const CBundleResources&) = delete;
    CBundleResources& operator=(const CBundleResources&) = delete;
    [[nodiscard]] bool IsOpen() const { return m_map > 0; }

private:
    CFBundleRef m_bundle;
    int16_t m_previous;
    int16_t m_map;
};

// Runs the call between Lock and Unlock and reads the DSP pointer only once the lock is held. The
// result is computed before the lock's destructor runs, so Unlock also follows if the call throws.
template <typename Call>
int32_t Locked(CDSP& dsp, Call call)
{
    CDSPLock lock(dsp);
    return call(dsp.GetDSPObject());
}
} // namespace

// Bits 24 to 31 are ignored. 0x7FFFFF stays 8388607, 0x800000 becomes 8388608 - 16777216 =
// -8388608, and 0xFFFFFF becomes -1. The 64-bit signed type keeps the subtraction from wrapping.
int32_t SignExtend24(uint32_t word)
{
    const int64_t value = word & 0xFFFFFFu;
    return static_cast<int32_t>((value & 0x800000) != 0 ? value - 0x1000000 : value);
}

CDSP::~CDSP()
{
    // The shell goes before the code it points to.
    if (m_description.shell != nullptr)
        ShellDestroy(m_description.shell);
    if (m_code != nullptr)
        DisposeHandle(m_code);
}

// DSI mode is tested first because StoreHostPort leaves m_hostPort null there; requiring a port in
// both modes would turn every DSI transfer away.
bool CDSP::HasDSP() const
{
    return m_dsp != nullptr && (m_dsiMode || m_hostPort != nullptr);
}

// Restarts the use count and ties the object to the DSP. A null dsp stops here with 0, leaving the
// shell, port and mode as they were. m_dsp and m_dsiMode have to be set before SetHostPort, which
// uses them to query the card type and to decide whether the registers are kept.
int32_t CDSP::Attach(SDSPRecord* dsp)
{
    m_useCount = 0;
    m_dsp = dsp;
    m_description.dsp = dsp;
    if (dsp == nullptr)
        return 0;
    m_dsiMode = IsDSIAccessChosen();
    // Zeroed first so that fields the call does not fill in read as 0 rather than as data from an
    // earlier DSP.
    std::memset(m_info, 0, sizeof m_info);
    DSPGetInfoRecord(dsp, m_info);
    PIPointerWord registers = 0;
    std::memcpy(&registers, m_info + kDSPInfoRegistersOffset, sizeof registers);
    SetHostPort(reinterpret_cast<void*>(registers));
    m_description.value1 = ReadInt32(m_info + kDSPInfoValue1Offset);
    m_description.value2 = ReadInt32(m_info + kDSPInfoValue2Offset);
    m_description.value3 = ReadInt32(m_info + kDSPInfoValue3Offset);
    // Attached again: the earlier shell would be lost.
    if (m_description.shell != nullptr)
    {
        ShellDestroy(m_description.shell);
        // Cleared before ShellCreate, so that if creation fails the destructor does not destroy
        // the same shell a second time.
        m_description.shell = nullptr;
    }
    SDSIShell* shell = nullptr;
    // Success with no shell is treated as a failure too: a nonzero result is passed on as it is,
    // and 0 with a null shell becomes kDAEErrMissingObject.
    if (const int32_t created = ShellCreate(&shell); created != 0 || shell == nullptr)
        return created != 0 ? created : kDAEErrMissingObject;
    m_description.shell = shell;
    ShellSetID(shell, kShellID);
    ShellSetIsStandard(shell, 1);
    ShellSetDSPCode(shell, nullptr);
    ShellSetHostCodeHandler(shell, reinterpret_cast<void*>(&LookUpDSPHostCodeRoutine));
    return ShellSetMaxLocation(shell, 0);
}

// Loads the first shell of the list with no client, and clears the DSP's client value only once
// that has worked; a throw leaves the value as it was. m_dsp itself is kept, so GetDSPObject still
// answers the DSP afterwards.
int32_t CDSP::Detach()
{
    if (m_dsp == nullptr)
        return 0;
    if (m_dsiMode)
        HostPortSetBit(m_dsp, 10, 0);
    else
        Sync();
    SDSIShell* first = nullptr;
    GetShellList(&first);
    ThrowIfError(static_cast<int16_t>(DsiLoadShell(m_dsp, first, nullptr)));
    return DSPSetClientValue(m_dsp, 0);
}

// Holds nothing in this class, so each call reports a fresh lock. CDSPLock calls it virtually,
// which lets a subclass put a real lock around the shell operations.
int32_t CDSP::Lock()
{
    return 1;
}

void CDSP::Unlock() {}

SDSPRecord* CDSP::GetLastDSP()
{
    return m_dsp;
}

// Without a bundle or an attached DSP it does nothing and answers 0. Otherwise Attach must have
// made the shell, since the code is hung on it. The bundle's map stays open until the function
// ends, by return or by throw.
int32_t CDSP::LoadCode(CFBundleRef bundle, int16_t resourceId)
{
    if (bundle == nullptr || m_dsp == nullptr)
        return 0;
    CBundleResources resources(bundle);
    Handle code = resources.IsOpen() ? Get1Resource(kCodeResourceType, resourceId) : nullptr;
    if (code == nullptr)
        throw CDAEError(kErrMissingCode);
    ShellSetDSPCode(m_description.shell, code);
    if (const OSErr error = ResError(); error != noErr)
        throw CDAEError(error);
    LoadResource(code);
    if (const OSErr error = ResError(); error != noErr)
        throw CDAEError(error);
    // The shell keeps pointing at the code, so the code stays with this object rather than going
    // back to the Resource Manager, which would free it when released or when the map closes.
    DetachResource(code);
    // The earlier code is freed only now that the shell points at the new handle. The comparison
    // keeps a handle that came back unchanged from being disposed while in use.
    if (m_code != nullptr && m_code != code)
        DisposeHandle(m_code);
    m_code = code;

    SDSIShell* current = nullptr;
    SDSIShell* first = nullptr;
    DSPGetShell(m_dsp, &current);
    GetShellList(&first);
    // A DSP whose current shell is not the first of the list is brought back to that one before
    // the new load: client value cleared, chip reset, first shell loaded. If the first shell is
    // already current, the reset is skipped.
    if (current != first)
    {
        ThrowIfError(static_cast<int16_t>(DSPSetClientValue(m_dsp, 0)));
        ThrowIfError(static_cast<int16_t>(ResetDSP(m_dsp)));
        ThrowIfError(static_cast<int16_t>(DsiLoadShell(m_dsp, first, nullptr)));
    }
    // The client value names this object before its shell is loaded; Detach sets it back to 0.
    ThrowIfError(static_cast<int16_t>(DSPSetClientValue(m_dsp, reinterpret_cast<PIPointerWord>(this))));
    ThrowIfError(static_cast<int16_t>(DsiLoadShell(m_dsp, m_description.shell, this)));
    return 0;
}

// Every access is preceded by a Sync. The caller must have checked HasDSP in direct mode, because
// the pointer is used here without a test.
uint8_t CDSP::ReadPort(int offset)
{
    Sync();
    return HostPortRead8(m_hostPort + offset);
}

void CDSP::WritePort(int offset, uint8_t value)
{
    Sync();
    HostPortWrite8(m_hostPort + offset, value);
}

// Returns in the same way whether the bit arrived or the polls ran out, so callers cannot tell the
// two apart. Each poll costs two reads, one in Sync and one of the register. For example, mask
// 0x80 with set false keeps polling on 0x93 and stops on 0x13.
void CDSP::WaitPort(int offset, uint8_t mask, bool set)
{
    for (int32_t polls = 0; polls < kPollLimit; ++polls)
    {
        if (((ReadPort(offset) & mask) != 0) == set)
            return;
    }
}

// With the default base of 18, vector 1 gives 1 + 18 - 128 = -109, which as a byte is 0x93: 0x13
// with bit 7 set. This holds for sums of vector and base from 0 to 127; a sum of 128 would come
// out as 0, with the bit clear.
void CDSP::WriteCommandByte(int16_t vector)
{
    WaitPort(kCommandVector, kCommandPending, false);
    // v + base - 128 as a byte: the vector with the pending bit set.
    WritePort(kCommandVector, static_cast<uint8_t>(static_cast<uint32_t>(vector + m_vectorBase - 128) & 0xFFu));
}

// In direct mode it waits only for the previous command to be taken, not for the transmitter as
// SendHostCommand does. The DSI call gets the plain sum of vector and base, without the pending
// bit. Answers 0 when there is no DSP.
int32_t CDSP::SendHostCommandNoWait(int16_t vector)
{
    if (!HasDSP())
        return 0;
    if (m_dsiMode)
        return HostPortDoCommand(m_dsp, vector + m_vectorBase, kWordTimeout);
    WriteCommandByte(vector);
    return 0;
}

// Waiting for the transmitter first keeps the command behind words already written, which
// WriteCommandReadArray relies on. In direct mode the answer is 0 even if a wait ran out.
int32_t CDSP::SendHostCommand(int16_t vector)
{
    if (!HasDSP())
        return 0;
    if (m_dsiMode)
        return HostPortSendCommand(m_dsp, vector + m_vectorBase);
    WaitPort(kInterruptStatus, kTransmitterReady, true);
    WriteCommandByte(vector);
    return 0;
}

int32_t CDSP::CommandWriteRead(int16_t vector, int16_t readCount, int32_t* read, std::initializer_list<int32_t> words)
{
    return CommandWriteReadArray(vector, readCount, read, static_cast<int16_t>(words.size()), words.begin());
}

int32_t CDSP::WriteCommandRead(int16_t vector, int16_t readCount, int32_t* read, std::initializer_list<int32_t> words)
{
    return WriteCommandReadArray(vector, readCount, read, static_cast<int16_t>(words.size()), words.begin());
}

// The answer is the command's alone; results of the word transfers are not included. Counts of
// zero or less skip their loop.
int32_t CDSP::CommandWriteReadArray(
    int16_t vector, int16_t readCount, int32_t* read, int16_t writeCount, const int32_t* words)
{
    const int32_t answer = SendHostCommand(vector);
    for (int16_t i = 0; i < writeCount; ++i)
        WriteWord(words[i]);
    for (int16_t i = 0; i < readCount; ++i)
    {
        const int32_t word = ReadWord();
        // The word is taken off the port even when the caller wants no copy; otherwise it would
        // remain there for the next read.
        if (read != nullptr)
            read[i] = word;
    }
    return answer;
}

int32_t CDSP::WriteCommandReadArray(
    int16_t vector, int16_t readCount, int32_t* read, int16_t writeCount, const int32_t* words)
{
    for (int16_t i = 0; i < writeCount; ++i)
        WriteWord(words[i]);
    const int32_t answer = SendHostCommand(vector);
    for (int16_t i = 0; i < readCount; ++i)
    {
        const int32_t word = ReadWord();
        if (read != nullptr)
            read[i] = word;
    }
    return answer;
}

// Bytes 0xFF, 0xFF, 0xFE assemble to 0xFFFFFE and answer -2. A failed DSI receive answers -1,
// which is also what the word 0xFFFFFF gives, so -1 alone does not prove a failure.
int32_t CDSP::ReadWord()
{
    if (!HasDSP())
        return -1;
    if (m_dsiMode)
    {
        int32_t word = 0;
        return HostPortReceive(m_dsp, &word, kWordTimeout) == 0 ? word : -1;
    }
    WaitPort(kInterruptStatus, kReceiveDataFull, true);
    const uint32_t high = ReadPort(kDataHigh);
    const uint32_t middle = ReadPort(kDataMiddle);
    const uint32_t low = ReadPort(kDataLow);
    return SignExtend24(high << 16 | middle << 8 | low);
}

int32_t CDSP::WriteWord(int32_t word)
{
    if (!HasDSP())
        return 0;
    if (m_dsiMode)
        return HostPortSend(m_dsp, word, kWordTimeout);
    // Only the low 24 bits are sent in direct mode: -2 is 0xFFFFFFFE and goes out as 0xFF, 0xFF,
    // 0xFE, which ReadWord's sign extension would turn back into -2.
    const auto bits = static_cast<uint32_t>(word);
    WaitPort(kInterruptStatus, kTransmitDataEmpty, true);
    WritePort(kDataHigh, static_cast<uint8_t>(bits >> 16));
    WritePort(kDataMiddle, static_cast<uint8_t>(bits >> 8));
    WritePort(kDataLow, static_cast<uint8_t>(bits));
    return 0;
}

// Sends every word even if one fails, and answers the result of the last. A count of zero or less
// sends nothing and answers 0.
int32_t CDSP::WriteWords(const int32_t* words, int32_t count)
{
    int32_t answer = 0;
    for (int32_t i = 0; i < count; ++i)
        answer = m_dsiMode && HasDSP() ? HostPortSend(m_dsp, words[i], kArrayTimeout) : WriteWord(words[i]);
    return answer;
}

int32_t CDSP::ReadWords(int32_t* words, int32_t count)
{
    int32_t answer = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        if (m_dsiMode && HasDSP())
        {
            // Set beforehand so that a receive that stores nothing leaves 0 here, where ReadWord
            // would give -1. In direct mode the answer stays 0.
            words[i] = 0;
            answer = HostPortReceive(m_dsp, &words[i], kArrayTimeout);
        }
        else
            words[i] = ReadWord();
    }
    return answer;
}

int16_t CDSP::GetCardType()
{
    int16_t type = 0;
    DSPGetCardType(m_dsp, &type);
    return type;
}

int32_t CDSP::GetInterfaceVersion()
{
    return 2;
}

SDSIShell* CDSP::GetShell()
{
    return m_description.shell;
}

// The leading :: matters in these forwarders: inside the class the plain name finds the member,
// which hides the global function taking the DSP record.
int32_t CDSP::SGetXWord(int32_t address, int32_t* value)
{
    return Locked(*this, [&](SDSPRecord* dsp) { return ::SGetXWord(dsp, address, value); });
}

int32_t CDSP::SGetYWord(int32_t address, int32_t* value)
{
    return Locked(*this, [&](SDSPRecord* dsp) { return ::SGetYWord(dsp, address, value); });
}

int32_t CDSP::SGetPWord(int32_t address, int32_t* value)
{
    return Locked(*this, [&](SDSPRecord* dsp) { return ::SGetPWord(dsp, address, value); });
}

int32_t CDSP::SChangeXBits(int32_t address, int32_t mask, int32_t bits)
{
    return Locked(*this, [&](SDSPRecord* dsp) { return ::SChangeXBits(dsp, address, mask, bits); });
}

int32_t CDSP::SChangeYBits(int32_t address, int32_t mask, int32_t bits)
{
    return Locked(*this, [&](SDSPRecord* dsp) { return ::SChangeYBits(dsp, address, mask, bits); });
}

int32_t CDSP::SChangePBits(int32_t address, int32_t mask, int32_t bits)
{
    return Locked(*this, [&](SDSPRecord* dsp) { return ::SChangePBits(dsp, address, mask, bits); });
}

int32_t CDSP::SExecute(int32_t address)
{
    return Locked(*this, [&](SDSPRecord* dsp) { return ::SExecute(dsp, address); });
}

int32_t CDSP::SSetLeftRightBit(int32_t value)
{
    return Locked(*this, [&](SDSPRecord* dsp) { return ::SSetLeftRightBit(dsp, value); });
}

int32_t CDSP::SGetControlLatch(int32_t* value)
{
    return Locked(*this, [&](SDSPRecord* dsp) { return ::SGetControlLatch(dsp, value); });
}

int32_t CDSP::SSetControlLatch(int32_t value)
{
    return Locked(*this, [&](SDSPRecord* dsp) { return ::SSetControlLatch(dsp, value); });
}

// CDSPProcess::Terminate calls this when it gives up the last use of the object.
int32_t CDSP::SInitShell()
{
    return Locked(*this, [](SDSPRecord* dsp) { return ::SInitShell(dsp); });
}

int32_t CDSP::SStartShell()
{
    return Locked(*this, [](SDSPRecord* dsp) { return ::SStartShell(dsp); });
}

int32_t CDSP::SPauseShell()
{
    return Locked(*this, [](SDSPRecord* dsp) { return ::SPauseShell(dsp); });
}

int32_t CDSP::SResumeShell()
{
    return Locked(*this, [](SDSPRecord* dsp) { return ::SResumeShell(dsp); });
}

int32_t CDSP::SSetInputDelay(int32_t samples)
{
    return Locked(*this, [&](SDSPRecord* dsp) { return ::SSetInputDelay(dsp, samples); });
}

int32_t CDSP::SSetOutputDelay(int32_t samples)
{
    return Locked(*this, [&](SDSPRecord* dsp) { return ::SSetOutputDelay(dsp, samples); });
}

int32_t CDSP::SUpdateDSPPeripheral()
{
    return Locked(*this, [](SDSPRecord* dsp) { return ::SUpdateDSPPeripheral(dsp); });
}

int32_t CDSP::SGetDSPCodeInfo(int16_t a, int32_t b)
{
    return Locked(*this, [&](SDSPRecord* dsp) { return ::SGetDSPCodeInfo(dsp, a, b); });
}

// Reads the pacing word whose address the card supplies, or the port's own pacing byte if the
// address is 0. It uses HostPortRead8 directly because ReadPort calls Sync and would recurse
// without end.
uint32_t CDSP::Sync()
{
    if (m_dsiMode || m_hostPort == nullptr)
        return 0;
    const PIPointerWord pacing = m_dsp != nullptr ? CardGetMenuWord(m_dsp->card) : 0;
    if (pacing != 0)
        return HostPortRead32(reinterpret_cast<const volatile uint32_t*>(pacing));
    return HostPortRead8(m_hostPort + kPacing);
}

// Dropping the address in DSI mode makes Sync a no-op there. The copy in the description is kept
// equal to m_hostPort.
void CDSP::StoreHostPort(void* registers)
{
    m_hostPort = m_dsiMode ? nullptr : static_cast<volatile uint8_t*>(registers);
    m_description.registers = m_hostPort;
}

// The card type flags are set in both modes, before the early return. Card type 18 sets both
// flags, 19 only the second.
void CDSP::SetHostPort(void* registers)
{
    StoreHostPort(registers);
    const int16_t type = GetCardType();
    m_isCard18 = type == 18;
    m_isCard18Or19 = type == 18 || type == 19;
    if (m_dsiMode || m_hostPort == nullptr)
        return;
    Sync();
    // Clears bit 0 and keeps the others, so 0x09 becomes 0x08. The raw accesses bypass ReadPort
    // and WritePort, hence the Sync on either side.
    HostPortWrite8(m_hostPort + kInterruptControl, static_cast<uint8_t>(HostPortRead8(m_hostPort + kInterruptControl) & ~1u));
    Sync();
}

// This and the five methods after it ignore their arguments and answer 0, so CDSPProcess can route
// ports without knowing which subclass it holds.
int32_t CDSP::SetInputRouting(int16_t, int16_t, int32_t, int32_t)
{
    return 0;
}

int32_t CDSP::SetOutputRouting(int16_t, int16_t, int32_t, int32_t)
{
    return 0;
}

int32_t CDSP::SetInputRoutingDefault(int16_t, int16_t, int32_t)
{
    return 0;
}

int32_t CDSP::SetOutputRoutingDefault(int16_t, int16_t, int32_t)
{
    return 0;
}

int32_t CDSP::SetShellAddresses(int32_t, int32_t)
{
    return 0;
}

int32_t CDSP::SetShellValue7(int32_t)
{
    return 0;
}

// The first test that matches wins, card types before chip queries. A query counts only if it
// returns 0 and also sets the flag. The caller owns the new object and must call Attach before
// using it, since it has no DSP yet.
CDSP* GetNewCProcessDSP(SDSPRecord* dsp)
{
    if (IsDSPCardOfType18(dsp))
        return new CProcessDSP;
    if (IsDSPCardOfType21(dsp))
        return new COnyxChipDSP;
    uint8_t answer = 0;
    if (DSPIsPresto(dsp, &answer) == 0 && answer != 0)
        return new CPrestoChipDSP;
    answer = 0;
    if (DSPIsDSP321(dsp, &answer) == 0 && answer != 0)
        return new C321ChipDSP;
    throw std::runtime_error("unrecognized card type in GetNewCProcessDSP()");
}
