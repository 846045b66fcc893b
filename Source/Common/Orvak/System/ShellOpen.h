#pragma once

namespace Orvak::System
{
// Opens a document path or a web address with the desktop's opener. True when the opener reports
// success; what the opened application does afterwards is not seen. The target reaches the opener
// as one argument, never read by a shell. A target wrapped in double quotes (a caller that quoted
// it for a command line) is opened without them. A null target opens nothing.
bool ShellOpen(const char* target);
} // namespace Orvak::System
