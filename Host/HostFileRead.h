#pragma once

#include "Platform/Runtime/RegularFile.h"

#include <cstddef>

namespace Host
{
// The largest state file the host reads: far above any real instance's state (a few hundred
// kilobytes), so a larger file is damage.
inline constexpr size_t kMaxStateFileBytes = size_t{16} << 20;
// The largest state file of --direct: the XML document alone, as an instance takes it in its chunk
// (which holds 512 KB, the document's text without its end).
inline constexpr size_t kMaxDirectStateFileBytes = size_t{512} << 10;

// Files the user names are read as every named file is: only a regular file within its limit.
using Platform::Runtime::CRegularFileReader;
using Platform::Runtime::ReadRegularFile;
// And saved as every saved file is: whole or not at all.
using Platform::Runtime::WriteRegularFile;
using Platform::Runtime::CanWriteRegularFile;
} // namespace Host
