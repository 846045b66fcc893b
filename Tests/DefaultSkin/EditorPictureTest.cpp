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

// The saved state's sizes count its bytes, so a value is replaced by one of the same length.
std::string WithSkinValue(std::string state, const std::string& name, const std::string& value)
{
    const std::string key = "<name>" + name + "</name><value>";
    const size_t start = state.find(key);
    if (start != std::string::npos)
    {
        const size_t from = start + key.size();
        const size_t length = state.find('<', from) - from;
        EXPECT_EQ(length, value.size()) << name << " is not replaced byte for byte";
        state.replace(from, length, value);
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
    ASSERT_EQ(DefaultSkinTest::SavedSkinValue(saved, "view3d.transform.rz"), "30") << "the viewpoint is saved";

    std::string onPage;
    const OrvakTest::SRgbaPicture page = run(WithSkinValue(saved, "page", "2"), "page", onPage);
    const std::string turnedState = WithSkinValue(WithSkinValue(saved, "page", "2"), "view3d.transform.rz", "65");
    std::string turnedSaved;
    const OrvakTest::SRgbaPicture turned = run(turnedState, "turned", turnedSaved);
    EXPECT_EQ(DefaultSkinTest::SavedSkinValue(turnedSaved, "page"), "2");
    EXPECT_EQ(DefaultSkinTest::SavedSkinValue(turnedSaved, "view3d.transform.rz"), "65");

    // The page shows: most of the editor changed.
    const std::vector<DefaultSkinTest::SBox> pageChanges = DefaultSkinTest::ChangedAreas(first, page);
    ASSERT_FALSE(pageChanges.empty()) << "the editor did not open on the saved page";
    EXPECT_GT(pageChanges.front().Area(), first.width * first.height / 4);
    // The viewpoint shows: the 3D view differs, and nothing else does.
    const std::vector<DefaultSkinTest::SBox> viewChanges = DefaultSkinTest::ChangedAreas(page, turned);
    ASSERT_FALSE(viewChanges.empty()) << "the editor did not open at the saved viewpoint";
    EXPECT_LT(viewChanges.front().Area(), pageChanges.front().Area());
}

// The bounding box of the largest area of pure black pixels joined side by side: the 3D view's pane,
// where its scene draws nothing. Empty when the picture has none.
DefaultSkinTest::SBox LargestBlackArea(const OrvakTest::SRgbaPicture& picture)
{
    constexpr uint32_t kBlack = 0xFF000000u;
    std::vector<char> seen(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height), 0);
    DefaultSkinTest::SBox largest;
    int largestCount = 0;
    std::vector<std::pair<int, int>> pending;
    for (int y = 0; y < picture.height; ++y)
    {
        for (int x = 0; x < picture.width; ++x)
        {
            if (seen[static_cast<size_t>(y * picture.width + x)] != 0 || picture.At(x, y) != kBlack)
                continue;
            DefaultSkinTest::SBox box{x, y, x + 1, y + 1};
            int count = 0;
            pending.assign(1, {x, y});
            seen[static_cast<size_t>(y * picture.width + x)] = 1;
            while (!pending.empty())
            {
                const auto [px, py] = pending.back();
                pending.pop_back();
                ++count;
                box = {std::min(box.left, px), std::min(box.top, py), std::max(box.right, px + 1),
                       std::max(box.bottom, py + 1)};
                for (const auto& [nx, ny] : {std::pair{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}})
                {
                    if (nx < 0 || ny < 0 || nx >= picture.width || ny >= picture.height)
                        continue;
                    char& mark = seen[static_cast<size_t>(ny * picture.width + nx)];
                    if (mark == 0 && picture.At(nx, ny) == kBlack)
                    {
                        mark = 1;
                        pending.emplace_back(nx, ny);
                    }
                }
            }
            if (count > largestCount)
            {
                largestCount = count;
                largest = box;
            }
        }
    }
    return largest;
}

// The box of what is drawn (anything not black) inside the area; empty when nothing is.
DefaultSkinTest::SBox DrawnInside(const OrvakTest::SRgbaPicture& picture, const DefaultSkinTest::SBox& area)
{
    DefaultSkinTest::SBox drawn{area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y)
    {
        for (int x = area.left; x < area.right; ++x)
        {
            if (picture.At(x, y) != 0xFF000000u)
                drawn = {std::min(drawn.left, x), std::min(drawn.top, y), std::max(drawn.right, x + 1),
                         std::max(drawn.bottom, y + 1)};
        }
    }
    return drawn.left < drawn.right ? drawn : DefaultSkinTest::SBox{};
}

// The 3D page as a user turns it: at home and from every side the 3D view turns about the middle of its
// scene, which stays whole inside its pane (the viewpoint of a state saved by an older editor
// included); and the page's panel reaches as low as the Analyser page's, leaving no bare background
// where that page has its panels.
TEST(DefaultSkinEditor, The3DPageKeepsItsSceneInItsPaneFromEverySideAndFillsThePage)
{
    OrvakTest::CTemporaryFolder home("default-skin-3d");
    const std::filesystem::path root(home.Path());
    const std::string tone = HostTest::WriteShortTone(root);
    ASSERT_FALSE(tone.empty());
    const auto picture = [&](const std::string& name, const std::vector<std::string>& skinValues) {
        std::vector<std::string> args;
        for (const std::string& value : skinValues)
            args.insert(args.end(), {"--skin-param", value});
        args.insert(args.end(), {"--editor-png", (root / (name + ".png")).string(), tone});
        const HostTest::SHostRun result = HostTest::RunHostProcess(root, args);
        EXPECT_EQ(result.status, 0) << name << ": " << result.err;
        return DefaultSkinTest::ReadPng((root / (name + ".png")).string());
    };

    struct SViewpoint
    {
        const char* name;
        std::vector<std::string> values;
    };
    const SViewpoint viewpoints[] = {
        {"home", {}},
        {"turned a quarter", {"view3d.transform.rz=120"}},
        {"from above", {"view3d.transform.rx=0"}},
        {"from the side", {"view3d.transform.rx=90", "view3d.transform.rz=-60"}},
        {"from below", {"view3d.transform.rx=120"}},
        {"an older editor's home",
         {"view3d.transform.rx=-30", "view3d.transform.ry=20", "view3d.transform.rz=0", "view3d.transform.tz=-3"}},
    };
    OrvakTest::SRgbaPicture onPage;
    for (const SViewpoint& viewpoint : viewpoints)
    {
        std::vector<std::string> values = {"page=2"};
        values.insert(values.end(), viewpoint.values.begin(), viewpoint.values.end());
        const OrvakTest::SRgbaPicture shown = picture("view", values);
        ASSERT_GT(shown.width, 0) << viewpoint.name;
        if (onPage.width == 0)
            onPage = shown;
        const DefaultSkinTest::SBox pane = LargestBlackArea(shown);
        ASSERT_GT(pane.Area(), shown.width * shown.height / 8) << viewpoint.name << ": no 3D view drawn";
        const DefaultSkinTest::SBox scene = DrawnInside(shown, pane);
        ASSERT_GT(scene.Area(), 0) << viewpoint.name << ": the scene left its pane";
        EXPECT_GT(scene.left, pane.left + 1) << viewpoint.name;
        EXPECT_GT(scene.top, pane.top + 1) << viewpoint.name;
        EXPECT_LT(scene.right, pane.right - 1) << viewpoint.name;
        EXPECT_LT(scene.bottom, pane.bottom - 1) << viewpoint.name;
        // About the middle: the scene's middle stays near the pane's.
        EXPECT_LT(std::abs(scene.CenterX() - pane.CenterX()), pane.Width() / 8) << viewpoint.name;
        EXPECT_LT(std::abs(scene.CenterY() - pane.CenterY()), pane.Height() / 8) << viewpoint.name;
    }

    // The skin's background image, repeated from the editor's corner, is what shows where nothing is.
    const OrvakTest::SRgbaPicture tile = DefaultSkinTest::ReadPng(DefaultSkinTest::DataFolder() + "/Skins/background.png");
    ASSERT_GT(tile.width, 0);
    const OrvakTest::SRgbaPicture analyser = picture("analyser", {});
    ASSERT_EQ(analyser.width, onPage.width);
    ASSERT_EQ(analyser.height, onPage.height);
    // The pages' column: the left half of the editor, where no other column reaches.
    const auto covered = [&](const OrvakTest::SRgbaPicture& shown, int y) {
        for (int x = 0; x < shown.width / 2; ++x)
        {
            if (shown.At(x, y) != tile.At(x % tile.width, y % tile.height))
                return true;
        }
        return false;
    };
    int bare = 0;
    int firstBare = -1;
    for (int y = 0; y < analyser.height; ++y)
    {
        if (covered(analyser, y) && !covered(onPage, y))
        {
            ++bare;
            if (firstBare < 0)
                firstBare = y;
        }
    }
    EXPECT_EQ(bare, 0) << "rows of bare background under the 3D page's panel, from row " << firstBare;
}
} // namespace
