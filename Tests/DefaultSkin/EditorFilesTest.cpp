// What the product's editor opens while an instance and its editor come up through the bundle: every
// file of the skin language (skins, models, images and their masks) is one of the data folder's, and is
// there. The files are seen where every reader of the skin parser and of the images opens them, the C
// library's open (and fopen, should any reader still use it), which this program takes over while it
// records.

#include "DefaultSkin/DefaultSkinSupport.h"

#include <dlfcn.h>
#include <fcntl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace
{
struct SOpened
{
    std::string path;
    bool found = false;
};

std::atomic<bool> g_recording{false};
std::mutex g_lock;
std::vector<SOpened>& Opened()
{
    static std::vector<SOpened> opened;
    return opened;
}

void Record(const char* path, bool found)
{
    if (g_recording.load() && path != nullptr)
    {
        const std::lock_guard<std::mutex> guard(g_lock);
        Opened().push_back({path, found});
    }
}

using Fopen = FILE* (*)(const char*, const char*);
using Open = int (*)(const char*, int, ...);

FILE* RecordFopen(Fopen next, const char* path, const char* mode)
{
    FILE* file = next != nullptr ? next(path, mode) : nullptr;
    Record(path, file != nullptr);
    return file;
}

int RecordOpen(Open next, const char* path, int flags, va_list rest)
{
    // The mode is there only for a file that may be made.
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE)
        mode = va_arg(rest, mode_t);
    const int descriptor = next != nullptr ? next(path, flags, mode) : -1;
    Record(path, descriptor >= 0);
    return descriptor;
}
} // namespace

extern "C" FILE* fopen(const char* path, const char* mode)
{
    static const auto next = reinterpret_cast<Fopen>(dlsym(RTLD_NEXT, "fopen"));
    return RecordFopen(next, path, mode);
}

extern "C" FILE* fopen64(const char* path, const char* mode)
{
    static const auto next = reinterpret_cast<Fopen>(dlsym(RTLD_NEXT, "fopen64"));
    return RecordFopen(next, path, mode);
}

extern "C" int open(const char* path, int flags, ...)
{
    static const auto next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "open"));
    va_list rest;
    va_start(rest, flags);
    const int descriptor = RecordOpen(next, path, flags, rest);
    va_end(rest);
    return descriptor;
}

extern "C" int open64(const char* path, int flags, ...)
{
    static const auto next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "open64"));
    va_list rest;
    va_start(rest, flags);
    const int descriptor = RecordOpen(next, path, flags, rest);
    va_end(rest);
    return descriptor;
}

namespace
{
bool IsSkinLanguageFile(const std::string& path)
{
    for (const char* extension : {".xml", ".model", ".png"})
    {
        const std::string end(extension);
        if (path.size() >= end.size() && path.compare(path.size() - end.size(), end.size(), end) == 0)
            return true;
    }
    return false;
}

TEST(DefaultSkinFiles, EverythingTheEditorOpensIsInTheDataFolder)
{
    {
        const std::lock_guard<std::mutex> guard(g_lock);
        Opened().clear();
    }
    g_recording = true;
    {
        DefaultSkinTest::CHostedEditor editor;
        std::string error;
        const bool opened = editor.Open(error);
        g_recording = false;
        ASSERT_TRUE(opened) << error;
    }
    const std::string folder = std::filesystem::weakly_canonical(DefaultSkinTest::DataFolder()).string() + "/";
    std::vector<std::string> names;
    const std::lock_guard<std::mutex> guard(g_lock);
    for (const SOpened& file : Opened())
    {
        if (!IsSkinLanguageFile(file.path))
            continue;
        const std::string path = std::filesystem::weakly_canonical(file.path).string();
        EXPECT_EQ(path.rfind(folder, 0), 0u) << file.path << " lies outside the data folder";
        EXPECT_TRUE(file.found) << file.path << " is missing";
        names.push_back(path.substr(std::min(path.size(), folder.size())));
    }
    const auto has = [&](const std::string& name) { return std::find(names.begin(), names.end(), name) != names.end(); };
    EXPECT_TRUE(has("Skins/default.xml"));
    EXPECT_TRUE(has("Model/model.model"));
    EXPECT_TRUE(has("Model/shared.model"));
    // Both kinds of image: with an alpha channel of their own, and with a mask beside.
    EXPECT_TRUE(std::any_of(names.begin(), names.end(),
                            [](const std::string& name) { return name.find("_mask.png") != std::string::npos; }));
    EXPECT_GT(std::count_if(names.begin(), names.end(),
                            [](const std::string& name) { return name.rfind("Skins/", 0) == 0; }),
              10);
}
} // namespace
