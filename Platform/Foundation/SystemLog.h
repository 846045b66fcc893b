#pragma once

#include <functional>
#include <string>

namespace Platform::Foundation
{
// The system's log: where a program, or a module loaded into it, reports what its user must learn
// although no window may be there to show it (a damaged installation, a file it refused). The
// program that runs the process may watch it; unwatched, each message goes to standard error after
// the program's name, as the system's own log echoes it.
using SystemLogWatcher = std::function<void(const std::string& message)>;

// From any thread; the watcher runs on the caller's thread, one message at a time.
void WriteSystemLog(const std::string& message);

// Replaces the watcher for the whole process; null restores standard error. The watcher must not
// write to the log itself.
void SetSystemLogWatcher(SystemLogWatcher watcher);
} // namespace Platform::Foundation
