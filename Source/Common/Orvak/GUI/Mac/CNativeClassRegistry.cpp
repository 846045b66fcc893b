/*
 * Registers run-time classes and remembers them by name in one locked map, so that they can be
 * disposed of together when the static registry is destroyed.
 */
#include "Orvak/GUI/Mac/CNativeClassRegistry.h"

#include "Orvak/Core/CAutoLock.h"
#include "Platform/Runtime/Runtime.h"

namespace Orvak::GUI
{
CNativeClassRegistry& CNativeClassRegistry::GetInstance()
{
    static CNativeClassRegistry registry;
    return registry;
}

CNativeClassRegistry::CNativeClassRegistry() = default;

CNativeClassRegistry::~CNativeClassRegistry()
{
    DisposeAll();
}

bool CNativeClassRegistry::RegisterClass(Platform::Runtime::Class* cls)
{
    if (cls == nullptr || !Platform::Runtime::RegisterClass(cls))
        return false;
    // The lock covers only the map; the run time has already accepted the class by now.
    Core::CAutoLock guard(m_lock);
    m_classes.emplace(Platform::Runtime::GetClassName(cls), cls);
    return true;
}

void CNativeClassRegistry::DisposeAll()
{
    Core::CAutoLock guard(m_lock);
    // Disposing and clearing happen under one lock, so a second call, such as the destructor's,
    // finds an empty map and disposes of nothing twice.
    for (const auto& [name, cls] : m_classes)
        Platform::Runtime::DisposeClass(cls);
    m_classes.clear();
}
} // namespace Orvak::GUI
