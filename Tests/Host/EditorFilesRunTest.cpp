// The editor's files as a user's settings, a skin or a damaged data folder may name them, through the
// host program: a FIFO that nobody writes to, or a folder, where a skin, a picture, a font or the
// plug-in's model should be. Each run ends by itself in seconds and draws what it would draw had the
// file been unreadable; no run waits for a writer.

#include "Host/HostProcess.h"
#include "Support/FifoWithoutWriter.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
using HostTest::ReadWholeFile;
using HostTest::SHostRun;
using OrvakTest::CFifoWithoutWriter;

class EditorFilesRun : public ::testing::Test
{
protected:
    std::filesystem::path Root() const { return m_folder.Path(); }

    // The editor's picture at the end of a run on a short tone, with the global skin `skin` (none: the settings name
    // none, and the factory skin is shown), and its messages.
    SHostRun RunWithSkin(const std::string& skin, const std::string& picture,
                         std::vector<std::string> extraArgs = {}) const
    {
        const std::filesystem::path settings = Root() / ".config" / "Preferences" / "Velmora Audio" / "LumetraPro";
        std::filesystem::create_directories(settings);
        // Written again for every run: a run that had to fall back on the factory skin saves that.
        std::filesystem::remove(settings / "global.pref");
        if (!skin.empty())
            std::ofstream(settings / "global.pref", std::ios::binary | std::ios::trunc)
                << "<GlobalSettings><version>3</version><skinFile>" << skin << "</skinFile></GlobalSettings>";
        std::vector<std::string> args = {"--csv", "--editor-png", (Root() / picture).string()};
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        // Half a second of audio: the pictures are compared with each other only.
        const std::string tone = HostTest::WriteShortTone(Root());
        EXPECT_FALSE(tone.empty());
        args.push_back(tone);
        // No time limit: the FIFOs let a waiting reader go, and a run however slow is judged by what it did.
        return HostTest::RunHostProcess(Root(), args);
    }

    std::string Picture(const std::string& name) const { return ReadWholeFile(Root() / name); }

    // The factory skin's picture, made once per test.
    const std::string& FactoryPicture()
    {
        if (m_factory.empty())
        {
            const SHostRun run = RunWithSkin("", "factory.png");
            EXPECT_EQ(run.status, 0) << run.err;
            m_factory = Picture("factory.png");
        }
        return m_factory;
    }

    std::string WriteSkin(const std::string& name, const std::string& content) const
    {
        const std::string path = (Root() / name).string();
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            << "<SKIN width=\"240\" height=\"120\" background_color=\"#15181D\" text_color=\"#C9D1D9\" "
               "layout_type=\"column\" margin=\"10\">"
            << content << "<TEXT value=\"named files\" width=\"200\"/></SKIN>";
        return path;
    }

    OrvakTest::CTemporaryFolder m_folder;
    std::string m_factory;
};
} // namespace

// The global skin a FIFO: it cannot be read, which is said, and the factory skin is shown instead.
TEST_F(EditorFilesRun, AFifoAsTheGlobalSkinShowsTheFactorySkin)
{
    const CFifoWithoutWriter skin((Root() / "skin.xml").string());
    ASSERT_TRUE(skin.IsMade());
    const std::string& factory = FactoryPicture();
    ASSERT_FALSE(factory.empty());
    const SHostRun run = RunWithSkin(skin.Path(), "pipe.png");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find(skin.Path() + ": file cannot be read"), std::string::npos) << run.err;
    EXPECT_TRUE(Picture("pipe.png") == factory) << "the factory skin is drawn";
    EXPECT_EQ(skin.ReleasedReaders(), 0) << "the editor waited on the FIFO";
}

// A skin's picture a FIFO, of either decoder's format: the skin is drawn as without the picture.
TEST_F(EditorFilesRun, AFifoAsASkinPictureDrawsTheSkinWithoutIt)
{
    const CFifoWithoutWriter png((Root() / "pipe.png").string());
    const CFifoWithoutWriter jpeg((Root() / "pipe.jpg").string());
    ASSERT_TRUE(png.IsMade() && jpeg.IsMade());
    // The picture goes to a file of its own: one the skin names is the skin's, made yet or not.
    const SHostRun absent = RunWithSkin(
        WriteSkin("absent.xml", "<IMAGE image=\"absent.png\"/><IMAGE image=\"absent.jpg\"/>"), "without.png");
    ASSERT_EQ(absent.status, 0) << absent.err;
    const SHostRun run =
        RunWithSkin(WriteSkin("pipes.xml", "<IMAGE image=\"pipe.png\"/><IMAGE image=\"pipe.jpg\"/>"), "pipes.png");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, absent.err);
    EXPECT_TRUE(Picture("pipes.png") == Picture("without.png")) << "drawn as with the pictures absent";
    EXPECT_EQ(png.ReleasedReaders(), 0) << "the PNG decoder waited on the FIFO";
    EXPECT_EQ(jpeg.ReleasedReaders(), 0) << "the platform decoder waited on the FIFO";
}

// LOAD_FONT of a FIFO, or of a folder (one that holds a font, and "/", which the skin's folder takes
// for itself): no font is loaded, the skin's parse fails with the message, and the factory skin is
// shown. A case a test: each runs the host twice.
class LoadFontOf : public EditorFilesRun, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(LoadFontOf, AFifoOrAFolderShowsTheFactorySkin)
{
    const CFifoWithoutWriter font((Root() / "pipe.ttf").string());
    ASSERT_TRUE(font.IsMade());
    std::filesystem::create_directory(Root() / "fonts");
    std::error_code error;
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuMathTeXGyre.ttf", Root() / "fonts" / "Face.ttf",
                               error);
    ASSERT_FALSE(error) << error.message();
    const std::string& factory = FactoryPicture();
    ASSERT_FALSE(factory.empty());
    const std::string file = GetParam();
    const std::string fullPath = file == "/" ? Root().string() + "/" : (Root() / file).string();
    const std::string skin = WriteSkin("font.xml", "<LOAD_FONT file=\"" + file + "\"/>");
    const SHostRun run = RunWithSkin(skin, "font.png");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("Could not load font " + fullPath + "\n"), std::string::npos) << run.err;
    EXPECT_TRUE(Picture("font.png") == factory) << "the factory skin is drawn";
    EXPECT_EQ(font.ReleasedReaders(), 0) << "the font's registration waited on the FIFO";
}

INSTANTIATE_TEST_SUITE_P(EditorFilesRun, LoadFontOf, ::testing::Values("pipe.ttf", "fonts", "/"));

// The plug-in's model.model a FIFO in a damaged data folder: the model is refused at once, the install
// is said to be damaged, naming the file, and the run, whose editor can show no skin without the
// model's objects, ends before the audio.
TEST_F(EditorFilesRun, AFifoAsThePluginsModelEndsTheRunWithAMessage)
{
    // The bundle's own files, but for the model.
    const std::filesystem::path built = ORVAK_TEST_PRODUCT_BUNDLE;
    const std::filesystem::path bundle = Root() / "bundle";
    const std::filesystem::path data = bundle / "LumetraPro data";
    std::filesystem::create_directories(data / "Model");
    std::filesystem::create_symlink(built / "LumetraPro.so", bundle / "LumetraPro.so");
    for (const auto& entry : std::filesystem::directory_iterator(built / "LumetraPro data"))
        if (entry.path().filename() != "Model")
            std::filesystem::create_symlink(entry.path(), data / entry.path().filename());
    std::filesystem::create_symlink(built / "LumetraPro data" / "Model" / "shared.model", data / "Model" / "shared.model");
    const CFifoWithoutWriter model((data / "Model" / "model.model").string());
    ASSERT_TRUE(model.IsMade());

    const SHostRun run = RunWithSkin("", "model.png", {"--bundle", bundle.string()});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("the plug-in says: The installation is damaged: its model file '" + model.Path() +
                           "' could not be loaded ("),
              std::string::npos)
        << run.err;
    EXPECT_EQ(model.ReleasedReaders(), 0) << "the model's reader waited on the FIFO";
    // The host measures the editor, then shows it in its window: one opening, one search for a skin.
    const std::string chooseAgain = "Could not load skin. Please choose a valid skin file.";
    const size_t first = run.err.find(chooseAgain);
    EXPECT_NE(first, std::string::npos) << run.err;
    EXPECT_EQ(run.err.find(chooseAgain, first + 1), std::string::npos) << "the search ran twice:\n" << run.err;
}
