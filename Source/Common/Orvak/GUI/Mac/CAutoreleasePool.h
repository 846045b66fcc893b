#pragma once

#include "Platform/Runtime/Autorelease.h"

namespace Orvak::GUI
{
// A scoped autorelease pool. Opening one also makes sure the application object is loaded, so
// that native objects can be made inside a host that is not itself a native application.
class CAutoreleasePool
{
public:
    CAutoreleasePool();
    ~CAutoreleasePool();

    CAutoreleasePool(const CAutoreleasePool&) = delete;
    CAutoreleasePool& operator=(const CAutoreleasePool&) = delete;

private:
    [[maybe_unused]] bool m_applicationLoaded;
    Platform::Runtime::CAutoreleaseScope m_pool;
};
} // namespace Orvak::GUI
