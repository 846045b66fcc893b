/*
 * Exercises file URLs as path text and the bundles found through them. Components are cut and
 * appended, a path resolves when it is registered or exists on disk, and a bundle's functions can
 * be reached only between loading and unloading. What the Create and Copy functions return is
 * owned by the test, which releases it. The lookup log is shared by the process, so a test empties
 * it before comparing its entries.
 */
#include "Platform/CoreFoundation/CFBundle.h"
#include "Platform/CoreFoundation/CFURL.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{
// Returns a URL that the caller must release. The string is released here already, so the URL has
// to stay valid without the caller holding its text.
CFURLRef MakeURL(const char* path)
{
    CFStringRef text = CFStringCreateWithCString(nullptr, path, kCFStringEncodingMacRoman);
    CFURLRef url = CFURLCreateWithFileSystemPath(nullptr, text, kCFURLPOSIXPathStyle, true);
    CFRelease(text);
    return url;
}

TEST(CFURL, PathComponentsAreRemovedAndAppended)
{
    struct SCase
    {
        const char* path;
        const char* parent;
        const char* appended;
    };
    // A trailing slash does not count as a component: "/Library/Frameworks/" has the parent
    // "/Library" and gains no double slash when a name is appended. The root is its own parent,
    // and appending to it gives "/DAE.framework" with a single slash.
    const SCase cases[] = {
        {"/Applications/Host.app", "/Applications", "/Applications/Host.app/DAE.framework"},
        {"/Library/Frameworks/", "/Library", "/Library/Frameworks/DAE.framework"},
        {"/Host.app", "/", "/Host.app/DAE.framework"},
        {"/", "/", "/DAE.framework"},
    };
    CFStringRef name = CFStringCreateWithCString(nullptr, "DAE.framework", kCFStringEncodingMacRoman);
    for (const SCase& c : cases)
    {
        CFURLRef url = MakeURL(c.path);
        CFURLRef parent = CFURLCreateCopyDeletingLastPathComponent(nullptr, url);
        CFURLRef appended = CFURLCreateCopyAppendingPathComponent(nullptr, url, name, true);
        EXPECT_EQ(CFURLGetPathText(parent), c.parent) << c.path;
        EXPECT_EQ(CFURLGetPathText(appended), c.appended) << c.path;
        // The two copies carry references of their own, so they are released along with the source
        // URL.
        for (CFURLRef owned : {url, parent, appended})
            CFRelease(owned);
    }
    EXPECT_EQ(CFURLCreateCopyDeletingLastPathComponent(nullptr, nullptr), nullptr);
    EXPECT_EQ(CFURLCreateCopyAppendingPathComponent(nullptr, nullptr, name, true), nullptr);
    CFRelease(name);

    // The first byte is the length, 3, so only "abc" of the six letters is taken. The literal is
    // split because the letters a to f are hex digits and would otherwise be read as part of the
    // \x escape.
    const unsigned char pascal[] = "\x03" "abcdef";
    CFStringRef cut = CFStringCreateWithPascalString(nullptr, pascal, kCFStringEncodingMacRoman);
    EXPECT_EQ(CFStringGetText(cut), "abc") << "the length byte bounds the text";
    CFRelease(cut);
}

TEST(CFURL, FileReferencesNeedARegisteredBundleOrAFileAndAreRecorded)
{
    (void)Platform::CoreFoundation::TakeLookups();
    CFBundleRef bundle = Platform::CoreFoundation::CreateBundle("/StandIn/Refs/A.framework", "com.example.refs");
    CFURLRef registered = MakeURL("/StandIn/Refs/A.framework");
    CFURLRef missing = MakeURL("/StandIn/Refs/B.framework");
    CFURLRef onDisk = MakeURL("/tmp");
    FSRef reference;
    // A.framework resolves because it is registered and /tmp because it exists on disk;
    // B.framework is neither.
    EXPECT_TRUE(CFURLGetFSRef(registered, &reference));
    EXPECT_FALSE(CFURLGetFSRef(missing, &reference));
    EXPECT_TRUE(CFURLGetFSRef(onDisk, &reference));
    EXPECT_FALSE(CFURLGetFSRef(nullptr, &reference));
    // The failed lookup is logged like the others, in call order, while the null URL leaves no
    // entry.
    EXPECT_EQ(Platform::CoreFoundation::TakeLookups(),
        (std::vector<std::string>{"fsref /StandIn/Refs/A.framework", "fsref /StandIn/Refs/B.framework", "fsref /tmp"}));
    for (CFURLRef owned : {registered, missing, onDisk})
        CFRelease(owned);
    CFRelease(bundle);
}

TEST(CFBundle, CreateFindsRegisteredBundlesAndFolders)
{
    CFBundleRef bundle = Platform::CoreFoundation::CreateBundle("/StandIn/Create/A.framework", "com.example.create");
    CFURLRef registered = MakeURL("/StandIn/Create/A.framework");
    CFBundleRef created = CFBundleCreate(nullptr, registered);
    // A registered path gives back the same object with one more reference, 2 in all, so the
    // result needs a release of its own.
    EXPECT_EQ(created, bundle);
    EXPECT_EQ(CFGetRetainCount(bundle), 2);
    CFRelease(created);

    char folder[] = "/tmp/orvak-bundle-XXXXXX";
    // mkdtemp replaces the XXXXXX in place, so folder has to be a writable array and holds the
    // real path from here on.
    ASSERT_NE(mkdtemp(folder), nullptr);
    CFURLRef onDisk = MakeURL(folder);
    CFBundleRef plain = CFBundleCreate(nullptr, onDisk);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(CFBundleGetPath(plain), folder);
    EXPECT_FALSE(CFBundleLoadExecutable(plain)) << "a plain folder has no executable";
    CFRelease(plain);
    rmdir(folder);

    CFURLRef missing = MakeURL("/StandIn/Create/B.framework");
    EXPECT_EQ(CFBundleCreate(nullptr, missing), nullptr);
    for (CFURLRef owned : {registered, onDisk, missing})
        CFRelease(owned);
    CFRelease(bundle);
}

TEST(CFBundle, FunctionsAreFoundOnlyWhileTheExecutableIsLoaded)
{
    // Only the address is used, as a pointer the lookup result can be recognised by.
    static int function = 0;
    CFBundleRef bundle = Platform::CoreFoundation::CreateBundle("/StandIn/Exec/A.framework", "com.example.exec");
    // No functions have been set yet, so there is nothing to load.
    EXPECT_FALSE(CFBundleLoadExecutable(bundle));
    int loads = 0;
    Platform::CoreFoundation::SetBundleFunctions(bundle, {{"Function", &function}}, [&loads] { ++loads; });
    CFStringRef name = CFStringCreateWithCString(nullptr, "Function", kCFStringEncodingMacRoman);
    CFStringRef other = CFStringCreateWithCString(nullptr, "Other", kCFStringEncodingMacRoman);
    (void)Platform::CoreFoundation::TakeLookups();
    EXPECT_EQ(CFBundleGetFunctionPointerForName(bundle, name), nullptr);
    ASSERT_TRUE(CFBundleLoadExecutable(bundle));
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(CFBundleIsExecutableLoaded(bundle));
    EXPECT_EQ(CFBundleGetFunctionPointerForName(bundle, name), &function);
    EXPECT_EQ(CFBundleGetFunctionPointerForName(bundle, other), nullptr);
    CFBundleUnloadExecutable(bundle);
    EXPECT_FALSE(CFBundleIsExecutableLoaded(bundle));
    EXPECT_EQ(CFBundleGetFunctionPointerForName(bundle, name), nullptr);
    // Four matches the lookups by name made above: one before loading, two while loaded and one
    // after unloading.
    EXPECT_EQ(Platform::CoreFoundation::TakeLookups().size(), 4u);

    CFStringRef identifier = CFStringCreateWithCString(nullptr, "com.example.exec", kCFStringEncodingMacRoman);
    EXPECT_EQ(CFBundleGetBundleWithIdentifier(identifier), bundle);
    EXPECT_EQ(Platform::CoreFoundation::TakeLookups(), std::vector<std::string>{"identifier com.example.exec"});
    for (CFStringRef owned : {name, other, identifier})
        CFRelease(owned);
    CFRelease(bundle);
}

TEST(CFBundle, TheMainBundleIsForgottenWithItsLastReference)
{
    // Expects no main bundle at the start, so a test that sets one has to release it before it
    // ends.
    EXPECT_EQ(CFBundleGetMainBundle(), nullptr);
    CFBundleRef host = Platform::CoreFoundation::CreateBundle("/StandIn/Main/Host.app", "com.example.host");
    Platform::CoreFoundation::SetMainBundle(host);
    EXPECT_EQ(CFBundleGetMainBundle(), host);
    CFURLRef url = CFBundleCopyBundleURL(host);
    EXPECT_EQ(CFURLGetPathText(url), "/StandIn/Main/Host.app");
    CFRelease(url);
    // SetMainBundle adds no reference of its own, so this release is the last one and the main
    // bundle becomes null again.
    CFRelease(host);
    EXPECT_EQ(CFBundleGetMainBundle(), nullptr);
    EXPECT_EQ(CFBundleCopyBundleURL(nullptr), nullptr);
}
} // namespace
