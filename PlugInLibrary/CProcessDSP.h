#pragma once

#include "PlugInLibrary/CDSP.h"

// A DSP-card object that runs the chip-side shell's command protocol: each shell command is the
// shell command vector followed by the command number and its words, sent under the object's lock.
class CProcessDSP : public CDSP
{
public:
    CProcessDSP() = default;
    ~CProcessDSP() override;

    // Also makes the lock, unless the host's interface says it cannot serve (its answer is returned).
    int32_t Attach(SDSPRecord* dsp) override;
    // 1 when the object was not locked before, 0 when nested.
    int32_t Lock() override;
    void Unlock() override;
    // The init and start host commands.
    int32_t SInitShell() override;
    int32_t SStartShell() override;
    // Asks the DSP interface directly, and through the locked operation when it answers -7026.
    int32_t SGetDSPCodeInfo(int16_t a, int32_t b) override;

    virtual int32_t PingShell();
    int32_t SetInputRouting(int16_t a, int16_t b, int32_t c, int32_t d) override;
    int32_t SetOutputRouting(int16_t a, int16_t b, int32_t c, int32_t d) override;
    int32_t SetInputRoutingDefault(int16_t a, int16_t b, int32_t c) override;
    int32_t SetOutputRoutingDefault(int16_t a, int16_t b, int32_t c) override;
    virtual int32_t ShellCommand3(int32_t a, int32_t b, int32_t c);
    virtual int32_t ShellCommand4(int32_t a, int32_t b, int32_t c);
    virtual int32_t ShellCommand6(int32_t a, int32_t b, bool on);
    virtual int32_t ShellCommand7(int32_t a, int32_t b, bool on);
    int32_t SetShellValue7(int32_t a) override;
    int32_t SetShellAddresses(int32_t a, int32_t b) override;
    virtual void GetShellAddresses(int16_t* a, int16_t* b);
    // The state block (count words, at least count x 4 bytes) and the second block (b words).
    virtual int32_t SetStateData(Handle state, int32_t count, Handle second, int32_t b, int32_t c, int32_t d,
        int32_t e, int32_t f, int32_t g);
    // -7433 and nothing sent while the shell's status is -1.
    virtual int32_t WriteShellMemory(int32_t value, int32_t a, int32_t b);
    virtual int32_t ReadShellValue(int32_t a, int32_t b);
    virtual int32_t GetShellStatus();
    virtual int32_t ShellCommand14();
    virtual int32_t SetShellFlag(bool flag);
    // Nothing is sent when b is -1: the flag's low byte is the answer.
    virtual int32_t ExchangeShellValue(int32_t flag, int32_t a, int32_t b, int32_t* out);
    virtual int32_t GetCurrentTimeOfDay(int32_t* out);
    virtual void SyncLock();
    [[nodiscard]] virtual int32_t GetBaseAddress();
    virtual void SetShellCommandVector(int16_t vector);
    virtual void SetInitCommand(int16_t command);
    virtual void SetStartCommand(int16_t command);
    // The quick forms: here plain accesses that always succeed.
    virtual int32_t WriteWordChecked(int32_t word);
    virtual int32_t ReadWordChecked(uint8_t* ok);
    // Whether a word can be written or read now; always here.
    [[nodiscard]] virtual int32_t CanWriteWord();
    [[nodiscard]] virtual int32_t CanReadWord();

    [[nodiscard]] int32_t GetShellValue7() const { return m_shellValue7; }
    [[nodiscard]] int32_t GetLockDepth() const { return m_lockDepth; }
    [[nodiscard]] int32_t GetLockSection() const { return m_section; }

protected:
    void SetBaseAddress(int32_t base) { m_baseAddress = base; }
    void SetRoutingDefaults(int32_t input, int32_t output)
    {
        m_inputDefault = input;
        m_outputDefault = output;
    }

private:
    int32_t SendShellCommand(std::initializer_list<int32_t> words, int16_t readCount = 0, int32_t* read = nullptr);
    [[nodiscard]] int32_t AtBase(int32_t offset) const;

    int16_t m_shellA = -1;
    int16_t m_shellB = -1;
    int16_t m_shellValue7 = 0;
    int32_t m_baseAddress = 0xFFC0;
    int32_t m_inputDefault = 63;
    int32_t m_outputDefault = 63;
    int16_t m_shellVector = 13;
    int16_t m_initCommand = 0;
    int16_t m_startCommand = 1;
    int32_t m_section = 0;
    int32_t m_lockDepth = 0;
    bool m_locked = false;
};
