#include "Host/CRunOutputs.h"

#include "Host/EditorOptions.h"
#include "Host/HostFileKinds.h"
#include "Host/HostOptions.h"
#include "Host/HostText.h"
#include "Platform/Runtime/ReadFileLog.h"

#include <sys/stat.h>

#include <utility>

namespace Host
{
namespace
{
using Platform::Runtime::CSaveTarget;

// Which file a path leads to: the one a save finds there, or, where no save can go (a file made
// read-only, say), the one the path names for any reader.
struct SFileKey
{
    bool exists = false;
    uint64_t device = 0;
    uint64_t inode = 0;
};

SFileKey KeyOfPath(const std::string& path)
{
    struct stat info{};
    if (::stat(path.c_str(), &info) != 0)
        return {};
    return {true, static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}

SFileKey KeyOf(const CSaveTarget& target, const std::string& path)
{
    if (!target.IsFound())
        return KeyOfPath(path);
    if (!target.Exists())
        return {};
    return {true, target.GetDevice(), target.GetInode()};
}

// Whether an output may replace the regular file there: one of its own kind (for the state, what the
// run's road writes: the bundle's state file, or the XML "Preset" document of --direct; a PNG picture)
// or an empty one. A file of any other kind was never written by such an output, and is most likely
// an input named where the output's file was forgotten ("--state-out song.wav"), or a file of the
// other road ("--state-out mine.preset" for "--preset mine.preset"). A file that cannot be read is
// left to the save's own checks.
bool MayReplace(const CSaveTarget& target, bool state, bool direct)
{
    std::string head;
    std::string reason;
    if (!target.Exists() || !target.ReadStart(kFileStartBytes, head, reason))
        return true;
    const EFileKind kind = KindOfFileStart(head);
    if (kind == EFileKind::Empty)
        return true;
    if (!state)
        return kind == EFileKind::Png;
    return kind == (direct ? EFileKind::DirectState : EFileKind::BundleState);
}
} // namespace

CRunOutputs::CRunOutputs(const CHostOptions& options, const std::vector<CEditorPicture>& pictures,
                         const Platform::Runtime::CReadFileLog* reads)
    : m_direct(options.direct), m_reads(reads)
{
    const auto input = [this](const char* option, const std::string& path) {
        if (path.empty())
            return;
        const SFileKey key = KeyOfPath(path);
        m_inputs.push_back({option, path, key.exists, key.device, key.inode});
    };
    input("the audio file", options.audioFile);
    input("--state-in", options.stateIn);
    input("--preset", options.preset);
    input("--skin", options.skin);
    const auto output = [this](const char* option, const std::string& path) {
        SOutput made;
        made.option = option;
        made.path = path;
        made.state = option == std::string("--state-out");
        std::string unfound;
        (void)made.target.Find(path.c_str(), unfound);
        m_outputs.push_back(std::move(made));
    };
    if (!options.stateOut.empty())
        output("--state-out", options.stateOut);
    for (const CEditorPicture& picture : pictures)
        output("--editor-png", picture.path);
}

std::string CRunOutputs::CannotWrite(const SOutput& output) const
{
    return std::string("cannot write ") + (output.state ? "the state to " : "the editor picture ") +
           Quoted(output.path) + ": ";
}

bool CRunOutputs::CheckOutput(size_t index, const CSaveTarget& target, ECheck when, std::string& error) const
{
    const SOutput& output = m_outputs[index];
    const SFileKey key = KeyOf(target, output.path);
    const std::string names =
        output.option + (when == ECheck::WriteChanged ? " now names" : " names") + " the same file as ";
    for (const SInput& input : m_inputs)
    {
        // One that is not there is not read: the run ends before any writing. Reading a state and
        // writing it back is the round trip a state is for.
        if (input.exists && key.exists && key.device == input.device && key.inode == input.inode &&
            !(output.state && input.option == "--state-in"))
        {
            error = CannotWrite(output) + names + input.option + " " + Quoted(input.path) +
                    ", which the run reads: name another file";
            return false;
        }
    }
    if (when != ECheck::Start && !CheckRead(output, target, when, error))
        return false;
    const size_t others = when == ECheck::Start ? index : m_outputs.size();
    for (size_t j = 0; j < others; ++j)
    {
        const SOutput& other = m_outputs[j];
        const SFileKey otherKey = KeyOf(other.target, other.path);
        const bool same = target.IsFound() && other.target.IsFound()
                              ? target.IsSameFileAs(other.target)
                              : key.exists && otherKey.exists && key.device == otherKey.device &&
                                    key.inode == otherKey.inode;
        if (j != index && same)
        {
            error = CannotWrite(output) + names + other.option + " " + Quoted(other.path) +
                    ", which the run writes too: name another file";
            return false;
        }
    }
    if (!MayReplace(target, output.state, m_direct))
    {
        error = CannotWrite(output) + "the file there is " + (when == ECheck::WriteChanged ? "now " : "") + "no " +
                (output.state ? "state" : "PNG picture") +
                " and would be lost: name another file, or remove that one first";
        return false;
    }
    return true;
}

bool CRunOutputs::CheckRead(const SOutput& output, const CSaveTarget& target, ECheck when, std::string& error) const
{
    if (m_reads == nullptr || !target.IsFound())
        return true;
    std::string read;
    std::string namer;
    const bool isRead = target.Exists() && m_reads->Find(target.GetDevice(), target.GetInode(), read);
    // A file that what the run read names as one of its own (a skin's picture, drawn at this run or
    // not) is read by a later run: the output would put itself in the skin.
    const bool isNamed = !isRead && m_reads->FindNamed(target, read, namer);
    if (!isRead && !isNamed)
        return true;
    for (const SInput& input : m_inputs)
    {
        // The state read is the state written back.
        if (output.state && input.option == "--state-in" && input.exists && target.Exists() &&
            input.device == target.GetDevice() && input.inode == target.GetInode())
            return true;
    }
    error = CannotWrite(output) + output.option + (when == ECheck::WriteChanged ? " now names" : " names") +
            " the same file as " + Quoted(read) +
            (isRead ? ", which the run reads" : ", which " + Quoted(namer) + " names as one of its files") +
            ": name another file";
    return false;
}

bool CRunOutputs::CheckNamedFiles(std::string& error) const
{
    for (size_t i = 0; i < m_outputs.size(); ++i)
    {
        if (!CheckOutput(i, m_outputs[i].target, ECheck::Start, error))
            return false;
    }
    return true;
}

bool CRunOutputs::CheckFilesRead(std::string& error) const
{
    for (const SOutput& output : m_outputs)
    {
        if (!CheckRead(output, output.target, ECheck::Write, error))
            return false;
    }
    return true;
}

bool CRunOutputs::Write(size_t index, const void* bytes, size_t size, std::string& error)
{
    SOutput& output = m_outputs[index];
    // Found anew: a link made at the path, or a file put in its place, since the run started is what
    // the save would now replace, and is checked as such.
    CSaveTarget now;
    std::string reason;
    if (!now.Find(output.path.c_str(), reason))
    {
        error = CannotWrite(output) + reason;
        return false;
    }
    const bool changed = !now.IsSameFileAs(output.target);
    if (!CheckOutput(index, now, changed ? ECheck::WriteChanged : ECheck::Write, error))
        return false;
    if (changed)
        output.target = std::move(now);
    if (!output.target.Save(bytes, size, reason))
    {
        error = CannotWrite(output) + reason;
        return false;
    }
    return true;
}

bool CRunOutputs::WriteState(const std::string& bytes, std::string& error)
{
    return m_outputs.empty() || !m_outputs.front().state || Write(0, bytes.data(), bytes.size(), error);
}

bool CRunOutputs::WritePicture(size_t index, const std::vector<unsigned char>& png, std::string& error)
{
    const size_t first = !m_outputs.empty() && m_outputs.front().state ? 1 : 0;
    return Write(first + index, png.data(), png.size(), error);
}
} // namespace Host
