/*
 * Gives a test a bundle of its own for as long as the object lives. The constructor makes the
 * folder, creates a bundle over it and installs that as the library's bundle; the destructor
 * undoes these steps in reverse. Resources arrive separately through Write, which a test may call
 * again to change them.
 */
#pragma once

#include "PlugInLibrary/LibraryState.h"
#include "Platform/Carbon/ResourceManager.h"
#include "Platform/CoreFoundation/CFBundle.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace OrvakTest
{
// A plug-in bundle in a temporary folder, made the library's bundle while it lives; its resource file
// holds what the test writes.
class CTestPlugInBundle
{
public:
    CTestPlugInBundle()
    {
        // mkdtemp replaces the X's in place, so this must be a writable array.
        char pattern[] = "/tmp/orvak-bundle-XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            ADD_FAILURE() << "no temporary folder";
        m_folder = pattern;
        m_bundle = Platform::CoreFoundation::CreateBundle(m_folder, "");
        SetLibraryBundle(m_bundle);
    }
    ~CTestPlugInBundle()
    {
        // The library lets go of the bundle before its reference is released.
        SetLibraryBundle(nullptr);
        CFRelease(m_bundle);
        std::filesystem::remove_all(m_folder);
    }
    // A copy would release the bundle twice.
    CTestPlugInBundle(const CTestPlugInBundle&) = delete;
    CTestPlugInBundle& operator=(const CTestPlugInBundle&) = delete;

    void Write(const std::vector<Platform::Carbon::SResource>& resources)
    {
        const std::string path = Platform::Carbon::GetBundleResourcePath(m_folder);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        EXPECT_TRUE(Platform::Carbon::WriteResourceFile(path, resources));
    }
    [[nodiscard]] CFBundleRef Get() const { return m_bundle; }

private:
    std::string m_folder;
    CFBundleRef m_bundle = nullptr;
};
} // namespace OrvakTest
