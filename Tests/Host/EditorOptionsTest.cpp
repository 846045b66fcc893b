#include "Host/EditorOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Host;

namespace
{
struct PictureCase
{
    std::vector<std::string> args;
    // Empty: refused, with a message that holds `message`.
    std::vector<std::string> paths;
    std::vector<double> seconds; // -1: at the end of the audio
    std::vector<std::string> left;
    const char* message;
};

TEST(EditorOptions, PicturesAreTakenOutOfTheArguments)
{
    const PictureCase cases[] = {
        {{"a.wav", "--csv"}, {}, {}, {"a.wav", "--csv"}, ""},
        {{"--editor-png", "end.png", "a.wav"}, {"end.png"}, {-1}, {"a.wav"}, ""},
        {{"--editor-png=a.png@1", "--block", "64", "--editor-png", "b.png@4.5"},
         {"a.png", "b.png"}, {1.0, 4.5}, {"--block", "64"}, ""},
        {{"--editor-png", "x.png@0"}, {"x.png"}, {0.0}, {}, ""},
        // A name whose last "@" leads no number is a name as it stands.
        {{"--editor-png", "me@home.png"}, {"me@home.png"}, {-1}, {}, ""},
        // After "--" everything is an argument.
        {{"--", "--editor-png", "x.png"}, {}, {}, {"--", "--editor-png", "x.png"}, ""},
        {{"--editor-png"}, {}, {}, {}, "needs a FILE[@SECONDS]"},
        {{"--editor-png="}, {}, {}, {}, "not ''"},
        {{"--editor-png", "@2"}, {}, {}, {}, "not '@2'"},
        {{"--editor-png", "a.png@-1"}, {}, {}, {}, "a time in seconds from 0"},
        {{"--editor-png", "a.png@inf"}, {}, {}, {}, "not 'a.png@inf'"},
    };
    for (const PictureCase& test : cases)
    {
        std::vector<std::string> args = test.args;
        std::vector<CEditorPicture> pictures;
        std::string error;
        const bool taken = TakeEditorOptions(args, pictures, error);
        SCOPED_TRACE(test.args.empty() ? std::string() : test.args[0]);
        if (*test.message != '\0')
        {
            EXPECT_FALSE(taken);
            EXPECT_NE(error.find(test.message), std::string::npos) << error;
            continue;
        }
        ASSERT_TRUE(taken) << error;
        EXPECT_EQ(args, test.left);
        ASSERT_EQ(pictures.size(), test.paths.size());
        for (size_t i = 0; i < pictures.size(); ++i)
        {
            EXPECT_EQ(pictures[i].path, test.paths[i]);
            EXPECT_EQ(pictures[i].atEnd, test.seconds[i] < 0);
            if (!pictures[i].atEnd)
            {
                EXPECT_EQ(pictures[i].seconds, test.seconds[i]);
            }
        }
    }
}
} // namespace
