/*
 * Gives the bundle a plain function to call and routes each call to the one active recorder
 * object. Constructor and destructor maintain the shared pointer behind that function, so a
 * recorder must exist before the first request arrives. Receive logs the request, then answers it
 * from the map of scripted actions.
 */
#include "PlugInLibrary/HostSide/CHostCallbackRecorder.h"

#include "Platform/Carbon/MemoryManager.h"

#include <gtest/gtest.h>

namespace PlugInTest
{
namespace
{
CHostCallbackRecorder* g_active = nullptr;
} // namespace

CHostCallbackRecorder::CHostCallbackRecorder()
{
    g_active = this;
}

CHostCallbackRecorder::~CHostCallbackRecorder()
{
    // A recorder built later may have taken the pointer over; it then stays with that one.
    if (g_active == this)
        g_active = nullptr;
}

int16_t CHostCallbackRecorder::Callback(int16_t request, ComponentRecord* component, char** record)
{
    if (g_active == nullptr)
    {
        ADD_FAILURE() << "host request " << request << " without a recorder";
        return -1;
    }
    return g_active->Receive(request, component, record);
}

void CHostCallbackRecorder::SetAnswer(int16_t code, int16_t answer)
{
    m_actions[code] = [answer](char**) { return answer; };
}

void CHostCallbackRecorder::SetAction(int16_t code, std::function<int16_t(char** record)> action)
{
    m_actions[code] = std::move(action);
}

bool CHostCallbackRecorder::CheckRecord(size_t i, size_t size) const
{
    if (i >= m_requests.size())
    {
        ADD_FAILURE() << "no request " << i;
        return false;
    }
    // A mismatch fails the test without stopping it, so the false answer is what keeps Decode from
    // copying and leaves its record zeroed.
    EXPECT_EQ(m_requests[i].record.size(), size) << "record of request " << m_requests[i].code;
    return m_requests[i].record.size() == size;
}

int16_t CHostCallbackRecorder::Receive(int16_t request, ComponentRecord* component, char** record)
{
    SRequest received;
    received.code = request;
    received.hadComponent = component != nullptr;
    // The record here is not a memory handle, so this branch must return before the handle calls
    // below; the logged record stays empty.
    if (request == kPIHostRequestServices)
    {
        m_requests.push_back(std::move(received));
        const auto action = m_actions.find(request);
        if (action != m_actions.end())
            return action->second(record);
        if (record != nullptr)
            *reinterpret_cast<IHostServices**>(record) = &m_hostServices;
        return 0;
    }
    if (record != nullptr)
    {
        received.blockLocked = Platform::Carbon::IsHandleLocked(record);
        received.blockMovedHigh = Platform::Carbon::WasHandleMovedHigh(record);
        const auto size = static_cast<size_t>(GetHandleSize(record));
        received.record.assign(*record, *record + size);
    }
    // Logged before the action runs, so the copy keeps the bytes as they were sent even if the
    // action changes the block.
    m_requests.push_back(std::move(received));
    const auto action = m_actions.find(request);
    return action != m_actions.end() ? action->second(record) : 0;
}
} // namespace PlugInTest
