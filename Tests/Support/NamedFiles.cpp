/*
 * Looks up in a read log what a save to a given path was named by, going through a save target
 * made from the path.
 */
#include "Support/NamedFiles.h"

#include "Platform/Runtime/ReadFileLog.h"
#include "Platform/Runtime/SaveTarget.h"

#include <gtest/gtest.h>

namespace OrvakTest
{
std::string NamedInLog(const Platform::Runtime::CReadFileLog& log, const std::string& path)
{
    Platform::Runtime::CSaveTarget target;
    std::string reason;
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
    EXPECT_TRUE(target.Find(path.c_str(), reason)) << path << ": " << reason;
    std::string file;
    std::string namer;
    return log.FindNamed(target, file, namer) ? file + " by " + namer : std::string("(none)");
}
} // namespace OrvakTest
