// A module that the tests of the shared stand-ins load with dlopen. It is built as a bundle is: its own
// code hidden and every static library it links kept to itself, so that what it sees of the stand-ins
// is what the process shares, not a copy of its own.

#include "Platform/Carbon/MemoryManager.h"
#include "Platform/Carbon/ResourceManager.h"
#include "Platform/CoreFoundation/CFBundle.h"
#include "Platform/Foundation/Module.h"
#include "Platform/Foundation/MonotonicClock.h"
#include "Platform/Foundation/Thread.h"
#include "Platform/Runtime/MessageSend.h"
#include "Platform/Runtime/Runtime.h"

#include <cstdint>
#include <string>

#define SHARING_MODULE_EXPORT extern "C" __attribute__((visibility("default")))

namespace
{
using namespace Platform;

int ModuleAnswer(Runtime::Object*, Runtime::Selector)
{
    return 42;
}
} // namespace

SHARING_MODULE_EXPORT Runtime::Class* SharingModuleLookupClass(const char* name)
{
    return Runtime::LookupClass(name);
}

// Adds "moduleAnswer" (answering 42) to a class the host made, and registers a subclass of it under
// `subclassName`: null when the run time refuses either.
SHARING_MODULE_EXPORT Runtime::Class* SharingModuleExtendClass(Runtime::Class* hostClass, const char* subclassName)
{
    if (!Runtime::AddMethod(hostClass, Runtime::Selector::Register("moduleAnswer"), &ModuleAnswer, "i@:"))
        return nullptr;
    Runtime::Class* subclass = Runtime::AllocateClass(subclassName, hostClass);
    return subclass != nullptr && Runtime::RegisterClass(subclass) ? subclass : nullptr;
}

// Sends "hostAnswer" (a method the host added) to an instance the module makes of the host's class.
SHARING_MODULE_EXPORT int SharingModuleAskHostMethod(Runtime::Class* hostClass)
{
    Runtime::Object* object = Runtime::CreateInstance(hostClass);
    const int answer = Runtime::Send<int>(object, Runtime::Selector::Register("hostAnswer"));
    Runtime::Release(object);
    return answer;
}

SHARING_MODULE_EXPORT const char* SharingModuleSelectorName(const char* name)
{
    return Runtime::Selector::Register(name).Name();
}

// Posts a call onto the main thread's run loop that sets `*ran`; false when the post is refused.
SHARING_MODULE_EXPORT bool SharingModulePostToMainThread(int* ran)
{
    return Foundation::CThread::Main()->RunLoop().Post([ran] { *ran = 1; });
}

SHARING_MODULE_EXPORT bool SharingModuleIsOnMainThread()
{
    return Foundation::CThread::Current()->IsMain();
}

SHARING_MODULE_EXPORT uint64_t SharingModuleNow()
{
    return Foundation::MonotonicNanoseconds();
}

SHARING_MODULE_EXPORT const void* SharingModuleOwnLoadAddress()
{
    return Foundation::OwnModuleLoadAddress();
}

SHARING_MODULE_EXPORT CFBundleRef SharingModuleFindBundle(const char* identifier)
{
    return CFBundleGetBundleWithIdentifierText(identifier);
}

SHARING_MODULE_EXPORT CFBundleRef SharingModuleMainBundle()
{
    return CFBundleGetMainBundle();
}

// Registers a bundle and answers it with one reference, which the caller releases.
SHARING_MODULE_EXPORT CFBundleRef SharingModuleCreateBundle(const char* folder, const char* identifier)
{
    return CoreFoundation::CreateBundle(folder, identifier);
}

SHARING_MODULE_EXPORT int16_t SharingModuleCurrentResourceFile()
{
    return CurResFile();
}

SHARING_MODULE_EXPORT Handle SharingModuleGetResource(ResType type, int16_t id)
{
    return Get1Resource(type, id);
}

// A handle of `size` bytes, each set to `fill`, for the caller to dispose of.
SHARING_MODULE_EXPORT Handle SharingModuleNewHandle(Size size, unsigned char fill)
{
    Handle handle = NewHandle(size);
    if (handle != nullptr)
    {
        for (Size i = 0; i < size; ++i)
            (*handle)[i] = static_cast<char>(fill);
    }
    return handle;
}
