#pragma once

#include <cstddef>
#include <string>

namespace Host
{
// Reads a whole file the user named, which may be anything: only a regular file of at most `limit`
// bytes is read, its size checked before the read and never more than limit + 1 bytes taken, so a
// folder, a device such as /dev/zero, a FIFO without a writer or a huge file is refused at once.
// False with the reason (no path in it: the caller names the file) otherwise.
bool ReadRegularFile(const std::string& path, size_t limit, std::string& bytes, std::string& reason);
} // namespace Host
