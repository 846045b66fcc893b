// The host program with the factory default skin, as a new user runs it: the editor's pictures at two
// moments of the generated signal against the rows the host printed.

#include "DefaultSkin/DefaultSkinSupport.h"
#include "Host/HostProcess.h"
#include "Support/TemporaryFolder.h"

#include "Orvak/DataModel/Objects/IParamInfo.h"
#include "PluginsFilters/LumetraProDescription.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using DefaultSkinTest::SElement;

struct SRow
{
    double time = 0.0;
    double position = 0.0;
};

std::vector<SRow> CsvRows(const std::string& csv)
{
    std::vector<SRow> rows;
    std::stringstream lines(csv);
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line))
    {
        SRow row;
        char comma = 0;
        std::stringstream fields(line);
        if (fields >> row.time >> comma >> row.position)
            rows.push_back(row);
    }
    return rows;
}

// The last row printed when the audio reached the time.
SRow RowAt(const std::vector<SRow>& rows, double seconds)
{
    SRow last;
    for (const SRow& row : rows)
    {
        if (row.time <= seconds)
            last = row;
    }
    return last;
}

const SElement* FindElement(const std::vector<SElement>& elements, const std::string& name,
                            const std::string& attribute, const std::string& value)
{
    const auto found = std::find_if(elements.begin(), elements.end(), [&](const SElement& element) {
        return element.name == name && element.Get(attribute) == value;
    });
    return found != elements.end() ? &*found : nullptr;
}

// A new user's first run: the default skin (no settings of theirs), pictures taken as the audio passes
// 1 s and 4 s and at its end. Each is of the skin's size; the position meter's thumb sits where the
// Position printed at that moment puts it, and so moves between the first two; the pre-parse and the
// parse of the skin reported nothing.
TEST(DefaultSkinEditor, PicturesShowThePositionThatTheHostPrintedThen)
{
    OrvakTest::CTemporaryFolder home("default-skin-run");
    const std::filesystem::path early = std::filesystem::path(home.Path()) / "a.png";
    const std::filesystem::path late = std::filesystem::path(home.Path()) / "b.png";
    const std::filesystem::path end = std::filesystem::path(home.Path()) / "end.png";
    const HostTest::SHostRun run =
        HostTest::RunHostProcess(home.Path(), {"--csv", "--editor-png", early.string() + "@1", "--editor-png",
                                               late.string() + "@4", "--editor-png", end.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("Skin Parsing"), std::string::npos) << run.err;

    std::vector<SElement> elements;
    std::string log;
    ASSERT_TRUE(DefaultSkinTest::ReadSkinElements(DefaultSkinTest::SkinPath(), elements, log)) << log;
    const SElement* meter = FindElement(elements, "IMAGE_PARAM_LINEAR_METER", "param_id", "dsp.output0");
    ASSERT_NE(meter, nullptr) << "the skin shows the position on a linear meter";
    const std::string folder = std::filesystem::path(DefaultSkinTest::SkinPath()).parent_path().string() + "/";
    const OrvakTest::SRgbaPicture bar = DefaultSkinTest::ReadPng(folder + meter->Get("image"));
    const OrvakTest::SRgbaPicture thumb = DefaultSkinTest::ReadPng(folder + meter->Get("thumb_image"));
    ASSERT_GT(bar.width, 0) << meter->Get("image");
    ASSERT_GT(thumb.width, 0) << meter->Get("thumb_image");
    ASSERT_NE(meter->Get("orientation"), "vertical") << "the probe reads a horizontal meter";
    const auto& info = PluginsFilters::GetLumetraProOutputParamsInfo().GetItem(0);

    const std::vector<SRow> rows = CsvRows(run.out);
    std::vector<int> thumbs;
    std::vector<int> meterRows;
    // The end's picture shows the last row's position.
    for (const auto& [path, seconds] :
         {std::make_pair(early, 1.0), std::make_pair(late, 4.0), std::make_pair(end, rows.empty() ? 0.0 : rows.back().time)})
    {
        SCOPED_TRACE(path.filename().string());
        const OrvakTest::SRgbaPicture picture = DefaultSkinTest::ReadPng(path.string());
        EXPECT_EQ(std::to_string(picture.width), elements.front().Get("width"));
        EXPECT_EQ(std::to_string(picture.height), elements.front().Get("height"));

        // The thumbs, and the meters' bars under them, each bar perhaps covered by its thumb.
        const std::vector<DefaultSkinTest::SMatch> found = DefaultSkinTest::FindImage(picture, thumb, 0);
        std::vector<DefaultSkinTest::SMatch> bars;
        for (const DefaultSkinTest::SMatch& match : found)
        {
            OrvakTest::SRgbaPicture band = picture;
            const int top = std::max(0, match.y - bar.height);
            const int bottom = std::min(picture.height, match.y + thumb.height + bar.height);
            band.height = bottom - top;
            band.rgba.assign(picture.rgba.begin() + static_cast<long>(top) * picture.width * 4,
                             picture.rgba.begin() + static_cast<long>(bottom) * picture.width * 4);
            for (DefaultSkinTest::SMatch onBar : DefaultSkinTest::FindImage(band, bar, thumb.width * thumb.height))
            {
                onBar.y += top;
                const bool known = std::any_of(bars.begin(), bars.end(), [&](const DefaultSkinTest::SMatch& other) {
                    return other.x == onBar.x && other.y == onBar.y;
                });
                if (!known)
                    bars.push_back(onBar);
            }
        }
        ASSERT_FALSE(bars.empty()) << "no meter bar under a thumb";
        const double value = (RowAt(rows, seconds).position - info.GetMin()) / (info.GetMax() - info.GetMin());
        // On some bar, a thumb's centre column is where the meter puts that value.
        int best = -1;
        int bestRow = -1;
        int bestDistance = picture.width;
        for (const DefaultSkinTest::SMatch& onBar : bars)
        {
            const int expected = onBar.x + static_cast<int>(std::floor((bar.width - 1) * std::clamp(value, 0.0, 1.0) + 0.5));
            for (const DefaultSkinTest::SMatch& match : found)
            {
                const int center = match.x + (thumb.width - 1) / 2;
                const bool onThisBar = match.y < onBar.y + bar.height && onBar.y < match.y + thumb.height;
                if (onThisBar && std::abs(center - expected) < bestDistance)
                {
                    bestDistance = std::abs(center - expected);
                    best = center;
                    bestRow = onBar.y;
                }
            }
        }
        EXPECT_LE(bestDistance, 1) << "no thumb at Position " << RowAt(rows, seconds).position << " (row at "
                                   << RowAt(rows, seconds).time << " s)";
        thumbs.push_back(best);
        meterRows.push_back(bestRow);
    }
    ASSERT_EQ(thumbs.size(), 3u);
    EXPECT_NE(thumbs[0], thumbs[1]) << "the thumb moved with the position";
    EXPECT_EQ(meterRows[0], meterRows[1]) << "both on the one meter";
    EXPECT_EQ(meterRows[0], meterRows[2]) << "all on the one meter";
}

// The editor's picture at the end of the generated signal, with the skin in a copy of the skin folder
// (named by the run's own settings) whose image `damaged`, when given, is cut to half its bytes.
OrvakTest::SRgbaPicture PictureWithSkinCopy(const std::string& damaged, HostTest::SHostRun& run)
{
    OrvakTest::CTemporaryFolder home("default-skin-copy");
    const std::filesystem::path root(home.Path());
    const std::filesystem::path skins = root / "Skins";
    std::filesystem::copy(std::filesystem::path(DefaultSkinTest::SkinPath()).parent_path(), skins,
                          std::filesystem::copy_options::recursive);
    if (!damaged.empty())
    {
        const std::filesystem::path image = skins / damaged;
        std::filesystem::resize_file(image, std::filesystem::file_size(image) / 2);
    }
    const std::filesystem::path settings = root / ".config" / "Preferences" / "Velmora Audio" / "LumetraPro";
    std::filesystem::create_directories(settings);
    std::ofstream(settings / "global.pref", std::ios::binary | std::ios::trunc)
        << "<GlobalSettings><version>3</version><skinFile>" << (skins / "default.xml").string()
        << "</skinFile></GlobalSettings>";
    const std::filesystem::path picture = root / "editor.png";
    run = HostTest::RunHostProcess(root, {"--editor-png", picture.string()});
    return DefaultSkinTest::ReadPng(picture.string());
}

// A damaged image (the bypass button's, cut short) costs that widget its picture and nothing else: the
// editor loads, at its size, and differs from the intact skin's only where that widget lies.
TEST(DefaultSkinEditor, ADamagedImageCostsOnlyItsWidgetItsPicture)
{
    std::vector<SElement> elements;
    std::string log;
    ASSERT_TRUE(DefaultSkinTest::ReadSkinElements(DefaultSkinTest::SkinPath(), elements, log)) << log;
    const SElement* button = FindElement(elements, "IMAGE_PARAM_BUTTON", "param_id", "dsp.input0");
    ASSERT_NE(button, nullptr);
    const std::string image = button->Get("image");
    const OrvakTest::SRgbaPicture whole =
        DefaultSkinTest::ReadPng(std::filesystem::path(DefaultSkinTest::SkinPath()).parent_path().string() + "/" + image);
    ASSERT_GT(whole.width, 0) << image;

    HostTest::SHostRun intactRun;
    HostTest::SHostRun damagedRun;
    const OrvakTest::SRgbaPicture intact = PictureWithSkinCopy("", intactRun);
    const OrvakTest::SRgbaPicture damaged = PictureWithSkinCopy(image, damagedRun);
    ASSERT_EQ(intactRun.status, 0) << intactRun.err;
    ASSERT_EQ(damagedRun.status, 0) << damagedRun.err;
    EXPECT_EQ(damagedRun.out, intactRun.out);
    ASSERT_EQ(damaged.width, intact.width);
    ASSERT_EQ(damaged.height, intact.height);

    const std::vector<DefaultSkinTest::SBox> changed = DefaultSkinTest::ChangedAreas(intact, damaged);
    ASSERT_FALSE(changed.empty()) << "the damaged image was drawn all the same";
    DefaultSkinTest::SBox all = changed.front();
    for (const DefaultSkinTest::SBox& part : changed)
        all = {std::min(all.left, part.left), std::min(all.top, part.top), std::max(all.right, part.right),
               std::max(all.bottom, part.bottom)};
    // The cells of the comparison round the area up by a few pixels.
    EXPECT_LE(all.Width(), whole.width + 8);
    EXPECT_LE(all.Height(), whole.height + 8);
}

std::string WithSkinValue(std::string state, const std::string& name, const std::string& value)
{
    const std::string key = "<name>" + name + "</name><value>";
    const size_t start = state.find(key);
    if (start != std::string::npos)
    {
        const size_t from = start + key.size();
        state.replace(from, state.find('<', from) - from, value);
    }
    return state;
}

// A saved state whose editor was on the 3D page, turned to another viewpoint: a fresh host run given
// it opens the editor there (the page and the viewpoint show in its picture) and saves them again.
TEST(DefaultSkinEditor, AStateOnThe3DPageOpensTheEditorThereAtItsViewpoint)
{
    OrvakTest::CTemporaryFolder home("default-skin-state");
    const std::filesystem::path root(home.Path());
    // Half a second of audio: the 3D view is drawn in software at every refresh, and the pictures are
    // compared with each other only.
    const std::string tone = HostTest::WriteShortTone(root);
    ASSERT_FALSE(tone.empty());
    const auto run = [&](const std::string& stateIn, const std::string& name, std::string& stateOut) {
        std::vector<std::string> args = {"--editor-png", (root / (name + ".png")).string(), "--state-out",
                                         (root / (name + ".state")).string(), tone};
        if (!stateIn.empty())
        {
            std::ofstream(root / "in.state", std::ios::binary | std::ios::trunc) << stateIn;
            args.insert(args.begin(), {"--state-in", (root / "in.state").string()});
        }
        const HostTest::SHostRun result = HostTest::RunHostProcess(root, args);
        EXPECT_EQ(result.status, 0) << result.err;
        stateOut = HostTest::ReadWholeFile(root / (name + ".state"));
        return DefaultSkinTest::ReadPng((root / (name + ".png")).string());
    };
    std::string saved;
    const OrvakTest::SRgbaPicture first = run("", "first", saved);
    ASSERT_EQ(DefaultSkinTest::SavedSkinValue(saved, "page"), "0") << saved;
    ASSERT_FALSE(DefaultSkinTest::SavedSkinValue(saved, "view3d.transform.ry").empty()) << "the viewpoint is saved";

    std::string onPage;
    const OrvakTest::SRgbaPicture page = run(WithSkinValue(saved, "page", "2"), "page", onPage);
    const std::string turnedState = WithSkinValue(WithSkinValue(saved, "page", "2"), "view3d.transform.ry", "65");
    std::string turnedSaved;
    const OrvakTest::SRgbaPicture turned = run(turnedState, "turned", turnedSaved);
    EXPECT_EQ(DefaultSkinTest::SavedSkinValue(turnedSaved, "page"), "2");
    EXPECT_EQ(DefaultSkinTest::SavedSkinValue(turnedSaved, "view3d.transform.ry"), "65");

    // The page shows: most of the editor changed.
    const std::vector<DefaultSkinTest::SBox> pageChanges = DefaultSkinTest::ChangedAreas(first, page);
    ASSERT_FALSE(pageChanges.empty()) << "the editor did not open on the saved page";
    EXPECT_GT(pageChanges.front().Area(), first.width * first.height / 4);
    // The viewpoint shows: the 3D view differs, and nothing else does.
    const std::vector<DefaultSkinTest::SBox> viewChanges = DefaultSkinTest::ChangedAreas(page, turned);
    ASSERT_FALSE(viewChanges.empty()) << "the editor did not open at the saved viewpoint";
    EXPECT_LT(viewChanges.front().Area(), pageChanges.front().Area());
}
} // namespace
