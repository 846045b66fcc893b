#include "PlugInLibrary/HostSide/CSimulatedDSPChip.h"

#include "PlugInLibrary/CDSP.h"
#include "PlugInLibrary/DSPCardAccess.h"
#include "PlugInLibrary/HostFrameworks.h"
#include "Platform/Carbon/EventManager.h"

#include <cstring>

namespace PlugInTest
{
namespace
{
// Host port registers.
constexpr int kPortCommand = 7;
constexpr int kPortStatus = 11;
constexpr int kPortPacing = 15;
// The three data registers together hold one 24-bit word, highest byte first.
constexpr int kPortDataHigh = 23;
constexpr int kPortDataMiddle = 27;
constexpr int kPortDataLow = 31;
// Onyx registers.
constexpr int kOnyxStatus = 4;
constexpr int kOnyxCommand = 8;
constexpr int kOnyxDataOut = 12;
constexpr int kOnyxDataIn = 16;
} // namespace

CSimulatedDSPChip::CSimulatedDSPChip(ELayout layout)
    : m_layout(layout)
{
    Platform::HostInterface::SetHostPortObserver(this);
}

CSimulatedDSPChip::~CSimulatedDSPChip()
{
    // Clears the observer without checking whose it is, so the lifetimes of two chips must not
    // overlap.
    Platform::HostInterface::SetHostPortObserver(nullptr);
}

std::vector<CSimulatedDSPChip::SEvent> CSimulatedDSPChip::TakeEvents()
{
    std::vector<SEvent> taken;
    taken.swap(m_events);
    return taken;
}

std::vector<int32_t> CSimulatedDSPChip::TakeWords()
{
    // Taking the events empties the log, so the commands passed over here are gone as well.
    std::vector<int32_t> words;
    for (const SEvent& event : TakeEvents())
        if (event.kind == 'w')
            words.push_back(event.value);
    return words;
}

uint32_t CSimulatedDSPChip::RegisterAt(int offset) const
{
    uint32_t value = 0;
    std::memcpy(&value, m_block + offset, sizeof value);
    return value;
}

void CSimulatedDSPChip::SetRegister(int offset, uint32_t value)
{
    std::memcpy(m_block + offset, &value, sizeof value);
}

int CSimulatedDSPChip::OffsetOf(const volatile void* address) const
{
    // Gives the byte distance from the start of the block, or -1 for an address outside it, which
    // the callers ignore.
    const auto* byte = static_cast<const volatile uint8_t*>(address);
    if (byte < m_block || byte >= m_block + sizeof m_block)
        return -1;
    return static_cast<int>(byte - m_block);
}

void CSimulatedDSPChip::BeforeRead(const volatile void* address)
{
    // The pacing register lies outside the block, so it must be tested first; OffsetOf would give
    // -1 and the read would go uncounted.
    if (address == &m_pacing)
    {
        ++m_pacingReads;
        return;
    }
    const int offset = OffsetOf(address);
    if (offset < 0)
        return;
    if (m_layout == ELayout::HostPort)
        ReadHostPort(offset);
    else
        ReadOnyx(offset);
}

void CSimulatedDSPChip::ReadHostPort(int offset)
{
    switch (offset)
    {
    case kPortStatus:
        ++m_statusReads;
        m_block[kPortStatus] = m_stuck ? 0 : 0x07;
        break;
    case kPortCommand:
        m_block[kPortCommand] = m_stuck ? 0x80 : 0;
        break;
    case kPortPacing:
        ++m_pacingReads;
        break;
    case kPortDataHigh:
    {
        // Reading the high byte takes the next word and fills all three registers, so it has to be
        // read first. A queued 0x0A0B0C leaves 0x0A, 0x0B and 0x0C in the high, middle and low
        // registers. An empty queue reads as 0.
        const int32_t word = m_reads.empty() ? 0 : m_reads.front();
        if (!m_reads.empty())
            m_reads.pop_front();
        const auto bits = static_cast<uint32_t>(word);
        m_block[kPortDataHigh] = static_cast<uint8_t>(bits >> 16);
        m_block[kPortDataMiddle] = static_cast<uint8_t>(bits >> 8);
        m_block[kPortDataLow] = static_cast<uint8_t>(bits);
        break;
    }
    default:
        break;
    }
}

void CSimulatedDSPChip::ReadOnyx(int offset)
{
    switch (offset)
    {
    case kOnyxStatus:
        ++m_statusReads;
        if (m_ticksPerStatusRead != 0)
            Platform::Carbon::AdvanceTicks(m_ticksPerStatusRead);
        SetRegister(kOnyxStatus, m_stuck ? 0 : 0x07);
        break;
    case kOnyxCommand:
        // When stuck, command reads move the clock too, so a loop that polls only this register
        // still sees time pass.
        if (m_ticksPerStatusRead != 0 && m_stuck)
            Platform::Carbon::AdvanceTicks(m_ticksPerStatusRead);
        SetRegister(kOnyxCommand, m_stuck ? 1 : 0);
        break;
    case kOnyxDataIn:
    {
        // The word fills one 32-bit register, so nothing is cut off: a queued -1 reads as
        // 0xFFFFFFFF.
        const int32_t word = m_reads.empty() ? 0 : m_reads.front();
        if (!m_reads.empty())
            m_reads.pop_front();
        SetRegister(kOnyxDataIn, static_cast<uint32_t>(word));
        break;
    }
    default:
        break;
    }
}

void CSimulatedDSPChip::AfterWrite(volatile void* address)
{
    const int offset = OffsetOf(address);
    if (offset < 0)
        return;
    if (m_layout == ELayout::HostPort)
    {
        // A write to the low byte completes a word, so the high and middle bytes must already be
        // in place; writing them logs nothing. Bytes 0x12, 0x34 and 0x56 become one event with the
        // value 0x123456.
        if (offset == kPortCommand)
            m_events.push_back({'c', m_block[kPortCommand]});
        else if (offset == kPortDataLow)
            m_events.push_back({'w', SignExtend24(uint32_t{m_block[kPortDataHigh]} << 16
                                         | uint32_t{m_block[kPortDataMiddle]} << 8 | m_block[kPortDataLow])});
    }
    else if (offset == kOnyxCommand)
        m_events.push_back({'c', static_cast<int32_t>(RegisterAt(kOnyxCommand))});
    else if (offset == kOnyxDataOut)
        m_events.push_back({'w', static_cast<int32_t>(RegisterAt(kOnyxDataOut))});
}

CDSPCardBench::CDSPCardBench(int16_t cardType, CSimulatedDSPChip::ELayout layout, bool dsiAccess)
    : chip(layout)
{
    card = dsi.AddCard(cardType);
    // The card carries the address of the chip's pacing register, which lets BeforeRead recognise
    // and count those reads.
    card->menuWord = chip.GetPacingRegister();
    dsp = dsi.AddDSP(card);
    // Stores the block's address inside the DSP's information record; memcpy avoids relying on the
    // alignment of that offset.
    const auto registers = reinterpret_cast<PIPointerWord>(chip.GetRegisters());
    std::memcpy(dsp->info + kDSPInfoRegistersOffset, &registers, sizeof registers);
    LoadDAEFramework();
    LoadDSIFramework();
    SetDSIAccessChosen(dsiAccess);
    Platform::Carbon::UseTestTickClock(true, 1000);
}

CDSPCardBench::~CDSPCardBench()
{
    Platform::Carbon::UseTestTickClock(false);
    SetDSIAccessChosen(false);
    ForgetHostInterface();
    UnloadDSIFramework();
    UnloadDAEFramework();
}
} // namespace PlugInTest
