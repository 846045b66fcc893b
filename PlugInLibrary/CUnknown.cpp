/*
 * Keeps the reference count of component objects and an atomic count of those alive, which the
 * constructor and destructor adjust.
 */
#include "PlugInLibrary/CUnknown.h"

#include <atomic>
#include <cstring>

namespace DOA
{
namespace
{
std::atomic<int32_t> g_liveObjects{0};
} // namespace

CUnknown::CUnknown()
    : m_outer(this)
{
    ++g_liveObjects;
}

CUnknown::~CUnknown()
{
    --g_liveObjects;
}

int32_t CUnknown::QueryInterface(const SHostGUID& interfaceId, void** object)
{
    // The cast picks the base class whose table the caller will use through the untyped pointer.
    if (IsSameInterface(interfaceId, kPIUnknownId))
        return HandOut(static_cast<INondelegatingUnknown*>(this), object);
    *object = nullptr;
    return kPINoInterface;
}

uint32_t CUnknown::AddRef()
{
    return ++m_references;
}

uint32_t CUnknown::Release()
{
    if (--m_references != 0)
        return m_references;
    delete this;
    return 0;
}

int32_t CUnknown::GetLiveCount()
{
    return g_liveObjects.load();
}

int32_t CUnknown::HandOut(void* part, void** object)
{
    *object = part;
    // Counting goes through the outer unknown, so a handed-out part keeps the whole object alive.
    m_outer->AddRef();
    return 0;
}

bool IsSameInterface(const SHostGUID& a, const SHostGUID& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}
} // namespace DOA
