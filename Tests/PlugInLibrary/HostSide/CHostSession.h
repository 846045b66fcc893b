#pragma once

#include "Platform/CoreFoundation/CFBundle.h"
#include "Platform/HostInterface/HostInterface.h"
#include "Support/TemporaryFolder.h"

#include <stdint.h>

#include <vector>

class CDSPProcessGroup;

namespace PlugInTest
{
// The host library's world for a process group in this process, as a host sets it up around a
// loaded bundle: a bundle of a temporary folder, the host's services reset, a tick clock that moves
// only when told, then the group as the current group, initialised, with the recording host callback.
// Closing puts everything back and unloads the frameworks the group loaded; the engine's stand-ins
// are the test's to make.
class CHostSession
{
public:
    CHostSession();
    ~CHostSession();
    CHostSession(const CHostSession&) = delete;
    CHostSession& operator=(const CHostSession&) = delete;

    // Takes the group (its one reference) and initialises it; the group's answer.
    int32_t Open(CDSPProcessGroup* group);
    // Lets the group go and puts the library back; done by the destructor when not called.
    void Close();

private:
    int32_t m_hostVersion = 0;
    OrvakTest::CTemporaryFolder m_folder{"orvak-session"};
    CFBundleRef m_bundle = nullptr;
    CDSPProcessGroup* m_group = nullptr;
    bool m_closed = false;
};

// The identity a chunk's header carries, as the group and the type stamp it.
struct SChunkStamp
{
    uint32_t manufacturer;
    uint32_t product;
    uint32_t plugIn;
};

// A chunk record of exactly `size` bytes, zeroed, its header stamped (version 1) with the chunk id.
[[nodiscard]] std::vector<uint8_t> MakeChunkRecord(int32_t size, uint32_t id, const SChunkStamp& stamp);
[[nodiscard]] inline SFicPlugInChunk* AsChunk(std::vector<uint8_t>& record)
{
    return reinterpret_cast<SFicPlugInChunk*>(record.data());
}
} // namespace PlugInTest
