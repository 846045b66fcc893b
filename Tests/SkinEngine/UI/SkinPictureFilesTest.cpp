#include "SkinEngine/UI/SkinControlsTestSupport.h"

#include "Orvak/SkinEngine/UI/CSkinUIElementsHandler.h"
#include "Platform/Runtime/ReadFileLog.h"
#include "Support/NamedFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace
{
using Handler = Orvak::SkinEngine::CSkinUIElementsHandler;

// The controls, and the elements handler's own images in place of the test's stand-in.
class SkinPictureFiles : public OrvakTest::SkinControlsTest
{
protected:
    void SetUp() override
    {
        SkinControlsTest::SetUp();
        OpenNamed({{"IMAGE", &Handler::OnImageOpen}, {"IMAGE_GROUP_BOX", &Handler::OnImageGroupBoxOpen}});
    }
};

// Whether the log holds the file as read.
bool WasRead(const Platform::Runtime::CReadFileLog& log, const std::string& path)
{
    struct stat info{};
    std::string found;
    return ::stat(path.c_str(), &info) == 0 &&
           log.Find(static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino), found);
}

// Every picture that the editor reads in the stead of a named one, for any element, state, mask or
// piece, is one that the skin was noted naming as it was read: a run that writes files takes none of
// them for an output, the derived ones that exist as well as those the skin may come to read.
TEST_F(SkinPictureFiles, EveryPictureReadInTheSteadOfANamedOneIsNotedAsNamed)
{
    const char* const named[] = {"i.png", "b.png", "c.png", "h.png", "k.png", "s.png",
                                 "t.png", "m.png", "j.png", "g.png"};
    // Each one read by its element in the stead of a named picture (the test makes sure of that).
    const char* const derived[] = {
        "i_mask.png",            "i_mouse_mask.png",       "b_disabled.png",       "b_hover.png",
        "b_focus.png",           "b_pushed_mask.png",      "b_hover_mouse_mask.png", "h_mask.png",
        "k_hover.png",           "k_pushed.png",           "s_selected.png",       "s_selected_hover.png",
        "s_focus_mask.png",      "t_disabled.png",         "t_hover_mouse_mask.png", "m_disabled.png",
        "j_pushed.png",          "g_top_left.png",         "g_center.png",         "g_bottom_right_mask.png",
    };
    for (const char* name : named)
        Picture(name, 8, 8);
    for (const char* name : derived)
        Picture(name, 8, 8);
    const Platform::Runtime::CReadFileLog log;
    ASSERT_TRUE(Load(R"(<IMAGE image="i.png"/><IMAGE_ACTION_BUTTON image="b.png"/>
        <IMAGE_ACTION_BUTTON image="c.png" image_hover="h.png"/>
        <IMAGE_PARAM_KNOB param_id="p" image="k.png" images_count="1"/>
        <IMAGE_PARAM_SLIDER param_id="p" image="s.png" thumb_image="t.png"/>
        <IMAGE_PARAM_METER param_id="p" image="m.png" images_count="1"/>
        <XYZ_IMAGE_PARAM_JOYSTICK x_param_id="p" y_param_id="q" thumb_image="j.png"/>
        <IMAGE_GROUP_BOX image="g.png" width="40" height="40"/>)",
                     R"(<PARAM id="p" max="10"/><PARAM id="q" max="10"/>)"))
        << m_report;
    const std::string skin = m_folder.PathOf("skin.xml");
    for (const char* name : derived)
    {
        const std::string path = m_folder.PathOf(name);
        EXPECT_TRUE(WasRead(log, path)) << name << " is not read in a picture's stead: the case shows nothing";
        EXPECT_EQ(OrvakTest::NamedInLog(log, path), path + " by " + skin);
    }
    // Whatever else of the folder was read in the stead of a picture.
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.Folder()))
    {
        const std::string path = entry.path().string();
        if (entry.path().extension() == ".png" && WasRead(log, path))
        {
            EXPECT_NE(OrvakTest::NamedInLog(log, path), "(none)") << path;
        }
    }
}
} // namespace
