#pragma once

#include <string>

namespace Host
{
// Whether a 64-bit ELF module lies whole in its file: the program headers, every segment's file
// bytes and the section headers. The loader maps segments without looking at the file's size, and
// touching a page past the end of a cut file kills the process (SIGBUS) instead of failing the load.
// Files that are no 64-bit ELF object pass, for the loader to refuse with its own words. False with
// the reason (no path in it) otherwise.
bool IsWholeElfModule(const std::string& path, std::string& reason);
} // namespace Host
