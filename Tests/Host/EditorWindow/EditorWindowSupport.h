#pragma once

#include "Host/EditorWindow/EditorPicture.h"
#include "Platform/AppKitGtk/GtkPump.h"
#include "Support/PngFile.h"

#include <gtk/gtk.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// The host's editor in real windows, under the private X server each test case runs with: a skin of
// the tests' own named by the settings of a private home, its parts told apart by their colours, the
// toolkit's windows found by title, input put into GDK's queue as the X server would deliver it.
namespace EditorWindowTest
{
// The title the plug-in gives the borderless window that carries its editor. The window lies inside
// the host's: its drawing area is named so, and no window of the display is titled so.
constexpr const char* kOurTitle = "__VLRCMyRTASWindow";

// The test skin: a background picture that gives the skin its size, with a bypass button, the Gain
// knob and a horizontal meter of the Position output on it. Each part has colours of its own.
constexpr int kSkinWidth = 360;
constexpr int kSkinHeight = 120;
constexpr uint32_t kBackground = 0x203040;
constexpr uint32_t kButtonOff = 0x00C000;
constexpr uint32_t kButtonOn = 0xC00000;
constexpr uint32_t kBar = 0x808080;
constexpr uint32_t kThumb = 0x0000FF;
// The knob's pictures: red 0x10 and blue 0xF0, their green the picture's index times kKnobStep.
constexpr int kKnobImages = 32;
constexpr int kKnobStep = 8;
[[nodiscard]] inline bool IsKnob(uint32_t rgb)
{
    return (rgb >> 16) == 0x10 && (rgb & 0xFF) == 0xF0;
}
// The position meter's range: the analyser's scale of positions.
constexpr double kPositionMin = -1.5;
constexpr double kPositionMax = 1.5;

// The private home of this process, made once: HOME and the XDG folders point into it, and the
// plug-in's settings there name the test skin, written beside them.
const std::filesystem::path& Home();
bool MakeHome();
// Adopts a home made by the test's own process (for its Headless child).
void UseHome(const std::filesystem::path& home);

// A picture as 0xRRGGBB pixels, rows top first.
struct SPixels
{
    int width = 0;
    int height = 0;
    std::vector<uint32_t> rgb;
    [[nodiscard]] uint32_t At(int x, int y) const { return rgb[static_cast<size_t>(y * width + x)]; }
};
[[nodiscard]] EditorPicture::SRgba ToRgba(const SPixels& picture);
[[nodiscard]] SPixels FromPng(const std::vector<unsigned char>& png);
[[nodiscard]] SPixels FromFile(const std::filesystem::path& path);
// Reads what the X server holds for the window (the screen for the root window); empty on failure.
[[nodiscard]] SPixels ReadWindow(GdkWindow* window, int x, int y, int width, int height);

// The box around every pixel that passes the test; empty (right < left) when none does.
struct SBox
{
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;
    [[nodiscard]] bool Empty() const { return right < left; }
    [[nodiscard]] double CentreX() const { return (left + right) / 2.0; }
    [[nodiscard]] double CentreY() const { return (top + bottom) / 2.0; }
};
[[nodiscard]] SBox FindPixels(const SPixels& picture, const std::function<bool(uint32_t)>& test);
[[nodiscard]] SBox FindColour(const SPixels& picture, uint32_t rgb);
// The position meter's thumb's centre along its bar, 0 to 1, as the picture shows it; -1 when the
// picture shows no meter.
[[nodiscard]] double ThumbAlongBar(const SPixels& picture);
// Where the thumb stands for the position: 0 to 1 along the bar.
[[nodiscard]] inline double PositionAlongBar(double position)
{
    return (position - kPositionMin) / (kPositionMax - kPositionMin);
}
// The host's "--csv" rows: the time and the Position of each.
[[nodiscard]] std::vector<std::pair<double, double>> PositionRows(const std::string& csv);

// Toolkit windows, shown, by their title; null when none is.
GtkWidget* FindShownWindow(const std::string& title);
// The drawing area a core window draws into.
GtkWidget* DrawingAreaOf(GtkWidget* window);
// The mapped drawing area of the core window titled so, in whichever shown toolkit window holds it
// (its own, or its parent's); null when none is.
GtkWidget* FindShownArea(const std::string& title);
// Every toolkit window's title, for messages.
std::string ShownTitles();

// Turns GLib's default context and the main thread's run loop until nothing is pending, or until
// a condition holds.
using GtkTest::Pump;
using GtkTest::PumpUntil;
// Has the area drawn again and turns both until it has and the frame is on the X server; false after
// a generous bound.
bool RedrawAndWait(GtkWidget* area);
// Turns both for the time given.
// Long enough for every timer of an editor to tick (a skin refreshes at 10 Hz at the least).
constexpr int kSettleMilliseconds = 300;
void PumpFor(int milliseconds);

// Another client's viewable top-level X window, by its title; 0 when none is shown.
[[nodiscard]] unsigned long FindViewableWindow(const std::string& title);
// Every viewable top-level X window of the display, bottom first, and a window's title.
[[nodiscard]] std::vector<unsigned long> ViewableWindows();
[[nodiscard]] std::string WindowTitle(unsigned long window);
// Whether the window asks window managers to leave it out of their taskbars.
[[nodiscard]] bool SkipsTaskbar(unsigned long window);
// What the screen shows over another client's viewable window, at its whole size; empty when it is
// not viewable.
[[nodiscard]] SPixels ReadScreenOver(unsigned long window);
// What a window manager sends when the user clicks a window's close box.
void AskWindowToClose(unsigned long window);
// What the X server does to the client that owns the window when the user kills the window (xkill):
// its connection is closed under it. This process's own connection stays.
void CutOffClientOf(unsigned long window);
// Waits until that window is unmapped or destroyed, or the time is up: true when it went.
[[nodiscard]] bool WaitForWindowToGo(unsigned long window, int milliseconds);

// Input in the drawing area's coordinates, each event stamped with a time of its own.
void PutButton(GtkWidget* area, GdkEventType type, double x, double y, unsigned state = 0);
void PutMotion(GtkWidget* area, double x, double y, unsigned state);
void PutKey(GtkWidget* window, GdkEventType type, unsigned keyval);
} // namespace EditorWindowTest
