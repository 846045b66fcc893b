/*
 * Sets up the library's global state around one process group and takes it down again. The
 * constructor prepares clock, host services and bundle, Open installs the group and its callback,
 * and Close undoes both. Close works once per session, whether called by the test or by the
 * destructor.
 */
#include "PlugInLibrary/HostSide/CHostSession.h"

#include "PlugInLibrary/CDSPProcessGroup.h"
#include "PlugInLibrary/DSPCardAccess.h"
#include "PlugInLibrary/HostFrameworks.h"
#include "PlugInLibrary/HostSide/CHostCallbackRecorder.h"
#include "PlugInLibrary/LibraryState.h"
#include "Platform/Carbon/EventManager.h"

#include <gtest/gtest.h>

namespace PlugInTest
{
CHostSession::CHostSession()
{
    // Read before a group can change it, so that Close has the value to put back.
    m_hostVersion = CProcessGroupInterface::GetHostVersion();
    Platform::Carbon::UseTestTickClock(true, 100);
    ResetHostServices();
    if (m_folder.Path().empty())
        ADD_FAILURE() << "no temporary folder";
    m_bundle = Platform::CoreFoundation::CreateBundle(m_folder.Path(), "");
    SetLibraryBundle(m_bundle);
}

CHostSession::~CHostSession()
{
    Close();
}

int32_t CHostSession::Open(CDSPProcessGroup* group)
{
    m_group = group;
    SetCurrentProcessGroup(group);
    const int32_t answer = group->Initialize();
    // Installed whatever Initialize answered; a failure is only reported to the caller.
    group->SetHostCallback(&CHostCallbackRecorder::Callback);
    return answer;
}

void CHostSession::Close()
{
    if (m_closed)
        return;
    // Set before the teardown, so the destructor after an explicit Close does not release the
    // bundle a second time.
    m_closed = true;
    if (m_group != nullptr)
    {
        m_group->SetHostCallback(nullptr);
        SetCurrentProcessGroup(nullptr);
        // Goes through the group, so it has to come before Release gives up the session's
        // reference.
        m_group->SetHostVersion(m_hostVersion);
        m_group->Release();
        m_group = nullptr;
    }
    ResetHostServices();
    UnloadDAEFramework();
    UnloadDSIFramework();
    UnloadDSPManagerFramework();
    ForgetHostInterface();
    SetLibraryBundle(nullptr);
    CFRelease(m_bundle);
    Platform::Carbon::UseTestTickClock(false);
}

std::vector<uint8_t> MakeChunkRecord(int32_t size, uint32_t id, const SChunkStamp& stamp)
{
    // The vector starts zeroed; size must at least cover the header fields written below.
    std::vector<uint8_t> record(static_cast<size_t>(size));
    SFicPlugInChunk* chunk = AsChunk(record);
    chunk->totalSize = size;
    chunk->version = 1;
    chunk->manufacturerId = static_cast<int32_t>(stamp.manufacturer);
    chunk->productId = static_cast<int32_t>(stamp.product);
    chunk->plugInId = static_cast<int32_t>(stamp.plugIn);
    chunk->chunkId = static_cast<int32_t>(id);
    return record;
}
} // namespace PlugInTest
