#pragma once

#include "Orvak/System/CCriticalSection.h"

#include <string>
#include <unordered_map>

namespace Platform::Runtime
{
struct Class;
}

namespace Orvak::GUI
{
// The record of the classes that the native layer builds at run time, so that every class this
// module registered is disposed of when the module's static objects are destroyed. Thread-safe.
class CNativeClassRegistry
{
public:
    // The process-wide registry, made on first use and destroyed with the module's statics.
    [[nodiscard]] static CNativeClassRegistry& GetInstance();

    CNativeClassRegistry();
    // Disposes of every recorded class.
    ~CNativeClassRegistry();

    CNativeClassRegistry(const CNativeClassRegistry&) = delete;
    CNativeClassRegistry& operator=(const CNativeClassRegistry&) = delete;

    // Registers a built class pair with the run time and records it under its name, unless that
    // name is already recorded (the first entry stays, and only it is disposed of). False, with
    // nothing recorded, for null and when the run time refuses the class.
    bool RegisterClass(Platform::Runtime::Class* cls);

    // Disposes of every recorded class and forgets them. Live instances keep working.
    void DisposeAll();

private:
    System::CCriticalSection m_lock;
    std::unordered_map<std::string, Platform::Runtime::Class*> m_classes;
};
} // namespace Orvak::GUI
