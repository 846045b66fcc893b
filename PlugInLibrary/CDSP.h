#pragma once

#include "Platform/CoreFoundation/CFBundle.h"
#include "Platform/HostInterface/HostFrameworks.h"
#include "Platform/HostInterface/HostInterface.h"

#include <initializer_list>
#include <stdint.h>

// A DSP-card object: the plug-in's code placed on one DSP of the host, shared by the processes the
// engine connects to it. It loads the chip's code, sends host commands and 24-bit words to the chip,
// either through the chip's host-port registers mapped into memory (direct mode) or through the DSP
// interface framework (DSI mode), chosen when it is attached. Each process connected to an object
// holds one use of it.
class CDSP : public SPIConnectionObject
{
public:
    CDSP() = default;
    CDSP(const CDSP&) = delete;
    CDSP& operator=(const CDSP&) = delete;
    // Destroys the object's shell record.
    virtual ~CDSP();

    // A 16-bit count: bit 15 set marks an object in a state that must not be deleted.
    [[nodiscard]] int16_t GetUseCount() const { return m_useCount; }
    void IncrementUseCount() { m_useCount = static_cast<int16_t>(m_useCount + 1); }
    // Answers the count left.
    int16_t DecrementUseCount() { return m_useCount = static_cast<int16_t>(m_useCount - 1); }

    // Takes the DSP's description and makes the shell record; answers the last shell set-up result.
    virtual int32_t Attach(SDSPRecord* dsp);
    // Gives the DSP back to the first shell without a client. Throws CDAEError when that fails.
    virtual int32_t Detach();
    // Answers 1 when the object was not locked before.
    virtual int32_t Lock();
    virtual void Unlock();
    [[nodiscard]] virtual SDSPRecord* GetLastDSP();
    // Loads the 'SACD' code resource of that id from the bundle onto the DSP; throws CDAEError.
    virtual int32_t LoadCode(CFBundleRef bundle, int16_t resourceId);

    virtual int32_t SendHostCommandNoWait(int16_t vector);
    virtual int32_t SendHostCommand(int16_t vector);
    // The command, then the words, then readCount words read into `read` (which may be null).
    int32_t CommandWriteRead(int16_t vector, int16_t readCount, int32_t* read, std::initializer_list<int32_t> words);
    virtual int32_t CommandWriteReadArray(
        int16_t vector, int16_t readCount, int32_t* read, int16_t writeCount, const int32_t* words);
    // The words before the command.
    int32_t WriteCommandRead(int16_t vector, int16_t readCount, int32_t* read, std::initializer_list<int32_t> words);
    virtual int32_t WriteCommandReadArray(
        int16_t vector, int16_t readCount, int32_t* read, int16_t writeCount, const int32_t* words);
    // A 24-bit word, sign-extended; -1 without a DSP.
    virtual int32_t ReadWord();
    virtual int32_t WriteWord(int32_t word);
    virtual int32_t WriteWords(const int32_t* words, int32_t count);
    virtual int32_t ReadWords(int32_t* words, int32_t count);
    [[nodiscard]] virtual int16_t GetCardType();
    [[nodiscard]] virtual int32_t GetInterfaceVersion();
    [[nodiscard]] SDSPRecord* GetDSPObject() const { return m_dsp; }
    void SetOwnerObject(void* owner) { m_ownerValue = reinterpret_cast<PIPointerWord>(owner); }
    [[nodiscard]] virtual SDSIShell* GetShell();
    void SetOwnerValue(PIPointerWord value) { m_ownerValue = value; }
    [[nodiscard]] PIPointerWord GetOwnerValue() const { return m_ownerValue; }

    // The shell operations: the DSP interface's function of the same name on this DSP, under the lock.
    virtual int32_t SGetXWord(int32_t address, int32_t* value);
    virtual int32_t SGetYWord(int32_t address, int32_t* value);
    virtual int32_t SGetPWord(int32_t address, int32_t* value);
    virtual int32_t SChangeXBits(int32_t address, int32_t mask, int32_t bits);
    virtual int32_t SChangeYBits(int32_t address, int32_t mask, int32_t bits);
    virtual int32_t SChangePBits(int32_t address, int32_t mask, int32_t bits);
    virtual int32_t SExecute(int32_t address);
    virtual int32_t SSetLeftRightBit(int32_t value);
    virtual int32_t SGetControlLatch(int32_t* value);
    virtual int32_t SSetControlLatch(int32_t value);
    virtual int32_t SInitShell();
    virtual int32_t SStartShell();
    virtual int32_t SPauseShell();
    virtual int32_t SResumeShell();
    virtual int32_t SSetInputDelay(int32_t samples);
    virtual int32_t SSetOutputDelay(int32_t samples);
    virtual int32_t SUpdateDSPPeripheral();
    virtual int32_t SGetDSPCodeInfo(int16_t a, int32_t b);

    [[nodiscard]] volatile uint8_t* GetHostPort() const { return m_hostPort; }
    [[nodiscard]] int32_t GetDescriptionValue1() const { return m_description.value1; }
    [[nodiscard]] int32_t GetDescriptionValue2() const { return m_description.value2; }
    // Paces the register accesses: one read of the card's pacing register; 0 in DSI mode.
    virtual uint32_t Sync();
    virtual void SetHostPort(void* registers);

    // The routing of a process's ports (the type index, the port number, the port, the value); the
    // card objects that run the shell protocol answer them.
    virtual int32_t SetInputRouting(int16_t a, int16_t b, int32_t c, int32_t d);
    virtual int32_t SetOutputRouting(int16_t a, int16_t b, int32_t c, int32_t d);
    virtual int32_t SetInputRoutingDefault(int16_t a, int16_t b, int32_t c);
    virtual int32_t SetOutputRoutingDefault(int16_t a, int16_t b, int32_t c);
    virtual int32_t SetShellAddresses(int32_t a, int32_t b);
    virtual int32_t SetShellValue7(int32_t a);

    [[nodiscard]] bool IsDSIMode() const { return m_dsiMode; }
    [[nodiscard]] bool IsCardType18() const { return m_isCard18; }
    [[nodiscard]] bool IsCardType18Or19() const { return m_isCard18Or19; }

protected:
    // A DSP to talk to: attached, and with registers in direct mode.
    [[nodiscard]] bool HasDSP() const;
    void StoreHostPort(void* registers);
    void SetHostCommandVectorBase(int16_t base) { m_vectorBase = base; }

private:
    struct SDescription
    {
        volatile uint8_t* registers = nullptr;
        int32_t value1 = 0;
        int32_t value2 = 0;
        int32_t value3 = 0;
        SDSPRecord* dsp = nullptr;
        SDSIShell* shell = nullptr;
    };

    [[nodiscard]] uint8_t ReadPort(int offset);
    void WritePort(int offset, uint8_t value);
    // Polls until the bits of the mask are set (or clear), giving up after the poll limit.
    void WaitPort(int offset, uint8_t mask, bool set);
    void WriteCommandByte(int16_t vector);

    volatile uint8_t* m_hostPort = nullptr;
    SDescription m_description;
    unsigned char m_info[kDSPInfoRecordSize] = {};
    int16_t m_useCount = 0;
    bool m_dsiMode = false;
    bool m_isCard18 = false;
    bool m_isCard18Or19 = false;
    int16_t m_vectorBase = 18;
    SDSPRecord* m_dsp = nullptr;
    PIPointerWord m_ownerValue = 0;
    // The code resource the shell runs, kept while the shell may load it again.
    Handle m_code = nullptr;
};

// Holds an object's lock for a scope.
class CDSPLock
{
public:
    explicit CDSPLock(CDSP& dsp)
        : m_dsp(dsp)
    {
        m_dsp.Lock();
    }
    ~CDSPLock() { m_dsp.Unlock(); }
    CDSPLock(const CDSPLock&) = delete;
    CDSPLock& operator=(const CDSPLock&) = delete;

private:
    CDSP& m_dsp;
};

// The 24-bit word in the low bits, with bit 23 extended.
[[nodiscard]] int32_t SignExtend24(uint32_t word);

// A new DSP-card object for the DSP's card: card type 18, type 21, a Presto card or a DSP321 chip.
// Throws std::runtime_error for any other card.
[[nodiscard]] CDSP* GetNewCProcessDSP(SDSPRecord* dsp);
