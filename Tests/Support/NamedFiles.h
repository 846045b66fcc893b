#pragma once

#include <string>

namespace Platform::Runtime
{
class CReadFileLog;
}

namespace OrvakTest
{
// What the log holds of a save to the path, as "<the path it was named by> by <what named it>", or
// "(none)"; a path no save could go to fails the calling test.
std::string NamedInLog(const Platform::Runtime::CReadFileLog& log, const std::string& path);
} // namespace OrvakTest
