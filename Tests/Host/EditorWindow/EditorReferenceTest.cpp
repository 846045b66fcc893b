#include "Host/EditorWindow/EditorPicture.h"
#include "Host/EditorWindow/EditorWindowSupport.h"
#include "Host/HostProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using EditorPicture::SRgba;

namespace
{
const std::filesystem::path kKept = ORVAK_TEST_SOURCE_HOST_DIR;
const std::filesystem::path kSkins = ORVAK_TEST_SKINS_DIR;

// The main command's run as a new user makes it, without a display and with the factory default skin
// (a home of its own names none), its rows as CSV: the picture, and the last value printed of each
// output by name.
class HostEditorReference : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        const std::filesystem::path home = EditorWindowTest::Home() / "default-run";
        std::filesystem::create_directories(home);
        s_picturePath = home / "velmora-editor.png";
        s_run = HostTest::RunHostProcess(home, {"--csv", "--state-out", (home / "velmora.state").string(),
                                                "--editor-png", s_picturePath.string()});
        std::istringstream lines(s_run.out);
        std::string line;
        std::vector<std::string> names;
        if (std::getline(lines, line))
        {
            std::istringstream fields(line);
            for (std::string name; std::getline(fields, name, ',');)
                names.push_back(name);
        }
        while (std::getline(lines, line))
        {
            std::istringstream fields(line);
            std::string field;
            for (size_t i = 0; std::getline(fields, field, ',') && i < names.size(); ++i)
                s_last[names[i]] = std::stod(field);
        }
        s_picture = EditorPicture::Read(s_picturePath);
    }

    void SetUp() override
    {
        ASSERT_EQ(s_run.status, 0) << s_run.err;
        ASSERT_FALSE(s_picture.Empty()) << s_picturePath;
    }

    // A picture of the built skin's.
    static SRgba SkinPicture(const char* name)
    {
        SRgba picture = EditorPicture::Read(kSkins / name);
        EXPECT_FALSE(picture.Empty()) << name;
        return picture;
    }
    static double Last(const std::string& output)
    {
        const auto found = s_last.find(output);
        EXPECT_NE(found, s_last.end()) << output;
        return found != s_last.end() ? found->second : 0.0;
    }

    static inline HostTest::SHostRun s_run;
    static inline std::filesystem::path s_picturePath;
    static inline SRgba s_picture;
    static inline std::map<std::string, double> s_last;
};

// Equal inside the mask, pixel for pixel; when not, the picture, the reference and their difference
// are kept beside the test's output.
TEST_F(HostEditorReference, ThePictureEqualsTheKeptOneInsideItsMask)
{
    const SRgba reference = EditorPicture::Read(kKept / "editor-reference.png");
    const SRgba mask = EditorPicture::Read(kKept / "editor-mask.png");
    ASSERT_FALSE(reference.Empty());
    ASSERT_FALSE(mask.Empty());
    const EditorPicture::SComparison comparison = EditorPicture::Compare(s_picture, reference, mask);
    if (comparison.differences == 0)
        return;
    const std::filesystem::path kept =
        EditorPicture::KeepComparison("editor-reference-check", s_picture, reference, comparison);
    ADD_FAILURE() << comparison.differences << " pixels differ inside the mask, " << comparison.first
                  << "; the pictures and their difference are in " << kept
                  << " (scripts/remake-editor-reference.sh remakes the reference after an intended change)";
}

// The bar's ends, found where a row shows them, and the thumbs of the position meters.
struct SMeterRows
{
    int barLeft = 0;
    int barRight = -1;
    std::vector<EditorPicture::SPlace> thumbs;
};

SMeterRows FindMeters(const SRgba& picture, const SRgba& bar, const SRgba& thumb)
{
    SMeterRows meters;
    // Ends a thumb cannot hide on every row at once.
    constexpr int kEnd = 3;
    SRgba left{kEnd, bar.height, {}};
    SRgba right{kEnd, bar.height, {}};
    for (int y = 0; y < bar.height; ++y)
    {
        for (int x = 0; x < kEnd; ++x)
        {
            left.pixels.push_back(bar.At(x, y));
            right.pixels.push_back(bar.At(bar.width - kEnd + x, y));
        }
    }
    const auto lefts = EditorPicture::FindPart(picture, left, 64);
    const auto rights = EditorPicture::FindPart(picture, right, 64);
    if (lefts.empty() || rights.empty())
        return meters;
    meters.barLeft = std::min_element(lefts.begin(), lefts.end(), [](auto a, auto b) { return a.x < b.x; })->x;
    meters.barRight =
        std::max_element(rights.begin(), rights.end(), [](auto a, auto b) { return a.x < b.x; })->x + kEnd - 1;
    meters.thumbs = EditorPicture::FindPart(picture, thumb, 8);
    std::sort(meters.thumbs.begin(), meters.thumbs.end(), [](auto a, auto b) { return a.y < b.y; });
    return meters;
}

// The position meters' thumbs stand where the last printed positions put them along their bars
// (-150% at the bar's left end, 150% at its right), within a pixel either way.
TEST_F(HostEditorReference, ThePositionThumbsStandAtTheLastPrintedPositions)
{
    const SMeterRows meters = FindMeters(s_picture, SkinPicture("meter.png"), SkinPicture("meter_thumb.png"));
    ASSERT_GT(meters.barRight, meters.barLeft);
    ASSERT_EQ(meters.thumbs.size(), 3u);
    const SRgba thumb = SkinPicture("meter_thumb.png");
    const char* outputs[] = {"Position", "Min Position", "Max Position"};
    for (size_t i = 0; i < 3; ++i)
    {
        const double along = (Last(outputs[i]) + 1.5) / 3.0;
        const double expected = meters.barLeft + along * (meters.barRight - meters.barLeft);
        const double centre = meters.thumbs[i].x + (thumb.width - 1) / 2.0;
        EXPECT_NEAR(centre, expected, 1.5) << outputs[i] << " " << Last(outputs[i]);
    }
}

// The correlation meter shows the picture its last printed value chooses, and no other near it.
TEST_F(HostEditorReference, TheCorrelationNeedleShowsTheLastPrintedCorrelation)
{
    constexpr int kFrames = 41;
    const SRgba needle = SkinPicture("needle.png");
    const double correlation = Last("Correlation");
    const int frame = static_cast<int>(std::lround((correlation + 1.0) / 2.0 * (kFrames - 1)));
    EXPECT_EQ(EditorPicture::FindPart(s_picture, EditorPicture::Frame(needle, kFrames, frame), 1).size(), 1u)
        << "frame " << frame << " for " << correlation;
    const int other = frame < kFrames / 2 ? frame + 4 : frame - 4;
    EXPECT_TRUE(EditorPicture::FindPart(s_picture, EditorPicture::Frame(needle, kFrames, other), 1).empty())
        << "frame " << other << " shown too";
}

// Until the instance has had a block the needle stands upright at 0.00: only in a picture at 0 s of
// audio that holds frames. From the first block on it shows the outputs as they read before any sound,
// 1.00, as the first row does: a picture at 0.005 s, and the one picture of a file without a frame,
// whose block holds none.
TEST_F(HostEditorReference, TheNeedleStandsAtZeroOnlyBeforeTheFirstBlock)
{
    constexpr int kFrames = 41;
    const SRgba needle = SkinPicture("needle.png");
    const std::filesystem::path home = EditorWindowTest::Home() / "start-of-audio";
    std::filesystem::create_directories(home);
    const std::string tone = HostTest::WriteShortTone(home);
    const std::filesystem::path empty = home / "empty.wav";
    ASSERT_TRUE(HostTest::WriteStereoWav(empty, 0, [](int, float&, float&) {}));
    const HostTest::SHostRun audio = HostTest::RunHostProcess(
        home, {"--csv", "--editor-png", (home / "at-0.png@0").string(), "--editor-png",
               (home / "at-0.005.png@0.005").string(), tone});
    ASSERT_EQ(audio.status, 0) << audio.err;
    const HostTest::SHostRun none =
        HostTest::RunHostProcess(home, {"--csv", "--editor-png", (home / "no-frame.png").string(), empty.string()});
    ASSERT_EQ(none.status, 0) << none.err;
    EXPECT_NE(none.out.find("\n0.000000,0,0,0,0,0,0,1\n"), std::string::npos) << none.out;
    const struct
    {
        const char* picture;
        int frame;
    } cases[] = {{"at-0.png", kFrames / 2}, {"at-0.005.png", kFrames - 1}, {"no-frame.png", kFrames - 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.picture);
        const SRgba picture = EditorPicture::Read(home / c.picture);
        ASSERT_FALSE(picture.Empty());
        EXPECT_EQ(EditorPicture::FindPart(picture, EditorPicture::Frame(needle, kFrames, c.frame), 1).size(), 1u);
    }
}

TEST_F(HostEditorReference, TheBypassButtonShowsOff)
{
    const SRgba bypass = SkinPicture("bypass.png");
    EXPECT_EQ(EditorPicture::FindPart(s_picture, EditorPicture::Frame(bypass, 2, 0), 2).size(), 1u);
    EXPECT_TRUE(EditorPicture::FindPart(s_picture, EditorPicture::Frame(bypass, 2, 1), 1).empty());
}
} // namespace
