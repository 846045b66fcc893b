/*
 * Tests how an address is traced back to the loaded module that contains it. Modules are told
 * apart by load address, and by part of the file name where the library is known. An address
 * outside any module must give an empty optional.
 */
#include "Platform/Foundation/Module.h"
#include "Platform/Foundation/PerformSelector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

using namespace Platform::Foundation;

namespace
{
// Needed only for its address, which lies in the test's own module.
int FunctionOfTheModuleTest()
{
    return 1;
}
} // namespace

TEST(Module, OwnLoadAddressIsThatOfTheModuleHoldingThisCode)
{
    const void* own = OwnModuleLoadAddress();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(OwnModuleLoadAddress(), own);

    // Any other function linked into the same module reports the same image.
    const std::optional<SModuleInfo> module = FindModule(reinterpret_cast<const void*>(&FunctionOfTheModuleTest));
    ASSERT_TRUE(module.has_value());
    EXPECT_EQ(module->loadAddress, own);
    EXPECT_FALSE(module->path.empty());

    // The stand-ins' own code lies in the library the whole process shares, not in the caller's module.
    const std::optional<SModuleInfo> standIns = FindModule(reinterpret_cast<const void*>(&PerformSelectorOnThread));
    ASSERT_TRUE(standIns.has_value());
    EXPECT_NE(standIns->loadAddress, own);
    EXPECT_NE(standIns->path.find("liborvak_platform"), std::string::npos) << standIns->path;
}

TEST(Module, OtherLibrariesAndNonCodeAddresses)
{
    // std::cbrt is overloaded, so the typed pointer selects the double version before its address
    // is taken.
    double (*libmFunction)(double) = &std::cbrt;
    const std::optional<SModuleInfo> other = FindModule(reinterpret_cast<const void*>(libmFunction));
    ASSERT_TRUE(other.has_value());
    EXPECT_NE(other->loadAddress, OwnModuleLoadAddress());
    EXPECT_NE(other->path.find("libm"), std::string::npos) << other->path;

    // Stack and heap are valid memory of the process but belong to no module's image.
    int onStack = 0;
    const auto onHeap = std::make_unique<int>(0);
    EXPECT_FALSE(FindModule(nullptr).has_value());
    EXPECT_FALSE(FindModule(&onStack).has_value());
    EXPECT_FALSE(FindModule(onHeap.get()).has_value());
}
