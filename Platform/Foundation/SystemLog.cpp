#include "Platform/Foundation/SystemLog.h"

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <utility>

namespace Platform::Foundation
{
namespace
{
struct SSystemLog
{
    // Held while a message is delivered: a watcher being replaced is never called afterwards.
    std::mutex lock;
    SystemLogWatcher watcher;
};

SSystemLog& Log()
{
    static SSystemLog* const log = new SSystemLog;
    return *log;
}
} // namespace

void WriteSystemLog(const std::string& message)
{
    SSystemLog& log = Log();
    const std::lock_guard<std::mutex> guard(log.lock);
    if (log.watcher)
        log.watcher(message);
    else
        std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, message.c_str());
}

void SetSystemLogWatcher(SystemLogWatcher watcher)
{
    SSystemLog& log = Log();
    const std::lock_guard<std::mutex> guard(log.lock);
    log.watcher = std::move(watcher);
}
} // namespace Platform::Foundation
