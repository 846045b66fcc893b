/*
 * Decodes length-prefixed messages, prints them and appends them to a mutex-guarded list that
 * TakeDebugMessages empties.
 */
#include "Platform/Carbon/Debugger.h"

#include <cstdio>
#include <mutex>

namespace
{
std::mutex g_debugMutex;
std::vector<std::string> g_debugMessages;
} // namespace

void DebugStr(ConstStr255Param message)
{
    const std::string text = message != nullptr ? std::string(reinterpret_cast<const char*>(message + 1), message[0]) : "";
    std::fprintf(stderr, "DebugStr: %s\n", text.c_str());
    std::lock_guard lock(g_debugMutex);
    g_debugMessages.push_back(text);
}

namespace Platform::Carbon
{
std::vector<std::string> TakeDebugMessages()
{
    std::lock_guard lock(g_debugMutex);
    std::vector<std::string> taken;
    // Swapping with an empty vector hands over the messages and clears the record under one lock.
    taken.swap(g_debugMessages);
    return taken;
}
} // namespace Platform::Carbon
