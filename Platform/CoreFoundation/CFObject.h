#pragma once

#include <atomic>

namespace Platform::CoreFoundation
{
// The common base of every Core Foundation object of the stand-in: a reference count from 1 and a
// virtual destructor that runs with the last release.
class CObject
{
public:
    CObject() = default;
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
    virtual ~CObject() = default;

    void Retain() { m_references.fetch_add(1, std::memory_order_relaxed); }
    // True when that was the last reference.
    bool Release();
    long GetReferences() const { return m_references.load(std::memory_order_relaxed); }

private:
    std::atomic<long> m_references{1};
};
} // namespace Platform::CoreFoundation
