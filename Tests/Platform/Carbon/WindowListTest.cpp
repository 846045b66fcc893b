#include "Platform/Carbon/Windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A window made as a host makes its plug-in window; disposed of at the end of the test.
class CarbonWindows : public testing::Test
{
protected:
    WindowRef Make(WindowClass windowClass, const char* title, bool visible)
    {
        const Rect content{40, 30, 240, 330};
        WindowRef window = nullptr;
        EXPECT_EQ(CreateNewWindow(windowClass, kWindowNoAttributes, &content, &window), noErr);
        CFStringRef text = CFStringCreateWithCString(nullptr, title, kCFStringEncodingMacRoman);
        EXPECT_EQ(SetWindowTitleWithCFString(window, text), noErr);
        CFRelease(text);
        if (visible)
            ShowWindow(window);
        m_made.push_back(window);
        return window;
    }

    static std::string TitleOf(WindowRef window)
    {
        CFStringRef title = nullptr;
        if (CopyWindowTitleAsCFString(window, &title) != noErr)
            return "(none)";
        std::string text = CFStringGetText(title);
        CFRelease(title);
        return text;
    }

    void TearDown() override
    {
        for (WindowRef window : m_made)
            DisposeWindow(window);
    }

    std::vector<WindowRef> m_made;
};

TEST_F(CarbonWindows, ANewWindowHasAPortAtItsContentAndOneReference)
{
    WindowRef window = Make(kDocumentWindowClass, "Mix", false);
    const CGrafPtr port = GetWindowPort(window);
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(GetWindowFromPort(port), window);
    Rect bounds{};
    GetPortBounds(port, &bounds);
    EXPECT_EQ(bounds.top, 0);
    EXPECT_EQ(bounds.left, 0);
    EXPECT_EQ(bounds.bottom, 200);
    EXPECT_EQ(bounds.right, 300);
    Point corner{0, 0};
    LocalToGlobal(&corner);
    EXPECT_EQ(corner.h, 30);
    EXPECT_EQ(corner.v, 40);
    EXPECT_EQ(CFGetRetainCount(window), 1);
    EXPECT_FALSE(IsWindowVisible(window)) << "made hidden";
    EXPECT_EQ(TitleOf(window), "Mix");

    WindowRef none = nullptr;
    const Rect empty{10, 10, 10, 50};
    EXPECT_EQ(CreateNewWindow(kDocumentWindowClass, 0, &empty, &none), paramErr);
    EXPECT_EQ(CreateNewWindow(kDocumentWindowClass, 0, &empty, nullptr), paramErr);
    EXPECT_EQ(none, nullptr);
}

// The walk a plug-in makes to find its host's window: the frontmost visible window outside the
// floating layer, then the next visible ones of the document class.
TEST_F(CarbonWindows, TheWalkVisitsVisibleDocumentWindowsFrontToBack)
{
    WindowRef back = Make(kDocumentWindowClass, "back", true);
    Make(kDocumentWindowClass, "hidden", false);
    WindowRef plain = Make(kPlainWindowClass, "plain", true);
    WindowRef middle = Make(kDocumentWindowClass, "middle", true);
    Make(kFloatingWindowClass, "palette", true);
    Make(kUtilityWindowClass, "tools", true);

    EXPECT_EQ(FrontNonFloatingWindow(), middle) << "floating and utility windows are passed over";
    EXPECT_EQ(GetNextWindowOfClass(middle, kDocumentWindowClass, true), back) << "hidden and plain skipped";
    EXPECT_EQ(GetNextWindowOfClass(back, kDocumentWindowClass, true), nullptr);
    EXPECT_EQ(TitleOf(GetNextWindowOfClass(middle, kDocumentWindowClass, false)), "hidden");
    EXPECT_EQ(GetNextWindowOfClass(nullptr, kDocumentWindowClass, true), nullptr);

    // Activation brings a window to the front of the list.
    EXPECT_EQ(ActivateWindow(plain, 1), noErr);
    EXPECT_EQ(FrontNonFloatingWindow(), plain);
    EXPECT_EQ(Platform::Carbon::GetWindowList().front(), plain);
    EXPECT_EQ(ActivateWindow(back, 0), noErr);
    EXPECT_EQ(FrontNonFloatingWindow(), plain) << "deactivation moves nothing";
    HideWindow(plain);
    EXPECT_EQ(FrontNonFloatingWindow(), middle);
}

TEST_F(CarbonWindows, ATitleCopyFailsOnlyForAWindowThatCannotGiveIt)
{
    WindowRef window = Make(kDocumentWindowClass, "Session", true);
    CFStringRef title = nullptr;
    EXPECT_EQ(CopyWindowTitleAsCFString(window, nullptr), paramErr);
    Platform::Carbon::SetWindowTitleCopyFails(window, true);
    EXPECT_EQ(CopyWindowTitleAsCFString(window, &title), memFullErr);
    EXPECT_EQ(title, nullptr);
    Platform::Carbon::SetWindowTitleCopyFails(window, false);
    EXPECT_EQ(TitleOf(window), "Session");
    EXPECT_EQ(CopyWindowTitleAsCFString(nullptr, &title), errInvalidWindowRef);
}

// A plug-in that holds a reference to its host's window keeps the record, but not the window: once
// disposed of, it is out of the list, invalid, without a port, and freed with its last reference.
TEST_F(CarbonWindows, AHeldRecordOutlivesItsWindow)
{
    WindowRef window = Make(kDocumentWindowClass, "held", true);
    void* native = &m_made;
    Platform::Carbon::SetNativeWindow(window, native);
    EXPECT_EQ(CFRetain(window), window);
    EXPECT_EQ(CFGetRetainCount(window), 2);
    EXPECT_TRUE(IsValidWindowPtr(window));

    DisposeWindow(window);
    m_made.clear();
    EXPECT_FALSE(IsValidWindowPtr(window));
    EXPECT_EQ(CFGetRetainCount(window), 1);
    EXPECT_EQ(GetWindowPort(window), nullptr);
    EXPECT_EQ(Platform::Carbon::GetNativeWindow(window), nullptr) << "a stale kit window must not be found";
    EXPECT_EQ(FrontNonFloatingWindow(), nullptr);
    CFStringRef title = nullptr;
    EXPECT_EQ(CopyWindowTitleAsCFString(window, &title), errInvalidWindowRef);
    DisposeWindow(window); // a second disposal does not drop the holder's reference
    EXPECT_EQ(CFGetRetainCount(window), 1);
    CFRelease(window); // freed here: ASan sees any use after
    EXPECT_FALSE(IsValidWindowPtr(window));
}

TEST_F(CarbonWindows, ATestPortBelongsToAHiddenListedWindow)
{
    const GrafPtr port = Platform::Carbon::NewTestPort(Rect{0, 0, 10, 10});
    WindowRef window = GetWindowFromPort(port);
    EXPECT_TRUE(IsValidWindowPtr(window));
    EXPECT_EQ(GetWindowPort(window), port);
    EXPECT_EQ(FrontNonFloatingWindow(), nullptr);
    Platform::Carbon::DisposeTestPort(port);
    EXPECT_FALSE(IsValidWindowPtr(window));
}
} // namespace
