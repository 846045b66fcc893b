/*
 * Scripted host side of a plug-in instance: canned answers to its queries, a process-wide slot for
 * the instance being created, and helpers that take a worker's callback from its message and run
 * it.
 */
#include "Platform/HostInterface/StandInNativeHost.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>

namespace Platform::HostInterface
{
namespace
{
// Not owned: the setter keeps the instance alive while it is published here.
std::atomic<IPIHostInstance*> g_creatingInstance{nullptr};
} // namespace

void SetCreatingHostInstance(IPIHostInstance* instance)
{
    g_creatingInstance.store(instance);
}

IPIHostInstance* GetCreatingHostInstance()
{
    return g_creatingInstance.load();
}

int32_t CStandInHostInstance::GetInstanceName(unsigned char* name, int32_t maxLength)
{
    if (m_nameAnswer != 0)
        return m_nameAnswer;
    // The length has to fit the single byte before the text, so 300 characters with maxLength 400
    // give 255; a negative maxLength gives 0. The buffer needs maxLength + 1 bytes.
    const size_t length = std::min<size_t>(m_name.size(), static_cast<size_t>(std::clamp(maxLength, 0, 255)));
    name[0] = static_cast<unsigned char>(length);
    std::memcpy(name + 1, m_name.data(), length);
    return 0;
}

int32_t CStandInHostInstance::GetAttribute(int32_t key)
{
    const auto found = m_attributes.find(key);
    return found != m_attributes.end() ? found->second : 0;
}

int32_t CStandInHostInstance::GetExtraStems(SPIStemEntry* entries, int32_t capacity)
{
    const auto count = static_cast<int32_t>(m_stems.size());
    std::copy_n(m_stems.begin(), std::min(count, std::max(capacity, 0)), entries);
    // The full count, even when fewer were copied: 5 stems with capacity 2 write two and return 5.
    return count;
}

void CStandInHostInstance::SetName(const std::string& name, int32_t answer)
{
    m_name = name;
    m_nameAnswer = answer;
}

PIProcessCallback CStandInRenderDriver::FindWorkerCallback(const std::vector<PIPointerWord>& words)
{
    constexpr PIPointerWord kWorkerMessage = 6;
    if (words.size() < 2 || words[0] != kWorkerMessage)
        return nullptr;
    return reinterpret_cast<PIProcessCallback>(words[1]);
}

void CStandInRenderDriver::RenderBlock(PIProcessCallback callback, SPIWorkerBlock* block, SPIRenderContext* context)
{
    std::thread audio([callback, block, context] { callback(block, context); });
    // Joining here keeps the caller's block and context valid for the thread's whole run.
    audio.join();
}
} // namespace Platform::HostInterface
