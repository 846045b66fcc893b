// The README is what a new user reads first: its two commands stand at its top, and its list of test
// labels is the one the build gives ctest.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
std::string ReadSourceFile(const char* name)
{
    std::ifstream stream(std::filesystem::path(ORVAK_SOURCE_ROOT) / name, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

// Every label the build gives a test: "LABEL name" of the project's own test function and "LABELS name"
// of a test's properties.
std::set<std::string> BuildLabels()
{
    const std::string build = ReadSourceFile("CMakeLists.txt");
    const std::regex label(R"(\bLABELS? ([a-z]+)\b)");
    std::set<std::string> labels;
    for (std::sregex_iterator it(build.begin(), build.end(), label), end; it != end; ++it)
        labels.insert((*it)[1].str());
    return labels;
}
} // namespace

TEST(Readme, NamesEveryTestLabelOfTheBuild)
{
    const std::string readme = ReadSourceFile("README.md");
    const size_t from = readme.find("(labels:");
    ASSERT_NE(from, std::string::npos) << "the README lists the labels";
    const size_t to = readme.find(");", from);
    ASSERT_NE(to, std::string::npos);
    const std::string list = readme.substr(from, to - from);
    const std::set<std::string> labels = BuildLabels();
    ASSERT_GT(labels.size(), 15u) << "the build's labels are read";
    for (const std::string& label : labels)
        EXPECT_NE(list.find("`" + label + "`"), std::string::npos) << label << " is not in the README's list";
    const std::regex quoted("`([a-z]+)`");
    for (std::sregex_iterator it(list.begin(), list.end(), quoted), end; it != end; ++it)
        EXPECT_EQ(labels.count((*it)[1].str()), 1u) << (*it)[1] << " is no label of the build";
}

// The first two commands shown are the one that runs the analyser and the one that passes the tests,
// both before the reference of the host's options.
TEST(Readme, ShowsItsTwoCommandsBeforeTheOptions)
{
    const std::string readme = ReadSourceFile("README.md");
    const size_t options = readme.find("\n- `--");
    ASSERT_NE(options, std::string::npos) << "the README lists the options";
    std::vector<std::string> commands;
    std::istringstream lines(readme.substr(0, options));
    for (std::string line; std::getline(lines, line);)
    {
        if (line.rfind("    ", 0) == 0)
            commands.push_back(line.substr(4));
    }
    ASSERT_GE(commands.size(), 2u) << "two commands before the options";
    EXPECT_EQ(commands[0].rfind("bash scripts/run.sh ", 0), 0u) << commands[0];
    EXPECT_EQ(commands[1], "bash scripts/test.sh");
}

// A new user learns how long each command keeps them waiting before running it, and, before sending
// control changes, that none moves anything until a MIDI CC setting is made, and where it is made.
TEST(Readme, SaysHowLongItsCommandsTakeAndWhereMIDISettingsAreMade)
{
    const std::string readme = ReadSourceFile("README.md");
    const size_t run = readme.find("\n    bash scripts/run.sh ");
    const size_t test = readme.find("\n    bash scripts/test.sh\n");
    const size_t options = readme.find("\n- `--");
    ASSERT_LT(run, test);
    ASSERT_LT(test, options);
    const std::string afterRun = readme.substr(run, test - run);
    EXPECT_NE(afterRun.find("minutes"), std::string::npos) << "how long the first run builds";
    const std::string afterTest = readme.substr(test, readme.find("\n\n", test + 30) - test);
    EXPECT_NE(afterTest.find("builds twice"), std::string::npos) << afterTest;
    EXPECT_NE(afterTest.find("minutes on two cores"), std::string::npos) << afterTest;

    const size_t cc = readme.find("\n- `--cc ");
    ASSERT_NE(cc, std::string::npos);
    const std::string ccItem = readme.substr(cc, readme.find("\n- `--", cc + 1) - cc);
    for (const char* words : {"moves nothing until a setting names it", "Preset Settings...", "Global Settings...",
                              "MIDI input page"})
        EXPECT_NE(ccItem.find(words), std::string::npos) << words;
}
