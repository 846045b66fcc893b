// The preferences folder, the document opener and the random generator.

#include "Orvak/System/CRandomGenerator.h"
#include "Orvak/System/GetPreferencesFolder.h"
#include "Orvak/System/ShellOpen.h"
#include "Platform/Foundation/DocumentOpener.h"
#include "Support/CScopedEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace Orvak::System;
using OrvakTest::CScopedEnvironment;

namespace
{
std::optional<std::string> PreferencesFolder()
{
    // The non-null start value shows that the call writes the pointer on failure too: left
    // untouched, it would reach delete[] as address 1. A null result becomes nullopt.
    char* folder = reinterpret_cast<char*>(1);
    GetPreferencesFolder(folder);
    // The caller owns the returned array, which has to be released with delete[].
    std::unique_ptr<char[]> owned(folder);
    return owned ? std::optional<std::string>(owned.get()) : std::nullopt;
}

class CRecordingOpener final : public Platform::Foundation::IDocumentOpener
{
public:
    bool Open(const char* target) override
    {
        // Copies the text, so the record stays valid after the caller's buffer is gone.
        targets.emplace_back(target);
        return result;
    }

    std::vector<std::string> targets;
    bool result = true;
};
} // namespace

TEST(GetPreferencesFolder, LiesInTheUsersConfigurationFolder)
{
    {
        CScopedEnvironment config("XDG_CONFIG_HOME", "/tmp/cfg");
        EXPECT_EQ(PreferencesFolder(), "/tmp/cfg/Preferences");
    }
    {
        CScopedEnvironment config("XDG_CONFIG_HOME", "/tmp/cfg/");
        EXPECT_EQ(PreferencesFolder(), "/tmp/cfg/Preferences");
    }
    // Stays in force for the whole loop, where an unset, empty or relative XDG_CONFIG_HOME must
    // fall back to .config under HOME.
    CScopedEnvironment home("HOME", "/home/someone");
    for (const char* ignored : {static_cast<const char*>(nullptr), "", "relative/cfg"})
    {
        CScopedEnvironment config("XDG_CONFIG_HOME", ignored);
        EXPECT_EQ(PreferencesFolder(), "/home/someone/.config/Preferences") << (ignored ? ignored : "unset");
    }
    CScopedEnvironment noConfig("XDG_CONFIG_HOME", nullptr);
    CScopedEnvironment noHome("HOME", nullptr);
    EXPECT_EQ(PreferencesFolder(), std::nullopt);
}

TEST(ShellOpen, HandsTheTargetToTheOpenerAsOneArgument)
{
    CRecordingOpener opener;
    // Declared after the opener so that it is destroyed first, while the opener still exists.
    Platform::Foundation::CScopedDocumentOpener installed(opener);

    // Blanks, quotes and shell syntax must arrive unchanged. A lone quote is both first and last
    // character, yet doesn't count as a pair.
    const char* targets[] = {
        "/Users/Me/Library/The Manual.pdf",
        "http://example.com/?q=a b&c=\"d\"",
        "/tmp/$(touch pwned) `id` 'x'.pdf",
        "\"",
        "\"only opening",
    };
    for (const char* target : targets)
        EXPECT_TRUE(ShellOpen(target));
    // Stops the test on a mismatch, since the loop below indexes both lists by the same count.
    ASSERT_EQ(opener.targets.size(), std::size(targets));
    for (size_t i = 0; i < std::size(targets); ++i)
        EXPECT_EQ(opener.targets[i], targets[i]);
}

TEST(ShellOpen, AQuotedTargetLosesItsQuotesAndFailuresAreReported)
{
    CRecordingOpener opener;
    Platform::Foundation::CScopedDocumentOpener installed(opener);

    EXPECT_TRUE(ShellOpen("\"/path with blanks/x.pdf\""));
    // An empty quoted target still reaches the opener, as an empty string.
    EXPECT_TRUE(ShellOpen("\"\""));
    opener.result = false;
    EXPECT_FALSE(ShellOpen("/missing.pdf"));
    // Null fails before the opener is called, so the list below has three entries for four calls.
    EXPECT_FALSE(ShellOpen(nullptr));
    EXPECT_EQ(opener.targets, (std::vector<std::string>{"/path with blanks/x.pdf", "", "/missing.pdf"}));
}

TEST(CRandomGenerator, DrawsWithinTheRange)
{
    CRandomGenerator generator;
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ(generator.GetFloat(2.0f, 2.0f), 2.0f);
    // Each extreme starts at the opposite bound, so a first draw of 0.5 sets both to 0.5.
    float lowest = 3.0f;
    float highest = -1.0f;
    for (int i = 0; i < 1000; ++i)
    {
        const float value = generator.GetFloat(-1.0f, 3.0f);
        ASSERT_GE(value, -1.0f);
        ASSERT_LE(value, 3.0f);
        lowest = value < lowest ? value : lowest;
        highest = value > highest ? value : highest;
    }
    // A thousand draws spread over the range.
    EXPECT_LT(lowest, 0.0f);
    // With even draws, a quarter of the range lies above 2 and a quarter below 0, so a thousand
    // misses are practically impossible.
    EXPECT_GT(highest, 2.0f);
}
