/*
 * Keeps a worker on its owner's list for exactly as long as it exists, and flattens its callback,
 * context and four object lists into one host message whose layout is the order of the Add calls.
 */
#include "PlugInLibrary/CPlugInWorker.h"

#include "PlugInLibrary/CPlugIn.h"
#include "PlugInLibrary/HostServiceMessages.h"

namespace
{
constexpr PIPointerWord kWorkerMessage = 6;
constexpr PIPointerWord kListCount = 4;
} // namespace

CPlugInWorker::CPlugInWorker(CPlugIn* owner, PIProcessCallback callback, void* context)
    : m_owner(owner)
    , m_callback(callback)
    , m_context(context)
{
    owner->workers.Add(this);
    AnnounceCreation(this, kPIObjectWorker);
}

CPlugInWorker::~CPlugInWorker()
{
    // The owner is used here, so it must outlive its workers.
    m_owner->workers.Remove(this);
    AnnounceDestruction(this);
}

void CPlugInWorker::PublishToHost()
{
    CHostServiceMessage message;
    message.Add(kWorkerMessage).Add(reinterpret_cast<PIPointerWord>(m_callback)).Add(kListCount);
    message.AddList(dataObjects);
    message.AddList(inputs);
    message.AddList(outputs);
    message.AddList(others);
    message.Add(m_context).Add(m_word);
    message.Send(this);
}
