#pragma once

#include "Platform/Runtime/SaveTarget.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Platform::Runtime
{
class CReadFileLog;
}

namespace Host
{
struct CEditorPicture;
struct CHostOptions;

// The files a run writes (--state-out, then each --editor-png), each found once when the run starts
// and carried to its write: nothing the run reads is written over, nor one output by another, nor a
// file of another kind, nor a file that what the run read names as one of its own (a skin's picture
// that this run does not draw is read by the next). The outputs are checked against the files the
// command line names before anything is read, against every file the run has read or found named by
// its first row, and against all of it again
// at each write, where each is found anew: the check holds for what the write replaces, whatever was
// renamed or linked at its path meanwhile.
class CRunOutputs
{
public:
    // `reads` is the log of the run's reads, kept by the caller for the whole run; null for none.
    CRunOutputs(const CHostOptions& options, const std::vector<CEditorPicture>& pictures,
                const Platform::Runtime::CReadFileLog* reads);

    // Before anything is read: false with a message naming the file and both options when an output
    // is a file the command line names for reading (the audio file, --state-in, a preset file, the
    // skin) or another of the outputs, however each is spelled, or when it would replace a file that
    // is not of its own kind (for the state: what the run's road writes) nor empty. --state-in and
    // --state-out of one file is the round trip of a state, and stands.
    bool CheckNamedFiles(std::string& error) const;
    // Before the first row, once the run has read what it reads to start (the bundle's data, the
    // settings, the skin and its files): false with a message naming the output and the file read
    // when an output is one of them, or the file named and what named it when it is a file the skin
    // names (whether or not the run drew it, or it exists yet).
    bool CheckFilesRead(std::string& error) const;

    // The writes, each checked again first: false with a message naming the file (and the file read or
    // written that it now is, when that is why), nothing written.
    bool WriteState(const std::string& bytes, std::string& error);
    bool WritePicture(size_t index, const std::vector<unsigned char>& png, std::string& error);

private:
    // A file the command line names for reading, and which file it was when the run started.
    struct SInput
    {
        std::string option;
        std::string path;
        bool exists = false;
        uint64_t device = 0;
        uint64_t inode = 0;
    };
    struct SOutput
    {
        std::string option;
        std::string path;
        bool state = false;
        // Where it goes: not found when no save can go there, which the run refuses before it starts.
        Platform::Runtime::CSaveTarget target;
    };
    enum class ECheck
    {
        // When the run starts: against the named inputs and the outputs before it.
        Start,
        // At its write, found anew: against everything, the log and every other output included.
        Write,
        // At its write, found anew and no longer the file checked at the start.
        WriteChanged,
    };

    [[nodiscard]] bool CheckOutput(size_t index, const Platform::Runtime::CSaveTarget& target, ECheck when,
                                   std::string& error) const;
    [[nodiscard]] bool CheckRead(const SOutput& output, const Platform::Runtime::CSaveTarget& target, ECheck when,
                                 std::string& error) const;
    bool Write(size_t index, const void* bytes, size_t size, std::string& error);
    [[nodiscard]] std::string CannotWrite(const SOutput& output) const;

    std::vector<SInput> m_inputs;
    std::vector<SOutput> m_outputs;
    // The run's road, which says the kind of state --state-out writes and may replace.
    bool m_direct = false;
    const Platform::Runtime::CReadFileLog* m_reads;
};
} // namespace Host
