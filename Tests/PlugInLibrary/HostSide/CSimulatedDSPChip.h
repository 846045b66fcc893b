#pragma once

#include "Platform/HostInterface/HostFrameworks.h"
#include "Platform/HostInterface/HostPortRegisters.h"
#include "Platform/HostInterface/StandInFrameworks.h"

#include <deque>
#include <memory>
#include <vector>

namespace PlugInTest
{
// A DSP chip behind a register block in ordinary memory, laid out as a card's host port (byte
// registers every 4 bytes) or as the Onyx chip's 32-bit registers. It is ready unless stuck, records
// the commands and words written, answers reads from a queue, and counts status and pacing reads.
class CSimulatedDSPChip final : public Platform::HostInterface::IHostPortObserver
{
public:
    enum class ELayout
    {
        HostPort,
        Onyx,
    };
    struct SEvent
    {
        char kind; // 'c' a command, 'w' a word
        int32_t value;
        bool operator==(const SEvent& other) const { return kind == other.kind && value == other.value; }
    };

    explicit CSimulatedDSPChip(ELayout layout);
    ~CSimulatedDSPChip();
    CSimulatedDSPChip(const CSimulatedDSPChip&) = delete;
    CSimulatedDSPChip& operator=(const CSimulatedDSPChip&) = delete;

    [[nodiscard]] void* GetRegisters() { return m_block; }
    [[nodiscard]] PIPointerWord GetPacingRegister() { return reinterpret_cast<PIPointerWord>(&m_pacing); }
    void QueueReads(std::vector<int32_t> words) { m_reads.insert(m_reads.end(), words.begin(), words.end()); }
    // Stuck: no status bit is ever set and the command register stays busy.
    void SetStuck(bool stuck) { m_stuck = stuck; }
    // Each status read moves the test tick clock on by this many ticks.
    void SetTicksPerStatusRead(uint32_t ticks) { m_ticksPerStatusRead = ticks; }
    std::vector<SEvent> TakeEvents();
    // The words of the events, without the commands.
    [[nodiscard]] std::vector<int32_t> TakeWords();
    [[nodiscard]] long CountStatusReads() const { return m_statusReads; }
    [[nodiscard]] long CountPacingReads() const { return m_pacingReads; }
    [[nodiscard]] uint8_t ByteAt(int offset) const { return m_block[offset]; }
    [[nodiscard]] uint32_t RegisterAt(int offset) const;
    void SetRegister(int offset, uint32_t value);
    void SetByte(int offset, uint8_t value) { m_block[offset] = value; }

    void BeforeRead(const volatile void* address) override;
    void AfterWrite(volatile void* address) override;

private:
    [[nodiscard]] int OffsetOf(const volatile void* address) const;
    void ReadHostPort(int offset);
    void ReadOnyx(int offset);

    ELayout m_layout;
    alignas(8) uint8_t m_block[64] = {};
    uint32_t m_pacing = 0;
    std::deque<int32_t> m_reads;
    std::vector<SEvent> m_events;
    bool m_stuck = false;
    uint32_t m_ticksPerStatusRead = 0;
    long m_statusReads = 0;
    long m_pacingReads = 0;
};

// A DSP of a card type on the stand-in DSP interface, whose information record and card lead to a
// simulated chip; the engine and the DSP interface are loaded, the access (direct or DSI) chosen.
class CDSPCardBench
{
public:
    CDSPCardBench(int16_t cardType, CSimulatedDSPChip::ELayout layout, bool dsiAccess = false);
    ~CDSPCardBench();
    CDSPCardBench(const CDSPCardBench&) = delete;
    CDSPCardBench& operator=(const CDSPCardBench&) = delete;

    Platform::HostInterface::CStandInDAE dae;
    Platform::HostInterface::CStandInDSI dsi;
    CSimulatedDSPChip chip;
    SDSICard* card = nullptr;
    SDSPRecord* dsp = nullptr;
};
} // namespace PlugInTest
