/*
 * Drives a shell program on a DSP card by sending it numbered commands and reading back short
 * replies. Most commands pass through SendShellCommand, which takes the object's lock and writes
 * the words to the current shell vector; SetStateData builds its longer command itself. Sequences
 * that must not be interleaved take the lock around several sends, so locking has to nest. Attach
 * creates the critical section behind that lock, and until it exists Lock and Unlock only track
 * the locked flag. Values wider than 24 bits travel as a high and a low word.
 */
#include "PlugInLibrary/CProcessDSP.h"

#include "PlugInLibrary/DSPCardAccess.h"
#include "PlugInLibrary/HostFrameworks.h"
#include "Platform/Carbon/Debugger.h"
#include "Platform/Carbon/MemoryManager.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
constexpr int32_t kErrNoMemory = -108;
constexpr int32_t kErrShellNotRunning = -7433;
constexpr int32_t kErrUseLockedFallback = -7026;
constexpr int32_t kAllBits = 0xFFFFFF;

// The first word's low byte above the second word's low 24 bits.
int32_t CombineHighLow(int32_t high, int32_t low)
{
    // Unsigned arithmetic lets a high byte of 0x80 or more reach the sign bit without signed
    // overflow: 0xFFFFFF and 0xFFFFFE give 0xFFFFFFFE, which is -2.
    return static_cast<int32_t>((static_cast<uint32_t>(high) & 0xFFu) << 24 | (static_cast<uint32_t>(low) & 0xFFFFFFu));
}

// Handles this small are refused: reading count words from them would run past their end.
bool HoldsWords(Handle handle, int32_t count)
{
    // The product is taken in 64 bits, so a huge count cannot wrap to a small size and pass. With
    // a count of zero or less, any non-null handle passes.
    return handle != nullptr && static_cast<int64_t>(GetHandleSize(handle)) >= static_cast<int64_t>(count) * 4;
}

void ShowDebuggerMessage(const char* text)
{
    // DebugStr takes a Pascal string: a length byte, then at most 255 characters, so longer text
    // is cut.
    Str255 message = {};
    const size_t length = std::min<size_t>(std::strlen(text), 255);
    message[0] = static_cast<unsigned char>(length);
    std::memcpy(message + 1, text, length);
    DebugStr(message);
}

void AppendWords(std::vector<int32_t>& words, Handle handle, int32_t count)
{
    if (count <= 0)
        return;
    // push_back may allocate and so move unlocked handle blocks; the lock keeps data valid through
    // the loop.
    HLock(handle);
    const auto* data = reinterpret_cast<const unsigned char*>(*handle);
    for (int32_t i = 0; i < count; ++i)
    {
        int32_t word = 0;
        std::memcpy(&word, data + static_cast<size_t>(i) * 4, sizeof word);
        words.push_back(word);
    }
    HUnlock(handle);
}
} // namespace

CProcessDSP::~CProcessDSP()
{
    if (m_section != 0)
        FicDeleteCriticalSection(m_section);
}

int32_t CProcessDSP::Attach(SDSPRecord* dsp)
{
    // The base class attaches first, but a host that cannot serve replaces its answer. That return
    // comes before the section is made.
    const int32_t answer = CDSP::Attach(dsp);
    m_lockDepth = 0;
    if (IHostInterface* host = GetHostInterface())
    {
        const int32_t serves = host->Operation1();
        if (serves <= 0)
            return serves;
    }
    // Attached again: the lock made before serves on.
    if (m_section == 0)
        m_section = FicCreateCriticalSection();
    return answer;
}

int32_t CProcessDSP::Lock()
{
    if (m_section != 0)
    {
        FicEnterCriticalSection(m_section);
        // The depth changes only while the section is held: raised after entering here, lowered
        // before leaving in Unlock.
        ++m_lockDepth;
    }
    if (m_locked)
        return 0;
    m_locked = true;
    return 1;
}

void CProcessDSP::Unlock()
{
    m_locked = false;
    if (m_section != 0)
    {
        --m_lockDepth;
        FicLeaveCriticalSection(m_section);
    }
}

// Waits until another thread holding the section has left it, and holds nothing on return.
void CProcessDSP::SyncLock()
{
    if (m_section != 0)
    {
        FicEnterCriticalSection(m_section);
        FicLeaveCriticalSection(m_section);
    }
}

int32_t CProcessDSP::SInitShell()
{
    CDSPLock lock(*this);
    return SendHostCommand(m_initCommand);
}

int32_t CProcessDSP::SStartShell()
{
    CDSPLock lock(*this);
    return SendHostCommand(m_startCommand);
}

int32_t CProcessDSP::SGetDSPCodeInfo(int16_t a, int32_t b)
{
    // The leading :: picks the free function; without it the call would find this method again.
    const int32_t answer = ::SGetDSPCodeInfo(GetDSPObject(), a, b);
    if (answer == kErrUseLockedFallback)
        return CDSP::SGetDSPCodeInfo(a, b);
    return answer;
}

int32_t CProcessDSP::AtBase(int32_t offset) const
{
    // Added as unsigned so that overflow wraps. With the initial base 0xFFC0, the default routing
    // offset 63 becomes 0xFFFF.
    return static_cast<int32_t>(static_cast<uint32_t>(offset) + static_cast<uint32_t>(m_baseAddress));
}

int32_t CProcessDSP::SendShellCommand(std::initializer_list<int32_t> words, int16_t readCount, int32_t* read)
{
    CDSPLock lock(*this);
    return CommandWriteRead(m_shellVector, readCount, read, words);
}

int32_t CProcessDSP::PingShell()
{
    int32_t answer = 0;
    // Held across both sends, so no other locked command comes between the one that reads a word
    // and the one that reads none.
    CDSPLock lock(*this);
    SendShellCommand({0, -1, -1}, 1, &answer);
    SendShellCommand({0, -1, -1});
    return answer;
}

int32_t CProcessDSP::SetInputRouting(int16_t a, int16_t b, int32_t c, int32_t d)
{
    return SendShellCommand({1, a, b, c, AtBase(d)});
}

int32_t CProcessDSP::SetOutputRouting(int16_t a, int16_t b, int32_t c, int32_t d)
{
    return SendShellCommand({2, a, b, c, AtBase(d)});
}

int32_t CProcessDSP::SetInputRoutingDefault(int16_t a, int16_t b, int32_t c)
{
    return SetInputRouting(a, b, c, m_inputDefault);
}

int32_t CProcessDSP::SetOutputRoutingDefault(int16_t a, int16_t b, int32_t c)
{
    return SetOutputRouting(a, b, c, m_outputDefault);
}

int32_t CProcessDSP::ShellCommand3(int32_t a, int32_t b, int32_t c)
{
    return SendShellCommand({3, a, b, c});
}

int32_t CProcessDSP::ShellCommand4(int32_t a, int32_t b, int32_t c)
{
    return SendShellCommand({4, a, b, c});
}

int32_t CProcessDSP::ShellCommand6(int32_t a, int32_t b, bool on)
{
    return SendShellCommand({6, a, b, on ? kAllBits : 0});
}

int32_t CProcessDSP::ShellCommand7(int32_t a, int32_t b, bool on)
{
    return SendShellCommand({7, a, b, on ? kAllBits : 0});
}

int32_t CProcessDSP::SetShellValue7(int32_t a)
{
    // Keeps the offset as given, cut to 16 bits, while the shell receives it with the base added.
    m_shellValue7 = static_cast<int16_t>(a);
    return SendShellCommand({7, -1, -1, AtBase(a)});
}

int32_t CProcessDSP::SetShellAddresses(int32_t a, int32_t b)
{
    // The offsets are remembered whatever the send answers, so GetShellAddresses reports the last
    // request, not what the shell accepted.
    m_shellA = static_cast<int16_t>(a);
    m_shellB = static_cast<int16_t>(b);
    return SendShellCommand({8, -1, -1, AtBase(a), AtBase(b)});
}

void CProcessDSP::GetShellAddresses(int16_t* a, int16_t* b)
{
    if (a != nullptr)
        *a = m_shellA;
    if (b != nullptr)
        *b = m_shellB;
}

int32_t CProcessDSP::SetStateData(
    Handle state, int32_t count, Handle second, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g)
{
    if (state == nullptr)
    {
        ShowDebuggerMessage("CProcessDSP::SetStateData anXStateMem == NULL.");
        return kErrNoMemory;
    }
    if (!HoldsWords(state, count))
    {
        ShowDebuggerMessage("CProcessDSP::SetStateData anXStateMem valid, but too small!");
        return kErrNoMemory;
    }
    // The second block is read the same way: one too small for its b words is refused as well.
    if (b > 0 && !HoldsWords(second, b))
        return kErrNoMemory;
    // The command is six header words, the state block, b and c, then the second block: 8 + count
    // + b words for counts of zero or more. A count of 2 and a b of 1 make 11.
    std::vector<int32_t> words{9, f, g, e, count, d};
    AppendWords(words, state, count);
    words.push_back(b);
    words.push_back(c);
    AppendWords(words, second, b);
    CDSPLock lock(*this);
    // Longer than a command carries: refused rather than cut short.
    if (words.size() > 0x7FFF)
        return kErrNoMemory;
    return CommandWriteReadArray(m_shellVector, 0, nullptr, static_cast<int16_t>(words.size()), words.data());
}

int32_t CProcessDSP::WriteShellMemory(int32_t value, int32_t a, int32_t b)
{
    // Keeps the status query and the write together under one lock.
    CDSPLock lock(*this);
    if (GetShellStatus() == -1)
        return kErrShellNotRunning;
    // Arithmetic: the sign stays with the high part.
    const int32_t high = value < 0 ? ~(~value >> 24) : value >> 24;
    // The value goes as its upper part, then its low 24 bits: 0x12345678 is sent as 0x12 and
    // 0x345678, and -2 as -1 and 0xFFFFFE.
    return SendShellCommand({11, -1, -1, b, a, high, value & 0xFFFFFF});
}

int32_t CProcessDSP::GetShellStatus()
{
    // The send's own result is dropped, so 0 is also the answer when no word was read.
    int32_t status = 0;
    SendShellCommand({12, -1, -1}, 1, &status);
    return status;
}

int32_t CProcessDSP::ReadShellValue(int32_t a, int32_t b)
{
    int32_t value = 0;
    SendShellCommand({13, a, b}, 1, &value);
    return value;
}

int32_t CProcessDSP::ShellCommand14()
{
    return SendShellCommand({14, -1, -1});
}

int32_t CProcessDSP::SetShellFlag(bool flag)
{
    int32_t ignored[2] = {};
    return SendShellCommand({15, -1, -1, flag ? 1 : 0}, 2, ignored);
}

int32_t CProcessDSP::ExchangeShellValue(int32_t flag, int32_t a, int32_t b, int32_t* out)
{
    if (b == -1)
        return flag & 0xFF;
    CDSPLock lock(*this);
    // Command 15 goes out first without a flag word, then with one; only the second reads the two
    // reply words.
    SendShellCommand({15, a, b});
    int32_t words[2] = {};
    const int32_t answer = SendShellCommand({15, a, b, flag != 0 ? 1 : 0}, 2, words);
    if (out != nullptr)
        *out = CombineHighLow(words[0], words[1]);
    return answer;
}

int32_t CProcessDSP::GetCurrentTimeOfDay(int32_t* out)
{
    if (out == nullptr)
        return 0;
    int32_t words[2] = {};
    const int32_t answer = SendShellCommand({16, -1, -1}, 2, words);
    // A negative high word is only reported: its low byte still goes into the result.
    if (words[0] < 0)
        ShowDebuggerMessage("CProcessDSP::GetCurrentTimeOfDay TODHi is negative!;g");
    *out = CombineHighLow(words[0], words[1]);
    return answer;
}

int32_t CProcessDSP::GetBaseAddress()
{
    return m_baseAddress;
}

void CProcessDSP::SetShellCommandVector(int16_t vector)
{
    // Read at each send, so it applies from the next command on.
    m_shellVector = vector;
}

void CProcessDSP::SetInitCommand(int16_t command)
{
    m_initCommand = command;
}

void CProcessDSP::SetStartCommand(int16_t command)
{
    m_startCommand = command;
}

int32_t CProcessDSP::WriteWordChecked(int32_t word)
{
    WriteWord(word);
    return 1;
}

int32_t CProcessDSP::ReadWordChecked(uint8_t* ok)
{
    const int32_t word = ReadWord();
    if (ok != nullptr)
        *ok = 1;
    return word;
}

int32_t CProcessDSP::CanWriteWord()
{
    return 1;
}

int32_t CProcessDSP::CanReadWord()
{
    return 1;
}
