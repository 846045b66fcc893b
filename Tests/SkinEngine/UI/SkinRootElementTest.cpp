/*
 * Loads short skin texts into one window and checks what the root SKIN element's attributes do to
 * it. The fixture first hands the window its extension elements, then each test loads a skin and
 * reads the result from the window, the presenter's titles, the model's objects or the drawn
 * pixels. The window is shared by all loads within a test, so what an earlier skin left behind can
 * show in a later one: some cases check that it is reset, others count on it being kept.
 */
#include "SkinEngine/UI/SkinElementsTestSupport.h"
#include "SkinEngine/UI/SkinUITestSupport.h"

#include "Orvak/Containers/IIterator.h"
#include "Orvak/Layout/CGroupLayoutCell.h"
#include "Orvak/SkinEngine/Model/FindDictionaryObject.h"
#include "Orvak/GUI/Mac/NativeClassBuilder.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/Runtime/MessageSend.h"
#include "Support/PngFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using Orvak::Containers::IConstNamedAttributes;
using Orvak::Core::C2DSize;
using Orvak::SkinEngine::CSkinUIElementsHandler;
namespace Driver = Platform::AppKit::Driver;

namespace
{
// A skin window with the skin UI's own elements, and a stand-in for the layout elements:
//   ROW: a row cell placed in the current cell, closed as rows are.
class SkinRootElement : public OrvakTest::SkinWindowTest
{
protected:
    void SetUp() override
    {
        SkinWindowTest::SetUp();
        // The result of exposing the properties is kept rather than returned at once, so the row
        // is still placed when exposing fails; the element succeeds only if both steps do.
        m_opens.opens["ROW"] = [](CSkinUIElementsHandler& h, const IConstNamedAttributes& a) {
            h.PushStyleState(a);
            auto* row = new Orvak::Layout::CGroupLayoutCell(0, 0, 0, 0, 0, Orvak::Layout::kRowLayout);
            const bool exposed = h.ExposeGroupLayoutProperties(*row, a);
            return h.PlaceLayoutCell(row, a) && exposed;
        };
        // Done before any test loads a skin, so that ROW is a known element in every load.
        m_window->SetElementsExtension(&m_opens);
    }

    // Gives null when the model holds no such object, which the tests use to show that a property
    // was not created.
    Orvak::SkinEngine::CConstParamObject* FindConst(const char* name)
    {
        return Orvak::SkinEngine::FindDictionaryObject<Orvak::SkinEngine::CConstParamObject>(
            m_window->GetSkinData().GetModel().GetObjects(), name, false);
    }

    // How many native views the window holds, at every depth.
    static int ViewsUnder(Orvak::GUI::IWidget& widget)
    {
        // The widget itself is not counted: each child adds one plus whatever stands under it, so
        // a child that holds a single child gives 1 + 1 = 2. The iterator belongs to the caller,
        // hence the unique_ptr at each level of the recursion.
        int count = 0;
        const std::unique_ptr<Orvak::Containers::IIterator<Orvak::GUI::IWidget>> it(widget.GetChildrenIterator());
        for (it->MoveToFirst(); !it->IsAtEnd(); it->MoveToNext())
            count += 1 + ViewsUnder(it->GetItem());
        return count;
    }

    // Only the titles of the reports of the next load.
    bool LoadReported(const std::string& text)
    {
        // The presenter gathers titles across loads, so without this a test comparing the whole
        // list would also see the reports of earlier skins.
        m_presenter.titles.clear();
        return LoadSkin(text);
    }

    OrvakTest::CElementOpens m_opens;
};

TEST_F(SkinRootElement, WindowOpacityIsAFractionOrAPercentageKeptWithinZeroAndOne)
{
    // A plain 2 is a fraction clamped to 1, not two percent. The case without the attribute
    // follows 0.25 on purpose of order: it passes only if the load sets the opacity back to 1
    // instead of keeping the last skin's.
    const std::pair<const char*, float> cases[] = {
        {R"(window.opacity="50%")", 0.5f}, {R"(window.opacity="-3")", 0.0f}, {R"(window.opacity="2")", 1.0f},
        {R"(window.opacity="")", 1.0f},    {R"(window.opacity="0.25")", 0.25f}, {"", 1.0f},
    };
    for (const auto& [attribute, opacity] : cases)
    {
        ASSERT_TRUE(LoadSkin(std::string("<SKIN ") + attribute + "/>")) << attribute;
        EXPECT_FLOAT_EQ(m_window->GetOpacity(), opacity) << attribute;
    }
}

TEST_F(SkinRootElement, TheRootNamesTheSkinAndDecidesWhichMessagesAreShown)
{
    // The unknown cursor is a warning; the parse's progress is information.
    const std::string content = R"(><IMAGE cursor="system::nothing"/></SKIN>)";
    // The content starts with the ">" that ends the root's tag, so each load supplies attributes
    // only. With neither switch given, the warning is the sole title: information is left out by
    // default.
    ASSERT_TRUE(LoadReported(R"(<SKIN name="Skin" author="Someone" comment="Dark" language_version="1.5")" + content));
    EXPECT_STREQ(m_window->GetName(), "Skin");
    EXPECT_STREQ(m_window->GetAuthor(), "Someone");
    EXPECT_STREQ(m_window->GetComment(), "Dark");
    EXPECT_STREQ(m_window->GetLanguageVersion(), "1.5");
    // No attribute in this skin supplies the engine version, unlike the language version above.
    EXPECT_STREQ(m_window->GetEngineVersion(), "1.8");
    EXPECT_EQ(m_presenter.titles, std::vector<std::string>{"Skin Parsing Warning"});

    // This root has no name, so the empty name below shows that "Skin" does not survive the new
    // load.
    ASSERT_TRUE(LoadReported(R"(<SKIN show_warnings="false" show_info="true")" + content));
    EXPECT_STREQ(m_window->GetName(), "");
    EXPECT_EQ(std::count(m_presenter.titles.begin(), m_presenter.titles.end(), "Skin Parsing Warning"), 0);
    EXPECT_GE(std::count(m_presenter.titles.begin(), m_presenter.titles.end(), "Skin Parsing Info"), 1);

    // "no" does not count as false here: the warning is still shown.
    ASSERT_TRUE(LoadReported(R"(<SKIN show_warnings="no" show_info="yes")" + content));
    EXPECT_EQ(std::count(m_presenter.titles.begin(), m_presenter.titles.end(), "Skin Parsing Warning"), 1);
}

TEST_F(SkinRootElement, LightModeHostsTheContentInOneViewAndNativeModeInTheWindowItself)
{
    const std::string content = R"(><IMAGE_GROUP_BOX width="20" height="20"><IMAGE/></IMAGE_GROUP_BOX></SKIN>)";
    struct SCase
    {
        const char* attributes;
        bool windowDraws; // the background is the window's own
        int views;
    };
    // As with the message switches, "no" leaves light mode on, and only "false" turns it off.
    const SCase cases[] = {
        {"", false, 1},
        {R"(light_mode="no")", false, 1},
        {R"(light_mode="false")", true, 2},
        // The light widgets inside the box stay light: only the base state is native.
        {R"(system_widget="true")", true, 1},
    };
    for (const SCase& c : cases)
    {
        ASSERT_TRUE(LoadSkin(std::string("<SKIN ") + c.attributes + content)) << c.attributes;
        // The window having graphics of its own is taken as the sign that it draws the background
        // itself.
        EXPECT_EQ(m_window->GetGraphics() != nullptr, c.windowDraws) << c.attributes;
        EXPECT_EQ(ViewsUnder(*m_window), c.views) << c.attributes;
    }
}

TEST_F(SkinRootElement, TheContentTakesTheBackgroundImagesSizeOrTheGivenOne)
{
    // The three sizes all differ, so the size a window ends up with tells which picture it came
    // from.
    OrvakTest::WriteFlatPng(m_folder, "bg.png", 300, 200, 0xFF202020, 3);
    OrvakTest::WriteFlatPng(m_folder, "tile.png", 10, 10, 0xFF202020, 3);
    OrvakTest::WriteFlatPng(m_folder, "i.png", 40, 30, 0xFF202020, 3);
    struct SCase
    {
        const char* skin;
        C2DSize size;
    };
    // The order matters. The third case gives only a height and keeps the width of 150 from the
    // second. A repeated background does not set the size, so the tile case takes 40 by 30 from
    // its content and not 10 by 10.
    const SCase cases[] = {
        {R"(<SKIN background_image="bg.png"/>)", {300, 200}},
        // The height stays the window's, from the skin before.
        {R"(<SKIN background_image="bg.png" width="150"/>)", {150, 200}},
        {R"(<SKIN background_image="bg.png" height="50"/>)", {150, 50}},
        {R"(<SKIN background_image="bg.png" stretch="true"><IMAGE image="i.png"/></SKIN>)", {300, 200}},
        {R"(<SKIN background_image="tile.png" repeat="true"><IMAGE image="i.png"/></SKIN>)", {40, 30}},
        {R"(<SKIN background_color="#102030"><IMAGE image="i.png"/></SKIN>)", {40, 30}},
        // -1 is no size given.
        {R"(<SKIN background_image="bg.png" width="-1" height="-1"/>)", {300, 200}},
    };
    for (const SCase& c : cases)
    {
        ASSERT_TRUE(LoadSkin(c.skin)) << c.skin;
        EXPECT_EQ(m_window->GetSize(), c.size) << c.skin;
    }
    // Nothing to show: refused, where it once opened as the window's smallest size.
    EXPECT_FALSE(LoadSkin(R"(<SKIN background_image="bg.png" width="-50" height="-50"/>)"));
}

TEST_F(SkinRootElement, TheWindowsPropertiesExistOnlyWhenTheSkinNamesThem)
{
    // The opacity is applied here all the same, but with no link naming the properties no objects
    // are made for them.
    ASSERT_TRUE(LoadSkin(R"(<SKIN window.opacity="50%"/>)"));
    EXPECT_EQ(FindConst("window.opacity"), nullptr);
    EXPECT_EQ(FindConst("window.loaded"), nullptr);

    ASSERT_TRUE(LoadSkin(R"(<SKIN window.opacity="50%"><PARAM id="o"/><PARAM id="l"/>
        <PARAM_LINK from="window.opacity" to="o"/><PARAM_LINK from="window.loaded" to="l"/></SKIN>)"));
    Orvak::SkinEngine::CConstParamObject* loaded = FindConst("window.loaded");
    ASSERT_NE(loaded, nullptr);
    // The value is 1 while the default is 0, so this cannot pass on an object left at its default.
    EXPECT_FLOAT_EQ(loaded->GetValue(), 1.0f);
    EXPECT_STREQ(loaded->GetInfo().GetName(), "Window Loaded");
    EXPECT_FLOAT_EQ(loaded->GetInfo().GetDefault(), 0.0f);
    // GetText allocates the array and the caller frees it with delete[].
    char* text = nullptr;
    loaded->GetInfo().GetValueToText().GetText(1.0f, &text);
    EXPECT_STREQ(text, "Loaded");
    delete[] text;

    Orvak::SkinEngine::CParamObject& opacity = Param("window.opacity");
    EXPECT_STREQ(opacity.GetInfo().GetName(), "Window Opacity");
    // The default is the 50% that the skin gave. Setting the value afterwards reaches the window
    // directly, with no new load.
    EXPECT_FLOAT_EQ(opacity.GetInfo().GetDefault(), 0.5f);
    opacity.SetValue(0.25f);
    EXPECT_FLOAT_EQ(m_window->GetOpacity(), 0.25f);
}

TEST_F(SkinRootElement, ASkinOfRowsImagesAndGroupBoxesIsDrawnWithEachImageInItsPlace)
{
    OrvakTest::WriteFlatPng(m_folder, "red.png", 10, 10, 0xFFFF0000, 3);
    OrvakTest::WriteFlatPng(m_folder, "green.png", 10, 10, 0xFF00FF00, 3);
    // Smaller than the 20 by 20 frame, so the centre has to be tiled to fill it.
    OrvakTest::WriteFlatPng(m_folder, "blue.png", 4, 4, 0xFF0000FF, 3);
    // A column of a row of two images and a 20 by 20 frame whose centre tiles blue, on dark grey.
    ASSERT_TRUE(LoadSkin(R"(<SKIN background_color="#202020" width="40" height="40" internal_h_align="left"
        internal_v_align="top"><ROW h_align="left"><IMAGE image="red.png"/><IMAGE image="green.png"/></ROW>
        <IMAGE_GROUP_BOX image_center="blue.png" width="20" height="20" h_align="left"/></SKIN>)"));
    Platform::Runtime::Send<void>(m_hostWindow, Orvak::GUI::NativeSelector::Register("makeKeyAndOrderFront:"),
                                  static_cast<OrvakTest::NativeObject*>(nullptr));
    // Pending events are handled and the windows drawn before the snapshot, so that it holds the
    // finished skin.
    Driver::Pump();
    Driver::DisplayAll();
    const OrvakTest::SRgbaPicture picture = OrvakTest::DecodePng(Driver::SnapshotPng(m_hostWindow));
    ASSERT_GE(picture.width, 40);
    ASSERT_GE(picture.height, 40);
    // The mask drops the alpha. The row covers y 0 to 10, with red at x 0 to 10 and green at 10 to
    // 20; the frame lies below it, from y 10 to 30. The point (18, 28) is far beyond the first 4
    // by 4 tile, and both points at x 30 lie right of everything, on the background.
    EXPECT_EQ(picture.At(5, 5) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(picture.At(15, 5) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(picture.At(5, 15) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(picture.At(18, 28) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(picture.At(30, 5) & 0xFFFFFF, 0x202020u);
    EXPECT_EQ(picture.At(30, 35) & 0xFFFFFF, 0x202020u);
}
} // namespace
