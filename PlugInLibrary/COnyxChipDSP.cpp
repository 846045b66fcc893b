/*
 * Drives the DSP chip by one of two routes, chosen again at each access: host-port calls on the
 * DSP object in DSI mode, otherwise 32-bit registers at the host port. Callers use the same bit
 * masks on both routes, and the two flag functions translate them where the interface wants flag
 * numbers. Word transfers look at the status before touching the data registers, and register
 * waits are bounded so that a stuck chip cannot hang the caller. Without a DSP, the calls do
 * nothing and answer a neutral or failure value.
 */
#include "PlugInLibrary/COnyxChipDSP.h"

#include "PlugInLibrary/DSPCardAccess.h"
#include "Platform/Carbon/EventManager.h"
#include "Platform/HostInterface/HostPortRegisters.h"

namespace
{
// Offsets from the host port address, four apart because each register is 32 bits wide.
constexpr int kControl = 0;
constexpr int kStatus = 4;
constexpr int kCommand = 8;
constexpr int kDataOut = 12;
constexpr int kDataIn = 16;

// Bit 1 means busy in the command register but ready in the status register, so these two
// constants are not interchangeable.
constexpr uint32_t kCommandBusy = 1;
constexpr uint32_t kWriteReady = 1;
constexpr uint32_t kQuickWriteReady = 2;
constexpr uint32_t kReadReady = 4;
// A tick is about a sixtieth of a second, so this is roughly half a second.
constexpr uint32_t kTimeoutTicks = 30;

constexpr int32_t kErrNoDSP = -7201;
constexpr int32_t kErrTimedOut = -7218;
constexpr int32_t kWordTimeout = 1000000000;

// The DSP interface's host flag for a control bit; -1 for bits it has none for.
int32_t ControlFlag(uint32_t bit)
{
    switch (bit)
    {
    case 8:
        return 4;
    case 16:
        return 5;
    case 32:
        return 6;
    default:
        return -1;
    }
}

// The DSP interface's host flag for a status bit; -1 for bits it has none for.
int32_t StatusFlag(uint32_t bit)
{
    // The mapping follows no shift: the read-ready bit 4 is flag 0, while the write-ready bit 1 is
    // flag 2.
    switch (bit)
    {
    case 1:
        return 2;
    case 2:
        return 1;
    case 4:
        return 0;
    case 8:
        return 7;
    case 16:
        return 8;
    case 32:
        return 9;
    default:
        return -1;
    }
}

// A negative flag or a failed query reads as clear, so a bit without a flag never counts as set.
bool HostFlag(SDSPRecord* dsp, int32_t flag)
{
    uint8_t value = 0;
    return flag >= 0 && HostPortGetBit(dsp, flag, &value) == 0 && value != 0;
}
} // namespace

COnyxChipDSP::COnyxChipDSP()
{
    SetBaseAddress(0x8001C0);
}

CPrestoChipDSP::CPrestoChipDSP()
{
    // The base constructor has already run, so these calls replace its settings. Vector 1 now
    // addresses (1 + 74) x 2 = 150 instead of (1 + 58) x 2 = 118.
    SetBaseAddress(0x801800);
    SetOnyxVectorBase(74);
    SetRoutingDefaults(511, 510);
}

void COnyxChipDSP::SetHostPort(void* registers)
{
    StoreHostPort(registers);
}

int32_t COnyxChipDSP::SSetLeftRightBit(int32_t)
{
    return 0;
}

// Neither this nor WriteRegister checks for a DSP or for DSI mode; a new caller must do so first,
// as the present ones do.
uint32_t COnyxChipDSP::ReadRegister(int offset)
{
    Sync();
    const uint32_t value = HostPortRead32(reinterpret_cast<const volatile uint32_t*>(GetHostPort() + offset));
    Sync();
    return value;
}

void COnyxChipDSP::WriteRegister(int offset, uint32_t value)
{
    Sync();
    HostPortWrite32(reinterpret_cast<volatile uint32_t*>(GetHostPort() + offset), value);
    Sync();
}

// One shared bit is enough here, whereas TestControlBits needs its whole mask set.
bool COnyxChipDSP::TestStatus(uint32_t mask)
{
    if (!HasDSP())
        return false;
    if (IsDSIMode())
    {
        for (uint32_t bit = 1; bit <= 32; bit <<= 1)
            if ((mask & bit) != 0 && HostFlag(GetDSPObject(), StatusFlag(bit)))
                return true;
        return false;
    }
    return (ReadRegister(kStatus) & mask) != 0;
}

int32_t COnyxChipDSP::WaitStatus(uint32_t mask)
{
    if (!HasDSP())
        return kErrNoDSP;
    // The host-port call does the waiting here, and its result goes back to the caller as it is.
    if (IsDSIMode())
        return HostPortWaitForBit(GetDSPObject(), static_cast<int32_t>(mask));
    const uint32_t start = TickCount();
    for (;;)
    {
        // The status is read before the clock, so a chip that became ready during a long delay
        // still succeeds.
        if ((ReadRegister(kStatus) & mask) != 0)
            return 0;
        // Unsigned subtraction survives a wrap of the counter: from 0xFFFFFFF0 to 0x0000000E is
        // still 30 ticks.
        if (TickCount() - start >= kTimeoutTicks)
            return kErrTimedOut;
    }
}

// Throws instead of returning a code so that both waits in SendHostCommandNoWait share one
// handler.
void COnyxChipDSP::WaitCommandIdle()
{
    const uint32_t start = TickCount();
    while ((ReadRegister(kCommand) & kCommandBusy) != 0)
    {
        if (TickCount() - start >= kTimeoutTicks)
            throw CTimedOutException();
    }
}

int32_t COnyxChipDSP::SendHostCommandNoWait(int16_t vector)
{
    if (!HasDSP())
        return 0;
    const auto address = static_cast<uint32_t>((vector + m_onyxVectorBase) * 2);
    if (IsDSIMode())
        return HostPortDoCommand(GetDSPObject(), static_cast<int32_t>(address), kWordTimeout);
    try
    {
        WaitCommandIdle();
        // The address is even, so adding 1 sets just the busy bit: vector 3 with base 58 gives
        // 122, written as 123. The next wait ends when that bit reads clear.
        WriteRegister(kCommand, address + 1);
        WaitCommandIdle();
    }
    catch (const CTimedOutException&)
    {
        // A chip that does not take the command is left alone: the command is abandoned.
    }
    // An abandoned command answers 0 as well, so on the register route the result does not tell
    // whether the chip took it.
    return 0;
}

int32_t COnyxChipDSP::SendHostCommand(int16_t vector)
{
    WaitStatus(kWriteReady);
    return SendHostCommandNoWait(vector);
}

// Success is 0. An error from the first wait means nothing was written, but one from the last wait
// comes after the write, so repeating the call could send the word twice.
int32_t COnyxChipDSP::WriteWord(int32_t word)
{
    if (const int32_t waited = WaitStatus(kWriteReady); waited != 0)
        return waited;
    if (IsDSIMode())
        HostPortSend(GetDSPObject(), word, kWordTimeout);
    else
        WriteRegister(kDataOut, static_cast<uint32_t>(word));
    return WaitStatus(kWriteReady);
}

// The failure value -1 is also a possible word; ReadWordChecked tells the two apart through its
// flag.
int32_t COnyxChipDSP::ReadWord()
{
    if (!HasDSP() || WaitStatus(kReadReady) != 0)
        return -1;
    if (IsDSIMode())
    {
        int32_t word = 0;
        return HostPortReceive(GetDSPObject(), &word, kWordTimeout) == 0 ? word : -1;
    }
    return SignExtend24(ReadRegister(kDataIn));
}

int32_t COnyxChipDSP::WriteWords(const int32_t* words, int32_t count)
{
    int32_t answer = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        // Positions count from 1: with 12 words, the 3rd, 9th and 12th wait. As the last word
        // always waits, the final answer comes from WriteWord, where 0 is success; answers for
        // earlier words are overwritten.
        const int32_t position = i + 1;
        const bool waits = position == count || (position >= 3 && (position - 3) % 6 == 0);
        answer = waits ? WriteWord(words[i]) : WriteWordChecked(words[i]);
    }
    return answer;
}

// Answers 0 in any case; a word that could not be read is stored as -1.
int32_t COnyxChipDSP::ReadWords(int32_t* words, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        words[i] = ReadWord();
    return 0;
}

// Answers 1 when the word was written and 0 when not, the reverse of WriteWord.
int32_t COnyxChipDSP::WriteWordChecked(int32_t word)
{
    if (!HasDSP())
        return 0;
    if (IsDSIMode())
        return HostPortSendChecked(GetDSPObject(), word, 0) == 0 ? 1 : 0;
    if ((ReadRegister(kStatus) & kQuickWriteReady) == 0)
        return 0;
    WriteRegister(kDataOut, static_cast<uint32_t>(word));
    return 1;
}

// Gives 0 when nothing was read, which is also a valid word, so a caller that must know passes
// `ok`; it may be null.
int32_t COnyxChipDSP::ReadWordChecked(uint8_t* ok)
{
    int32_t word = 0;
    bool read = false;
    if (HasDSP() && IsDSIMode())
        read = HostPortReceiveChecked(GetDSPObject(), &word, 0) == 0;
    else if (HasDSP() && (ReadRegister(kStatus) & kReadReady) != 0)
    {
        word = SignExtend24(ReadRegister(kDataIn));
        read = true;
    }
    if (ok != nullptr)
        *ok = read ? 1 : 0;
    return read ? word : 0;
}

int32_t COnyxChipDSP::CanWriteWord()
{
    return TestStatus(kQuickWriteReady) ? 1 : 0;
}

int32_t COnyxChipDSP::CanReadWord()
{
    return TestStatus(kReadReady) ? 1 : 0;
}

int32_t COnyxChipDSP::TestControl16()
{
    return TestControlBits(16) ? 1 : 0;
}

int32_t COnyxChipDSP::TestStatus3()
{
    return TestStatus(8) ? 1 : 0;
}

void COnyxChipDSP::SetControl16()
{
    SetControlBits(16);
}

void COnyxChipDSP::ClearControl16()
{
    ClearControlBits(16);
}

void COnyxChipDSP::SetControl8()
{
    SetControlBits(8);
}

void COnyxChipDSP::SetControl32()
{
    SetControlBits(32);
}

void COnyxChipDSP::ClearControl8()
{
    ClearControlBits(8);
}

int32_t COnyxChipDSP::TestControl8()
{
    return TestControlBits(8) ? 1 : 0;
}

int32_t COnyxChipDSP::TestControl32()
{
    return TestControlBits(32) ? 1 : 0;
}

int32_t COnyxChipDSP::TestStatus4()
{
    return TestStatus(16) ? 1 : 0;
}

int32_t COnyxChipDSP::TestStatus5()
{
    return TestStatus(32) ? 1 : 0;
}

void COnyxChipDSP::SetControlBits(uint32_t mask)
{
    if (!HasDSP())
        return;
    if (IsDSIMode())
    {
        // Only bits 8, 16 and 32 have host flags; other mask bits are ignored on this route.
        for (uint32_t bit = 8; bit <= 32; bit <<= 1)
            if ((mask & bit) != 0)
                HostPortSetBit(GetDSPObject(), ControlFlag(bit), 1);
        return;
    }
    // Reading first keeps the control bits outside the mask as they were.
    WriteRegister(kControl, ReadRegister(kControl) | mask);
}

void COnyxChipDSP::ClearControlBits(uint32_t mask)
{
    if (!HasDSP())
        return;
    if (IsDSIMode())
    {
        for (uint32_t bit = 8; bit <= 32; bit <<= 1)
            if ((mask & bit) != 0)
                HostPortSetBit(GetDSPObject(), ControlFlag(bit), 0);
        return;
    }
    WriteRegister(kControl, ReadRegister(kControl) & ~mask);
}

bool COnyxChipDSP::TestControlBits(uint32_t mask)
{
    if (!HasDSP())
        return false;
    if (IsDSIMode())
    {
        // Runs through all 32 bits until the shift drops the last one out. A mask bit without a
        // flag makes the answer false, so mask 1 always fails here, while an empty mask is true.
        for (uint32_t bit = 1; bit != 0; bit <<= 1)
            if ((mask & bit) != 0 && !HostFlag(GetDSPObject(), ControlFlag(bit)))
                return false;
        return true;
    }
    return (ReadRegister(kControl) & mask) == mask;
}

// Takes whatever the data register holds, without testing the status, and discards it.
void COnyxChipDSP::ReadDataIn()
{
    if (HasDSP() && !IsDSIMode())
        (void)ReadRegister(kDataIn);
}

// The three memory calls differ only in what they pass: ChangeMemory a zero mask, ReplaceMemory a
// mask of all ones, ClearMemory the caller's mask with zero bits.
int32_t COnyxChipDSP::ChangeSpace(int32_t space, int32_t address, int32_t mask, int32_t bits)
{
    switch (space)
    {
    case 0:
        return SChangeXBits(address, mask, bits);
    case 1:
        return SChangeYBits(address, mask, bits);
    case 2:
        return SChangePBits(address, mask, bits);
    default:
        return 0;
    }
}

int32_t COnyxChipDSP::ChangeMemory(int32_t space, int32_t address, int32_t bits)
{
    return ChangeSpace(space, address, 0, bits);
}

int32_t COnyxChipDSP::ReplaceMemory(int32_t space, int32_t address, int32_t bits)
{
    return ChangeSpace(space, address, -1, bits);
}

int32_t COnyxChipDSP::ClearMemory(int32_t space, int32_t address, int32_t mask)
{
    return ChangeSpace(space, address, mask, 0);
}

int32_t COnyxChipDSP::TestStatus6()
{
    // Status bit 64 has no host flag, so DSI mode cannot answer for it.
    if (!HasDSP() || IsDSIMode())
        return 0;
    return static_cast<int32_t>(ReadRegister(kStatus) & 64);
}
