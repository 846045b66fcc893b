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

#include <string>
#include <thread>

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
// file, -1 when the open failed.
ssize_t ReadOnceInThisProcess(const std::string& path)
{
    ssize_t read = -1;
    std::thread reader([&] {
        const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0)
            return;
        char byte = 0;
        read = ::read(descriptor, &byte, 1);
        close(descriptor);
    });
    reader.join();
    return read;
}

// The exit status of `cat path`, which opens it without O_NONBLOCK; -1 when it did not run or end.
int CatInAChildProcess(const std::string& path)
{
    std::string program = "cat";
    std::string file = path;
    char* argv[] = {program.data(), file.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, "cat", nullptr, nullptr, argv, environ) != 0)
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

// A reader that waits in its open is let go once (it reads an empty file) and counted once, on a
// thread of the test's own process as in a process that the test started.
TEST_F(FifoWithoutWriter, AReaderThatWaitsInItsOpenIsLetGoAndCountedOnce)
{
    {
        const CFifoWithoutWriter fifo(Path("in-process"));
        ASSERT_TRUE(fifo.IsMade());
        EXPECT_EQ(ReadOnceInThisProcess(fifo.Path()), 0);
        EXPECT_EQ(fifo.ReleasedReaders(), 1);
    }
    {
        const CFifoWithoutWriter fifo(Path("child"));
        ASSERT_TRUE(fifo.IsMade());
        EXPECT_EQ(CatInAChildProcess(fifo.Path()), 0);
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
