#include "Platform/Carbon/ResourceManager.h"

#include <atomic>

namespace
{
std::atomic<int16_t> g_currentFile{0};
} // namespace

int16_t CurResFile()
{
    return g_currentFile.load(std::memory_order_relaxed);
}

void UseResFile(int16_t file)
{
    g_currentFile.store(file, std::memory_order_relaxed);
}
