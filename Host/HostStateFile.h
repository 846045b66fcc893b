#pragma once

#include "Host/CBundleInstance.h"

#include <string>
#include <vector>

namespace Host
{
// The host's file of an instance's saved state: every chunk the instance listed, as the host keeps
// them. The layout: the 8 bytes "VLRHST01", a big-endian 32-bit chunk count, then per chunk its
// big-endian 32-bit id and byte count and the chunk's record, header included.
[[nodiscard]] std::string MakeHostStateFile(const std::vector<CBundleInstance::SChunk>& chunks);
// The same written to the file, whole or not at all.
bool WriteHostStateFile(const std::string& path, const std::vector<CBundleInstance::SChunk>& chunks,
                        std::string& error);
// False with a message naming the file when it cannot be read, is not such a file, or is cut short
// or damaged anywhere; nothing is read from it then.
bool ReadHostStateFile(const std::string& path, std::vector<CBundleInstance::SChunk>& chunks, std::string& error);
} // namespace Host
