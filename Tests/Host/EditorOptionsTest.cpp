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

// The text after a name's last "@" is a time, a part of the name, or a time mistyped: one that begins
// as a time does (nothing, a digit, a sign, a dot) and is none is refused with the same words as a
// time out of range, never taken as a file of that name pictured at the end. A folder or an
// extension after the "@" keeps it in the name, whatever it begins with.
TEST(EditorOptions, ATextAfterTheLastAtThatBeginsLikeATimeIsOneOrIsRefused)
{
    const struct
    {
        const char* value;
        // Null: refused.
        const char* path;
        double seconds; // -1: at the end of the audio
    } cases[] = {
        {"shot.png@1.5", "shot.png", 1.5},
        {"shot.png@.5", "shot.png", 0.5},
        {"shot.png@1e1", "shot.png", 10.0},
        {"a@b.png", "a@b.png", -1},
        {"dir@x/shot.png", "dir@x/shot.png", -1},
        {"dir@1/shot.png", "dir@1/shot.png", -1},
        {"shot@2x.png", "shot@2x.png", -1},
        {"shot@-draft.png", "shot@-draft.png", -1},
        {"shot@2x.png@3", "shot@2x.png", 3.0},
        {"shot.png@1s", nullptr, 0},
        {"shot.png@1.5s", nullptr, 0},
        {"shot.png@1,5", nullptr, 0},
        {"shot.png@", nullptr, 0},
        {"shot.png@-1", nullptr, 0},
        {"shot.png@+1", nullptr, 0},
        {"shot.png@.", nullptr, 0},
        {"shot.png@0x10", nullptr, 0},
        {"shot.png@1:30", nullptr, 0},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.value);
        std::vector<std::string> args{"--editor-png", test.value, "a.wav"};
        std::vector<CEditorPicture> pictures;
        std::string error;
        const bool taken = TakeEditorOptions(args, pictures, error);
        if (test.path == nullptr)
        {
            EXPECT_FALSE(taken);
            EXPECT_EQ(error, std::string("--editor-png takes FILE[@SECONDS]: a file name and a time in seconds "
                                         "from 0; not '") + test.value + "'");
            continue;
        }
        ASSERT_TRUE(taken) << error;
        ASSERT_EQ(pictures.size(), 1U);
        EXPECT_EQ(pictures[0].path, test.path);
        EXPECT_EQ(pictures[0].atEnd, test.seconds < 0);
        if (!pictures[0].atEnd)
        {
            EXPECT_EQ(pictures[0].seconds, test.seconds);
        }
        EXPECT_EQ(args, (std::vector<std::string>{"a.wav"}));
    }
}
} // namespace
