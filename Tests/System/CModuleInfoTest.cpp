/*
 * Looks up modules by code address for three kinds of input: null, an address inside a shared
 * library and an address that no image maps. Expected paths and handles come from the system
 * itself, through /proc/self/exe and dladdr, so the tests hold wherever the program is installed.
 * The constructor and GetCurrentModule are checked side by side because they treat an unmapped
 * address differently.
 */
#include "Orvak/System/CModuleInfo.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

using Orvak::System::CModuleInfo;

namespace
{
std::string ExecutablePath()
{
    return std::filesystem::read_symlink("/proc/self/exe").string();
}

// An address that no loaded image maps.
void* UnmappedAddress()
{
    return reinterpret_cast<void*>(static_cast<uintptr_t>(0x10));
}
} // namespace

TEST(CModuleInfo, NullMeansTheModuleOfThisCode)
{
    const CModuleInfo module = CModuleInfo::GetCurrentModule(nullptr);
    // The framework is linked into the test program here.
    EXPECT_EQ(module.GetPath(), ExecutablePath()) << "the real file, never a relative argv[0]";
    EXPECT_STREQ(module.GetFileName(), std::filesystem::path(ExecutablePath()).filename().c_str());
    EXPECT_NE(module.GetHandle(), nullptr);
}

TEST(CModuleInfo, FindsTheSharedLibraryHoldingAnAddress)
{
    // dlsym is defined in a shared system library, so its address leads away from the test
    // program.
    void* inLibrary = reinterpret_cast<void*>(&dlsym);
    Dl_info expected{};
    ASSERT_NE(dladdr(inLibrary, &expected), 0);

    const CModuleInfo module(inLibrary);
    EXPECT_EQ(module.GetHandle(), expected.dli_fbase);
    EXPECT_STREQ(module.GetPath(), expected.dli_fname);
    EXPECT_EQ(std::string(module.GetFileName()).rfind("lib", 0), 0u) << module.GetPath();

    const CModuleInfo current = CModuleInfo::GetCurrentModule(inLibrary);
    EXPECT_EQ(current.GetHandle(), expected.dli_fbase);
    EXPECT_STREQ(current.GetPath(), expected.dli_fname);
}

TEST(CModuleInfo, UnknownAddressesFallBackOnTheProgram)
{
    const CModuleInfo module(UnmappedAddress());
    EXPECT_EQ(module.GetHandle(), UnmappedAddress()) << "the handle stays the address";
    EXPECT_EQ(module.GetPath(), ExecutablePath());

    // For the same address the handle is null here, where the constructor kept 0x10; the path
    // falls back on the program in both.
    const CModuleInfo current = CModuleInfo::GetCurrentModule(UnmappedAddress());
    EXPECT_EQ(current.GetHandle(), nullptr);
    EXPECT_EQ(current.GetPath(), ExecutablePath());
}

TEST(CModuleInfo, CopiesOwnTheirPath)
{
    CModuleInfo copy(UnmappedAddress());
    {
        const CModuleInfo original = CModuleInfo::GetCurrentModule(nullptr);
        copy = original;
        // Compares pointers, not text: copy is read after original is destroyed, so it needs a
        // buffer of its own.
        EXPECT_NE(copy.GetPath(), original.GetPath());
    }
    EXPECT_EQ(copy.GetPath(), ExecutablePath());
    const CModuleInfo second(copy);
    EXPECT_STREQ(second.GetPath(), copy.GetPath());
    EXPECT_EQ(second.GetHandle(), copy.GetHandle());
}
