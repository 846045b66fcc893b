/*
 * Follows a registered bundle from creation to its last release. CreateBundle gives the caller one
 * reference and makes the bundle findable by identifier and by path, and the final CFRelease takes
 * it out of both lookups. The registry is shared by the process, so the tests use distinct paths
 * and identifiers and release what they create.
 */
#include "Platform/CoreFoundation/CFBundle.h"

#include <gtest/gtest.h>

namespace
{
TEST(CFBundle, IsFoundByIdentifierAndPathWhileReferenced)
{
    // Compared with the count on entry rather than with zero, so bundles registered elsewhere in
    // the process do not matter.
    const int before = Platform::CoreFoundation::CountBundles();
    CFBundleRef bundle = Platform::CoreFoundation::CreateBundle("/tmp/Lookup.bundle", "com.example.lookup");
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(CFBundleGetBundleWithIdentifierText("com.example.lookup"), bundle);
    EXPECT_EQ(CFBundleGetBundleWithPath("/tmp/Lookup.bundle"), bundle);
    EXPECT_EQ(CFBundleGetIdentifierText(bundle), "com.example.lookup");
    EXPECT_EQ(CFBundleGetPath(bundle), "/tmp/Lookup.bundle");
    EXPECT_EQ(CFBundleGetBundleWithIdentifierText("com.example.other"), nullptr);

    CFRelease(bundle);
    EXPECT_EQ(CFBundleGetBundleWithIdentifierText("com.example.lookup"), nullptr);
    EXPECT_EQ(CFBundleGetBundleWithPath("/tmp/Lookup.bundle"), nullptr);
    EXPECT_EQ(Platform::CoreFoundation::CountBundles(), before);
}

TEST(CFBundle, RetainCountFollowsRetainAndRelease)
{
    CFBundleRef bundle = Platform::CoreFoundation::CreateBundle("/tmp/Count.bundle", "com.example.count");
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(CFGetRetainCount(bundle), 1);
    EXPECT_EQ(CFRetain(bundle), bundle);
    EXPECT_EQ(CFGetRetainCount(bundle), 2);
    CFRelease(bundle);
    EXPECT_EQ(CFGetRetainCount(bundle), 1);
    // One of the two references is left, so the bundle must still be registered.
    EXPECT_NE(CFBundleGetBundleWithPath("/tmp/Count.bundle"), nullptr);
    CFRelease(bundle);
}

TEST(CFBundle, NullIsIgnoredAndDuplicatesAreRefused)
{
    EXPECT_EQ(CFRetain(nullptr), nullptr);
    CFRelease(nullptr);
    EXPECT_EQ(CFGetRetainCount(nullptr), 0);
    EXPECT_EQ(CFBundleGetPath(nullptr), "");

    CFBundleRef bundle = Platform::CoreFoundation::CreateBundle("/tmp/Once.bundle", "com.example.once");
    ASSERT_NE(bundle, nullptr);
    // Either key alone is enough for a refusal: this call repeats only the path, the next only the
    // identifier.
    EXPECT_EQ(Platform::CoreFoundation::CreateBundle("/tmp/Once.bundle", "com.example.elsewhere"), nullptr);
    EXPECT_EQ(Platform::CoreFoundation::CreateBundle("/tmp/Twice.bundle", "com.example.once"), nullptr);
    CFRelease(bundle);
}
} // namespace
