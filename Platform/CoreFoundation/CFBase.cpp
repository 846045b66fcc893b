/*
 * Counts references on shared objects through untyped pointers and deletes an object when
 * CFRelease drops its last one.
 */
#include "Platform/CoreFoundation/CFBase.h"

#include "Platform/CoreFoundation/CFObject.h"

namespace Platform::CoreFoundation
{
// A failed exchange reloads `references` and tries again. Going from 1 to 0 answers true, so one
// caller deletes; a count already at 0 stays there and answers false.
bool CObject::Release()
{
    long references = m_references.load(std::memory_order_relaxed);
    while (references > 0)
        if (m_references.compare_exchange_weak(references, references - 1, std::memory_order_acq_rel))
            return references == 1;
    return false;
}
} // namespace Platform::CoreFoundation

namespace
{
Platform::CoreFoundation::CObject* AsObject(CFTypeRef object)
{
    return static_cast<Platform::CoreFoundation::CObject*>(const_cast<void*>(object));
}
} // namespace

CFTypeRef CFRetain(CFTypeRef object)
{
    if (object != nullptr)
        AsObject(object)->Retain();
    return object;
}

void CFRelease(CFTypeRef object)
{
    if (object != nullptr && AsObject(object)->Release())
        delete AsObject(object);
}

CFIndex CFGetRetainCount(CFTypeRef object)
{
    return object != nullptr ? AsObject(object)->GetReferences() : 0;
}
