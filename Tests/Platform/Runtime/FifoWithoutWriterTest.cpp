// The FIFO guard that the tests of every reader of untrusted files rely on: a reader that waits in
// its open for a writer is let go and counted, in this process or in one it started, and a reader
// that opens the FIFO without waiting is never counted, however long it holds it open.

#include "Support/FifoWithoutWriter.h"
#include "Support/TemporaryFolder.h"
#include "Support/Waiting.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace
{
using OrvakTest::CFifoWithoutWriter;

class FifoWithoutWriter : public ::testing::Test
{
protected:
    std::string Path(const std::string& name) const { return m_folder.Path() + "/" + name; }

private:
    OrvakTest::CTemporaryFolder m_folder;
};

// What a reader that opens without O_NONBLOCK reads, on a thread of this process: 0 for an empty
// file, -1 when the open failed. One that does not read closes the FIFO as soon as its open returns
// (0 then too).
ssize_t ReadOnceInThisProcess(const std::string& path, bool reads = true)
{
    ssize_t read = -1;
    std::thread reader([&] {
        const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0)
            return;
        char byte = 0;
        read = reads ? ::read(descriptor, &byte, 1) : 0;
        close(descriptor);
    });
    reader.join();
    return read;
}

// The exit status of a program run with the arguments, -1 when it did not run or end.
int ExitStatusOf(std::vector<std::string> arguments)
{
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}
} // namespace

// A slow machine may hold the open of a reader that only learns the file's kind for as long as it
// likes: the guard sees a reader there at every look, and still counts none, as none waits.
TEST_F(FifoWithoutWriter, AReaderThatOpensWithoutWaitingIsNeverCounted)
{
    const CFifoWithoutWriter fifo(Path("pipe"));
    ASSERT_TRUE(fifo.IsMade());
    const int reader = open(fifo.Path().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    const int looked = fifo.Looks();
    EXPECT_TRUE(OrvakTest::PollUntil([&] { return fifo.Looks() >= looked + 3; }));
    close(reader);
    EXPECT_EQ(fifo.ReleasedReaders(), 0);
}

// A reader that waits in its open is let go once and counted once, on a thread of the test's own
// process as in a process that the test started; whether it then reads to the end of the file or
// closes it unread, it is counted by the time it is done, however late the guard runs after it.
TEST_F(FifoWithoutWriter, AReaderThatWaitsInItsOpenIsLetGoAndCountedOnce)
{
    const struct
    {
        const char* name;
        std::function<int(const std::string& path)> read;
    } readers[] = {
        {"a thread that reads", [](const std::string& path) { return int(ReadOnceInThisProcess(path)); }},
        {"a thread that closes unread", [](const std::string& path) { return int(ReadOnceInThisProcess(path, false)); }},
        {"cat", [](const std::string& path) { return ExitStatusOf({"cat", path}); }},
        // The shell opens the file for the redirection and closes it again.
        {"a shell that closes unread", [](const std::string& path) { return ExitStatusOf({"sh", "-c", ": <\"$0\"", path}); }},
    };
    int made = 0;
    for (const auto& reader : readers)
    {
        SCOPED_TRACE(reader.name);
        const CFifoWithoutWriter fifo(Path("pipe" + std::to_string(++made)));
        ASSERT_TRUE(fifo.IsMade());
        EXPECT_EQ(reader.read(fifo.Path()), 0);
        EXPECT_EQ(fifo.ReleasedReaders(), 1);
    }
}

// Beside a FIFO whose reader waits, one with no reader is left alone: each counts its own.
TEST_F(FifoWithoutWriter, AReaderWaitingOnAnotherFifoIsNotCountedHere)
{
    const CFifoWithoutWriter waited(Path("waited"));
    const CFifoWithoutWriter other(Path("other"));
    ASSERT_TRUE(waited.IsMade() && other.IsMade());
    EXPECT_EQ(ReadOnceInThisProcess(waited.Path()), 0);
    EXPECT_EQ(waited.ReleasedReaders(), 1);
    EXPECT_EQ(other.ReleasedReaders(), 0);
}
