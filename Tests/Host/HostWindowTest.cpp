/*
 * Passes a table of command lines through Host::TakeWindowOption and checks the three things it
 * gives back: the arguments left, the mode returned and the error text.
 */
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
    // The arguments left, in their order; near misses such as "--window=1" stay, as only the exact
    // spelling is taken.
    std::vector<std::string> rest;
    bool contradiction = false;
};

TEST(HostWindow, TheWindowOptionsAreTakenOutAndBothAtOnceAreRefused)
{
    using Host::EWindowMode;
    const SWindowOptionCase cases[] = {
        {{}, EWindowMode::None, {}},
        {{"--window"}, EWindowMode::Window, {}},
        {{"in.wav", "--no-window", "--block", "64"}, EWindowMode::NoWindow, {"in.wav", "--block", "64"}},
        {{"--window", "--window"}, EWindowMode::Window, {}},
        {{"--no-window", "--csv", "--window"}, EWindowMode::Window, {"--csv"}, true},
        // After "--" every argument is a file name.
        {{"--window", "--", "--no-window"}, EWindowMode::Window, {"--", "--no-window"}},
        {{"--windows", "--window=1"}, EWindowMode::None, {"--windows", "--window=1"}},
    };
    for (const SWindowOptionCase& c : cases)
    {
        // A copy, because the call edits its list in place and the cases are const.
        std::vector<std::string> args = c.args;
        std::string error;
        const Host::EWindowMode mode = Host::TakeWindowOption(args, error);
        EXPECT_EQ(args, c.rest) << ::testing::PrintToString(c.args);
        if (c.contradiction)
        {
            // The returned mode is not compared on a refusal, so that row's mode has no effect;
            // both options must still be gone from the list.
            EXPECT_EQ(error, "--window and --no-window contradict each other: give one of them");
            continue;
        }
        EXPECT_EQ(mode, c.mode) << ::testing::PrintToString(c.args);
        EXPECT_EQ(error, "");
    }
}
} // namespace
