#pragma once

// The host's side of the native plug-in objects, for the tests and the stand-in host: the host's
// object for an instance, and a render driver that runs a worker's process callback as the engine
// does, on an audio thread of its own.

#include "Platform/HostInterface/HostInterface.h"

#include <map>
#include <string>
#include <vector>

namespace Platform::HostInterface
{
class CStandInHostInstance final : public IPIHostInstance
{
public:
    int32_t GetInstanceName(unsigned char* name, int32_t maxLength) override;
    int32_t GetAttribute(int32_t key) override;
    int32_t GetExtraStems(SPIStemEntry* entries, int32_t capacity) override;

    // A name answer other than 0 makes the name query fail.
    void SetName(const std::string& name, int32_t answer = 0);
    void SetAttribute(int32_t key, int32_t value) { m_attributes[key] = value; }
    void SetExtraStems(std::vector<SPIStemEntry> stems) { m_stems = std::move(stems); }

private:
    std::string m_name = "Instance";
    int32_t m_nameAnswer = 0;
    std::map<int32_t, int32_t> m_attributes;
    std::vector<SPIStemEntry> m_stems;
};

// The host's object for the instance it is about to create: a host sets it around its CreateProcess
// call, and the effect layer hands it to the new process before the process's native plug-in reads
// the host's attributes. Null when the host gives none.
void SetCreatingHostInstance(IPIHostInstance* instance);
[[nodiscard]] IPIHostInstance* GetCreatingHostInstance();

class CStandInRenderDriver
{
public:
    // The process callback of a worker's message {6, callback, ...}; null for any other message.
    [[nodiscard]] static PIProcessCallback FindWorkerCallback(const std::vector<PIPointerWord>& words);
    // Runs one block on a thread of its own and waits for it.
    static void RenderBlock(PIProcessCallback callback, SPIWorkerBlock* block, SPIRenderContext* context);
};
} // namespace Platform::HostInterface
