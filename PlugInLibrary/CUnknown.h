#pragma once

#include "Platform/HostInterface/HostInterface.h"

#include <stdint.h>

namespace DOA
{
// The three operations every component object answers for itself, whatever interface part is asked.
class INondelegatingUnknown
{
public:
    virtual int32_t QueryInterface(const SHostGUID& interfaceId, void** object) = 0;
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

protected:
    ~INondelegatingUnknown() = default;
};

// The reference-counted base of the library's component objects: one reference from construction,
// deleted by the release that takes the count to 0. A derived class answers its own interface ids
// first and passes any other id here; its interface parts forward their three operations to the
// outer unknown, which is the object itself.
class CUnknown : public INondelegatingUnknown
{
public:
    CUnknown();
    CUnknown(const CUnknown&) = delete;
    CUnknown& operator=(const CUnknown&) = delete;
    virtual ~CUnknown();

    // The unknown id gives this object with a reference added; any other id null and 0x80004002.
    int32_t QueryInterface(const SHostGUID& interfaceId, void** object) override;
    uint32_t AddRef() override;
    // At 0 the object deletes itself and 0 is answered.
    uint32_t Release() override;

    [[nodiscard]] INondelegatingUnknown* GetOuterUnknown() const { return m_outer; }
    // The component objects alive in the process.
    [[nodiscard]] static int32_t GetLiveCount();

protected:
    // Hands out an interface part of this object: stored, a reference added, 0.
    int32_t HandOut(void* part, void** object);

private:
    uint32_t m_references = 1;
    INondelegatingUnknown* m_outer;
};

// Interface ids are equal when their 16 bytes are.
[[nodiscard]] bool IsSameInterface(const SHostGUID& a, const SHostGUID& b);
} // namespace DOA
