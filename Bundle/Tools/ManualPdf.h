#pragma once

#include "Bundle/Tools/ManualSource.h"

#include <string>
#include <vector>

namespace BundleTools
{
// Lays the blocks out on A4 pages of a PDF file, numbered at the foot. False, with `error` saying
// why, when the file cannot be written.
bool WriteManualPdf(const std::vector<SManualBlock>& blocks, const char* path, std::string& error);
} // namespace BundleTools
