#include "Host/EditorWindow/EditorWindowSupport.h"
#include "Host/EditorWindow/EditorWindowTestSupport.h"

#include "Platform/AppKit/Driver.h"
#include "Platform/Foundation/String.h"
#include "Platform/Runtime/MessageSend.h"
#include "Platform/Runtime/Runtime.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace EditorWindowTest;

namespace
{
using Platform::Runtime::Object;
using Platform::Runtime::Selector;
using Platform::Runtime::Send;
namespace Driver = Platform::AppKit::Driver;

constexpr const char* kGlobalSettings = "Global Settings";

// The shown window whose title ends with the text; null when none.
Object* WindowTitledWith(const std::string& ending)
{
    for (Object* window : Driver::Windows())
    {
        const std::string title =
            Platform::Foundation::StringText(Send<Object*>(window, Selector::Register("title")));
        if (title.size() >= ending.size() && title.compare(title.size() - ending.size(), ending.size(), ending) == 0)
            return window;
    }
    return nullptr;
}

// The runs of columns holding text (dark pixels) in rows [top, bottom], split where at least `gap`
// columns hold none: one run per label when labels stand further apart than their words.
std::vector<std::pair<int, int>> TextRuns(const SPixels& picture, int top, int bottom, int gap)
{
    std::vector<std::pair<int, int>> runs;
    int blank = gap;
    for (int x = 0; x < picture.width; ++x)
    {
        bool ink = false;
        for (int y = top; y <= bottom && !ink; ++y)
        {
            const uint32_t rgb = picture.At(x, y);
            ink = ((rgb >> 16) & 0xFFu) < 100u && ((rgb >> 8) & 0xFFu) < 100u && (rgb & 0xFFu) < 100u;
        }
        if (!ink)
        {
            ++blank;
            continue;
        }
        if (blank >= gap)
            runs.emplace_back(x, x);
        runs.back().second = x;
        blank = 0;
    }
    return runs;
}
} // namespace

// The global settings dialog, opened from the editor's menu as a user opens it, in a real window:
// the X server holds what the dialog drew, with a label on each of its four tabs and its first page
// below them.
TEST(HostSettingsDialogWindow, TheGlobalSettingsDialogShowsItsLabelledTabsAndItsFirstPage)
{
    SOpenEditor open;
    std::string error;
    ASSERT_TRUE(open.Open(error)) << error;
    GtkWidget* ours = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
        ours = FindShownArea(kOurTitle);
        return ours != nullptr;
    })) << ShownTitles();
    PumpFor(kSettleMilliseconds);

    Driver::SetMenuChooser([](const Platform::AppKit::SMenuModel& menu) -> std::optional<std::vector<int>> {
        for (size_t i = 0; i < menu.entries.size(); ++i)
        {
            if (menu.entries[i].title == "Global Settings...")
                return std::vector<int>{static_cast<int>(i)};
        }
        return std::nullopt;
    });
    bool looked = false;
    Driver::OnNextModal([&] {
        looked = true;
        Object* dialog = WindowTitledWith(kGlobalSettings);
        ASSERT_NE(dialog, nullptr);
        const std::string title =
            Platform::Foundation::StringText(Send<Object*>(dialog, Selector::Register("title")));
        GtkWidget* shown = nullptr;
        EXPECT_TRUE(PumpUntil([&] {
            shown = FindShownWindow(title);
            return shown != nullptr && gtk_widget_get_mapped(shown);
        })) << ShownTitles();
        GtkWidget* area = shown != nullptr ? DrawingAreaOf(shown) : nullptr;
        if (area != nullptr && RedrawAndWait(area))
        {
            const SPixels drawn = FromPng(Driver::SnapshotPng(dialog));
            const SPixels onScreen = ReadWindow(gtk_widget_get_window(area), 0, 0, drawn.width, drawn.height);
            EXPECT_GE(drawn.width, 680) << "the tab view's width and the margins";
            EXPECT_EQ(onScreen.width, drawn.width);
            EXPECT_EQ(onScreen.rgb, drawn.rgb) << "the X window does not show what the dialog drew";
            // The row of tabs lies at the top of the content, inside its margin of 4 pixels.
            EXPECT_EQ(TextRuns(onScreen, 4, 4 + 23, 12).size(), 4u) << "a label on each of the four tabs";
            // The first page's first line, "Skin file path:", stands below the row.
            EXPECT_FALSE(TextRuns(onScreen, 4 + 24, 4 + 24 + 30, 12).empty()) << "the first page below the row";
        }
        else
        {
            ADD_FAILURE() << "the dialog's window was never drawn";
        }
        Send<void>(dialog, Selector::Register("performClose:"), static_cast<Object*>(nullptr));
    });

    // A Control-click on the editor opens its menu.
    GtkWidget* ourArea = ours;
    PutButton(ourArea, GDK_BUTTON_PRESS, 5, 5, GDK_CONTROL_MASK);
    PutButton(ourArea, GDK_BUTTON_RELEASE, 5, 5, GDK_CONTROL_MASK | GDK_BUTTON1_MASK);
    EXPECT_TRUE(PumpUntil([&] { return looked && WindowTitledWith(kGlobalSettings) == nullptr; }))
        << "the dialog never ran, or never closed";
    Driver::SetMenuChooser(nullptr);
    open.Close();
    Pump();
}
