#include "Host/EditorWindow/EditorPicture.h"
#include "Host/EditorWindow/EditorWindowSupport.h"
#include "Host/EditorWindow/EditorWindowTestSupport.h"
#include "Host/HostProcess.h"

#include "Platform/AppKit/Application.h"
#include "Platform/Foundation/Types.h"
#include "Platform/Runtime/MessageSend.h"
#include "Platform/Runtime/Runtime.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using namespace EditorWindowTest;

namespace
{
using Platform::Runtime::Object;
using Platform::Runtime::Selector;
using Platform::Runtime::Send;


// The editor opened as the host opens it, both windows mapped before the case starts.
class HostEditorWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(m_open.Open(error)) << error;
        ASSERT_TRUE(PumpUntil([this] {
            m_hostWindow = FindShownWindow(HostWindowTitle());
            m_ourArea = FindShownArea(kOurTitle);
            return m_hostWindow != nullptr && m_ourArea != nullptr && gtk_widget_get_mapped(m_hostWindow);
        })) << "shown: "
            << ShownTitles();
        // The first frames and every timer of the editor once, then a frame that shows them.
        PumpFor(kSettleMilliseconds);
        ASSERT_TRUE(RedrawAndWait(m_ourArea));
    }
    void TearDown() override
    {
        m_open.Close();
        Pump();
    }

    // What the X server holds of our window.
    [[nodiscard]] SPixels Ours() const
    {
        return ReadWindow(gtk_widget_get_window(m_ourArea), 0, 0, kSkinWidth, kSkinHeight);
    }
    // The control that the host's command line names so ("NAME=VALUE"); 0 when none.
    int Control(const std::string& assignment)
    {
        int control = 0;
        int32_t value = 0;
        std::string error;
        EXPECT_TRUE(m_open.analyser->ResolveAssignment(assignment, control, value, error)) << error;
        return control;
    }

    SOpenEditor m_open;
    GtkWidget* m_hostWindow = nullptr;
    GtkWidget* m_ourArea = nullptr;
};

TEST_F(HostEditorWindow, OursMapsAtTheSkinsSizeOverTheHostsContent)
{
    EXPECT_EQ(m_open.editor->GetWidth(), kSkinWidth);
    EXPECT_EQ(m_open.editor->GetHeight(), kSkinHeight);
    GdkWindow* ours = gtk_widget_get_window(m_ourArea);
    EXPECT_EQ(gdk_window_get_width(ours), kSkinWidth);
    EXPECT_EQ(gdk_window_get_height(ours), kSkinHeight);

    // Placed on the host's content, where the host's own window would show its view.
    gint ourX = 0;
    gint ourY = 0;
    gdk_window_get_origin(ours, &ourX, &ourY);
    gint hostX = 0;
    gint hostY = 0;
    gdk_window_get_origin(gtk_widget_get_window(DrawingAreaOf(m_hostWindow)), &hostX, &hostY);
    EXPECT_EQ(ourX, hostX);
    EXPECT_EQ(ourY, hostY);

    // Above it: the screen there shows our drawing, the skin's parts where the skin puts them.
    const SPixels screen = ReadWindow(gdk_get_default_root_window(), ourX, ourY, kSkinWidth, kSkinHeight);
    ASSERT_EQ(screen.width, kSkinWidth);
    EXPECT_EQ(screen.rgb, Ours().rgb) << "the screen over the host's content is not our window's drawing";
    EXPECT_FALSE(FindColour(screen, kButtonOff).Empty());
    EXPECT_FALSE(FindColour(screen, kThumb).Empty());
    EXPECT_EQ(screen.At(kSkinWidth - 1, kSkinHeight - 1), kBackground);
}

TEST_F(HostEditorWindow, AClickOnTheBypassButtonSetsTheMasterBypass)
{
    const int bypass = Control("Bypass=On");
    ASSERT_NE(bypass, 0);
    const auto shownText = [&] {
        return m_open.analyser->GetInstance().GetValueText(bypass, m_open.ControlValue(bypass));
    };
    ASSERT_EQ(shownText(), "Off");
    const SBox button = FindColour(Ours(), kButtonOff);
    ASSERT_FALSE(button.Empty());
    PutButton(m_ourArea, GDK_BUTTON_PRESS, button.CentreX(), button.CentreY());
    PutButton(m_ourArea, GDK_BUTTON_RELEASE, button.CentreX(), button.CentreY(), GDK_BUTTON1_MASK);
    EXPECT_TRUE(PumpUntil([&] { return shownText() == "On"; })) << "the host reads the bypass " << shownText();
    // And the button shows it.
    EXPECT_TRUE(PumpUntil([&] { return !FindColour(Ours(), kButtonOn).Empty(); }));
}

TEST_F(HostEditorWindow, ADragUpOnTheKnobRaisesItsControl)
{
    const int gain = Control("Gain=0");
    ASSERT_NE(gain, 0);
    const int32_t before = m_open.ControlValue(gain);
    const SPixels shown = Ours();
    const SBox knob = FindPixels(shown, IsKnob);
    ASSERT_FALSE(knob.Empty());
    const uint32_t frameBefore = shown.At(static_cast<int>(knob.CentreX()), static_cast<int>(knob.CentreY()));

    const double x = knob.CentreX();
    const double y = knob.CentreY();
    PutButton(m_ourArea, GDK_BUTTON_PRESS, x, y);
    for (int step = 1; step <= 10; ++step)
        PutMotion(m_ourArea, x, y - 10.0 * step, GDK_BUTTON1_MASK);
    PutButton(m_ourArea, GDK_BUTTON_RELEASE, x, y - 100.0, GDK_BUTTON1_MASK);
    EXPECT_TRUE(PumpUntil([&] { return m_open.ControlValue(gain) > before; }))
        << "Gain stays " << m_open.ControlValue(gain);
    EXPECT_TRUE(PumpUntil([&] {
        const SPixels now = Ours();
        return now.At(static_cast<int>(x), static_cast<int>(y)) != frameBefore;
    })) << "the knob shows its old picture";
}

// The host's window is told of a key typed in ours: it becomes the key window and its first
// responder gets the key.
TEST_F(HostEditorWindow, AKeyPressInOurWindowReachesTheHostsWindow)
{
    using namespace Platform::Runtime;
    static std::vector<std::string> keys;
    static Class* const recorder = [] {
        Class* c = AllocateClass("HostEditorWindow_KeyRecorder", LookupClass("NSView"));
        AddMethod(c, Selector::Register("keyDown:"),
                  +[](Object*, Selector, Object* event) {
                      Object* chars = Send<Object*>(event, Selector::Register("characters"));
                      const char* text = chars != nullptr ? Send<const char*>(chars, Selector::Register("UTF8String"))
                                                          : nullptr;
                      keys.emplace_back(text != nullptr ? text : "");
                  },
                  "v@:@");
        AddMethod(c, Selector::Register("acceptsFirstResponder"), +[](Object*, Selector) -> signed char { return 1; },
                  "c@:");
        RegisterClass(c);
        return c;
    }();
    // Heard by this run of the test alone, however often it runs in one process.
    keys.clear();
    Object* host = m_open.editor->GetHostWindow();
    Object* view = Send<Object*>(CreateInstance(recorder), Selector::Register("initWithFrame:"),
                                 NSRect{{0.0f, 0.0f}, {1.0f, 1.0f}});
    Send<void>(Send<Object*>(host, Selector::Register("contentView")), Selector::Register("addSubview:"), view);
    Send<signed char>(host, Selector::Register("makeFirstResponder:"), view);
    Object* app = Platform::AppKit::SharedApplication();
    Send<void>(m_open.editor->FindEditorWindow(), Selector::Register("makeKeyAndOrderFront:"),
               static_cast<Object*>(nullptr));
    Pump();
    ASSERT_EQ(Send<Object*>(app, Selector::Register("keyWindow")), m_open.editor->FindEditorWindow());

    PutKey(gtk_widget_get_toplevel(m_ourArea), GDK_KEY_PRESS, GDK_KEY_q);
    PutKey(gtk_widget_get_toplevel(m_ourArea), GDK_KEY_RELEASE, GDK_KEY_q);
    EXPECT_TRUE(PumpUntil([] { return !keys.empty(); })) << "the host's window heard no key";
    EXPECT_EQ(keys, std::vector<std::string>{"q"});
    EXPECT_EQ(Send<Object*>(app, Selector::Register("keyWindow")), host);
    Send<void>(view, Selector::Register("removeFromSuperview"));
    Release(view);
}

// A double click on the knob opens its fine-edit panel, titled with the control's name, next to the
// pointer (over our window, as a user's is); the panel stays until the user is done with it: the
// value typed there is the control's once Return is pressed, and the panel goes.
TEST_F(HostEditorWindow, ADoubleClickOnTheKnobOpensItsFineEditPanelForAValueToBeTyped)
{
    const int gain = Control("Gain=0");
    ASSERT_NE(gain, 0);
    const SBox knob = FindPixels(Ours(), IsKnob);
    ASSERT_FALSE(knob.Empty());
    const double x = knob.CentreX();
    const double y = knob.CentreY();
    GdkWindow* area = gtk_widget_get_window(m_ourArea);
    gint left = 0;
    gint top = 0;
    gdk_window_get_origin(area, &left, &top);
    gdk_device_warp(gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(area))),
                    gdk_window_get_screen(area), left + static_cast<int>(x), top + static_cast<int>(y));
    PumpFor(kSettleMilliseconds);
    for (int click = 0; click < 2; ++click)
    {
        PutButton(m_ourArea, GDK_BUTTON_PRESS, x, y);
        PutButton(m_ourArea, GDK_BUTTON_RELEASE, x, y, GDK_BUTTON1_MASK);
    }
    GtkWidget* panel = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
        panel = FindShownWindow("Gain");
        return panel != nullptr && gtk_widget_get_mapped(panel);
    })) << "no fine-edit panel; shown: " << ShownTitles();
    PumpFor(kSettleMilliseconds);
    ASSERT_EQ(FindShownWindow("Gain"), panel) << "the panel closed by itself";
    gint panelLeft = 0;
    gint panelTop = 0;
    gdk_window_get_origin(gtk_widget_get_window(panel), &panelLeft, &panelTop);
    EXPECT_NEAR(panelLeft, left + x, 2.0) << "the panel opens at the pointer";

    for (const unsigned key : {GDK_KEY_minus, GDK_KEY_6, GDK_KEY_Return})
    {
        PutKey(panel, GDK_KEY_PRESS, key);
        PutKey(panel, GDK_KEY_RELEASE, key);
    }
    const auto shownText = [&] { return m_open.analyser->GetInstance().GetValueText(gain, m_open.ControlValue(gain)); };
    EXPECT_TRUE(PumpUntil([&] { return shownText().rfind("-6.0", 0) == 0; })) << "Gain reads " << shownText();
    EXPECT_TRUE(PumpUntil([] { return FindShownWindow("Gain") == nullptr; })) << "the panel stays after Return";
}

// A key our window does not take goes to the host's window, which becomes the key window: activating
// it brings it to the front, ours with it, still over its content.
TEST_F(HostEditorWindow, AKeyHandedToTheHostsWindowLeavesOursShowingOverItsContent)
{
    Object* app = Platform::AppKit::SharedApplication();
    Object* ours = m_open.editor->FindEditorWindow();
    Send<void>(ours, Selector::Register("makeKeyAndOrderFront:"), static_cast<Object*>(nullptr));
    Pump();
    ASSERT_EQ(Send<Object*>(app, Selector::Register("keyWindow")), ours);
    PutKey(gtk_widget_get_toplevel(m_ourArea), GDK_KEY_PRESS, GDK_KEY_Return);
    PutKey(gtk_widget_get_toplevel(m_ourArea), GDK_KEY_RELEASE, GDK_KEY_Return);
    ASSERT_TRUE(PumpUntil([&] { return Send<Object*>(app, Selector::Register("keyWindow")) == m_open.editor->GetHostWindow(); }))
        << "the host's window did not become key";
    PumpFor(kSettleMilliseconds);
    ASSERT_TRUE(RedrawAndWait(DrawingAreaOf(m_hostWindow)));
    ASSERT_TRUE(RedrawAndWait(m_ourArea));
    gint x = 0;
    gint y = 0;
    gdk_window_get_origin(gtk_widget_get_window(DrawingAreaOf(m_hostWindow)), &x, &y);
    const SPixels screen = ReadWindow(gdk_get_default_root_window(), x, y, kSkinWidth, kSkinHeight);
    ASSERT_EQ(screen.width, kSkinWidth);
    EXPECT_FALSE(FindColour(screen, kButtonOff).Empty()) << "the host's window hides ours";
    EXPECT_EQ(screen.rgb, Ours().rgb) << "the screen over the host's content is not our window's drawing";
}

// The window read back from the X server is the Headless drawing of the same editor, pixel for pixel.
TEST_F(HostEditorWindow, OurWindowReadBackEqualsTheHeadlessPicture)
{
    const EditorPicture::SRgba drawn = HeadlessPicture("headless.png");
    ASSERT_EQ(drawn.width, kSkinWidth);
    ASSERT_EQ(drawn.height, kSkinHeight);
    ExpectEqualInside(ToRgba(Ours()), drawn, EditorPicture::WholeMask(kSkinWidth, kSkinHeight),
                      "editor-window-check");
}

// The same with the factory default skin, inside the mask of what its text leaves alone: the toolkit
// and the Headless back end may smooth text each its own way.
TEST(HostEditorDefaultSkin, OurWindowReadBackEqualsTheHeadlessPictureOutsideTheText)
{
    std::filesystem::remove_all(Home() / ".config" / "Preferences");
    const EditorPicture::SRgba shown = ToRgba(ReadShownEditor());
    ASSERT_FALSE(shown.Empty());
    const int width = shown.width;
    const int height = shown.height;

    const char* fonts = std::getenv("FONTCONFIG_FILE");
    ASSERT_NE(fonts, nullptr);
    std::ofstream(Home() / "plain-text.conf", std::ios::binary | std::ios::trunc)
        << "<?xml version=\"1.0\"?>\n<fontconfig><include ignore_missing=\"no\">" << fonts
        << "</include><match target=\"font\"><edit name=\"antialias\" mode=\"assign\"><bool>false</bool>"
           "</edit></match></fontconfig>\n";
    const EditorPicture::SRgba drawn = HeadlessPicture("default.png");
    const EditorPicture::SRgba plainText =
        HeadlessPicture("default-plain-text.png", "FONTCONFIG_FILE='" + (Home() / "plain-text.conf").string() + "'");
    ASSERT_EQ(drawn.width, width);
    ASSERT_EQ(drawn.height, height);
    ExpectEqualInside(shown, drawn, EditorPicture::MakeMask({drawn, plainText}, 2), "editor-window-default-check");
}

// Pictures taken while the audio plays show the position meter's thumb where the rows printed
// around their times put it: the last row before the time or the first after it.
TEST(HostEditorPictures, AtOneAndFourSecondsShowTheRowsPositions)
{
    const std::filesystem::path early = Home() / "one.png";
    const std::filesystem::path late = Home() / "four.png";
    const HostTest::SHostRun run = HostTest::RunHostProcess(
        Home(), {"--window", "--csv", "--editor-png", early.string() + "@1", "--editor-png", late.string() + "@4"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("without a display"), std::string::npos) << run.err;
    const auto rows = PositionRows(run.out);
    ASSERT_GT(rows.size(), 10u) << run.out;
    std::vector<double> shown;
    for (const auto& [path, seconds] : {std::pair{early, 1.0}, std::pair{late, 4.0}})
    {
        SCOPED_TRACE(path.string());
        const SPixels picture = FromFile(path);
        ASSERT_EQ(picture.width, kSkinWidth);
        ASSERT_EQ(picture.height, kSkinHeight);
        size_t next = 0;
        while (next < rows.size() && rows[next].first <= seconds)
            ++next;
        ASSERT_TRUE(next > 0 && next < rows.size());
        const double a = PositionAlongBar(rows[next - 1].second);
        const double b = PositionAlongBar(rows[next].second);
        const double thumb = ThumbAlongBar(picture);
        // Two pixels of the bar's length either way: the thumb stands on whole pixels.
        const double slack = 2.0 / 200.0;
        EXPECT_GE(thumb, std::min(a, b) - slack) << "rows " << rows[next - 1].second << ", " << rows[next].second;
        EXPECT_LE(thumb, std::max(a, b) + slack) << "rows " << rows[next - 1].second << ", " << rows[next].second;
        shown.push_back(thumb);
    }
    EXPECT_GT(std::abs(shown[1] - shown[0]), 0.05) << "the two pictures show the same position";
}

// On screen the editor draws its changes at most once per refresh of the rows, here 10 a second,
// though the factory skin's displays take new values 20 times a second: over the audio's six
// seconds that is at most 60 passes, with a few more for the opening and what the X server showed
// first.
TEST(HostEditorDisplay, TheWindowDrawsAtMostOncePerRefreshOfTheRows)
{
    // A home without settings: the factory skin.
    const OrvakTest::CTemporaryFolder home;
    const HostTest::SHostRun run =
        HostTest::RunHostProcess(home.Path(), {"--window", "--csv", "--refresh", "10", "--display-stats"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("without a display"), std::string::npos) << run.err;
    const size_t line = run.err.find("display: ");
    ASSERT_NE(line, std::string::npos) << run.err;
    double passes = 0.0;
    double pixels = 0.0;
    double seconds = 0.0;
    ASSERT_EQ(std::sscanf(run.err.c_str() + line, "display: %lf passes, %lf pixels in %lf s", &passes, &pixels, &seconds),
              3)
        << run.err;
    EXPECT_GE(seconds, 6.0);
    EXPECT_GE(passes, 2.0);
    EXPECT_LE(passes, 10.0 * seconds + 8.0) << run.err;
}
} // namespace
