#pragma once

#include "PlugInLibrary/CGenericDSP.h"

// Thrown inside a host command when the chip's command register stays busy for 30 ticks.
class CTimedOutException
{
};

// The Onyx chip: a host interface of 32-bit registers (control, status, command, data out, data in),
// each access bracketed by pacing reads. Host commands address (vector + base) x 2. In DSI mode the
// control bits 8, 16 and 32 are the DSP interface's host flags 4, 5 and 6.
class COnyxChipDSP : public CGenericDSP
{
public:
    COnyxChipDSP();

    void SetHostPort(void* registers) override;
    int32_t SSetLeftRightBit(int32_t value) override;
    // Abandons the command when the command register stays busy for 30 ticks.
    int32_t SendHostCommandNoWait(int16_t vector) override;
    int32_t SendHostCommand(int16_t vector) override;
    int32_t WriteWord(int32_t word) override;
    int32_t ReadWord() override;
    // Every sixth word from the third, and the last, wait for the chip; the others are quick writes.
    int32_t WriteWords(const int32_t* words, int32_t count) override;
    int32_t ReadWords(int32_t* words, int32_t count) override;
    // One test of the status; the access only when the chip is ready.
    int32_t WriteWordChecked(int32_t word) override;
    int32_t ReadWordChecked(uint8_t* ok) override;
    int32_t CanWriteWord() override;
    int32_t CanReadWord() override;

    int32_t TestControl16() override;
    int32_t TestStatus3() override;
    void SetControl16() override;
    void ClearControl16() override;
    // 0 once a status read shares a bit with the mask; -7201 without a DSP, -7218 after 30 ticks.
    virtual int32_t WaitStatus(uint32_t mask);
    virtual void SetControl8();
    virtual void SetControl32();
    virtual void ClearControl8();
    [[nodiscard]] virtual int32_t TestControl8();
    [[nodiscard]] virtual int32_t TestControl32();
    [[nodiscard]] virtual int32_t TestStatus4();
    [[nodiscard]] virtual int32_t TestStatus5();
    virtual void SetControlBits(uint32_t mask);
    virtual void ClearControlBits(uint32_t mask);
    // True when every bit of the mask is set.
    [[nodiscard]] virtual bool TestControlBits(uint32_t mask);
    virtual void ReadDataIn();
    // DSP memory of a space (0 X, 1 Y, 2 P) changed through the shell; any other space answers 0.
    virtual int32_t ChangeMemory(int32_t space, int32_t address, int32_t bits);
    virtual int32_t ReplaceMemory(int32_t space, int32_t address, int32_t bits);
    virtual int32_t ClearMemory(int32_t space, int32_t address, int32_t mask);
    // The status register's bit 6: 0 or 64.
    [[nodiscard]] virtual int32_t TestStatus6();

protected:
    void SetOnyxVectorBase(int32_t base) { m_onyxVectorBase = base; }

private:
    [[nodiscard]] uint32_t ReadRegister(int offset);
    void WriteRegister(int offset, uint32_t value);
    [[nodiscard]] bool TestStatus(uint32_t mask);
    void WaitCommandIdle();
    int32_t ChangeSpace(int32_t space, int32_t address, int32_t mask, int32_t bits);

    int32_t m_onyxVectorBase = 58;
};

// The Presto card's Onyx chip.
class CPrestoChipDSP : public COnyxChipDSP
{
public:
    CPrestoChipDSP();
};
