#include "Host/HostWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct SWindowOptionCase
{
    std::vector<std::string> args;
    Host::EWindowMode mode;
    std::vector<std::string> rest;
};

TEST(HostWindow, TheWindowOptionsAreTakenOutAndTheLastOneWins)
{
    using Host::EWindowMode;
    const SWindowOptionCase cases[] = {
        {{}, EWindowMode::None, {}},
        {{"--window"}, EWindowMode::Window, {}},
        {{"in.wav", "--no-window", "--block", "64"}, EWindowMode::NoWindow, {"in.wav", "--block", "64"}},
        {{"--no-window", "--csv", "--window"}, EWindowMode::Window, {"--csv"}},
        // After "--" every argument is a file name.
        {{"--window", "--", "--no-window"}, EWindowMode::Window, {"--", "--no-window"}},
        {{"--windows", "--window=1"}, EWindowMode::None, {"--windows", "--window=1"}},
    };
    for (const SWindowOptionCase& c : cases)
    {
        std::vector<std::string> args = c.args;
        EXPECT_EQ(Host::TakeWindowOption(args), c.mode) << ::testing::PrintToString(c.args);
        EXPECT_EQ(args, c.rest) << ::testing::PrintToString(c.args);
    }
}
} // namespace
