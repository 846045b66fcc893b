// The painter of the factory skin's pictures: the same bytes on every run and in the built data folder,
// writing only into a data folder's Skins/, and the check that fails the build on a missing picture.

#include "BundleData/BundleDataSupport.h"
#include "Bundle/Tools/SkinImages.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using BundleDataTests::ReadFile;
using BundleDataTests::WriteFile;

namespace
{
// "<folder>/Test data/Skins", made.
std::string MakeSkinsFolder(const OrvakTest::CTemporaryFolder& folder, const char* dataFolder = "Test data")
{
    // The parent folder is made along with Skins, and a folder that exists already is no error.
    // The name of the data folder varies because the painter judges a target by where it lies, not
    // just by its own name.
    const fs::path skins = fs::path(folder.Path()) / dataFolder / "Skins";
    fs::create_directories(skins);
    return skins.string();
}

// The first test matters: is_empty throws on a path that does not exist, while a missing folder
// here simply gives false.
bool IsEmptyFolder(const fs::path& folder)
{
    return fs::is_directory(folder) && fs::is_empty(folder);
}
} // namespace

TEST(SkinImages, DrawsTheSameBytesEveryTimeAsTheBuildDid)
{
    const OrvakTest::CTemporaryFolder first, second;
    std::string error;
    const std::string a = MakeSkinsFolder(first), b = MakeSkinsFolder(second);
    ASSERT_TRUE(BundleTools::WriteSkinImages(a, error)) << error;
    ASSERT_TRUE(BundleTools::WriteSkinImages(b, error)) << error;
    const std::vector<std::string> names = BundleTools::SkinImageNames();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names)
    {
        const std::string bytes = ReadFile(a + "/" + name);
        // This stops the test before substr, which throws when its start lies past the end of the
        // string. A PNG file opens with one non-letter byte and then the letters "PNG", hence the
        // three characters from index 1.
        ASSERT_GT(bytes.size(), 8U) << name;
        EXPECT_EQ(bytes.substr(1, 3), "PNG") << name;
        EXPECT_EQ(bytes, ReadFile(b + "/" + name)) << name;
        EXPECT_EQ(bytes, ReadFile(BundleDataTests::DataFile("Skins/" + name))) << name;
    }
    // Nothing but the pictures: no partial file is left behind.
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(a))
        files += entry.is_regular_file() ? 1 : 0;
    // Each name was read back above, so an equal count also rules out a name listed twice.
    EXPECT_EQ(files, names.size());
}

TEST(SkinImages, WritesIntoNoFolderButADataFoldersSkins)
{
    const OrvakTest::CTemporaryFolder folder;
    const fs::path root = folder.Path();
    const fs::path elsewhere = root / "Elsewhere";
    fs::create_directories(elsewhere);
    fs::create_directories(root / "Resources" / "Skins");
    fs::create_directories(root / "Test data" / "Pictures");
    fs::create_directories(root / "Linked data");
    // The link itself is called Skins and sits in a data folder, so its being a link is what is
    // left to refuse it for.
    fs::create_directory_symlink(elsewhere, root / "Linked data" / "Skins");
    struct SCase
    {
        fs::path folder;
        const char* why;
    };
    const SCase cases[] = {
        {root / "Resources" / "Skins", "the sources' skins, in no data folder"},
        {root / "Test data" / "Pictures", "not a Skins folder"},
        {root / "Linked data" / "Skins", "a link to another folder"},
        {root / "Missing data" / "Skins", "no such folder"},
    };
    for (const SCase& c : cases)
    {
        std::string error;
        EXPECT_FALSE(BundleTools::WriteSkinImages(c.folder.string(), error)) << c.why;
        EXPECT_NE(error.find("refused"), std::string::npos) << c.why << ": " << error;
    }
    // A refusal has to come before any write. The linked case is checked at its target, where a
    // followed link would have left pictures, and the missing folder must not have been created on
    // the way.
    EXPECT_TRUE(IsEmptyFolder(root / "Resources" / "Skins"));
    EXPECT_TRUE(IsEmptyFolder(root / "Test data" / "Pictures"));
    EXPECT_TRUE(IsEmptyFolder(elsewhere));
    EXPECT_FALSE(fs::exists(root / "Missing data"));

    // A trailing separator names the same folder.
    std::string error;
    // With the separator at the end, the last component of a filesystem path is empty instead of
    // "Skins", so a plain comparison of that component would refuse a good folder.
    EXPECT_TRUE(BundleTools::WriteSkinImages(MakeSkinsFolder(folder, "Good data") + "/", error)) << error;
}

TEST(SkinImages, ReplacesALinkPlantedAtAPicturesNameWithoutFollowingIt)
{
    const OrvakTest::CTemporaryFolder folder;
    const std::string skins = MakeSkinsFolder(folder);
    const std::string outside = folder.Path() + "/outside.txt";
    WriteFile(outside, "keep");
    const std::string name = BundleTools::SkinImageNames().front();
    fs::create_symlink(outside, skins + "/" + name);
    std::string error;
    ASSERT_TRUE(BundleTools::WriteSkinImages(skins, error)) << error;
    // The text survives if the link was replaced; writing through it would have put a picture
    // here. ReadFile alone could not tell the two apart at the picture's own name, so the link is
    // tested for as well.
    EXPECT_EQ(ReadFile(outside), "keep");
    EXPECT_FALSE(fs::is_symlink(skins + "/" + name));
    EXPECT_EQ(ReadFile(skins + "/" + name).substr(1, 3), "PNG");
}

TEST(SkinImages, ListsTheImagesASkinNames)
{
    const std::string skin = R"(<SKIN background_image="back.png">
        <!-- <IMAGE image="commented.png"/> -->
        <TEMPLATE id="ACTION" icon=""><IMAGE_ACTION_BUTTON image="$icon$.png"/></TEMPLATE>
        <ACTION icon="undo"/><ACTION icon="redo"/><ACTION icon="undo"/>
        <IMAGE_PARAM_KNOB image="knob.png" images_count="64" image_orientation="vertical"/>
        <IMAGE_PARAM_SLIDER image_selected="fill.png" thumb_image="thumb.png" thumb_image_hover="thumb2.png"/>
        <PARAM_LINK formula="x>0"/><TEXT value='a > b' image_orientation="vertical"/>
        <IMAGE_GROUP_BOX image_top_left = 'corner.png'/></SKIN>)";
    // The values come in order of first appearance, each once: the three ACTION elements give
    // undo.png and redo.png through $icon$. The commented image is skipped, and so are
    // images_count and image_orientation, which hold no picture. A '>' inside quotes does not end
    // a tag, and single quotes or blanks around '=' are accepted.
    const std::vector<std::string> expected = {"back.png",  "undo.png",  "redo.png",   "knob.png",
                                               "fill.png",  "thumb.png", "thumb2.png", "corner.png"};
    EXPECT_EQ(BundleTools::ImageAttributeValues(skin), expected);
}

TEST(SkinImages, ChecksThatEveryImageOfASkinLiesBesideIt)
{
    const OrvakTest::CTemporaryFolder folder;
    const std::string skin = folder.Path() + "/skin.xml";
    // One letter is enough, as the check asks for a file of that name and not for a valid picture.
    WriteFile(folder.Path() + "/there.png", "x");
    fs::create_directories(folder.Path() + "/folder.png");
    struct SCase
    {
        const char* image;
        bool ok;
    };
    const SCase cases[] = {
        {"there.png", true},     {"missing.png", false},       {"folder.png", false},
        {"../there.png", false}, {"/etc/passwd", false},       {"$unknown$.png", false},
    };
    for (const SCase& c : cases)
    {
        // The same skin file is rewritten for each case, so each check sees a single image and the
        // error must quote it as the skin spells it, "$unknown$.png" included.
        WriteFile(skin, std::string(R"(<SKIN><IMAGE image=")") + c.image + R"("/></SKIN>)");
        std::string error;
        EXPECT_EQ(BundleTools::CheckSkinImages(skin, error), c.ok) << c.image;
        if (!c.ok)
        {
            EXPECT_NE(error.find(c.image), std::string::npos) << error;
        }
    }
    std::string error;
    // A skin that cannot be read must fail, not pass as one that names no pictures.
    EXPECT_FALSE(BundleTools::CheckSkinImages(folder.Path() + "/absent.xml", error));
    EXPECT_TRUE(BundleTools::CheckSkinImages(BundleDataTests::DataFile("Skins/default.xml"), error)) << error;
}

// The build step fails on a missing picture and on a folder it must not write into.
TEST(SkinImages, TheToolFailsOnAMissingPictureAndARefusedFolder)
{
    const OrvakTest::CTemporaryFolder folder;
    const std::string skins = MakeSkinsFolder(folder);
    // The folder starts without pictures, so knob.png is there for the check only if the tool
    // paints before it checks.
    WriteFile(skins + "/good.xml", R"(<SKIN><IMAGE image="knob.png"/></SKIN>)");
    WriteFile(skins + "/bad.xml", R"(<SKIN><IMAGE image="knob.png"/><IMAGE image="nowhere.png"/></SKIN>)");
    int status = -1;
    (void)BundleDataTests::RunProgram({ORVAK_MAKE_SKIN_IMAGES, skins, skins + "/good.xml"}, status);
    EXPECT_EQ(status, 0);
    (void)BundleDataTests::RunProgram({ORVAK_MAKE_SKIN_IMAGES, skins, skins + "/bad.xml"}, status);
    // The picture knob.png is found here too; nowhere.png alone makes the difference from the run
    // before.
    EXPECT_EQ(status, 1);
    (void)BundleDataTests::RunProgram({ORVAK_MAKE_SKIN_IMAGES, folder.Path()}, status);
    // The temporary folder itself is no Skins folder, so the painter's refusal becomes the exit
    // status.
    EXPECT_EQ(status, 1);
    (void)BundleDataTests::RunProgram({ORVAK_MAKE_SKIN_IMAGES}, status);
    // A call without arguments has a status of its own, apart from the 1 of a failed run.
    EXPECT_EQ(status, 2);
}
