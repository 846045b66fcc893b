// The stand-ins play the operating system, so a bundle that the program loads meets the program's own
// stand-ins: one class table, one main run loop, one clock, one bundle registry, one resource chain and
// one set of handles in the process, whichever module made or asks for them.

#include "Platform/Carbon/MemoryManager.h"
#include "Platform/Carbon/ResourceManager.h"
#include "Platform/CoreFoundation/CFBundle.h"
#include "Platform/Foundation/Module.h"
#include "Platform/Foundation/MonotonicClock.h"
#include "Platform/Foundation/Thread.h"
#include "Platform/Runtime/MessageSend.h"
#include "Platform/Runtime/Runtime.h"
#include "Support/RuntimeClasses.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

using namespace Platform;

namespace
{
// The module, loaded once for the process and never unloaded: methods it adds to the host's classes
// stay in the class table after each test.
void* SharingModule()
{
    static void* const module = dlopen(ORVAK_TEST_SHARING_MODULE, RTLD_NOW | RTLD_LOCAL);
    return module;
}

template <class F>
F* Exported(const char* name)
{
    void* module = SharingModule();
    EXPECT_NE(module, nullptr) << dlerror();
    void* symbol = module != nullptr ? dlsym(module, name) : nullptr;
    EXPECT_NE(symbol, nullptr) << name;
    return reinterpret_cast<F*>(symbol);
}

int HostAnswer(Runtime::Object*, Runtime::Selector)
{
    return 7;
}
} // namespace

TEST(SharedStandIns, RunTimeClassesAndSelectorsAreOneTableForHostAndBundle)
{
    const std::string hostName = OrvakTest::UniqueClassName("HostMade");
    Runtime::Class* hostClass = OrvakTest::BuildClass("HostMade");
    ASSERT_TRUE(Runtime::AddMethod(hostClass, Runtime::Selector::Register("hostAnswer"), &HostAnswer, "i@:"));

    // The bundle finds the host's class, runs the host's method and adds one of its own.
    EXPECT_EQ(Exported<Runtime::Class*(const char*)>("SharingModuleLookupClass")(hostName.c_str()), hostClass);
    EXPECT_EQ(Exported<int(Runtime::Class*)>("SharingModuleAskHostMethod")(hostClass), 7);
    const std::string moduleName = OrvakTest::UniqueClassName("ModuleMade");
    Runtime::Class* moduleClass =
        Exported<Runtime::Class*(Runtime::Class*, const char*)>("SharingModuleExtendClass")(hostClass, moduleName.c_str());
    ASSERT_NE(moduleClass, nullptr);

    // The host finds the bundle's subclass, and its instances run the bundle's method.
    EXPECT_EQ(Runtime::LookupClass(moduleName.c_str()), moduleClass);
    Runtime::Object* object = Runtime::CreateInstance(moduleClass);
    EXPECT_TRUE(Runtime::IsKindOfClass(object, hostClass));
    EXPECT_EQ(Runtime::Send<int>(object, Runtime::Selector::Register("moduleAnswer")), 42);
    EXPECT_EQ(Runtime::Send<int>(object, Runtime::Selector::Register("hostAnswer")), 7);
    Runtime::Release(object);

    // Selectors are interned once: both sides get the same name pointer.
    EXPECT_EQ(Exported<const char*(const char*)>("SharingModuleSelectorName")("sharedSelector:"),
              Runtime::Selector::Register("sharedSelector:").Name());
    EXPECT_TRUE(Runtime::DisposeClass(moduleClass));
    EXPECT_TRUE(Runtime::DisposeClass(hostClass));
}

TEST(SharedStandIns, TheBundleRunsOnTheHostsMainThreadLoopAndClock)
{
    ASSERT_TRUE(Foundation::CThread::Current()->IsMain());
    EXPECT_TRUE(Exported<bool()>("SharingModuleIsOnMainThread")());

    int ran = 0;
    ASSERT_TRUE(Exported<bool(int*)>("SharingModulePostToMainThread")(&ran));
    EXPECT_EQ(ran, 0);
    Foundation::CThread::Current()->RunLoop().RunOnce(0);
    EXPECT_EQ(ran, 1) << "a call the bundle posted to the main thread runs in the host's turn of its loop";

    Foundation::CManualClock clock(123456789);
    const Foundation::CScopedClockSource scoped(clock);
    EXPECT_EQ(Exported<uint64_t()>("SharingModuleNow")(), 123456789u);
    clock.Advance(1000);
    EXPECT_EQ(Exported<uint64_t()>("SharingModuleNow")(), 123457789u);
}

// Only code that asks for its own module answers per module: each module's run-time class names
// carry it, so two loaded copies of a bundle never meet on one name in the shared class table.
TEST(SharedStandIns, EachModuleKeepsItsOwnLoadAddress)
{
    const void* module = Exported<const void*()>("SharingModuleOwnLoadAddress")();
    ASSERT_NE(module, nullptr);
    EXPECT_NE(module, Foundation::OwnModuleLoadAddress());
    const std::optional<Foundation::SModuleInfo> standIns =
        Foundation::FindModule(reinterpret_cast<const void*>(&Runtime::LookupClass));
    ASSERT_TRUE(standIns.has_value());
    EXPECT_NE(module, standIns->loadAddress);
    const std::optional<Foundation::SModuleInfo> found = Foundation::FindModule(module);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->path, ORVAK_TEST_SHARING_MODULE);
}

TEST(SharedStandIns, BundlesResourcesAndHandlesAreOneRegistryForHostAndBundle)
{
    // Bundles registered on either side are found from the other, and the main bundle is the host's.
    CFBundleRef hostBundle = CoreFoundation::CreateBundle("/tmp/SharedHost.bundle", "org.orvak.test.sharedhost");
    ASSERT_NE(hostBundle, nullptr);
    EXPECT_EQ(Exported<CFBundleRef(const char*)>("SharingModuleFindBundle")("org.orvak.test.sharedhost"), hostBundle);
    CoreFoundation::SetMainBundle(hostBundle);
    EXPECT_EQ(Exported<CFBundleRef()>("SharingModuleMainBundle")(), hostBundle);
    CoreFoundation::SetMainBundle(nullptr);
    CFBundleRef moduleBundle = Exported<CFBundleRef(const char*, const char*)>("SharingModuleCreateBundle")(
        "/tmp/SharedModule.bundle", "org.orvak.test.sharedmodule");
    ASSERT_NE(moduleBundle, nullptr);
    EXPECT_EQ(CFBundleGetBundleWithIdentifierText("org.orvak.test.sharedmodule"), moduleBundle);
    CFRelease(moduleBundle);
    CFRelease(hostBundle);
    EXPECT_EQ(Exported<CFBundleRef(const char*)>("SharingModuleFindBundle")("org.orvak.test.sharedmodule"), nullptr);

    // The resource file the host opened is the bundle's current file, and a resource loaded on one
    // side answers the same handle on the other.
    constexpr ResType kType = 0x53684172; // 'ShAr'
    const std::string path = testing::TempDir() + "shared-" + std::to_string(getpid()) + ".rsrc";
    ASSERT_TRUE(Carbon::WriteResourceFile(path, {{kType, 128, "shared", {1, 2, 3}}}));
    const int16_t previous = CurResFile();
    const int16_t file = Carbon::OpenResourceFile(path);
    ASSERT_GT(file, 0);
    EXPECT_EQ(Exported<int16_t()>("SharingModuleCurrentResourceFile")(), file);
    Handle resource = Get1Resource(kType, 128);
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(Exported<Handle(ResType, int16_t)>("SharingModuleGetResource")(kType, 128), resource);
    ReleaseResource(resource);
    CloseResFile(file);
    UseResFile(previous);
    std::filesystem::remove(path);

    // A handle the bundle makes is the host's to dispose of, and counted once.
    const int liveBefore = Carbon::CountLiveHandles();
    Handle handle = Exported<Handle(Size, unsigned char)>("SharingModuleNewHandle")(4, 0xA5);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(Carbon::CountLiveHandles(), liveBefore + 1);
    EXPECT_EQ(GetHandleSize(handle), 4);
    EXPECT_EQ(static_cast<unsigned char>((*handle)[3]), 0xA5);
    DisposeHandle(handle);
    EXPECT_EQ(Carbon::CountLiveHandles(), liveBefore);
}
